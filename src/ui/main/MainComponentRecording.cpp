// The REC control of the main component: the recording clock.
#include "ui/main/MainComponent.h"

void MainComponent::updateRecordingDisplay()
{
    const auto& recorder = engine.recorder;
    if (! recorder.isRecording())
        return;

    const auto rate = recorder.getSampleRate();
    const auto seconds = rate > 0.0 ? (double) recorder.totalFrames.load() / rate : 0.0;
    const auto s = (int) seconds;
    recordClockLabel.setText (juce::String::formatted ("%02d:%02d", s / 60, s % 60), juce::dontSendNotification);
}
