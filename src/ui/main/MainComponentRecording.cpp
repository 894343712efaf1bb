// The REC control of the main component, up to the start of a recording: the
// radio refusal, the refusal without a running device, the chooser, the format
// question, the question before files of an earlier take are replaced, and the
// start on the core's recording.
#include "ui/main/MainComponent.h"

#include "engine/RecorderMessages.h"
#include "engine/RecordingFiles.h"
#include "platform/UserFolders.h"

namespace
{
const juce::Colour stemClockColour { 0xffff9800 };

using Layout = recordingFiles::Layout;

Layout layoutFor (bool split, bool stems)
{
    return stems ? Layout::stems : (split ? Layout::split : Layout::single);
}

juce::File defaultRecordingFile()
{
    auto folder = getDocumentsFolder().getChildFile ("Recordings");
    folder.createDirectory();
    return folder.getChildFile ("DubSession_" + juce::Time::getCurrentTime().formatted ("%Y%m%d_%H%M%S") + ".wav");
}

void showNoRunningDevice (RecordingDialogs& dialogs)
{
    const auto alert = recorderMessages::noRunningDevice();
    dialogs.showBox ({ juce::MessageBoxIconType::WarningIcon, alert.title, alert.message, { { "OK", 0 } } }, [] (int) {});
}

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
} // namespace

void MainComponent::buildRecordingControl()
{
    recordingDialogs = RecordingDialogs::makeWindowed (*this);
    header.recButton.setTooltip ("Record master output to WAV file (click for options)");
    header.recButton.onClick = [this] { toggleRecording(); };
}

void MainComponent::toggleRecording()
{
    if (! header.recButton.getToggleState())
    {
        stopRecordingAndReport();
        return;
    }
    if (core.radio.on)
    {
        switchRecOff();
        recordingDialogs->showBox ({ juce::MessageBoxIconType::InfoIcon, "Recording Unavailable",
                                     "Radio streams cannot be recorded.\n\nStop radio mode to record the master output.",
                                     { { "OK", 0 } } },
                                   [] (int) {});
        return;
    }
    if (! core.recording.deviceIsRunning())
    {
        switchRecOff();
        showNoRunningDevice (*recordingDialogs);
        return;
    }
    recordingDialogs->chooseFileToSave (defaultRecordingFile(), [safe = SafePointer<MainComponent> (this)] (const juce::File& chosen) {
        if (safe != nullptr)
            safe->showRecordingFormatDialog (chosen);
    });
}

void MainComponent::showRecordingFormatDialog (const juce::File& chosen)
{
    // REC may have been switched off while the chooser was open: nothing to start.
    if (! header.recButton.getToggleState())
        return;
    if (chosen == juce::File())
    {
        switchRecOff();
        return;
    }
    const auto file = recordingFiles::withWavExtension (chosen);
    if (recordingMode == RecordingMode::multitrack)
    {
        confirmReplaceThenStart (file, chosen, false, true);
        return;
    }
    recordingDialogs->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Recording Format",
                                 "Record the master output as a single WAV file, or auto-split into multiple parts?\n\n"
                                 "Splitting starts a new file every 2 GB. Single file is simplest for shorter sessions.",
                                 { { "Single File", 1 }, { "Split (2 GB parts)", 2 }, { "Cancel", 0 } } },
                               [safe = SafePointer<MainComponent> (this), file, chosen] (int result) {
                                   if (safe != nullptr)
                                       safe->formatDialogResult (result, file, chosen);
                               });
}

void MainComponent::formatDialogResult (int result, const juce::File& file, const juce::File& chosen)
{
    if (! header.recButton.getToggleState())
        return;
    if (result != 1 && result != 2)
    {
        switchRecOff();
        return;
    }
    confirmReplaceThenStart (file, chosen, result == 2, false);
}

// Parts and stems are created over whatever has their names, and the chooser
// only warned about the name it was given: files of an earlier take (set_Mic.wav,
// set_pt2.wav) are not replaced without asking.
void MainComponent::confirmReplaceThenStart (const juce::File& file, const juce::File& chosen, bool split, bool stems)
{
    auto existing = recordingFiles::existingFiles (file, layoutFor (split, stems));
    existing.removeAllInstancesOf (chosen);
    if (existing.isEmpty())
    {
        startRecording (file, split, stems);
        return;
    }
    recordingDialogs->showBox (replaceQuestion (existing), [safe = SafePointer<MainComponent> (this), file, split, stems, existing] (int result) {
        if (safe == nullptr || ! safe->header.recButton.getToggleState())
            return;
        if (result != 1)
        {
            safe->switchRecOff();
            return;
        }
        // All of the earlier take goes, so none of its parts sits among the new
        // one's. A folder in the way stays, and the start reports it.
        for (const auto& old : existing)
            old.deleteFile();
        safe->startRecording (file, split, stems);
    });
}

void MainComponent::startRecording (const juce::File& file, bool split, bool stems)
{
    std::optional<RecorderStatus> whyNot;
    const auto outcome = core.recording.start (file, split, stems, whyNot);
    if (outcome == RecordingController::Start::noRunningDevice)   // it stopped while the chooser was open
    {
        switchRecOff();
        showNoRunningDevice (*recordingDialogs);
        return;
    }
    if (outcome == RecordingController::Start::failed)
    {
        switchRecOff();
        if (whyNot.has_value())
            reportRecordingFailure (*whyNot, {});
        return;
    }

    header.recordClockLabel.setText ("00:00", juce::dontSendNotification);
    if (stems)
        header.recordClockLabel.setColour (juce::Label::textColourId, stemClockColour);
    header.recordClockLabel.setVisible (true);
}

void MainComponent::switchRecOff()
{
    header.recButton.setToggleState (false, juce::dontSendNotification);
}
