#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Backspin for one deck: the deck's recent past (recorded before its other
// effects) is played backwards, starting at eight times normal speed and slowing
// with a 0.32 s time constant until it stops and raises `done`.
//
// Message thread, any time, lock-free: trigger() (posts a request that the audio
//     thread carries out at the start of its next process(); ignored while a
//     rewind runs), fastStop. active and done may be read from any thread.
// Audio thread: writeHistory() first in the deck's chain, process() last.
// Message thread, audio stopped: prepare().
class DeckRewind
{
public:
    static constexpr double historySeconds = 30.0;
    static constexpr double startSpeed = 8.0;   // backwards, times normal speed

    void prepare (const juce::dsp::ProcessSpec& spec);
    void writeHistory (const juce::dsp::AudioBlock<float>& block) noexcept;
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    void trigger() noexcept;

    // Set while a rewind runs to bring it to rest faster (0.08 s time constant);
    // cleared by trigger().
    std::atomic<bool> fastStop { false };
    std::atomic<int> active { 0 };      // 1 while rewinding
    std::atomic<bool> done { false };   // raised once when a rewind ends; the taker clears it

private:
    void startIfTriggered() noexcept;

    juce::AudioBuffer<float> history;
    int historyLength = 0;
    int writePosition = 0;
    int blockStartPosition = 0;   // write position before this block was recorded
    double readPosition = 0.0;
    double speed = 1.0;
    double decay = 0.9999;       // per-sample speed factor
    double fastDecay = 0.9999;   // the same while fastStop is set
    double sampleRate = 44100.0;
    std::atomic<bool> triggerRequested { false };
};
