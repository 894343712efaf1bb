// The engine's recorders: the master file and the master stem hear what leaves
// the device (after the limiter), the microphone and line stems their inputs;
// stems start together or not at all; a device rate change ends the take.

#include "engine/InputRig.h"
#include "engine/RecorderMessages.h"
#include "engine/RecordingFiles.h"
#include "engine/RecordingTestSupport.h"
#include "support/AllocationGuard.h"
#include "support/OfflineRender.h"

#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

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
// A rig whose line input rises slowly and steadily (every frame a code of its
// own) beside a sounding deck and microphone, keeping what each block sent to
// the stems, so a stem's frames can be traced to the blocks they came from.
struct StemRig
{
    StemRig()
    {
        rig.channels = { { 0.02, 0.5f }, { 0.02, 0.4f }, { 1000.0, 0.25f } };   // line left, line right, microphone
        rig.engine->micCh = 2;
        rig.engine->micEnabled = rig.engine->lineEnabled = true;
        rig.engine->deck1 = { 440.0, 0.3f, 0.1f };
        for (int b = 0; b < 3; ++b)
            renderBlock();   // inputs primed: the line is rising
    }

    void renderBlock()
    {
        const auto block = rig.render (1);
        for (auto [to, from] : { std::pair { &heard.output, &block.output }, std::pair { &heard.micStem, &block.micStem },
                                 std::pair { &heard.line, &block.line } })
        {
            const auto at = to->getNumSamples();
            to->setSize (2, at + from->getNumSamples(), true);
            for (int ch = 0; ch < 2; ++ch)
                to->copyFrom (ch, at, *from, ch, 0, from->getNumSamples());
        }
    }

    // Where in the rendered frames each frame of the line stem came from.
    std::vector<int> sources (const WavFile& lineStem) const
    {
        std::vector<int> at;
        int from = 0;
        for (const auto code : lineStem.left)
        {
            while (from < heard.line.getNumSamples() && heard.line.getSample (0, from) * 8388608.0f < code - 1.0f)
                ++from;
            at.push_back (from);
        }
        return at;
    }

    test::InputRig rig { 3 };
    test::InputRig::Heard heard;
};

// The three stems hold the same frames: frame k of each came from the same
// rendered frame, that of the line stem at sources[k].
testing::AssertionResult stemsLineUp (const StemRig& r, const std::array<juce::File, 3>& stems, const std::vector<int>& sources)
{
    const juce::AudioBuffer<float>* heard[] = { &r.heard.output, &r.heard.micStem, &r.heard.line };
    for (size_t i = 0; i < 3; ++i)
    {
        const auto wav = parseWav (stems[i]);
        if (! wav.valid || wav.left.size() != sources.size())
            return testing::AssertionFailure() << stems[i].getFileName() << " holds " << wav.left.size() << " frames, the line stem "
                                               << sources.size();
        for (size_t k = 0; k < sources.size(); ++k)
        {
            const auto expected = static_cast<double> (heard[i]->getSample (0, sources[k])) * 8388608.0;
            if (std::abs (wav.left[k] - expected) > 1.0)
                return testing::AssertionFailure() << stems[i].getFileName() << " frame " << k << " is not rendered frame "
                                                   << sources[k] << " (code " << wav.left[k] << " for " << expected << ")";
        }
    }
    return testing::AssertionSuccess();
}

// A file stream that hands the audio thread one block when it opens and one when
// it closes: blocks that fall between the three stems' starts and stops.
class BlockAtOpenAndClose final : public juce::FileOutputStream
{
public:
    BlockAtOpenAndClose (const juce::File& target, std::function<void()> renderBlock)
        : juce::FileOutputStream (target), render (std::move (renderBlock))
    {
        render();
    }
    ~BlockAtOpenAndClose() override
    {
        flush();
        render();
    }

private:
    std::function<void()> render;
};
}   // namespace

TEST (AudioEngineRecording, StemsStartAndStopOnTheSameFrame)
{
    StemRig r;
    auto& engine = *r.rig.engine;
    for (auto& stem : engine.stemRecorders)
        stem.setStreamFactory ([&r] (const juce::File& file) -> std::unique_ptr<juce::OutputStream> {
            file.deleteFile();
            return std::make_unique<BlockAtOpenAndClose> (file, [&r] { r.renderBlock(); });
        });
    const auto chosen = recordingsFolder().getChildFile ("aligned.wav");
    ASSERT_TRUE (engine.startStems (chosen, test::InputRig::rate));
    for (int b = 0; b < 50; ++b)
        r.renderBlock();
    engine.stopStems();

    const auto stems = recordingFiles::stemFiles (chosen);
    const auto sources = r.sources (parseWav (stems[2]));
    ASSERT_FALSE (sources.empty());
    EXPECT_EQ (sources.size(), 50u * test::InputRig::block) << "the blocks rendered while all three recorded";
    EXPECT_TRUE (stemsLineUp (r, stems, sources));
}

// A stem whose disk stops answering for longer than its two seconds of room
// drops what does not fit; the other two drop the same frames with it, so the
// three still line up after the gap.
TEST (AudioEngineRecording, StemsDropTheSameFramesWhenOneFallsBehind)
{
    StemRig r;
    auto& engine = *r.rig.engine;
    std::atomic<bool> stalled { false }, release { false };
    engine.stemRecorders[1].setStreamFactory (stallingStreams (1024, std::chrono::milliseconds (test::safetyNetMs (20000)), stalled, &release));
    const auto chosen = recordingsFolder().getChildFile ("behind.wav");
    ASSERT_TRUE (engine.startStems (chosen, test::InputRig::rate));
    constexpr auto oneSecond = static_cast<std::int64_t> (test::InputRig::rate);

    // At the device's pace as the two healthy writers keep it (a second ahead of
    // what they wrote or let go at most): three seconds into the stall, then one
    // more once the disk answers again.
    std::int64_t sent = 0;
    const auto behind = [&] (const SessionRecorder& stem) { return sent - stem.totalFrames.load() - stem.getDroppedFrames(); };
    const auto paced = [&] (int blocks) {
        for (int b = 0; b < blocks; ++b, sent += test::InputRig::block)
        {
            while (behind (engine.stemRecorders[0]) > oneSecond || behind (engine.stemRecorders[2]) > oneSecond)
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            r.renderBlock();
        }
    };
    while (! stalled.load())
        paced (1);
    paced (static_cast<int> (3 * oneSecond / test::InputRig::block));
    release = true;
    paced (static_cast<int> (oneSecond / test::InputRig::block));
    engine.stopStems();

    EXPECT_GT (engine.stemRecorders[1].getDroppedFrames(), 0) << "the stalled stem ran out of room";
    const auto stems = recordingFiles::stemFiles (chosen);
    const auto sources = r.sources (parseWav (stems[2]));
    ASSERT_FALSE (sources.empty());
    EXPECT_TRUE (stemsLineUp (r, stems, sources));
    for (auto& stem : engine.stemRecorders)
        EXPECT_EQ (stem.getDroppedFrames(), engine.stemRecorders[1].getDroppedFrames());
}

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
