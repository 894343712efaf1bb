// The REC control's real windows on the test display: the program's file
// dialog and the framework's alert boxes, found and pressed as a performer would.

#include "engine/RecordingTestSupport.h"
#include "platform/UserFolders.h"
#include "ui/main/ModalWindows.h"
#include "ui/main/RecordingControlFixture.h"
#include "ui/windows/FileDialog.h"

#include "support/Services.h"

using namespace test::recording;

namespace
{
using test::findChild;
using test::findWindow;

// Runs the message loop until the box appears or five seconds pass. The second lookup returns null
// after a timeout, so callers assert on the result before using it.
juce::AlertWindow* waitForAlert (const juce::String& title)
{
    test::runMessageLoopUntil ([&] { return findWindow<juce::AlertWindow> (title) != nullptr; }, 5000);
    return findWindow<juce::AlertWindow> (title);
}

// Presses a box's button and waits until the box has gone.
void press (juce::AlertWindow* alert, const juce::String& button)
{
    // The title is copied first because the click can delete the alert. The wait then looks the
    // box up by name and never touches the old pointer.
    const auto title = alert->getName();
    alert->triggerButtonClick (button);
    test::runMessageLoopUntil ([&] { return findWindow<juce::AlertWindow> (title) == nullptr; }, 5000);
}
}   // namespace

TEST_F (RecordingControlTest, RealChooserAndBoxesCarryATakeFromStartToReport)
{
    TWH_REQUIRE_DISPLAY();
    main->recordingDialogs = RecordingDialogs::makeWindowed (*main);
    // The scripted dialogs have just been replaced, so the fixture's pointer to them is cleared.
    dialogs = nullptr;

    pressRec();
    FileDialog* chooser = nullptr;
    // The condition also stores the window it finds, so chooser is set as soon as the wait
    // succeeds.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return (chooser = findWindow<FileDialog> ("Save Recording As")) != nullptr; }));
    ASSERT_EQ (chooser->getBrowser().chosenFiles().size(), 1);
    const auto suggested = chooser->getBrowser().chosenFiles().getFirst();
    EXPECT_EQ (suggested.getParentDirectory(), getDocumentsFolder().getChildFile ("Recordings"));
    EXPECT_TRUE (suggested.getFileName().startsWith ("DubSession_"));
    auto* save = findChild<juce::TextButton> (*chooser, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE (save, nullptr);
    // triggerClick only posts the click. It is handled once waitForAlert runs the message loop,
    // and the format box can open then.
    save->triggerClick();

    auto* format = waitForAlert ("Recording Format");
    ASSERT_NE (format, nullptr);
    EXPECT_EQ (format->getNumButtons(), 3);
    EXPECT_TRUE (format->getDescription().contains ("Splitting starts a new file every 2 GB."));
    press (format, "Single File");
    ASSERT_TRUE (main->engine.recorder.isRecording());
    // The suggestion was accepted unedited, so the take must be at exactly that path.
    EXPECT_EQ (main->core.recording.path, suggested.getFullPathName());

    pressRec();
    auto* saved = waitForAlert ("Recording Saved");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->getDescription().contains ("Saved: " + suggested.getFileName() + "\n\nLocation:\n"
                                                   + suggested.getParentDirectory().getFullPathName()));
    press (saved, "Close");
    // The file is parsed only after the second REC press has ended the take and the report has
    // been closed.
    EXPECT_TRUE (parseWav (suggested).valid);
}

// The order matters here: start a take under a file size limit, push audio past it, wait for the
// recorder to notice, then run the ticks by hand so that they can be counted.
TEST_F (RecordingControlTest, FullDiskStopsTheTakeWithinTwoTicksAndSaysWhy)
{
    TWH_REQUIRE_DISPLAY();
    auto& recorder = main->engine.recorder;
    const auto file = folder.getChildFile ("full.wav");
    juce::AlertWindow* alert = nullptr;
    int ticks = 0;
    {
        // Stands in for a full disk: writes past 300000 bytes fail while this object lives. The
        // block ends its life before the file is read back.
        const FileSizeLimit limit (300000);
        // Started while the scripted dialogs are still in place. The real ones go in afterwards,
        // so the only window this test waits for is the stop report.
        startTake ("full", 1);
        ASSERT_TRUE (recorder.isRecording());
        main->recordingDialogs = RecordingDialogs::makeWindowed (*main);
        dialogs = nullptr;
        main->stopTimer();   // the test runs the 100 ms ticks itself and counts them

        pushRamp (recorder, 0, static_cast<std::int64_t> (2 * rate) - 1, 512, 2.0);   // past the limit
        // The failure must show in the recorder's status before the first tick, otherwise ticks
        // would be spent on a recorder that still reports ok.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return recorder.getStatus().state != RecorderState::ok; }, 5000));
        // REC going off is the sign that a tick has ended the take. The loop gives up after two
        // ticks, and the toggle is checked again below.
        for (; ticks < 2 && main->header.recButton.getToggleState(); ++ticks)
            main->timerCallback();
        test::runMessageLoopUntil ([&] { return (alert = findWindow<juce::AlertWindow> ("Recording stopped")) != nullptr; }, 5000);
    }

    ASSERT_NE (alert, nullptr);
    EXPECT_LE (ticks, 2);
    EXPECT_TRUE (alert->getDescription().contains ("could not be written")) << alert->getDescription();
    EXPECT_TRUE (alert->getDescription().contains (file.getFullPathName()));
    EXPECT_FALSE (main->header.recButton.getToggleState());
    EXPECT_FALSE (main->header.recordClockLabel.isVisible());
    EXPECT_FALSE (recorder.isRecording());
    // The frame count must match what reached the disk: the ramp is looked for over exactly that
    // many frames.
    EXPECT_TRUE (readerFindsRamp (file, recorder.totalFrames.load()));
    // Rules out a take that failed at once, for which the ramp check would prove little.
    EXPECT_GT (recorder.totalFrames.load(), static_cast<std::int64_t> (rate / 2));
    press (alert, "OK");
}
