// The delay panel's callbacks: its meter source, its fold (the delay and reverb
// section), and what its FEEDBACK knob and band buttons tell the rest of the window.

#include "ui/main/MainComponent.h"

#include "ui/effects/DelayPanel.h"

void MainComponent::connectDelayPanel()
{
    delayPanel->levelSource = [this] { return engine.delayLevel.load (std::memory_order_relaxed); };
    delayPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::delayReverb, delayPanel->expanded); };
}

// FEEDBACK reaches the echo once more (a controller may call this directly) and
// shows on the panel's own knob without a second notification. The deck panels'
// delay knobs and band buttons mirror these once the decks carry them.
void MainComponent::connectDelayFeedbackAndBands()
{
    delayPanel->onFeedbackChanged = [this] (float feedback) {
        engine.delay.setFeedback (feedback);
        auto& knob = *delayPanel->feedbackKnob;
        knob.getSlider().setValue (feedback, juce::dontSendNotification);
        knob.updateValueLabel();
    };
    delayPanel->onBandSendsChanged = [] (bool, bool, bool) {};
}
