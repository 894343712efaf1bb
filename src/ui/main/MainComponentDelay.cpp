// The delay panel's callbacks: its meter source, its fold (the delay and reverb
// section), its SYNC (the core's tempo), and what its FEEDBACK knob and band
// buttons tell the rest of the window.

#include "ui/main/MainComponent.h"

#include "ui/effects/DelayPanel.h"

void MainComponent::connectDelayPanel()
{
    delayPanel->levelSource = [this] { return engine.delayLevel.load (std::memory_order_relaxed); };
    delayPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::delayReverb, delayPanel->expanded); };
    delayPanel->onTempoRequest = [this] { core.tempo.requestFromPlayingDeck(); };
    core.tempo.setListener (this);
}

void MainComponent::tempoChanged()
{
    if (delayPanel != nullptr)
        delayPanel->updateBpmDisplay();
}

// FEEDBACK reaches the echo once more (a controller may call this directly) and
// shows on the panel's own knob and on every deck knob in FEEDBACK mode, without
// a second notification; the decks' L / M / H follow the panel's band buttons.
void MainComponent::connectDelayFeedbackAndBands()
{
    delayPanel->onFeedbackChanged = [this] (float feedback) {
        engine.delay.setFeedback (feedback);
        for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
            if (panel != nullptr && ! panel->delayKnobTimeMode && panel->delayKnob != nullptr)
            {
                panel->delayKnob->getSlider().setValue (feedback, juce::dontSendNotification);
                panel->delayKnob->updateValueLabel();
            }
        auto& knob = *delayPanel->feedbackKnob;
        knob.getSlider().setValue (feedback, juce::dontSendNotification);
        knob.updateValueLabel();
    };
    delayPanel->onBandSendsChanged = [this] (bool low, bool mid, bool high) {
        for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
            if (panel != nullptr)
                panel->setEchoBands (low, mid, high);
    };
}
