// The main component's 100 ms timer: the one loop that carries out what the
// audio thread asks of the message thread and polls the engine for the
// interface. It never waits; the only lock it takes is the radio streamer's text
// lock, for one string copy. Each step repaints only what it changed.
#include "ui/look/ButtonSelectors.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MainComponent.h"

namespace
{
// Whether `control` pulses while a learn mode waits. Only sliders, buttons and
// the deck pads draw the glow (sliders only in MIDI learn); the siren's keycaps
// glow mapped or not.
bool glowsWhileLearning (juce::Component& control)
{
    if (dynamic_cast<juce::Slider*> (&control) != nullptr)
        return isLearnHighlightTarget (control, true);
    if (auto* button = dynamic_cast<juce::Button*> (&control))
        return isSirenSlotButton (*button) || isLearnHighlightTarget (control, false);
    if (dynamic_cast<PlayerPanel::SamplePadButton*> (&control) != nullptr)
        return isLearnHighlightTarget (control, false);
    return false;
}

// The controls waiting to be learnt pulse; everything else of a learn stands
// still (the badges are redrawn over whatever repaints beneath them), so only
// the glowing controls are repainted, not the whole face.
void repaintGlowingControls (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (glowsWhileLearning (*child))
            child->repaint();
        repaintGlowingControls (*child);
    }
}
} // namespace

void MainComponent::timerCallback()
{
    engine.processPendingDeckActions();
    core.learn.runDueSteps();
    learnOverlay.repaintAnimated();
    updateLimiterState();
    recordingControl.updateDisplay();
    radioFace.updateDisplay();
    if (midiLearnModeOn || keyAssignModeOn)
        repaintGlowingControls (*this);
    repaintPulsingDots();
    heldKeys.letGoOfKeysUp();
}

void MainComponent::updateLimiterState()
{
    limiterLight.follow (engine.limiter.gainReduction.load (std::memory_order_relaxed));
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        if (panel != nullptr)
            panel->showLimiter (limiterLight.active, limiterLight.hot);
}

// The REC and RADIO dots pulse while their buttons are on; only their own
// small areas are repainted.
void MainComponent::repaintPulsingDots()
{
    if (! dotsShown())
        return;
    if (header.recDotPulses())
        repaint (header.recDotArea());
    if (header.radioDotPulses())
        repaint (header.radioDotArea());
}
