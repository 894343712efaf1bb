// The REC button when the recording cannot go on as asked: a start that fails,
// audio the disk could not keep up with, and the clock while it runs.

#include "engine/RecordingFiles.h"
#include "engine/RecordingTestSupport.h"
#include "ui/main/RecordingControlFixture.h"

#include "support/FilePermissions.h"
#include "support/TimeAllowance.h"

#include <optional>
#include <thread>

using namespace test::recording;

namespace
{
// Answers the open box on a thread without root's power over file permissions,
// holding the message manager's lock as any thread touching the interface must.
void answerObeyingFilePermissions (ScriptedRecordingDialogs& dialogs, int result)
{
    std::atomic<bool> done { false };
    std::thread worker ([&] {
        test::runObeyingFilePermissions ([&] {
            const juce::MessageManagerLock lock;
            dialogs.answer (result);
        });
        done = true;
    });
    test::runMessageLoopUntil ([&] { return done.load(); }, 5000);
    worker.join();
}
}   // namespace

TEST_F (RecordingControlTest, StartThatFailsSaysWhichFileAndLeavesRecOff)
{
    enum class Obstacle
    {
        readOnlyFolder,
        folderGone,
        folderNamedLikeAStem
    };
    struct Case
    {
        Obstacle obstacle;
        const char* chosen;
        const char* failedFile;
    };
    const Case cases[] = {
        { Obstacle::readOnlyFolder, "locked/take.wav", "locked/take.wav" },
        { Obstacle::folderGone, "gone/take.wav", "gone/take.wav" },
        { Obstacle::folderNamedLikeAStem, "set.wav", "set_Mic.wav" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.failedFile);
        const auto chosen = folder.getChildFile (c.chosen);
        chosen.getParentDirectory().createDirectory();
        main->recordingControl.mode = c.obstacle == Obstacle::folderNamedLikeAStem ? 1 : 0;
        if (c.obstacle == Obstacle::folderNamedLikeAStem)
        {
            ASSERT_TRUE (folder.getChildFile ("set_Mic.wav").getChildFile ("keep.txt").create());
        }

        pressRec();
        dialogs->choose (chosen);
        ASSERT_TRUE (dialogs->boxOpen());   // the format question, or the one before replacing
        if (c.obstacle == Obstacle::readOnlyFolder)
        {
            const test::ReadOnlyFolder lock (chosen.getParentDirectory());
            answerObeyingFilePermissions (*dialogs, 1);
        }
        else
        {
            if (c.obstacle == Obstacle::folderGone)
            {
                ASSERT_TRUE (chosen.getParentDirectory().deleteRecursively());
            }
            dialogs->answer (1);   // "Single File", or "Replace"
        }

        EXPECT_FALSE (main->header.recButton.getToggleState());
        EXPECT_FALSE (anyRecorderRecording());
        EXPECT_FALSE (main->header.recordClockLabel.isVisible());
        EXPECT_TRUE (main->core.recording.path.isEmpty());
        ASSERT_FALSE (dialogs->boxes.empty());
        const auto& box = dialogs->boxes.back();
        EXPECT_EQ (box.title, "Recording could not start");
        EXPECT_TRUE (box.message.endsWith ("\n" + folder.getChildFile (c.failedFile).getFullPathName())) << box.message;
        EXPECT_FALSE (chosen.existsAsFile());

        // REC off afterwards: no second box.
        const auto shown = dialogs->boxes.size();
        main->header.recButton.setToggleState (true, juce::dontSendNotification);
        pressRec();
        EXPECT_EQ (dialogs->boxes.size(), shown);
        folder.deleteRecursively();
        folder.createDirectory();
    }
}

TEST_F (RecordingControlTest, AudioTheDiskCouldNotTakeIsReportedWhenTheTakeEnds)
{
    // The disk stops answering at the second write; meanwhile three seconds of
    // audio arrive at once and the two-second FIFO keeps two of them. The disk is
    // released once they have arrived, however long the test thread took.
    std::atomic<bool> stalled { false }, release { false };
    main->engine.recorder.setStreamFactory (
        stallingStreams (1000, std::chrono::milliseconds (test::safetyNetMs (10000)), stalled, &release));
    startTake ("slow", 1);
    auto& recorder = main->engine.recorder;
    ASSERT_TRUE (recorder.isRecording());

    pushRamp (recorder, 0, 512, 512);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return recorder.totalFrames.load() == 512; }));
    pushRamp (recorder, 512, 512, 512);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return stalled.load(); }));
    pushRamp (recorder, 1024, static_cast<std::int64_t> (3 * rate), static_cast<int> (3 * rate), 10.0);
    EXPECT_EQ (recorder.getDroppedFrames(), static_cast<std::int64_t> (rate));

    release = true;
    pressRec();   // waits for the stalled write: it is never cut short
    EXPECT_FALSE (stalled.load());
    ASSERT_FALSE (dialogs->boxes.empty());
    EXPECT_EQ (dialogs->boxes.back().title, "Recording Saved");
    EXPECT_EQ (dialogs->boxes.back().message,
               "Saved: slow.wav\n\n1.0 s of audio were lost: the disk could not keep up.\n\nLocation:\n" + folder.getFullPathName());
    EXPECT_EQ (parseWav (folder.getChildFile ("slow.wav")).left.size(), static_cast<size_t> (1024 + 2 * rate));
}

TEST_F (RecordingControlTest, ClockShowsMinutesAndSecondsWrittenWhileRecording)
{
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        main->recordingControl.mode = mode;
        startTake (mode == 0 ? "clock" : "stems");
        auto& recorder = mode == 0 ? main->engine.recorder : main->engine.stemRecorders[0];
        ASSERT_TRUE (recorder.isRecording());
        EXPECT_EQ (main->header.recordClockLabel.getText(), "00:00");

        pushRamp (recorder, 0, static_cast<std::int64_t> (1.5 * rate), 512, 2.0);
        EXPECT_TRUE (test::runMessageLoopUntil ([&] { return main->header.recordClockLabel.getText() == "00:01"; }, 2000))
            << main->header.recordClockLabel.getText();
        pressRec();
        EXPECT_FALSE (main->header.recordClockLabel.isVisible());
    }
}

// A station start ends the take without asking: a take that ended well says
// nothing more, one whose last writes failed still ends in the failure box.
TEST_F (RecordingControlTest, StationStartEndsTheTakeAndReportsOnlyAFailure)
{
    for (const bool diskFull : { false, true })
    {
        SCOPED_TRACE (diskFull ? "disk full" : "disk fine");
        const auto name = juce::String (diskFull ? "full" : "fine");
        const auto file = folder.getChildFile (name + ".wav");
        auto& recorder = main->engine.recorder;
        {
            std::optional<FileSizeLimit> limit;
            if (diskFull)
                limit.emplace (300000);
            startTake (name, 1);
            ASSERT_TRUE (recorder.isRecording());
            dialogs->boxes.clear();
            pushRamp (recorder, 0, static_cast<std::int64_t> (2 * rate) - 1, 512, 2.0);
            // Wait off the message loop, so the timer cannot see the failure first.
            const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (test::safetyNetMs (5000));
            while (recorder.totalFrames.load() < static_cast<std::int64_t> (rate / 2)
                   && juce::Time::getMillisecondCounter() < until)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            if (diskFull)
                while (recorder.getStatus().state == RecorderState::ok && juce::Time::getMillisecondCounter() < until)
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
            main->startRadioStation (0);
        }

        EXPECT_FALSE (recorder.isRecording());
        EXPECT_FALSE (main->header.recButton.getToggleState());
        EXPECT_FALSE (main->header.recordClockLabel.isVisible());
        EXPECT_TRUE (readerFindsRamp (file, recorder.totalFrames.load()));
        if (diskFull)
        {
            ASSERT_EQ (dialogs->boxes.size(), 1u);
            EXPECT_EQ (dialogs->boxes.back().title, "Recording stopped");
            EXPECT_TRUE (dialogs->boxes.back().message.contains (file.getFullPathName()));
        }
        else
        {
            EXPECT_TRUE (dialogs->boxes.empty());
        }
        main->stopRadio();
    }
}

// Closing the window mid-take keeps everything pushed so far, in a whole file.
TEST_F (RecordingControlTest, ClosingTheWindowMidTakeKeepsTheFileWhole)
{
    startTake ("closing", 1);
    auto& recorder = main->engine.recorder;
    ASSERT_TRUE (recorder.isRecording());
    const auto pushed = static_cast<std::int64_t> (rate / 2);
    pushRamp (recorder, 0, pushed, 512);
    main.reset();
    EXPECT_TRUE (readerFindsRamp (folder.getChildFile ("closing.wav"), pushed));
}
