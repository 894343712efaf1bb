// REC up to the start of a take: the radio refusal, the refusal without a
// running device, the chooser, the format question, the question before files
// of an earlier take are replaced. From the start on: the clock, a recorder
// that fails while recording, and the stop with its report. A recording always
// ends in one box: "Recording Saved" when everything the engine pushed reached
// the files, else "Recording stopped" with the reason.
#include "ui/main/RecordingControl.h"

#include "engine/RecorderMessages.h"
#include "engine/RecordingFiles.h"
#include "platform/PathBytes.h"
#include "ui/main/MinutesSeconds.h"

namespace
{
const juce::Colour stemClockColour { 0xffff9800 }, stoppedClockColour { 0xffcc2020 };

RecordingDialogs::Box replaceQuestion (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    const auto count = files.size();
    return { juce::MessageBoxIconType::WarningIcon,
             "Replace " + juce::String (count) + (count == 1 ? " existing file?" : " existing files?"),
             "This recording would replace:\n" + names.joinIntoString ("\n") + "\n\nin " + files[0].getParentDirectory().getFullPathName(),
             { { "Replace", 1 }, { "Cancel", 0 } } };
}
}   // namespace

RecordingControl::RecordingControl (RecordingController& recordingToUse, const RadioController& radioToUse,
                                    HeaderBar& headerToUse, std::function<RecordingDialogs*()> dialogsToUse)
    : recording (recordingToUse), radio (radioToUse), header (headerToUse), dialogs (std::move (dialogsToUse))
{
}

void RecordingControl::connect()
{
    header.recButton.setTooltip ("Record master output to WAV file (click for options)");
    header.recButton.onClick = [this] { toggle(); };
}

void RecordingControl::showBox (const RecordingDialogs::Box& box, std::function<void (int)> onResult)
{
    if (auto* shown = dialogs())
        shown->showBox (box, std::move (onResult));
}

void RecordingControl::toggle()
{
    if (! recOn())
    {
        stopAndReport();
        return;
    }
    if (radio.on)
    {
        switchOff();
        showBox ({ juce::MessageBoxIconType::InfoIcon, "Recording Unavailable", "Radio streams cannot be recorded.\n\nStop radio mode to record the master output.", { { "OK", 0 } } });
        return;
    }
    if (! recording.deviceIsRunning())
    {
        switchOff();
        showNoRunningDevice();
        return;
    }
    if (auto* shown = dialogs())
        shown->chooseFileToSave (RecordingController::suggestedFile (juce::Time::getCurrentTime()),
                                 [weak = juce::WeakReference<RecordingControl> (this)] (const juce::File& chosen) {
                                     if (auto* control = weak.get())
                                         control->showFormatDialog (chosen);
                                 });
}

void RecordingControl::showFormatDialog (const juce::File& chosen)
{
    // REC may have been switched off while the chooser was open: nothing to start.
    if (! recOn())
        return;
    if (chosen == juce::File())
    {
        switchOff();
        return;
    }
    const auto file = recordingFiles::withWavExtension (chosen);
    if (mode == RecordingMode::multitrack)
    {
        confirmReplaceThenStart (file, chosen, false, true);
        return;
    }
    showBox ({ juce::MessageBoxIconType::QuestionIcon, "Recording Format", "Record the master output as a single WAV file, or auto-split into multiple parts?\n\n"
                                                                           "Splitting starts a new file every 2 GB. Single file is simplest for shorter sessions.",
               { { "Single File", 1 }, { "Split (2 GB parts)", 2 }, { "Cancel", 0 } } },
             [weak = juce::WeakReference<RecordingControl> (this), file, chosen] (int result) {
                 if (auto* control = weak.get())
                     control->formatDialogResult (result, file, chosen);
             });
}

void RecordingControl::formatDialogResult (int result, const juce::File& file, const juce::File& chosen)
{
    if (! recOn())
        return;
    if (result != 1 && result != 2)
    {
        switchOff();
        return;
    }
    confirmReplaceThenStart (file, chosen, result == 2, false);
}

// Parts and stems are created over whatever has their names, and the chooser
// only warned about the name it was given: files of an earlier take (set_Mic.wav,
// set_pt2.wav) are not replaced without asking.
void RecordingControl::confirmReplaceThenStart (const juce::File& file, const juce::File& chosen, bool split, bool stems)
{
    const auto existing = RecordingController::filesToReplace (file, chosen, split, stems);
    if (existing.isEmpty())
    {
        start (file, split, stems);
        return;
    }
    showBox (replaceQuestion (existing), [weak = juce::WeakReference<RecordingControl> (this), file, split, stems, existing] (int result) {
        auto* control = weak.get();
        if (control == nullptr || ! control->recOn())
            return;
        if (result != 1)
        {
            control->switchOff();
            return;
        }
        // All of the earlier take goes, so none of its parts sits among the new
        // one's. A folder in the way stays, and the start reports it.
        for (const auto& old : existing)
            old.deleteFile();
        control->start (file, split, stems);
    });
}

void RecordingControl::start (const juce::File& file, bool split, bool stems)
{
    std::optional<RecorderStatus> whyNot;
    const auto outcome = recording.start (file, split, stems, whyNot);
    if (outcome == RecordingController::Start::noRunningDevice)   // it stopped while the chooser was open
    {
        switchOff();
        showNoRunningDevice();
        return;
    }
    if (outcome == RecordingController::Start::failed)
    {
        switchOff();
        if (whyNot.has_value())
            reportFailure (*whyNot, {});
        return;
    }

    header.recordClockLabel.setText ("00:00", juce::dontSendNotification);
    if (stems)
        header.recordClockLabel.setColour (juce::Label::textColourId, stemClockColour);
    header.recordClockLabel.setVisible (true);
}

void RecordingControl::switchOff() { header.recButton.setToggleState (false, juce::dontSendNotification); }

void RecordingControl::showNoRunningDevice()
{
    const auto alert = recorderMessages::noRunningDevice();
    showBox ({ juce::MessageBoxIconType::WarningIcon, alert.title, alert.message, { { "OK", 0 } } });
}

//==============================================================================
void RecordingControl::updateDisplay()
{
    if (stopFailedRecording())
        return;
    if (const auto seconds = recording.elapsedSeconds(); seconds.has_value())
        header.recordClockLabel.setText (formatMinutesSeconds (*seconds), juce::dontSendNotification);
}

// A recorder that could not write ends the recording within one tick, rather
// than running on silently until the performer presses REC.
bool RecordingControl::stopFailedRecording()
{
    const auto ended = recording.stopIfFailed();
    if (! ended.has_value())
        return false;
    switchOff();
    hideClock();
    reportFailure (*ended->failure, ended->droppedText);
    return true;
}

void RecordingControl::stopAndReport()
{
    const auto ended = recording.stop();
    hideClock();
    if (! ended.has_value())
        return;
    if (ended->failure.has_value())
    {
        reportFailure (*ended->failure, ended->droppedText);
        return;
    }

    const auto& file = ended->file;
    const auto report = recordingFiles::savedReport (file, ended->layout()) + ended->droppedText
                        + "\n\nLocation:\n" + readableText (folderOf (file.getFullPathName()).getFullPathName());
    showBox ({ juce::MessageBoxIconType::InfoIcon, "Recording Saved", report, { { "Show in Finder", 1 }, { "Close", 0 } } },
             [weak = juce::WeakReference<RecordingControl> (this), shown = ended->firstFileWritten()] (int result) {
                 if (auto* control = weak.get(); control != nullptr && result == 1)
                     if (auto* current = control->dialogs())
                         current->revealToUser (shown);
             });
}

// A station start ends the recording: the files are closed as REC off would
// close them, and only a failure is reported, so a recording never fails unseen.
void RecordingControl::stopForRadio()
{
    const auto ended = recording.stop();
    switchOff();
    hideClock();
    if (ended.has_value() && ended->failure.has_value())
        reportFailure (*ended->failure, ended->droppedText);
}

void RecordingControl::reportFailure (const RecorderStatus& status, const juce::String& droppedText)
{
    const auto alert = recorderMessages::describeFailure (status);
    showBox ({ juce::MessageBoxIconType::WarningIcon, alert.title, alert.message + droppedText, { { "OK", 0 } } });
}

void RecordingControl::hideClock()
{
    header.recordClockLabel.setVisible (false);
    header.recordClockLabel.setColour (juce::Label::textColourId, stoppedClockColour);
}
