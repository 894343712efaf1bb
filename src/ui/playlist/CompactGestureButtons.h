#pragma once

#include "controls/DeckControls.h"
#include "controls/DubGestureController.h"
#include "controls/SirenControls.h"
#include "ui/look/CustomButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Deck 1's held gestures on the compact player: REWIND (at the end of the
// transport row) and the row of DUB IT, PHASE, THROW and SIREN. Each drives
// the control object its full-face twin drives and shows what that object
// holds, whoever engaged it: this face, the full-control face, a controller or
// a key; a learn click on one picks its twin's target.
//
// The buttons are the player's own children (addTo), so they paint, take the
// focus and repaint as before. Message thread only.
class CompactGestureButtons final : private DubGestureController::Listener,
                                    private DeckControls::Listener,
                                    private SirenControls::Listener
{
public:
    // `deck` is deck 1's; all three outlive this.
    CompactGestureButtons (DubGestureController& gestures, DeckControls& deck, SirenControls& siren);
    ~CompactGestureButtons() override;

    // REWIND, then DUB IT, PHASE, THROW and SIREN, as children of `player`.
    void addTo (juce::Component& player);
    // The row of four, each a quarter of `faceWidth` less the margins and gaps.
    void layOutRow (juce::Rectangle<int> row, int faceWidth);
    // Each button as its object holds it now.
    void show();

    HoldTextButton rewindButton { "REWIND" };
    juce::TextButton dubItButton { "DUB IT" };
    HoldTextButton throwButton { "THROW" }, phaseButton { "PHASE" }, sirenButton { "SIREN" };

private:
    void dubItChanged (int deck) override;
    void throwChanged (int deck) override;
    void deckChanged (const DeckControls&) override { show(); }
    void sirenChanged (const SirenControls&) override { show(); }
    void sirenHeld (bool held);

    DubGestureController& gestures;
    DeckControls& deck;
    SirenControls& siren;

    JUCE_DECLARE_NON_COPYABLE (CompactGestureButtons)
};
