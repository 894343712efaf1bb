// The two views of the main component: one deck or two side by side, and the
// switch between the full-control face and the compact player.
#include "ui/main/MainComponent.h"

#include "platform/RegularFile.h"
#include "ui/look/AudioFileTypes.h"

void MainComponent::applyDeckView()
{
    deckContainer->singleDeck = singleDeckView;
    deckContainer->resized();
    deckContainer->repaint();
    if (deck1Panel != nullptr)
    {
        deck1Panel->twoDeckLayout = ! singleDeckView;
        deck1Panel->resized();
    }
    if (deck2Panel != nullptr)
    {
        deck2Panel->twoDeckLayout = true;
        deck2Panel->resized();
    }
    showDeckViewRadioTexts();
    resized();
    repaint();
}

// Deck 1 shows the running station again (a view change lays its radio screen
// out anew), or nothing of the radio at all outside radio mode.
void MainComponent::showDeckViewRadioTexts()
{
    if (deck1RadioDisplay == nullptr)
        return;
    if (! core.radio.on)
    {
        deck1RadioDisplay->setRadioMode (false, {}, {}, {});
        return;
    }
    const auto row = juce::jlimit (0, StationTable::numStations - 1, core.radio.stationIndex);
    deck1RadioDisplay->setRadioMode (true, engine.radio.getStationName(), engine.radio.getSupportPage(),
                                     core.stations.stationAt (row).ticker);
}

//==============================================================================
// The compact player is built on the first switch and then only hidden: its
// callbacks are installed once, and it keeps its state between visits.
void MainComponent::setCompactMode (bool on)
{
    // The drawer would otherwise keep the panel the player may ask for.
    if (on)
        releasePlaylistFromDrawer();
    if (on && compactPlayer == nullptr)
        buildCompactPlayer();
    compactMode = on;
    if (! on && column.playlistInCompactPlayer)
        returnPlaylistFromCompactPlayer();

    if (compactPlayer != nullptr)
    {
        compactPlayer->setVisible (on);
        if (on)
            compactPlayer->toFront (false);
    }
    if (! on && deck1Panel != nullptr)
        deck1Panel->showLoadedFileIfChanged (engine.deck1Player.getCurrentPath());
    if (onCompactModeChanged)
        onCompactModeChanged (on);
    if (on && compactPlayer != nullptr)
        showCompactPlayerSections();
    resized();
}

void MainComponent::buildCompactPlayer()
{
    compactPlayer = std::make_unique<CompactPlayerComponent> (engine, deck1Panel.get());
    installCompactWindowCallbacks();
    installCompactDeckCallbacks();
    compactPlayer->dialogs = [this] { return recordingDialogs.get(); };
    // The player's own end-of-track rule would load a second track over the
    // one the playlist's AUTO has just started.
    compactPlayer->playlistAdvancesItself = [this] { return playlistPanel != nullptr && playlistPanel->autoPlay; };
    addAndMakeVisible (*compactPlayer);
}

// The switches show the player's two sections as they were; the window takes
// the height they make.
void MainComponent::showCompactPlayerSections()
{
    auto& player = *compactPlayer;
    player.crossoverPadsButton.setToggleState (player.crossoverPadsShown, juce::dontSendNotification);
    player.listButton.setToggleState (player.playlistShown, juce::dontSendNotification);
    player.refreshControls();
    if (player.onHeightChanged)
        player.onHeightChanged (player.getCompactHeight());
    player.resized();
}

void MainComponent::installCompactWindowCallbacks()
{
    auto& player = *compactPlayer;
    player.onExpandToFullControl = [this] { setCompactMode (false); };
    player.onPlaylistToggled = [this] (bool show) { showPlaylistInCompactPlayer (show); };
    player.onRadioStationChosen = [this] (int station) { startRadioStation (station); };
    player.onRadioButton = [this] { stopRadio(); };
    player.onRewind = [this] { engine.startDeckRewind (0); };
    player.onRewindRelease = [this] { engine.releaseDeckRewind (0); };
    player.onEqChanged = [this] {
        if (eqPanel != nullptr)
            eqPanel->syncFromEngine();
    };
    player.onMinimise = [this] {
        if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
            window->setMinimised (true);
    };
    player.onAlwaysOnTop = [this] (bool pinned) {
        if (auto* window = findParentComponentOfClass<juce::TopLevelWindow>())
            window->setAlwaysOnTop (pinned);
    };
    player.onHeightChanged = [this] (int height) { resizeWindowForCompactPlayer (height); };
}

void MainComponent::installCompactDeckCallbacks()
{
    auto& player = *compactPlayer;
    player.onPrevious = [this] { compactPrevious(); };
    player.onNext = [this] { compactNext(); };
    player.onSirenMenu = [this] { showSirenSlotMenu(); };
    player.onFilesDropped = [this] (juce::StringArray& files) { compactFilesDropped (files); };
}

void MainComponent::compactPrevious()
{
    if (core.radio.on)
        startRadioStation ((core.radio.stationIndex + StationTable::numStations - 1) % StationTable::numStations);
    else if (playlistPanel != nullptr)
        playlistPanel->previousOrRestart();
    else
        engine.deck1Player.seek (0.0);
}

void MainComponent::compactNext()
{
    if (core.radio.on)
        startRadioStation ((core.radio.stationIndex + 1) % StationTable::numStations);
    else if (playlistPanel != nullptr)
        playlistPanel->selectNext (0);
}

// Every dropped path goes to the playlist (which keeps what it can play); the
// first one, when it is an audio file, also plays on deck 1 once it is in.
void MainComponent::compactFilesDropped (const juce::StringArray& files)
{
    if (playlistPanel != nullptr)
        playlistPanel->addFiles (files);
    if (files.isEmpty() || ! isAcceptedDropFile (files[0]))
        return;
    if (isRegularFile (files[0]))
        core.loads.load (0, juce::File (files[0]), true);
}

//==============================================================================
// The one playlist panel moves into the player (expanded) and back out.
void MainComponent::showPlaylistInCompactPlayer (bool show)
{
    if (playlistPanel == nullptr || compactPlayer == nullptr)
        return;
    if (! show)
    {
        returnPlaylistFromCompactPlayer();
        playlistPanel->setVisible (false);   // the next layout decides
        return;
    }
    // LIST while the drawer still holds the panel: the drawer lets go at once.
    releasePlaylistFromDrawer();
    if (playlistPanel->getParentComponent() == this)
        removeChildComponent (playlistPanel.get());
    playlistPanel->expanded = true;
    playlistPanel->setVisible (true);
    column.playlistInCompactPlayer = true;
    compactPlayer->setPlaylistPanel (playlistPanel.get());
}

// Back under the decks, visible and as open as it was there.
void MainComponent::returnPlaylistFromCompactPlayer()
{
    column.playlistInCompactPlayer = false;
    compactPlayer->setPlaylistPanel (nullptr);
    placePlaylistInColumn();
    playlistPanel->expanded = column.playlistExpanded;
}
