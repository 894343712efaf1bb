// Keys, mouse and menus: the space key, the corner's collapse toggle, S1 and
// REWIND held down, the AUTO options, the file menu, ADD FILES and PLAY.

#include "ui/playlist/PlaylistPanel.h"

namespace
{
constexpr int sirenBetweenTracksItem = 1;
constexpr int savePlaylistItem = 1, loadPlaylistItem = 2;

// The collapse toggle: 24 x 26 px at the right edge, beside the "-"/"+" glyph.
constexpr int toggleRightInset = 30, toggleRightEnd = 6, toggleHeight = 26, toggleTopExpanded = 6;
}   // namespace

void PlaylistPanel::playOrStop (int deck, bool play)
{
    auto* const player = deck == 1 ? deck2Player : deck1Player;
    const auto& callback = deck == 1 ? (play ? onPlayDeck2 : onStopDeck2) : (play ? onPlayDeck1 : onStopDeck1);
    if (callback)
        callback();
    else if (player != nullptr)
        play ? player->play() : player->stop();
}

void PlaylistPanel::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &autoButton)
    {
        if (event.mods.isRightButtonDown())
            buildAutoMenu().showMenuAsync (
                juce::PopupMenu::Options().withTargetComponent (&autoButton),
                [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (int result) {
                    if (safe != nullptr)
                        safe->handleAutoMenuResult (result);
                });
        return;
    }
    if (event.eventComponent == &s1Button || event.eventComponent == &rewindButton)
    {
        const auto& callback = event.eventComponent == &s1Button ? onSirenPress : onRewind;
        if (callback)
            callback();
        return;
    }
    if (event.eventComponent != this)
        return;

    const auto top = expanded ? toggleTopExpanded : (getHeight() - toggleHeight) / 2;
    const auto x = event.getMouseDownX(), y = event.getMouseDownY();
    if (x >= getWidth() - toggleRightInset && x < getWidth() - toggleRightEnd && y >= top && y < top + toggleHeight)
    {
        expanded = ! expanded;
        if (onLayoutChanged)
            onLayoutChanged();
        resized();
        repaint();
    }
}

void PlaylistPanel::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == &s1Button && onSirenRelease)
        onSirenRelease();
    if (event.eventComponent == &rewindButton && onRewindRelease)
        onRewindRelease();
}

juce::PopupMenu PlaylistPanel::buildAutoMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Auto-Play Options");
    menu.addItem (sirenBetweenTracksItem, "Siren between tracks", true, sirenBetweenTracks);
    return menu;
}

void PlaylistPanel::handleAutoMenuResult (int result)
{
    if (result != sirenBetweenTracksItem)
        return;
    sirenBetweenTracks = ! sirenBetweenTracks;
    repaint();
}

bool PlaylistPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() != juce::KeyPress::spaceKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const auto deck1Plays = plays (deck1Player), deck2Plays = plays (deck2Player);
    if (deck1Plays || deck2Plays)
    {
        spaceResumeDeck = deck1Plays ? 0 : 1;
        if (deck1Plays)
            playOrStop (0, false);
        if (deck2Plays)
            playOrStop (1, false);
    }
    else if (spaceResumeDeck >= 0 || currentIndex >= 0)
    {
        // Straight to the player: a resume never stops the other deck.
        const auto deck = spaceResumeDeck >= 0 ? spaceResumeDeck : currentDeck;
        if (auto* player = deck == 1 ? deck2Player : deck1Player)
            player->play();
    }
    else if (const auto e = selectedEntryIndex(); e >= 0)
    {
        loadTrackToDeck (e, 0, true);
    }
    return true;
}

void PlaylistPanel::showAddFilesDialog()
{
    dialogs->chooseFilesToOpen ("Add Audio Files", "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg;*.m4a", true,
                                [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (
                                    const juce::Array<juce::File>& chosen) {
                                    if (safe == nullptr || chosen.isEmpty())
                                        return;
                                    juce::StringArray paths;
                                    for (const auto& file : chosen)
                                        paths.add (file.getFullPathName());
                                    safe->addFiles (paths);
                                });
}

void PlaylistPanel::showFileMenu()
{
    juce::PopupMenu menu;
    menu.addItem (savePlaylistItem, "Save Playlist...");
    menu.addItem (loadPlaylistItem, "Load Playlist...");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&fileMenuButton),
                        [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (int result) {
                            if (safe == nullptr)
                                return;
                            if (result == savePlaylistItem)
                                safe->showSaveDialog();
                            if (result == loadPlaylistItem)
                                safe->showLoadDialog();
                        });
}
