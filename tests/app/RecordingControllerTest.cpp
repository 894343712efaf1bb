// The session recording without a window: the core's controller on a fake main
// device at 48 kHz that never calls the engine; the test pushes the audio as the
// render would.
#include "app/HubCore.h"

#include "engine/DeviceTestSupport.h"
#include "engine/RadioRig.h"
#include "engine/RecordingFiles.h"
#include "engine/RecordingTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace test::recording;

namespace
{
// Each run owns its own core and an emptied "takes" folder, so the cases of a loop share neither
// recorder state nor files.
struct RecordingRun
{
    // Passing false leaves the device manager uninitialised: start() then answers noRunningDevice,
    // and tests that only compare file names need no audio at all.
    explicit RecordingRun (bool withDevice = true)
    {
        // The folder sits at a fixed path, so it is emptied first; otherwise a take.wav left by
        // the case before could satisfy a check that this case wrote one.
        folder.deleteRecursively();
        folder.createDirectory();
        if (! withDevice)
            return;
        // The fake type is added before initialise(), which chooses among the types the manager
        // holds at that moment.
        auto& devices = core.engine.deviceManager;
        devices.addAudioDeviceType (std::make_unique<test::FakeDeviceType> (std::vector<test::FakeDeviceSetup> {
            { "fake", 48000.0, 512, 0, 2 } }));
        // No inputs, two outputs and no saved state; true allows falling back to a default device.
        devices.initialise (0, 2, nullptr, true);
    }

    // Looks at the stem recorders as well as the main one, so a stem left open by a refused or
    // ended take is noticed too.
    bool anyRecorderRecording() const
    {
        auto any = core.engine.recorder.isRecording();
        for (const auto& stem : core.engine.stemRecorders)
            any = any || stem.isRecording();
        return any;
    }

    // Must stay above the reference below it: members are initialised in declaration order, and
    // that reference binds into this object.
    HubCore core;
    RecordingController& recording = core.recording;
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("takes");
};
}   // namespace

// Each layout starts at the device's rate, counts its time on its master
// recorder, and ends once, complete, with what it was.
TEST (RecordingController, EachLayoutStartsOnTheRunningDeviceAndEndsOnce)
{
    struct Case
    {
        // The chosen name is take.wav in each case; the layout decides what is really written
        // first, for example take_pt1.wav for a split take.
        bool split, stems;
        const char* firstFile;
    };
    for (const auto c : { Case { false, false, "take.wav" }, Case { true, false, "take_pt1.wav" },
                          Case { false, true, "take_Master.wav" } })
    {
        SCOPED_TRACE (c.firstFile);
        RecordingRun r;
        ASSERT_TRUE (r.recording.deviceIsRunning());
        EXPECT_DOUBLE_EQ (r.recording.currentDeviceRate(), 48000.0);
        EXPECT_FALSE (r.recording.elapsedSeconds().has_value());

        const auto file = r.folder.getChildFile ("take.wav");
        std::optional<RecorderStatus> whyNot;
        ASSERT_EQ (r.recording.start (file, c.split, c.stems, whyNot), RecordingController::Start::started);
        EXPECT_FALSE (whyNot.has_value());
        EXPECT_EQ (r.recording.path, file.getFullPathName());
        // With stems the first stem recorder is the master and the main recorder is not the one to
        // feed.
        auto& master = c.stems ? r.core.engine.stemRecorders[0] : r.core.engine.recorder;
        ASSERT_TRUE (master.isRecording());
        EXPECT_EQ (master.getSampleRate(), 48000.0);

        pushRamp (master, 0, 72000, 512);
        // The frame count can reach its total after the push has returned, so it is awaited before
        // the time is read: 72000 frames at 48000 Hz are 1.5 seconds.
        ASSERT_TRUE (test::waitFor ([&] { return master.totalFrames.load() == 72000; }, 3000));
        EXPECT_DOUBLE_EQ (r.recording.elapsedSeconds().value_or (0.0), 1.5);
        // A healthy take must survive this check; the stop() below still has a take to return.
        EXPECT_FALSE (r.recording.stopIfFailed().has_value());

        const auto ended = r.recording.stop();
        ASSERT_TRUE (ended.has_value());
        EXPECT_EQ (ended->file, file);
        EXPECT_EQ (ended->split, c.split);
        EXPECT_EQ (ended->stems, c.stems);
        EXPECT_FALSE (ended->failure.has_value());
        EXPECT_EQ (ended->droppedText, "");
        EXPECT_FALSE (r.anyRecorderRecording());
        EXPECT_TRUE (r.recording.path.isEmpty());
        EXPECT_TRUE (r.folder.getChildFile (c.firstFile).existsAsFile());
        EXPECT_EQ (ended->firstFileWritten(), r.folder.getChildFile (c.firstFile)) << "what \"Show in Finder\" points at";
        // The first stop() used the take up, so a second returns nothing instead of reporting the
        // same take again.
        EXPECT_FALSE (r.recording.stop().has_value());
    }
}

// Parts and stems are written over whatever has their names: the performer is
// asked about every file of an earlier take but the one the chooser asked about.
TEST (RecordingController, ANewTakeNamesTheFilesOfAnEarlierTakeItWouldReplace)
{
    RecordingRun r (false);
    // take_ptx.wav has no part number and other.wav has another stem, so neither may turn up in
    // any expected list.
    for (const auto* name : { "take.wav", "take_pt1.wav", "take_pt7.wav", "take_ptx.wav", "take_Mic.wav", "other.wav" })
        ASSERT_TRUE (r.folder.getChildFile (name).create());
    struct Case
    {
        const char* chosen;
        bool split, stems;
        const char* replaced;
    };
    // "take" gains its extension and becomes take.wav, a file the chooser never asked about, so it
    // is listed; choosing "take.wav" itself lists nothing. A split take lists parts 1 and 7, but
    // not take.wav.
    for (const auto c : { Case { "take.wav", false, false, "" }, Case { "take", false, false, "take.wav" },
                          Case { "take.wav", true, false, "take_pt1.wav take_pt7.wav" },
                          Case { "take.wav", false, true, "take_Mic.wav" }, Case { "new.wav", true, false, "" } })
    {
        SCOPED_TRACE (juce::String (c.chosen) + (c.split ? " split" : "") + (c.stems ? " stems" : ""));
        const auto chosen = r.folder.getChildFile (c.chosen);
        juce::StringArray names;
        for (const auto& file : RecordingController::filesToReplace (recordingFiles::withWavExtension (chosen), chosen, c.split, c.stems))
            names.add (file.getRelativePathFrom (r.folder));
        // Sorted so that the order in which the folder is searched does not matter.
        names.sort (false);
        EXPECT_EQ (names.joinIntoString (" "), c.replaced);
    }
}

TEST (RecordingController, ANewTakeSuggestsADatedFileInTheRecordingsFolder)
{
    // juce::Time counts months from zero, so 11 is December and appears as 12 in the name; hour,
    // minute and second are padded to two digits.
    const auto suggested = RecordingController::suggestedFile (juce::Time (2026, 11, 16, 21, 5, 9));
    EXPECT_EQ (suggested.getFileName(), "DubSession_20261216_210509.wav");
    EXPECT_TRUE (suggested.getParentDirectory().isDirectory());
    EXPECT_EQ (suggested.getParentDirectory().getFileName(), "Recordings");
}

// With no device running the recorders would write an empty take and call it
// saved; a start the recorders refuse keeps no take and says which file failed.
TEST (RecordingController, RefusedStartsKeepNoTake)
{
    {
        RecordingRun r (false);
        std::optional<RecorderStatus> whyNot;
        EXPECT_EQ (r.recording.start (r.folder.getChildFile ("take.wav"), false, false, whyNot),
                   RecordingController::Start::noRunningDevice);
        // No recorder was at fault here, so there is no status to hand back.
        EXPECT_FALSE (whyNot.has_value());
        EXPECT_FALSE (r.anyRecorderRecording());
        EXPECT_FALSE (r.recording.stop().has_value());
    }
    struct Case
    {
        bool stems;
        const char* chosen;
        const char* failedFile;
    };
    for (const auto c : { Case { false, "gone/take.wav", "gone/take.wav" }, Case { true, "set.wav", "set_Mic.wav" } })
    {
        SCOPED_TRACE (c.failedFile);
        RecordingRun r;
        // create() also makes the parent folders, so set_Mic.wav becomes a folder with a file in
        // it, and the stem of that name cannot be opened.
        ASSERT_TRUE (r.folder.getChildFile ("set_Mic.wav").getChildFile ("keep.txt").create());
        std::optional<RecorderStatus> whyNot;
        EXPECT_EQ (r.recording.start (r.folder.getChildFile (c.chosen), false, c.stems, whyNot),
                   RecordingController::Start::failed);
        ASSERT_TRUE (whyNot.has_value());
        EXPECT_EQ (whyNot->state, RecorderState::openFailed);
        EXPECT_EQ (whyNot->file, r.folder.getChildFile (c.failedFile));
        EXPECT_TRUE (r.recording.path.isEmpty());
        // One stem failing must leave none of the others recording.
        EXPECT_FALSE (r.anyRecorderRecording());
        EXPECT_FALSE (r.recording.stop().has_value());
    }
}

// A device that restarts at another rate ends the take at the next check, with
// the reason; the reset's stop keeps the take until REC ends it.
TEST (RecordingController, ATakeWhoseRecorderFailedEndsAtTheNextCheck)
{
    RecordingRun r;
    std::optional<RecorderStatus> whyNot;
    ASSERT_EQ (r.recording.start (r.folder.getChildFile ("take.wav"), false, false, whyNot),
               RecordingController::Start::started);
    // The take started at 48000 Hz. The new rate is given straight to the recorder; the take
    // itself ends only in stopIfFailed().
    r.core.engine.recorder.noteDeviceRate (44100.0);
    const auto ended = r.recording.stopIfFailed();
    ASSERT_TRUE (ended.has_value());
    ASSERT_TRUE (ended->failure.has_value());
    EXPECT_EQ (ended->failure->state, RecorderState::rateChanged);
    EXPECT_FALSE (r.anyRecorderRecording());
    EXPECT_TRUE (r.recording.path.isEmpty());
    EXPECT_FALSE (r.recording.stopIfFailed().has_value());

    ASSERT_EQ (r.recording.start (r.folder.getChildFile ("second.wav"), false, false, whyNot),
               RecordingController::Start::started);
    // Stops the recorders but leaves the path set, so a take can still be pending with nothing
    // recording; stop() then returns it, without a failure.
    r.recording.stopRecorders();
    EXPECT_FALSE (r.anyRecorderRecording());
    EXPECT_EQ (r.recording.path, r.folder.getChildFile ("second.wav").getFullPathName());
    const auto later = r.recording.stop();
    ASSERT_TRUE (later.has_value());
    EXPECT_FALSE (later->failure.has_value());
}
