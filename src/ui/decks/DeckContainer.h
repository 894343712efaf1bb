#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PlayerPanel;

// The rounded box in the main column that holds the two deck panels: side by
// side in the two-deck view, deck 1 alone over the whole width in the
// single-deck view. The main component owns the panels and the container and
// writes singleDeck, then lays the container out again.
// Message thread only.
class DeckContainer final : public juce::Component
{
public:
    // Both panels become visible children, deck 1 first; they are not owned.
    DeckContainer (PlayerPanel& deck1, PlayerPanel& deck2);

    void resized() override;
    void paint (juce::Graphics& g) override;
    // What the box's opaque ground (with the decks on it) covers whole, in its
    // own coordinates (empty while it is hidden or see-through).
    juce::RectangleList<int> groundCover() const;

    PlayerPanel* const deck1;
    PlayerPanel* const deck2;
    bool singleDeck = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckContainer)
};
