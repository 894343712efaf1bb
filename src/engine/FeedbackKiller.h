#pragma once

#include "engine/Biquad.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <complex>
#include <memory>

// Finds microphone howl and notches it out. Every 256 samples it looks at the
// spectrum of the last 1024 input samples; a narrow peak that stands well above
// the mean power for four looks in a row (about 21 ms at 48 kHz) gets one of six
// Q 30 notches, which fades in within about 14 ms and, once the howl has been
// gone for 61440 samples, fades out over about 7 s. When a seventh howl comes
// the shallowest notch moves to it. Behind the notches a fast safety ceiling
// keeps the output under a level set by the sensitivity.
//
// Thread contract
// - Message thread, audio stopped: prepare() (creates the analyser, clears every buffer and notch).
// - Message thread (panel, sessions), any time: stores into enabled and sensitivity.
// - Audio thread: process(). It reads the switch and sensitivity once per call;
//   it never allocates, waits or locks.
// - Any thread: reads of lastNotchFrequency (stored by the audio thread).
class FeedbackKiller
{
public:
    static constexpr int fftOrder = 10;
    static constexpr int fftSize = 1 << fftOrder;   // 1024 points
    static constexpr int numBins = fftSize / 2 + 1;
    static constexpr int analysisInterval = 256;   // samples between looks
    static constexpr int numNotches = 6;

    // Message thread, audio stopped.
    void prepare (double newSampleRate);

    // Audio thread: in place; nothing while switched off, before prepare() or for
    // a count that is not positive.
    void process (float* samples, int count) noexcept;

    std::atomic<bool> enabled { false };
    std::atomic<int> sensitivity { 1 };               // 0 low, 1 medium, 2 high; anything else counts as 1
    std::atomic<float> lastNotchFrequency { 0.0f };   // Hz, published by the audio thread

private:
    struct Notch
    {
        Biquad filter;   // a pass-through until first placed
        float frequency = 0.0f;
        float target = 0.0f;   // 1 while the howl is there, 0 once released
        float depth = 0.0f;    // crossfade from dry (0) to fully notched (1)
        int holdCounter = 0;   // samples since the last detection
    };

    struct Sensitivity
    {
        float threshold;   // times the mean bin power a peak must exceed
        float ceiling;     // the safety ceiling's level
    };
    static Sensitivity sensitivityFor (int setting) noexcept;

    void analyse (float threshold) noexcept;
    void fillTransform() noexcept;
    void placeNotch (float frequencyHz) noexcept;
    void setNotch (Notch& notch, float frequencyHz) noexcept;
    void processNotches (float* samples, int count, float ceiling) noexcept;
    void runNotchPipeline (float* samples, int count, float ceiling) noexcept;
    float applySafetyCeiling (float x, float ceiling) noexcept;

    double sampleRate = 48000.0;
    float binWidth = 48000.0f / fftSize;
    int firstSearchBin = 3, lastSearchBin = 168;
    std::unique_ptr<juce::dsp::FFT> analyser;

    std::array<float, fftSize> inputRing {};
    // The look runs as a complex transform: its FFTW plan never allocates.
    std::array<std::complex<float>, fftSize> windowed {}, spectrum {};
    std::array<float, numBins> power {};
    std::array<float, fftSize> window {};
    std::array<int, numBins> peakCounters {};
    int ringWritePosition = 0;
    int samplesSinceAnalysis = 0;
    std::array<Notch, numNotches> notches;
    float envelope = 0.0f;   // the safety ceiling's peak follower
};
