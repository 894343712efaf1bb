#pragma once

#include "app/HubCore.h"
#include "midi/DelayTargets.h"
#include "midi/EqualiserTargets.h"
#include "midi/MasterTargets.h"
#include "midi/MixerTargets.h"

#include "midi/MapperCalls.h"

#include "engine/PlayerRig.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

// The mixer's targets (master and limiter, equaliser, microphone, sample pads,
// tap tempo) registered on a core, as the window registers them; the engine
// rendered offline, and a pad that clicks.
namespace test
{
inline void registerMixerTargets (HubCore& core)
{
    auto& mapper = core.midiMapper;
    const MixerTargetParts parts { core.inputs, core.pads };
    registerMasterGainTarget (mapper, core.master);
    registerSamplePadTargets (mapper, parts);
    registerLimiterTargets (mapper, core.master);
    registerEqualiserTargets (mapper, core.equaliser);
    registerMicLevelTargets (mapper, parts);
    registerDelayTargets (mapper, core.delay, { "delay_tap" });
    registerMicSwitchTarget (mapper, parts);
}

inline juce::AudioBuffer<float> renderBlocks (AudioEngine& engine, int blocks)
{
    juce::AudioBuffer<float> all (2, blocks * defaultBlock), out (2, defaultBlock);
    for (int b = 0; b < blocks; ++b)
    {
        engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, defaultBlock));
        for (int ch = 0; ch < 2; ++ch)
            all.copyFrom (ch, b * defaultBlock, out, ch, 0, defaultBlock);
    }
    return all;
}

// A pad holding a 10 ms tone burst at its start and then silence to 2 s: each
// start of the pad sounds the burst once.
inline void loadClickPad (AudioEngine& engine, int pad)
{
    auto audio = toneFile (1000.0, 2.0);
    const auto burst = (int) (0.01 * fileRate);
    audio.clear (burst, audio.getNumSamples() - burst);
    ASSERT_TRUE (engine.samplePads.loadPad (pad, writeWavFile ("burst.wav", audio)));
}
}   // namespace test
