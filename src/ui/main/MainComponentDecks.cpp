// The two deck panels of the full-control face, their container and the
// callbacks that tie their meters, the LIM lamp area and their clicks to the
// engine and the main component.
#include "ui/main/MainComponent.h"

std::unique_ptr<PlayerPanel> makePlayerPanel (AudioFilePlayer& player, const juce::String& title, TapeDelay& delay,
                                              SpringReverb& reverb, TapeStop& tapeStop, DeckRewind& rewind,
                                              DeckFilter& filter)
{
    return std::make_unique<PlayerPanel> (player, title, delay, reverb, tapeStop, rewind, filter);
}

void MainComponent::buildDeckPanels()
{
    deck1Panel = makePlayerPanel (engine.deck1Player, "DECK 1", engine.delay, engine.reverb, engine.deck1TapeStop,
                                  engine.deck1Rewind, engine.deck1Filter);
    deck2Panel = makePlayerPanel (engine.deck2Player, "DECK 2", engine.delay, engine.reverb, engine.deck2TapeStop,
                                  engine.deck2Rewind, engine.deck2Filter);
    deckContainer = std::make_unique<DeckContainer> (*deck1Panel, *deck2Panel);
    deck1RadioDisplay = deck1Panel.get();

    // The face starts in the single-deck view.
    deckContainer->singleDeck = true;
    deck1Panel->twoDeckLayout = false;
}

// Each deck's meter shows the deck's level as the audio thread publishes it:
// the player's block peaks after the master gain.
void MainComponent::wireDeckMeters()
{
    const auto meterSources = [] (PlayerPanel& panel, AudioEngine::DeckMeters& meters) {
        panel.levelSourceL = [&meters] { return meters.left.load (std::memory_order_relaxed); };
        panel.levelSourceR = [&meters] { return meters.right.load (std::memory_order_relaxed); };
    };
    meterSources (*deck1Panel, engine.deck1Meters);
    meterSources (*deck2Panel, engine.deck2Meters);
}

// A left click on either deck's LIM lamp opens or closes the master drawer; any
// other press on a deck repaints both decks.
void MainComponent::wireDeckPanelClicks()
{
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->onMasterAreaClicked = [this] { toggleMasterDrawer(); };
        panel->onPanelClicked = [this] {
            deck1Panel->repaint();
            deck2Panel->repaint();
        };
    }
}
