#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Vinyl stop for one deck: the deck keeps recording into a short ring while the
// playback speed falls to standstill, so the sound slows down and fades to
// silence like a turntable switched off. At full speed the deck passes sample
// for sample, with no delay.
//
// Message thread, any time, lock-free: rate, startStopping(), reset(). The two
//     calls only post a request; the audio thread carries it out at the start
//     of its next process(), in call order (a reset cancels an earlier start).
//     stopping and stopped may be read from any thread.
// Audio thread: process(), resetNow() (acts at once).
// Message thread, audio stopped: prepare().
class TapeStop
{
public:
    static constexpr double ringSeconds = 4.0;
    static constexpr double defaultRatePerSecond = 1.0 / 0.9;   // standstill after 0.9 s

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    void startStopping() noexcept;
    void reset() noexcept;
    void resetNow() noexcept;

    // Speed lost per second while stopping (1 / stop time in seconds). NaN, zero or
    // negative counts as the 0.9 s stop.
    std::atomic<double> rate { defaultRatePerSecond };

    std::atomic<bool> stopping { false };   // slowing down
    std::atomic<bool> stopped { false };    // at standstill, silent

private:
    enum Request : int
    {
        none = 0,
        resetRequest = 1,
        stopRequest = 2
    };

    void applyRequests() noexcept;
    void beginStop() noexcept;
    double readRate() const noexcept;
    void recordWhole (float* const* samples, float* const* history, int numChannels, int numSamples) noexcept;

    juce::AudioBuffer<float> ring;
    int writePosition = 0;
    double readPosition = 0.0;
    double speed = 1.0;
    double sampleRate = 44100.0;
    std::atomic<int> requests { none };
};
