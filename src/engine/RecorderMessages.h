#pragma once

#include "engine/SessionRecorder.h"

// The words the performer reads when a recording cannot start, stops on its
// own, or lost audio. Plain text for the main component's alert boxes; no GUI
// here. Message thread.
namespace recorderMessages
{
struct Alert
{
    juce::String title, message;
};

// "Recording could not start" for a failed start, "Recording stopped" for a
// failure while recording: the reason and the path of the file concerned.
// An empty title for RecorderState::ok.
Alert describeFailure (const RecorderStatus& status);

// "Recording could not start" when REC is pressed with no main device running:
// the recorders would get no audio and the take would be an empty file.
Alert noRunningDevice();

// Appended to the closing report when audio was dropped; empty when none was.
juce::String describeDroppedAudio (std::int64_t droppedFrames, double sampleRate);
}   // namespace recorderMessages
