// How a loaded pad sounds: pitch and length on any device rate, rates, loops,
// channels, levels, restarts, hostile values, and a render that never allocates.

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "engine/SamplePadBank.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
constexpr float padAndMasterDefaults = 0.8f * 0.8f;   // pad volume times masterVolume
using test::infinity;

// A bank on a 48 kHz device with one file on pad 0.
struct OnePad
{
    SamplePadBank bank;

    explicit OnePad (const juce::File& file, double deviceRate = test::defaultRate)
    {
        bank.setSampleRate (deviceRate);
        EXPECT_TRUE (bank.loadPad (0, file));
    }
};
}   // namespace

// A 44.1 kHz pad played by a 48 kHz or 96 kHz device keeps its pitch and its
// length, also when the device rate changes after the load.
TEST (SamplePadBank, PadsKeepTheirFilePitchAndLengthOnAnyDeviceRate)
{
    OnePad rig (test::writePadFile ("tone.wav", test::toneFile (1000.0, 1.0), 44100.0));
    for (const double deviceRate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (deviceRate);
        rig.bank.setSampleRate (deviceRate);
        rig.bank.trigger (0);
        const auto out = test::renderPads (rig.bank, static_cast<int> (1.2 * deviceRate));
        const auto frames = test::soundingFrames (out);

        EXPECT_NEAR (frames / deviceRate, 1.0, 0.001);
        EXPECT_NEAR (test::measureFrequencyHz (out, 0, frames, deviceRate), 1000.0, 1.0);
        EXPECT_FALSE (rig.bank.pads[0].playing.load());
    }
}

// The rate sets how long a one-shot plays before it stops by itself; pitch
// goes with it.
TEST (SamplePadBank, OneShotLengthFollowsTheRateAndThenStops)
{
    OnePad rig (test::writePadFile ("half-second.wav", test::toneFile (1000.0, 0.5, 0.5f, test::defaultRate), test::defaultRate));
    struct Case
    {
        float rate;
        int frames;
        double toneHz;
    };
    for (const auto c : { Case { 1.0f, 24000, 1000.0 }, Case { 2.0f, 12000, 2000.0 }, Case { 0.5f, 48000, 500.0 } })
    {
        SCOPED_TRACE (c.rate);
        rig.bank.setPadRate (0, c.rate);
        rig.bank.trigger (0);
        const auto out = test::renderPads (rig.bank, 60000);
        EXPECT_NEAR (test::soundingFrames (out), c.frames, 1);
        EXPECT_NEAR (test::measureFrequencyHz (out, 0, c.frames, test::defaultRate), c.toneHz, 1.0);
        EXPECT_FALSE (rig.bank.pads[0].playing.load());
    }
}

// A looping pad goes on from its first sample, sample for sample, and keeps playing.
TEST (SamplePadBank, LoopWrapsToTheFirstSample)
{
    constexpr int length = 1000;
    OnePad rig (test::writePadFile ("ramp.wav", test::ramp (length)));
    rig.bank.setPadLoop (0, true);
    rig.bank.trigger (0);
    const auto out = test::renderPads (rig.bank, 2500);

    for (const int t : { 0, 999, 1000, 1001, 2000, 2499 })
        EXPECT_NEAR (out.getSample (0, t), padAndMasterDefaults * static_cast<float> (t % length + 1) / length, 1.0e-6f) << t;
    EXPECT_TRUE (rig.bank.pads[0].playing.load());
}

// A mono pad sounds on both sides, a stereo pad keeps its sides, and a file with
// more channels is kept as its first two.
TEST (SamplePadBank, ChannelsReachTheirSides)
{
    struct Case
    {
        std::initializer_list<float> file;
        float left, right;
        int kept;
    };
    for (const auto& c : { Case { { 0.5f }, 0.5f, 0.5f, 1 }, Case { { 0.25f, 0.5f }, 0.25f, 0.5f, 2 },
                           Case { { 0.25f, 0.5f, 0.75f, 1.0f }, 0.25f, 0.5f, 2 } })
    {
        SCOPED_TRACE (c.file.size());
        OnePad rig (test::writePadFile ("levels.wav", test::levels (c.file, 4800)));
        rig.bank.trigger (0);
        const auto out = test::renderPads (rig.bank, 1024);
        EXPECT_NEAR (out.getSample (0, 700), c.left * padAndMasterDefaults, 1.0e-6f);
        EXPECT_NEAR (out.getSample (1, 700), c.right * padAndMasterDefaults, 1.0e-6f);
        EXPECT_EQ (rig.bank.pads[0].sample.getNumChannels(), c.kept);
    }
}

// The pad's volume and the bank's masterVolume multiply; stored nonsense falls
// back to 0.8, setters ignore NaN and clamp infinities.
TEST (SamplePadBank, LevelIsPadVolumeTimesMasterVolumeWithHostileValuesTamed)
{
    OnePad rig (test::writePadFile ("full-scale.wav", test::levels ({ 1.0f, 1.0f }, 4800)));
    auto& pad = rig.bank.pads[0];
    const auto nan = std::nanf ("");
    struct Case
    {
        const char* what;
        std::function<void()> set;
        float expected;
    };
    const Case cases[] = {
        { "defaults", [&] { pad.volume = 0.8f; rig.bank.masterVolume = 0.8f; }, 0.64f },
        { "NaN stored", [&] { pad.volume = nan; rig.bank.masterVolume = nan; }, 0.64f },
        { "+inf set", [&] { rig.bank.setPadVolume (0, infinity); rig.bank.masterVolume = 0.5f; }, 0.5f },
        { "NaN set is ignored", [&] { rig.bank.setPadVolume (0, nan); }, 0.5f },
        { "-inf set", [&] { rig.bank.setPadVolume (0, -infinity); }, 0.0f },
        { "stored out of range", [&] { pad.volume = 3.0f; rig.bank.masterVolume = 7.0f; }, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.set();
        rig.bank.trigger (0);
        const auto out = test::renderPads (rig.bank, 512);
        EXPECT_NEAR (out.getSample (0, 100), c.expected, 1.0e-6f);
        EXPECT_NEAR (out.getSample (1, 511), c.expected, 1.0e-6f);
    }
}

// Rates outside 0.25..4 are clamped, NaN is ignored when set and read as 1 when stored.
TEST (SamplePadBank, HostileRatesAreClampedOrIgnored)
{
    OnePad rig (test::writePadFile ("dc.wav", test::levels ({ 0.5f }, 4800)));
    auto& pad = rig.bank.pads[0];
    struct Case
    {
        const char* what;
        std::function<void()> set;
        int frames;
    };
    const Case cases[] = {
        { "+inf", [&] { rig.bank.setPadRate (0, infinity); }, 1200 },
        { "NaN set is ignored", [&] { rig.bank.setPadRate (0, std::nanf ("")); }, 1200 },
        { "-inf", [&] { rig.bank.setPadRate (0, -infinity); }, 19200 },
        { "NaN stored", [&] { pad.rate = std::nanf (""); }, 4800 },
        { "stored too fast", [&] { pad.rate = 100.0f; }, 1200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.set();
        rig.bank.trigger (0);
        EXPECT_NEAR (test::soundingFrames (test::renderPads (rig.bank, 24000)), c.frames, 1);
    }
}

// A trigger on a sounding pad starts it again from its first sample; one on an
// empty pad does nothing.
TEST (SamplePadBank, TriggerRestartsAPlayingPadAndIgnoresAnEmptyOne)
{
    OnePad rig (test::writePadFile ("ramp.wav", test::ramp (4800)));
    rig.bank.trigger (0);
    test::renderPads (rig.bank, 1000);
    rig.bank.trigger (0);
    const auto out = test::renderPads (rig.bank, 512);
    EXPECT_NEAR (out.getSample (0, 0), padAndMasterDefaults / 4800.0f, 1.0e-7f);

    rig.bank.pads[0].playing = false;
    rig.bank.trigger (1);
    EXPECT_FALSE (rig.bank.isAnyPadPlaying());
    EXPECT_EQ (test::peakDb (test::renderPads (rig.bank, 512)), test::silenceDb);
}

// Indices outside 0..7 are ignored by every operation and leave every pad as it was.
TEST (SamplePadBank, PadIndicesOutsideTheBankAreIgnored)
{
    const auto file = test::writePadFile ("dc.wav", test::levels ({ 0.5f }, 4800));
    OnePad rig (file);
    for (const int index : { -1, 8, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (index);
        juce::String reason;
        EXPECT_FALSE (rig.bank.loadPad (index, file, reason));
        EXPECT_FALSE (reason.isEmpty());
        rig.bank.clearPad (index);
        rig.bank.trigger (index);
        rig.bank.setPadVolume (index, 0.1f);
        rig.bank.setPadRate (index, 3.0f);
        rig.bank.setPadLoop (index, true);
    }
    EXPECT_FALSE (rig.bank.isAnyPadPlaying());
    for (const auto& pad : rig.bank.pads)
    {
        EXPECT_EQ (pad.volume.load(), 0.8f);
        EXPECT_EQ (pad.rate.load(), 1.0f);
        EXPECT_FALSE (pad.loop.load());
    }
    EXPECT_TRUE (rig.bank.pads[0].loaded.load());
    EXPECT_EQ (rig.bank.pads[0].name, "dc");
}

// Eight pads looping and firing one-shots while their settings move: the render
// never allocates.
TEST (SamplePadBank, RendersWithoutAllocatingWhilePadsFireAndMove)
{
    SamplePadBank bank;
    bank.setSampleRate (test::defaultRate);
    const auto shortFile = test::writePadFile ("short.wav", test::toneFile (700.0, 0.05, 0.5f, 44100.0), 44100.0);
    const auto mono = test::writePadFile ("mono.wav", test::levels ({ 0.1f }, 3000));
    for (int i = 0; i < SamplePadBank::numPads; ++i)
    {
        ASSERT_TRUE (bank.loadPad (i, i % 2 == 0 ? shortFile : mono));
        bank.setPadLoop (i, i % 3 == 0);
    }

    juce::AudioBuffer<float> out (2, test::defaultBlock);
    test::AllocationGuard guard;
    for (int b = 0; b < 10000; ++b)
    {
        if (b % 7 == 0)
            bank.trigger (b % SamplePadBank::numPads);
        bank.setPadRate (b % SamplePadBank::numPads, 0.25f + static_cast<float> (b % 16) * 0.25f);
        bank.setPadVolume (b % SamplePadBank::numPads, static_cast<float> (b % 10) * 0.1f);
        bank.masterVolume = b % 2 == 0 ? 0.8f : 0.3f;
        out.clear();
        bank.render (juce::dsp::AudioBlock<float> (out));
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (out));
}
