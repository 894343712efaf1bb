#pragma once

#include "engine/SamplePadBank.h"
#include "support/Signals.h"

// Pad files written by the tests (into the per-test HOME) and a pad bank rendered
// offline, shared by the pad bank and engine tests.
namespace test
{
// Writes a 32-bit float WAV into HOME, so every sample value comes back exactly.
juce::File writePadFile (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate = defaultRate);

// Every channel at its own constant level: levels.size() channels of numFrames.
juce::AudioBuffer<float> levels (std::initializer_list<float> perChannel, int numFrames);

// A ramp 1/n, 2/n, .. n/n on every channel: each output sample tells where the pad reads.
juce::AudioBuffer<float> ramp (int numFrames, int numChannels = 2);

// A WAV of silence whose frames are never written (a sparse file): a long file in
// no time. 16-bit, 48 kHz.
juce::File writeLongSilentWav (const juce::String& name, double seconds, int numChannels);

// Renders numFrames of the bank in device blocks into a fresh cleared buffer.
juce::AudioBuffer<float> renderPads (SamplePadBank& bank, int numFrames, int numChannels = 2,
                                     int blockSize = defaultBlock);

// One past the last frame louder than 1e-6 on any channel (0 for silence).
int soundingFrames (const juce::AudioBuffer<float>& audio);
}   // namespace test
