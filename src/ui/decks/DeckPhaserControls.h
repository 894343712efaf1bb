#pragma once

#include "controls/DeckControls.h"
#include "ui/decks/DeckHoldButtons.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The deck's phaser as its buttons play it: PHASER, PHASE held (which lights
// PHASER while down and gives back what it showed before) and the sweep rate
// knob. They call the deck's controls and report through the reports they
// are given. The buttons, the knob and the reports belong to the deck panel,
// which outlives this object.
// Message thread only.
class DeckPhaserControls
{
public:
    struct Views
    {
        juce::TextButton& phaser;
        PhaseActionButton& phase;
        // Built by the panel before wire().
        std::unique_ptr<KnobComponent>& rateKnob;
    };
    struct Reports
    {
        const std::function<void (bool)>& onPhaserToggled;
        const std::function<void (bool)>& onPhase;
        const std::function<void (float hz)>& onRateChanged;
    };

    DeckPhaserControls (Views views, DeckControls& controls, Reports reports);

    // PHASER and PHASE, added to `owner`; `idPrefix` is the deck's ("d1_" / "d2_").
    void buildButtons (juce::Component& owner, const juce::String& idPrefix);
    // The sweep rate knob, added to `owner`.
    void buildKnob (juce::Component& owner, const juce::String& idPrefix);
    // The buttons' and the knob's handlers, once the knob is built.
    void wire();
    // The knob lit while PHASER is, dimmed otherwise.
    void showKnobLook();
    // The knob shows `hz` unless it is there already (within its own
    // rounding) or in the performer's hand.
    void followRate (float hz);
    // PHASE pressed or released from code: the same as the button.
    void setPhase (bool held);
    // PHASER lit or dark, and the knob's look with it; nothing reported.
    void showPhaser (bool on);
    // Shows PHASER as the engine now holds it; no report, no engine write.
    void setPhaserOn (bool on);
    // Shows the sweep rate (Hz) on the knob; no report, no engine write.
    void setPhaserRate (float hz);

private:
    void phaseHoldChanged (bool held);

    Views views;
    DeckControls& controls;
    Reports reports;
    // PHASER as it was when PHASE was pressed.
    bool phaserStateBeforePhase = false;
    // PHASE is down: set at the first press, cleared at the release, so a second
    // press while held neither saves nor restores PHASER.
    bool phaseHoldActive = false;
};
