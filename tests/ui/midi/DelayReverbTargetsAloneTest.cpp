// The delay and reverb targets on the engine blocks alone, with no panel: both
// call their blocks' controls, and every one acts; the echo is heard.

#include "controls/DelayControls.h"
#include "controls/ReverbControls.h"
#include "midi/DelayTargets.h"
#include "midi/ReverbTargets.h"

#include "midi/MapperFixture.h"
#include "TargetTestSupport.h"
#include "support/Signals.h"

namespace
{
using test::getTarget;
using test::setTarget;

constexpr int block = 480;   // 10 ms

const char* const allIds[] = {
    "delay_feedback",
    "delay_time",
    "delay_sync",
    "delay_tone",
    "delay_wow_rate",
    "delay_wow_depth",
    "delay_flutter_rate",
    "delay_flutter_depth",
    "delay_saturation",
    "delay_tape_lp",
    "delay_sh_rate",
    "delay_sh_depth",
    "delay_band_low",
    "delay_band_mid",
    "delay_band_top",
    "delay_mix",
    "delay_output",
    "delay_on",
    "delay_hold",
    "delay_preset_prev",
    "delay_preset_next",
    "reverb_disp",
    "reverb_filt",
    "reverb_filt_q",
    "reverb_filt_step",
    "reverb_band_low",
    "reverb_band_mid",
    "reverb_band_top",
    "reverb_mix",
    "reverb_room",
    "reverb_damp",
    "reverb_width",
    "reverb_freeze",
    "reverb_on",
};

struct Alone
{
    TapeDelay delay;
    TapTempo tempo { [] { return 0.0; } };
    DelayControls delayControls { delay, tempo };
    SpringReverb reverb;
    ReverbControls reverbControls { reverb };
    test::MapperFixture fixture;
    MidiMapper& mapper = *fixture.mapper;

    Alone()
    {
        for (const auto* id : allIds)
        {
            registerDelayTargets (mapper, delayControls, { id });
            registerReverbTargets (mapper, reverbControls, { id });
        }
    }

    // The wet echo of a 20 ms 1 kHz burst sent once, block by block: the peak
    // of each block.
    std::vector<float> echoOfBurst (int blocks)
    {
        delay.prepare (test::defaultRate);
        delay.setDelayMs (100.0f);
        const auto burst = test::sine (1000.0, 0.5f, block * 2, test::defaultRate);
        std::vector<float> peaks;
        juce::AudioBuffer<float> out (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            out.clear();
            if (b < 2)
            {
                juce::dsp::AudioBlock<const float> sent (burst.getArrayOfReadPointers(), 2, (size_t) (b * block), block);
                delay.sendIn (sent, 1.0f, false);
            }
            delay.process (juce::dsp::AudioBlock<float> (out));
            peaks.push_back (out.getMagnitude (0, block));
        }
        return peaks;
    }
};

float peakFrom (const std::vector<float>& peaks, size_t first)
{
    float peak = 0.0f;
    for (auto i = first; i < peaks.size(); ++i)
        peak = std::max (peak, peaks[i]);
    return peak;
}

// The reverb's CHIRP, output filter, Q and STEP act with no panel to move and
// read back where they were put (the filter on its MORPH detent).
TEST (DelayReverbTargetsAlone, EveryTargetActsWithoutAPanel)
{
    Alone alone;
    for (const auto* id : allIds)
        for (const auto x : { 1.0f, 0.0f, 0.7f })
            setTarget (alone.mapper, id, x);
    struct Row
    {
        const char* id;
        float reads;
    };
    for (const auto& row : { Row { "reverb_disp", 0.7f }, Row { "reverb_filt", 0.6875f }, Row { "reverb_filt_q", 0.7f },
                             Row { "reverb_filt_step", 1.0f }, Row { "delay_sync", 0.0f }, Row { "delay_preset_next", 0.0f } })
        EXPECT_NEAR (getTarget (alone.mapper, row.id), row.reads, 1.0e-5f) << row.id;
    EXPECT_NEAR (alone.reverb.dispersion.load(), 0.63f, 1.0e-6f);
    EXPECT_NEAR (alone.reverb.outputFilter.resonance, 7.03f, 1.0e-5f);
    // 0.4 of the way up a MORPH knob on its detents: a 330 Hz high-pass.
    EXPECT_TRUE (alone.reverb.outputFilter.enabled.load() && alone.reverb.outputFilter.highPass.load());
    EXPECT_FLOAT_EQ (alone.reverb.outputFilter.cutoff, 330.0f);
    // The arrows came last: back twice (from none to 11, then 10), on twice
    // (11, then round to 0). SLAPBACK's row took SYNC off and set its time and wet.
    EXPECT_EQ (alone.delayControls.factoryRow(), 0);
    EXPECT_FALSE (alone.delayControls.syncOn());
    EXPECT_EQ (alone.delay.delayMs.load(), 110.0f);
    EXPECT_NEAR (alone.delay.mix.load(), 0.45f, 1.0e-6f);
    EXPECT_NEAR (alone.reverb.roomSize.load(), 0.7f, 1.0e-6f);
    EXPECT_TRUE (alone.delay.enabled.load() && alone.reverb.enabled.load() && alone.delay.hold.load());
}

// Heard: with no feedback one echo and then silence; held, the loop keeps
// repeating at full level long after; switched off, no echo at all.
TEST (DelayReverbTargetsAlone, TheEchoIsHeardHeldAndSwitchedOff)
{
    constexpr int blocks = 150;   // 1.5 s
    Alone once;
    setTarget (once.mapper, "delay_feedback", 0.0f);
    const auto single = once.echoOfBurst (blocks);
    const auto firstEcho = peakFrom (single, 0);
    EXPECT_GT (firstEcho, 0.05f);
    EXPECT_LT (peakFrom (single, 60), firstEcho * 0.001f);

    Alone held;
    setTarget (held.mapper, "delay_feedback", 0.0f);
    setTarget (held.mapper, "delay_hold", 1.0f);
    const auto holding = held.echoOfBurst (blocks);
    EXPECT_GT (peakFrom (holding, 120), firstEcho * 0.25f);

    Alone off;
    setTarget (off.mapper, "delay_on", 0.0f);
    EXPECT_EQ (peakFrom (off.echoOfBurst (blocks), 0), 0.0f);
}
}   // namespace
