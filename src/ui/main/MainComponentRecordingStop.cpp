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
    const auto seconds = core.recording.elapsedSeconds();
    if (! seconds.has_value())
        return;
    const auto s = (int) *seconds;
    header.recordClockLabel.setText (juce::String::formatted ("%02d:%02d", s / 60, s % 60), juce::dontSendNotification);
}

// A recorder that could not write ends the recording within one tick, rather
// than running on silently until the performer presses REC.
bool MainComponent::stopFailedRecording()
{
    const auto ended = core.recording.stopIfFailed();
    if (! ended.has_value())
        return false;
    switchRecOff();
    hideRecordingClock();
    reportRecordingFailure (*ended->failure, ended->droppedText);
    return true;
}

void MainComponent::stopRecordingAndReport()
{
    const auto ended = core.recording.stop();
    hideRecordingClock();
    if (! ended.has_value())
        return;
    if (ended->failure.has_value())
    {
        reportRecordingFailure (*ended->failure, ended->droppedText);
        return;
    }

    const auto& file = ended->file;
    const auto report = recordingFiles::savedReport (file, ended->layout()) + ended->droppedText
                      + "\n\nLocation:\n" + file.getParentDirectory().getFullPathName();
    const auto shown = firstFileWritten (file, ended->split, ended->stems);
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
    const auto ended = core.recording.stop();
    switchRecOff();
    hideRecordingClock();
    if (ended.has_value() && ended->failure.has_value())
        reportRecordingFailure (*ended->failure, ended->droppedText);
}

void MainComponent::reportRecordingFailure (const RecorderStatus& status, const juce::String& droppedText)
{
    const auto alert = recorderMessages::describeFailure (status);
    recordingDialogs->showBox ({ juce::MessageBoxIconType::WarningIcon, alert.title, alert.message + droppedText, { { "OK", 0 } } },
                               [] (int) {});
}

void MainComponent::hideRecordingClock()
{
    header.recordClockLabel.setVisible (false);
    header.recordClockLabel.setColour (juce::Label::textColourId, stoppedClockColour);
}
