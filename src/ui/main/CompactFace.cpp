/*
 * Switches a window between its full face and a small player, and moves the one playlist panel
 * between the two. The player is built on the first switch to compact and from then on only shown
 * or hidden. Its callbacks lead back here, to the radio, the playlist or deck 1, and to the
 * window's size. The playlist's place is kept in the shared column state, so leaving compact mode
 * can tell whether the panel has to be brought back.
 */
#include "ui/main/CompactFace.h"

#include "platform/RegularFile.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/AudioFileTypes.h"
#include "ui/playlist/PlaylistPanel.h"
#include "platform/PathBytes.h"

// The deck and playlist pointers are held as references to their owners' unique_ptrs, so a panel
// built later is seen at its next use. Those owners must outlive this object, and each use tests
// for null.
CompactFace::CompactFace (juce::Component& parentToUse, HubCore& coreToUse, ColumnState& columnToUse,
                          const std::unique_ptr<PlayerPanel>& deck1ToUse, const std::unique_ptr<PlaylistPanel>& playlistToUse,
                          std::function<RecordingDialogs*()> dialogsToUse)
    : parent (parentToUse),
      core (coreToUse),
      column (columnToUse),
      deck1 (deck1ToUse),
      playlist (playlistToUse),
      dialogs (std::move (dialogsToUse))
{
}

void CompactFace::setMode (bool compact)
{
    // The drawer would otherwise keep the panel the player may ask for.
    if (compact)
        releasePlaylistFromDrawer();
    if (compact && player == nullptr)
        build();
    on = compact;
    // Done before the player is hidden, or the playlist would vanish with it.
    if (! compact && column.playlistInCompactPlayer)
        returnPlaylist();

    if (player != nullptr)
    {
        player->setVisible (compact);
        if (compact)
            player->toFront (false);
    }
    if (compact)
        hideFullFace();
    else
        showFullFace();
    // A track may have been loaded from the compact player while the deck panel was hidden, so the
    // panel catches up here.
    if (! compact && deck1 != nullptr)
        deck1->showLoadedFileIfChanged (core.engine.deck1Player.getCurrentPath());
    if (onModeChanged)
        onModeChanged (compact);
    // Follows onModeChanged, so the height the sections ask for is the last size set on the
    // window.
    if (compact && player != nullptr)
        showSections();
    // Lays out even when the window kept its size, since setSize with an unchanged size triggers
    // no layout.
    parent.resized();
}

void CompactFace::hideFullFace()
{
    // A second switch to compact keeps the first list and hides nothing more.
    if (! hiddenFace.empty())
        return;
    // Only children visible now are noted, so those already hidden stay hidden when the full face
    // returns. The list is finished before the first one is hidden, because hiding can run
    // callbacks that change the parent's children.
    for (auto* child : parent.getChildren())
        if (child != player.get() && child->isVisible() && ! (showsOnBothFaces && showsOnBothFaces (*child)))
            hiddenFace.emplace_back (child);
    for (auto& child : hiddenFace)
        child->setVisible (false);
}

void CompactFace::showFullFace()
{
    for (auto& child : hiddenFace)
        if (child != nullptr)
            child->setVisible (true);
    hiddenFace.clear();
}

void CompactFace::build()
{
    const CompactPlayerComponent::Controls controls { core.equaliser, core.master, core.pads, core.crossover,
                                                      core.siren, core.gestures, core.deck1Controls, core.deck1Transport };
    player = std::make_unique<CompactPlayerComponent> (core.engine, controls, core.clockMs);
    installWindowCallbacks();
    installDeckCallbacks();
    player->menus.dialogs = dialogs;
    // The player's own end-of-track rule would load a second track over the
    // one the playlist's AUTO has just started.
    player->playlistAdvancesItself = [this] { return playlist != nullptr && playlist->autoPlay; };
    parent.addAndMakeVisible (*player);
}

// The switches show the player's two sections as they were; the window takes
// the height they make.
void CompactFace::showSections()
{
    // Set without notification, or the switches would act as if the user had pressed them.
    player->crossoverPadsButton.setToggleState (player->crossoverPadsShown, juce::dontSendNotification);
    player->listButton.setToggleState (player->playlistShown, juce::dontSendNotification);
    player->refreshControls();
    if (player->onHeightChanged)
        player->onHeightChanged (player->getCompactHeight());
    player->resized();
}

void CompactFace::installWindowCallbacks()
{
    // The player is hidden here, not destroyed, so its callback can still return into it.
    player->onExpandToFullControl = [this] { setMode (false); };
    player->onPlaylistToggled = [this] (bool show) { showPlaylist (show); };
    player->onRadioStationChosen = [this] (int station) { core.radio.startStation (station); };
    player->onRadioButton = [this] { core.radio.stop(); };
    player->onMinimise = [this] {
        if (auto* window = parent.findParentComponentOfClass<juce::ResizableWindow>())
            window->setMinimised (true);
    };
    player->onAlwaysOnTop = [this] (bool pinned) {
        if (auto* window = parent.findParentComponentOfClass<juce::TopLevelWindow>())
            window->setAlwaysOnTop (pinned);
    };
    player->onHeightChanged = [this] (int height) { resizeWindow (height); };
}

void CompactFace::installDeckCallbacks()
{
    player->onPrevious = [this] { previous(); };
    player->onNext = [this] { next(); };
    player->onSirenMenu = [this] { showSirenSlotMenu(); };
    player->onFilesDropped = [this] (juce::StringArray& files) { filesDropped (files); };
}

void CompactFace::resizeWindow (int playerHeight)
{
    if (auto* window = parent.findParentComponentOfClass<juce::ResizableWindow>())
        window->setSize (CompactPlayerComponent::width, playerHeight + noticeBandHeight());
}

int CompactFace::noticeBandHeight() const
{
    // The notices are measured at the player's width less a margin on each side, the width layOut
    // gives them. No hook or a height of 0 makes no band at all, not even the gap.
    const auto height = noticeHeight ? noticeHeight (CompactPlayerComponent::width - 2 * noticeMargin) : 0;
    return height > 0 ? noticeGap + height + noticeMargin : 0;
}

int CompactFace::windowHeight() const
{
    const auto playerHeight = player != nullptr ? player->getCompactHeight() : CompactPlayerComponent::baseHeight;
    return playerHeight + noticeBandHeight();
}

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> CompactFace::layOut (juce::Rectangle<int> bounds) const
{
    // Never more than the bounds hold; in a very short window the notices take the space before
    // the player does.
    const auto band = std::min (noticeBandHeight(), bounds.getHeight());
    if (band <= 0)
        return { bounds, {} };
    const auto notices = bounds.removeFromBottom (band);
    // Takes off the same gap and margin noticeBandHeight added, so the notices get exactly the
    // height they asked for when the window has room.
    return { bounds, notices.withTrimmedTop (noticeGap).withTrimmedBottom (noticeMargin).reduced (noticeMargin, 0) };
}

void CompactFace::fitWindow()
{
    if (on && player != nullptr)
        resizeWindow (player->getCompactHeight());
}

void CompactFace::previous()
{
    // The radio comes first while it is on, then the playlist; with neither, deck 1 goes back to
    // its start. In next() that last case does nothing.
    if (core.radio.on)
        core.radio.startPreviousStation();
    else if (playlist != nullptr)
        playlist->previousOrRestart();
    else
        core.deck1Transport.seek (0.0);
}

void CompactFace::next()
{
    if (core.radio.on)
        core.radio.startNextStation();
    else if (playlist != nullptr)
        playlist->selectNext (0);
}

// Every dropped path goes to the playlist (which keeps what it can play); the
// first one, when it is an audio file, also plays on deck 1 once it is in.
void CompactFace::filesDropped (const juce::StringArray& files)
{
    if (playlist != nullptr)
        playlist->addFiles (files);
    // Only the first path can start playing. If it is refused, a playable second one is still
    // added to the playlist but not loaded.
    if (files.isEmpty() || ! isAcceptedDropFile (files[0]))
        return;
    if (isRegularFile (files[0]))
        core.loads.load (0, fileAtPath (files[0]), true);
}

//==============================================================================
// The one playlist panel moves into the player (expanded) and back out.
void CompactFace::showPlaylist (bool show)
{
    if (playlist == nullptr || player == nullptr)
        return;
    if (! show)
    {
        returnPlaylist();
        playlist->setVisible (false);   // the next layout decides
        return;
    }
    // LIST while the drawer still holds the panel: the drawer lets go at once.
    releasePlaylistFromDrawer();
    if (playlist->getParentComponent() == &parent)
        parent.removeChildComponent (playlist.get());
    // Opened here regardless of its former state; column.playlistExpanded is left alone, so
    // returnPlaylist can restore that state.
    playlist->expanded = true;
    playlist->setVisible (true);
    // This flag is what makes setMode bring the panel back when the full face returns.
    column.playlistInCompactPlayer = true;
    player->setPlaylistPanel (playlist.get());
}

// Back under the decks, visible and as open as it was there.
void CompactFace::returnPlaylist()
{
    // Needs both player and playlist, which it does not test itself. The player lets go of the
    // panel before the column takes it.
    column.playlistInCompactPlayer = false;
    player->setPlaylistPanel (nullptr);
    placePlaylistInColumn();
    playlist->expanded = column.playlistExpanded;
}
