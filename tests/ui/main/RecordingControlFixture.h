#pragma once

#include "engine/DeviceTestSupport.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"
#include "ui/main/ScriptedRecordingDialogs.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// A main component whose REC chooser and boxes the test answers, with a folder
// for the takes in the test's own HOME. Its main device runs at 48000 Hz but
// never calls the engine: the test pushes the recordings' audio as the render would.
class RecordingControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<test::MainUnderTest>();
        startFakeDevice();
        auto scripted = std::make_unique<ScriptedRecordingDialogs>();
        dialogs = scripted.get();
        main->recordingDialogs = std::move (scripted);
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("takes");
        folder.createDirectory();
    }

    void TearDown() override { main.reset(); }

    void startFakeDevice()
    {
        auto& devices = main->engine.deviceManager;
        devices.addAudioDeviceType (std::make_unique<test::FakeDeviceType> (std::vector<test::FakeDeviceSetup> {
            { "fake", 48000.0, 512, 0, 2 } }));
        ASSERT_TRUE (devices.initialise (0, 2, nullptr, true).isEmpty());
        ASSERT_NE (devices.getCurrentAudioDevice(), nullptr);
        ASSERT_TRUE (devices.getCurrentAudioDevice()->isPlaying());
    }

    // REC's click as the performer makes it; returns once its handler has run.
    void pressRec()
    {
        main->header.recButton.triggerClick();
        ASSERT_TRUE (test::runPostedMessages());
    }

    // REC on, `name` chosen in the folder; for the master (mode 0) the
    // format box answered with `format` (1 single file, 2 parts).
    void startTake (const juce::String& name, int format = 1)
    {
        pressRec();
        ASSERT_TRUE (dialogs->chooserOpen());
        dialogs->choose (folder.getChildFile (name));
        if (main->recordingControl.mode == 0)
        {
            ASSERT_TRUE (dialogs->boxOpen());
            ASSERT_EQ (dialogs->boxes.back().title, "Recording Format");
            dialogs->answer (format);
        }
    }

    bool anyRecorderRecording() const
    {
        auto recording = main->engine.recorder.isRecording();
        for (const auto& stem : main->engine.stemRecorders)
            recording = recording || stem.isRecording();
        return recording;
    }

    std::unique_ptr<MainComponent> main;
    ScriptedRecordingDialogs* dialogs = nullptr;
    juce::File folder;
};
