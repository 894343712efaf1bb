// The REC control of the main component from the start of a recording on: the
// clock, a recorder that fails while recording, and the stop with its report.
// A recording always ends in one box: "Recording Saved" when everything the
// engine pushed reached the files, else "Recording stopped" with the reason.
#include "ui/main/MainComponent.h"

#include "engine/RecorderMessages.h"
#include "engine/RecordingFiles.h"

namespace
{
const juce::Colour stoppedClockColour { 0xffcc2020 };

// The file "Show in Finder" points at: the first file the recording wrote.
juce::File firstFileWritten (const juce::File& file, bool split, bool stems)
{
    if (stems)
        return recordingFiles::stemFiles (file)[0];
    return split ? recordingFiles::partFile (file, 1) : file;
}
} // namespace

void MainComponent::updateRecordingDisplay()
{
    if (stopFailedRecording())
        return;

    // The stems run without the master recorder; their master stem keeps the time.
    const auto& recorder = engine.recorder.isRecording() ? engine.recorder : engine.stemRecorders[0];
    if (! recorder.isRecording())
        return;

    const auto rate = recorder.getSampleRate();
    const auto seconds = rate > 0.0 ? (double) recorder.totalFrames.load() / rate : 0.0;
    const auto s = (int) seconds;
    recordClockLabel.setText (juce::String::formatted ("%02d:%02d", s / 60, s % 60), juce::dontSendNotification);
}

// A recorder that could not write (disk full, file too large, next part,
// device rate change) takes no more audio: the recording ends here, within one
// tick, rather than running on silently until the performer presses REC.
bool MainComponent::stopFailedRecording()
{
    if (recordingPath.isEmpty())
        return false;
    const auto recorders = recordersInUse();
    const auto failure = failureOf (recorders);
    if (! failure.has_value())
        return false;

    stopRecorders();
    switchRecOff();
    hideRecordingClock();
    recordingPath.clear();
    reportRecordingFailure (*failure, droppedAudioText (recorders));
    return true;
}

void MainComponent::stopRecordingAndReport()
{
    const auto recorders = recordersInUse();
    stopRecorders();
    hideRecordingClock();
    if (recordingPath.isEmpty())
        return;

    const juce::File file (recordingPath);
    recordingPath.clear();
    // Read after the stop: the last write may be the one that failed.
    if (const auto failure = failureOf (recorders))
    {
        reportRecordingFailure (*failure, droppedAudioText (recorders));
        return;
    }

    const auto layout = recordingStems ? recordingFiles::Layout::stems
                                       : (recordingSplit ? recordingFiles::Layout::split : recordingFiles::Layout::single);
    const auto report = recordingFiles::savedReport (file, layout) + droppedAudioText (recorders)
                      + "\n\nLocation:\n" + file.getParentDirectory().getFullPathName();
    const auto shown = firstFileWritten (file, recordingSplit, recordingStems);
    recordingDialogs->showBox ({ juce::MessageBoxIconType::InfoIcon, "Recording Saved", report,
                                 { { "Show in Finder", 1 }, { "Close", 0 } } },
                               [safe = SafePointer<MainComponent> (this), shown] (int result) {
                                   if (safe != nullptr && result == 1)
                                       safe->recordingDialogs->revealToUser (shown);
                               });
}

// A station start ends the recording: the files are closed as REC off would
// close them, and only a failure is reported, so a recording never fails unseen.
void MainComponent::stopRecordingForRadio()
{
    const auto recorders = recordersInUse();
    stopRecorders();
    switchRecOff();
    hideRecordingClock();
    if (recordingPath.isEmpty())
        return;

    recordingPath.clear();
    if (const auto failure = failureOf (recorders))
        reportRecordingFailure (*failure, droppedAudioText (recorders));
}

void MainComponent::reportRecordingFailure (const RecorderStatus& status, const juce::String& droppedText)
{
    const auto alert = recorderMessages::describeFailure (status);
    recordingDialogs->showBox ({ juce::MessageBoxIconType::WarningIcon, alert.title, alert.message + droppedText, { { "OK", 0 } } },
                               [] (int) {});
}

void MainComponent::stopRecorders()
{
    engine.recorder.stop();
    for (const auto& stem : engine.stemRecorders)
        if (stem.isRecording())
        {
            engine.stopStems();
            break;
        }
}

void MainComponent::hideRecordingClock()
{
    recordClockLabel.setVisible (false);
    recordClockLabel.setColour (juce::Label::textColourId, stoppedClockColour);
}

std::vector<SessionRecorder*> MainComponent::recordersInUse()
{
    if (recordingStems)
        return { &engine.stemRecorders[0], &engine.stemRecorders[1], &engine.stemRecorders[2] };
    return { &engine.recorder };
}

std::optional<RecorderStatus> MainComponent::failureOf (const std::vector<SessionRecorder*>& recorders)
{
    for (const auto* recorder : recorders)
    {
        auto status = recorder->getStatus();
        if (status.state != RecorderState::ok)
            return status;
    }
    return std::nullopt;
}

// The stems lose the same blocks together; the worst of them is what the take lost.
juce::String MainComponent::droppedAudioText (const std::vector<SessionRecorder*>& recorders)
{
    std::int64_t dropped = 0;
    double rate = 0.0;
    for (const auto* recorder : recorders)
        if (recorder->getDroppedFrames() > dropped)
        {
            dropped = recorder->getDroppedFrames();
            rate = recorder->getSampleRate();
        }
    return recorderMessages::describeDroppedAudio (dropped, rate);
}
