#pragma once

#include "app/LearnController.h"
#include "ui/main/FaceParts.h"
#include "ui/main/LearnOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DrawerHost;
class HeaderBar;
class PlayerPanel;

// Learn by click on the full-control face: MIDI LEARN and KEY ASSIGN pressed,
// the control a click picks mapped to the target id it stands for, and what the
// core's learn (LearnController) tells shown: the buttons lit and coloured, the
// overlay listening for the click, the glow's process-wide state, the flash on
// the clicked control and the toast. The controls a click may learn are the
// face's panels', looked up whenever a mode starts or a click comes. Works on
// the face's parts, its header, overlay and drawers, all of the window that
// owns it, and the core's learn, which outlives them.
// Message thread only.
class ClickLearn final : public LearnController::Listener
{
public:
    ClickLearn (FaceParts face, HeaderBar& header, LearnOverlay& overlay, DrawerHost& drawers);

    // The header's MIDI LEARN and KEY ASSIGN, after their toggle changed.
    void midiLearnButtonToggled();
    void keyAssignButtonToggled();
    // A mouse-down anywhere while a click is armed: a control that stands for a
    // target is learnt; anything else leaves the mode waiting.
    void handleLearnClick (juce::Component* clicked);

    // The overlay's map of the controls a click may learn, cleared and refilled
    // in a fixed order; panels not built yet are skipped.
    void rebuildLearnControlMap();
    // The target id a control (or its nearest ancestor that names one) stands for; empty when none.
    juce::String resolveControlParamId (juce::Component* control) const;
    bool componentHasMidiMapping (juce::Component* control) const;
    bool componentHasKeyMapping (juce::Component* control) const;

    void learnStateChanged() override;
    // A learn started from a menu has no clicked control, so it toasts without a flash.
    void learnCompleted (const juce::String& text) override;

private:
    void modeButtonToggled (const juce::Button& button, void (LearnController::*setMode) (bool));
    std::map<juce::Component*, LearnOverlay::LearnEntry>& controlMap() const;
    void addDeckPanelControls (PlayerPanel* deck, const juce::String& prefix);
    void addEqualiserControls();
    void addCrossoverAndSirenControls();

    FaceParts face;
    HeaderBar& header;
    LearnOverlay& overlay;
    DrawerHost& drawers;

    JUCE_DECLARE_NON_COPYABLE (ClickLearn)
};
