#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Measurements on rendered audio. Levels are dBFS: 0 dB is a sample of 1.0, and
// silence reads as silenceDb rather than -inf so comparisons stay simple.
// `channel` -1 means every channel; `numFrames` -1 means to the buffer's end.
namespace test
{
constexpr float silenceDb = -200.0f;

float gainToDb (float gain);

// The largest |sample|.
float peakDb (const juce::AudioBuffer<float>& buffer, int channel = -1, int startFrame = 0, int numFrames = -1);

// Root mean square over the range (all channels pooled when channel is -1).
float rmsDb (const juce::AudioBuffer<float>& buffer, int channel = -1, int startFrame = 0, int numFrames = -1);

// The peak amplitude of the component at freqHz, in dBFS (a sine of peak 0.5 at
// that frequency reads -6.02). Goertzel over a Hann window, so neighbouring tones
// more than a few bins away do not leak in. Use at least a few thousand frames.
float toneDb (const juce::AudioBuffer<float>& buffer, double freqHz, double rate = 48000.0,
              int channel = 0, int startFrame = 0, int numFrames = -1);

// The level at 0 Hz: the mean of one channel's samples, as dBFS of its size.
// `windowed` weighs the range with a Blackman-Harris window first, so that tones
// more than four bins from 0 Hz (four times 1 / the range's length in seconds)
// leak less than -92 dB of themselves into it.
float meanDb (const juce::AudioBuffer<float>& buffer, int channel = 0, int startFrame = 0, int numFrames = -1,
              bool windowed = false);

// The lag (0..maxLag samples) by which `delayedSignal` best matches `reference`,
// found by cross-correlation of one channel.
int findDelay (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& delayedSignal,
               int maxLag, int channel = 0);

// True when no sample is NaN or infinite.
bool allFinite (const juce::AudioBuffer<float>& buffer);

// The largest |a - b| over the common range of two buffers of equal channel count.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
}   // namespace test
