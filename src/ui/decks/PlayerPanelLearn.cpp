// What the deck offers other subsystems: the control that stands for a per-deck
// target (for learn-by-click), and the delay knob's switch between echo feedback
// and echo time as the echo's controls say.
#include "ui/decks/PlayerPanel.h"

#include "engine/TapeDelay.h"

#include <utility>

namespace
{
const juce::Identifier learnParam { "midiParam" };
// The delay knob's time face: whole milliseconds from 20 up to the echo's 2 s.
constexpr double timeKnobMinimumMs = 20.0, timeKnobStepMs = 1.0;
constexpr double feedbackKnobStep = 0.001;
}   // namespace

juce::Component* PlayerPanel::findControlForParam (const juce::String& suffix)
{
    const std::pair<const char*, juce::Component*> controlsByName[] = {
        { "vol", &volumeSlider },
        { "trim", trimKnob.get() },
        { "playstop", &playButton },
        { "filter", filterKnob.get() },
        { "filter_q", qKnob.get() },
        { "delay_send", delaySendKnob.get() },
        { "reverb_send", reverbSendKnob.get() },
        { "rewind", &rewindButton },
        { "phaser", &phaserButton },
        { "filter_on", &filterOnButton },
        { "filter_step", &stepButton },
        { "send_delay", &delaySendButton },
        { "send_reverb", &reverbSendButton },
    };
    for (const auto& [name, control] : controlsByName)
        if (suffix == name)
            return control;
    return nullptr;
}

void PlayerPanel::showDelayKnobMode (bool timeMode)
{
    delayKnobTimeMode = timeMode;
    if (delayKnob == nullptr)
        return;
    auto& slider = delayKnob->getSlider();
    if (timeMode)
        slider.setRange (timeKnobMinimumMs, TapeDelay::delayMsRange.maximum, timeKnobStepMs);
    else
        slider.setRange (TapeDelay::feedbackRange.minimum, TapeDelay::feedbackRange.maximum, feedbackKnobStep);
    sends.installDelayKnobFormatter();
    delayKnobTitle.setButtonText (timeMode ? "TIME" : "FEEDBACK");
    delayKnob->getProperties().set (learnParam, timeMode ? "delay_time" : "delay_feedback");
    refreshDelayKnob();
    resized();
}

void PlayerPanel::delayChanged (const DelayControls&)
{
    if (const auto sweeping = echo.sweeping (isDeckOne ? 0 : 1); sweeping != delayKnobTimeMode)
        showDelayKnobMode (sweeping);
    else
        refreshDelayKnob();
    setEchoBands (echo.bandOn (0), echo.bandOn (1), echo.bandOn (2));
}
