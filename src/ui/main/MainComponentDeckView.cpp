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
    radioFace.showStationAfterViewChange();
    resized();
    repaint();
}
