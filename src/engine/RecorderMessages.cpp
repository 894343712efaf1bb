/*
 * Turns a recorder's status into the text of an alert. describeFailure picks the title from the
 * kind of failure and takes the explanation from reasonFor, which formats rates through hz. The
 * functions keep no state and show nothing themselves.
 */
#include "engine/RecorderMessages.h"

namespace recorderMessages
{
namespace
{
juce::String hz (double rate)
{
    return juce::String (juce::roundToInt (rate));
}

juce::String reasonFor (const RecorderStatus& status)
{
    switch (status.state)
    {
        case RecorderState::badSampleRate:
            return "The audio device reports no usable sample rate (" + hz (status.recordedRate) + " Hz).";
        case RecorderState::openFailed:
            return "The file could not be created. Check that the folder exists and can be written to.";
        case RecorderState::writeFailed:
            return "The file could not be written (the disk may be full, or the file too large). "
                   "Everything recorded before that is saved.";
        case RecorderState::nextPartFailed:
            return "The next part could not be created. The parts before it are saved.";
        // The arrow is not ASCII, so its bytes must go through fromUTF8; juce::String's plain char
        // constructor expects ASCII.
        case RecorderState::rateChanged:
            return "The audio device changed its sample rate (" + hz (status.recordedRate) + juce::String::fromUTF8 (" \xe2\x86\x92 ")
                   + hz (status.deviceRate) + " Hz). Everything recorded before the change is saved.";
        case RecorderState::ok:
            break;
    }
    return {};
}
}   // namespace

Alert describeFailure (const RecorderStatus& status)
{
    // Without this exit a healthy status would get the title "Recording stopped" and an empty
    // reason.
    if (status.state == RecorderState::ok)
        return {};
    const auto atStart = status.state == RecorderState::badSampleRate || status.state == RecorderState::openFailed;
    return { atStart ? "Recording could not start" : "Recording stopped",
             reasonFor (status) + "\n\nFile:\n" + status.file.getFullPathName() };
}

Alert noRunningDevice()
{
    return { "Recording could not start", "Nothing can be recorded: no audio device is running." };
}

juce::String describeDroppedAudio (std::int64_t droppedFrames, double sampleRate)
{
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (droppedFrames <= 0 || ! (sampleRate > 0.0))
        return {};
    // For example, 72000 frames at 48000 Hz are reported as 1.5 s.
    const auto seconds = static_cast<double> (droppedFrames) / sampleRate;
    return "\n\n" + juce::String (seconds, 1) + " s of audio were lost: the disk could not keep up.";
}
}   // namespace recorderMessages
