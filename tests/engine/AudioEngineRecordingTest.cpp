// The engine's recorders: the master file and the master stem hear what leaves
// the device (after the limiter), the microphone and line stems their inputs;
// stems start together or not at all; a device rate change ends the take.

#include "engine/InputRig.h"
#include "engine/RecorderMessages.h"
#include "engine/RecordingFiles.h"
#include "engine/RecordingTestSupport.h"
#include "support/AllocationGuard.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

using namespace test::recording;

namespace
{
// The codes a file holds against the floats that were pushed: each within one
// code (the writer rounds; which way at a step's edge is its business).
testing::AssertionResult matches (const WavFile& wav, const juce::AudioBuffer<float>& heard, int leftChannel = 0,
                                  int rightChannel = 1)
{
    if (! wav.valid || static_cast<int> (wav.left.size()) != heard.getNumSamples())
        return testing::AssertionFailure() << "file holds " << wav.left.size() << " frames, " << heard.getNumSamples()
                                           << " were heard";
    for (int i = 0; i < heard.getNumSamples(); ++i)
        for (const auto& [codes, channel] : { std::pair { &wav.left, leftChannel }, std::pair { &wav.right, rightChannel } })
        {
            const auto expected = static_cast<double> (heard.getSample (channel, i)) * 8388608.0;
            if (std::abs ((*codes)[(size_t) i] - expected) > 1.0)
                return testing::AssertionFailure() << "frame " << i << " channel " << channel << ": code "
                                                   << (*codes)[(size_t) i] << " for " << expected;
        }
    return testing::AssertionSuccess();
}
} // namespace

TEST (AudioEngineRecording, MasterAndStemsHearTheOutputTheMicrophoneAndTheLine)
{
    test::InputRig rig (3);
    rig.channels = { { 300.0, 0.2f }, { 500.0, 0.3f }, { 1000.0, 0.25f } };   // line left, line right, microphone
    auto& engine = *rig.engine;
    engine.micCh = 2;
    engine.micEnabled = engine.lineEnabled = true;
    engine.deck1 = { 440.0, 0.3f, 0.1f };
    rig.render (8);   // inputs primed

    const auto chosen = recordingsFolder().getChildFile ("set.wav");
    const auto master = recordingsFolder().getChildFile ("master.wav");
    ASSERT_TRUE (engine.recorder.start (master, test::InputRig::rate, 0));
    ASSERT_TRUE (engine.startStems (chosen, test::InputRig::rate));
    const auto heard = rig.render (150);   // less than the two seconds the FIFO holds: the writer may lag
    engine.recorder.stop();
    engine.stopStems();

    const auto stems = recordingFiles::stemFiles (chosen);
    const auto masterFile = parseWav (master);
    EXPECT_TRUE (matches (masterFile, heard.output));
    const auto masterStem = parseWav (stems[0]);
    EXPECT_EQ (masterStem.left, masterFile.left);
    EXPECT_EQ (masterStem.right, masterFile.right);
    EXPECT_TRUE (matches (parseWav (stems[1]), heard.micStem));
    EXPECT_TRUE (matches (parseWav (stems[2]), heard.line));
    EXPECT_GT (heard.micStem.getMagnitude (0, 0, heard.micStem.getNumSamples()), 0.1f);   // the stems carried sound
    EXPECT_GT (heard.line.getMagnitude (1, 0, heard.line.getNumSamples()), 0.1f);
}

TEST (AudioEngineRecording, OneChannelDeviceRecordsItsChannelTwice)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (512, rate);
    engine->deck1 = { 440.0, 0.3f, 0.1f };
    const auto file = recordingsFolder().getChildFile ("mono.wav");
    ASSERT_TRUE (engine->recorder.start (file, rate, 0));
    juce::AudioBuffer<float> device (1, 512), heard (2, 512 * 50);
    for (int b = 0; b < 50; ++b)
    {
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, 512));
        heard.copyFrom (0, b * 512, device, 0, 0, 512);
    }
    engine->recorder.stop();
    EXPECT_TRUE (matches (parseWav (file), heard, 0, 0));
    EXPECT_GT (heard.getMagnitude (0, 0, heard.getNumSamples()), 0.1f);
}

TEST (AudioEngineRecording, StemsCarryTheirRampsBitExactBesideTheChosenFile)
{
    test::TestEngine engine;
    const auto chosen = recordingsFolder().getChildFile ("set.wav");
    ASSERT_TRUE (engine.startStems (chosen, rate));
    EXPECT_FALSE (engine.startStems (chosen, rate));   // already recording
    const auto frames = static_cast<std::int64_t> (20 * rate);
    const std::int64_t firstFrames[] = { 0, 40000, 80000 };   // tells the stems apart
    for (size_t i = 0; i < 3; ++i)
        pushRamp (engine.stemRecorders[i], firstFrames[i], frames, 512);
    engine.stopStems();

    const auto stems = recordingFiles::stemFiles (chosen);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (stems[i].getFileName());
        const auto wav = parseWav (stems[i]);
        ASSERT_TRUE (wav.valid);
        EXPECT_EQ (static_cast<std::int64_t> (wav.left.size()), frames);
        EXPECT_TRUE (holdsRamp (wav.left, wav.right, firstFrames[i]));
    }
    EXPECT_FALSE (chosen.exists());
}

TEST (AudioEngineRecording, OneStemThatCannotStartStopsAllThree)
{
    test::TestEngine engine;
    const auto chosen = recordingsFolder().getChildFile ("set.wav");
    const auto blocker = recordingsFolder().getChildFile ("set_Mic.wav");   // a folder, not empty, in the way
    ASSERT_TRUE (blocker.createDirectory());
    ASSERT_TRUE (blocker.getChildFile ("keep.txt").replaceWithText ("mine"));

    EXPECT_FALSE (engine.startStems (chosen, rate));
    for (auto& stem : engine.stemRecorders)
        EXPECT_FALSE (stem.isRecording());
    const auto status = engine.stemRecorders[1].getStatus();
    EXPECT_EQ (status.state, RecorderState::openFailed);
    EXPECT_EQ (status.file, blocker);
    EXPECT_EQ (recorderMessages::describeFailure (status).title, "Recording could not start");
    EXPECT_TRUE (blocker.getChildFile ("keep.txt").existsAsFile());
}

TEST (AudioEngineRecording, DeviceRateChangeKeepsTheFramesRecordedBeforeIt)
{
    // Blocks of 480 frames: one second is exactly 100 blocks.
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (480, 48000.0);
    engine->deck1 = { 440.0, 0.3f, 0.3f };
    const auto file = recordingsFolder().getChildFile ("rate.wav");
    const auto chosen = recordingsFolder().getChildFile ("stems.wav");
    ASSERT_TRUE (engine->recorder.start (file, 48000.0, 0));
    ASSERT_TRUE (engine->startStems (chosen, 48000.0));
    test::renderSource (*engine, 100, 480);

    engine->prepareToPlay (441, 44100.0);
    test::renderSource (*engine, 100, 441);
    const auto status = engine->recorder.getStatus();
    engine->recorder.stop();
    engine->stopStems();

    EXPECT_EQ (status.state, RecorderState::rateChanged);
    EXPECT_EQ (status.file, file);
    EXPECT_TRUE (recorderMessages::describeFailure (status).message.contains (
        juce::String::fromUTF8 ("(48000 \xe2\x86\x92 44100 Hz)")));
    for (const auto& recorded : { file, recordingFiles::stemFiles (chosen)[0], recordingFiles::stemFiles (chosen)[2] })
    {
        SCOPED_TRACE (recorded.getFileName());
        const auto wav = parseWav (recorded);
        ASSERT_TRUE (wav.valid);
        EXPECT_EQ (wav.sampleRate, 48000u);
        EXPECT_EQ (wav.left.size(), 48000u);
    }
    EXPECT_EQ (engine->stemRecorders[1].getStatus().state, RecorderState::rateChanged);
}

TEST (AudioEngineRecording, RendersWithAllFourRecordersWithoutAllocating)
{
    test::InputRig rig (3);
    rig.channels = { { 300.0, 0.2f }, { 500.0, 0.3f }, { 1000.0, 0.25f } };
    auto& engine = *rig.engine;
    engine.micCh = 2;
    engine.micEnabled = engine.lineEnabled = true;
    engine.deck1 = { 440.0, 0.3f, 0.1f };
    ASSERT_TRUE (engine.recorder.start (recordingsFolder().getChildFile ("a.wav"), test::InputRig::rate, 0));
    ASSERT_TRUE (engine.startStems (recordingsFolder().getChildFile ("b.wav"), test::InputRig::rate));
    rig.render (4);

    {
        test::AllocationGuard guard;
        for (int i = 0; i < 10000; ++i)
            rig.renderBlock();
        EXPECT_EQ (guard.allocations(), 0u);
    }
    engine.recorder.stop();
    engine.stopStems();
    EXPECT_GT (engine.recorder.totalFrames.load(), 0);
}
