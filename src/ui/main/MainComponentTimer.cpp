// The main component's 100 ms timer: the one loop that carries out what the
// audio thread asks of the message thread and polls the engine for the
// interface. It never waits; the only lock it takes is the radio streamer's text
// lock, for one string copy. Each step repaints only what it changed.
#include "ui/look/LearnHighlight.h"
#include "ui/main/MainComponent.h"

namespace
{
// Share of the gain the limiter removed in its last block.
constexpr float limiterActiveAbove = 0.005f, limiterHotAbove = 0.07f;
} // namespace

void MainComponent::timerCallback()
{
    engine.processPendingDeckActions();
    runDueLearnButtonOffs();
    runDueMidiReopen();
    repaintLearnOverlay();
    updateLimiterState();
    updateRecordingDisplay();
    updateRadioDisplay();
    if (midiLearnModeOn || keyAssignModeOn)
        repaint();   // the controls waiting to be learnt glow
    repaintPulsingDots();
}

// The overlay drawn over the children animates while a learn click is armed and
// until the flash and the toast have run out.
void MainComponent::repaintLearnOverlay()
{
    const auto now = learnClock();
    if (midiLearnClickArmed || keyAssignClickArmed || now < learnFlashUntil || now < toastUntil)
        repaint();
}

void MainComponent::updateLimiterState()
{
    const auto reduction = engine.limiter.gainReduction.load (std::memory_order_relaxed);
    limiterActive = reduction > limiterActiveAbove;
    limiterHot = reduction > limiterHotAbove;
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        if (panel != nullptr)
            panel->showLimiter (limiterActive, limiterHot);
}

// The REC and RADIO dots pulse while their buttons are on; only their own
// small areas are repainted.
void MainComponent::repaintPulsingDots()
{
    if (! dotsShown())
        return;
    if (recButton.isVisible() && recButton.getToggleState())
        repaint (recDotArea());
    if (radioButton.isVisible() && radioButton.getToggleState())
        repaint (radioDotArea());
}
