// The two views of the main component: one deck or two side by side.
#include "ui/main/MainComponent.h"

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
