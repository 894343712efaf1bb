#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// The look-ahead peak limiter at the end of the mix. Every sample waits 3 ms in
// a delay line while the limiter finds the smallest gain the coming samples
// need, so the gain is already down when a peak leaves: no sample ever passes
// the ceiling while the limiter is on. The gain falls at once, recovers with the
// release time and is smoothed by a moving average of attackMs (at most the
// look-ahead). The delay stays when the limiter is off, so switching it never
// shifts the mix in time.
//
// Thread contract
// - Message thread, audio stopped: prepare() (sizes every buffer, resets all state).
// - Message thread (panel, MIDI, sessions), any time: setReleaseMs() and stores
//   into ceiling, enabled, attackMs, releaseMs and releaseCoeff.
// - Audio thread: process(). It reads the parameters once per block and
//   sanitises them; it never allocates, waits or locks.
// - Any thread: reads of the published gainReduction, inputPeak and outputPeak
//   (stored once per block) and of getLookAheadSamples().
class MasterLimiter
{
public:
    static constexpr float defaultCeiling = 0.977f;
    static constexpr float minCeiling = 0.5f, maxCeiling = 1.0f;
    static constexpr float defaultAttackMs = 0.5f;
    static constexpr float minAttackMs = 0.1f, maxAttackMs = 50.0f;
    static constexpr float defaultReleaseMs = 100.0f;
    static constexpr float minReleaseMs = 10.0f, maxReleaseMs = 1000.0f;
    static constexpr double lookAheadSeconds = 0.003;
    static constexpr int minLookAheadSamples = 8;

    // Message thread, audio stopped.
    void prepare (double newSampleRate);

    // Clamps to 10..1000 ms (NaN is ignored), stores it and the matching
    // per-sample release coefficient for the prepared rate.
    void setReleaseMs (float ms);

    // Audio thread: limits left and right (right may be null: one channel) in
    // place. Does nothing before prepare() or for a count that is not positive.
    void process (float* left, float* right, int count) noexcept;

    // The delay every sample goes through; 0 until prepared.
    int getLookAheadSamples() const noexcept { return lookAhead.load (std::memory_order_relaxed); }

    std::atomic<float> ceiling { defaultCeiling };   // linear
    std::atomic<bool> enabled { true };
    std::atomic<float> attackMs { defaultAttackMs };
    std::atomic<float> releaseMs { defaultReleaseMs };
    std::atomic<float> releaseCoeff { 0.999f };   // exp(-1 / release in samples)
    std::atomic<double> sampleRate { 44100.0 };

    // Published once per block.
    std::atomic<float> gainReduction { 0.0f };   // largest (1 - gain) of the last block
    std::atomic<float> inputPeak { 0.0f };
    std::atomic<float> outputPeak { 0.0f };

private:
    struct BlockSettings
    {
        float ceiling = defaultCeiling;
        float releaseCoeff = 0.0f;
        bool enabled = true;
    };

    BlockSettings readBlockSettings() const noexcept;
    void adoptWindowLength (float attack) noexcept;
    float targetGainFor (float peak, const BlockSettings& s) const noexcept;
    float slidingMinimum (float target) noexcept;
    float smoothGain (float minimum, float releaseCoefficient) noexcept;
    float movingAverage (float smoothed) noexcept;

    double preparedRate = 44100.0;
    int length = 0;   // L, the look-ahead in samples
    std::atomic<int> lookAhead { 0 };
    int writeIndex = 0;
    int windowLength = 1;   // m, the moving average's length, 1..L
    double windowSum = 1.0;
    double smoothedGain = 1.0;
    int queueHead = 0, queueCount = 0;
    std::int64_t sampleCounter = 0;

    std::vector<float> leftDelay, rightDelay, gainHistory;
    // Monotonic queue of (target gain, time): its head is the smallest target of
    // the last L + 1 samples, the sample leaving the delay among them.
    std::vector<float> queueGains;
    std::vector<std::int64_t> queueTimes;
};
