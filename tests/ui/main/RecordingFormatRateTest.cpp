// The "Recording Format" answer records at the running main device's own rate.
// (Without a running device the answer is refused: RecordingControlTest.)
#include "engine/DeviceTestSupport.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"
#include "ui/main/ScriptedRecordingDialogs.h"

#include <gtest/gtest.h>

// Each case records through the scripted dialogs at a rate the default could not match in both
// runs, 44100 and 96000, so a fixed rate would fail at least one of them.
TEST (RecordingFormatRate, EachAnswerTakesTheRunningDevicesRate)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("rates");
    ASSERT_TRUE (folder.createDirectory());
    struct Case
    {
        const char* name;
        double rate;
        int answer;
    };
    for (const auto& c : { Case { "split44k", 44100.0, 2 }, Case { "single96k", 96000.0, 1 } })
    {
        SCOPED_TRACE (c.name);
        // A fresh main component for each case keeps the first case's running take and device out
        // of the second.
        test::MainUnderTest main;
        auto scripted = std::make_unique<ScriptedRecordingDialogs>();
        // The reference is taken before the move: main then owns the dialogs, but the object stays
        // at the same address.
        auto& dialogs = *scripted;
        main.recordingDialogs = std::move (scripted);
        ASSERT_TRUE (test::runFakeMainDevice (main.engine.deviceManager, c.rate));

        main.header.recButton.setToggleState (true, juce::dontSendNotification);
        main.recordingControl.showFormatDialog (folder.getChildFile (c.name));
        ASSERT_TRUE (dialogs.boxOpen());
        ASSERT_EQ (dialogs.boxes.back().title, "Recording Format");
        dialogs.answer (c.answer);

        EXPECT_TRUE (main.engine.recorder.isRecording());
        EXPECT_EQ (main.engine.recorder.getSampleRate(), c.rate);
        // Answer 2 asks for split files and answer 1 for a single one, so the expected flag
        // follows from the case.
        EXPECT_EQ (main.core.recording.split, c.answer == 2);
        EXPECT_FALSE (main.core.recording.stems);
        EXPECT_EQ (main.core.recording.path, folder.getChildFile (juce::String (c.name) + ".wav").getFullPathName());
        EXPECT_TRUE (main.header.recordClockLabel.isVisible());
    }
}
