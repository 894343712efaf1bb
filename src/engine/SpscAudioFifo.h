#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// Carries multichannel audio from one thread to another without locks: one
// producer pushes frames, one consumer pops them, each at its own block size.
// The storage is allocated once, here, and never resized, so either side may
// be re-prepared while the other keeps running.
//
// Timing faults never repeat or tear audio:
// - the consumer waits for a prefill of one block of each side before it plays,
//   and again after an under-run; meanwhile it gets silence;
// - an under-run delivers what there is and silence for the rest (counted once);
// - a full FIFO drops the producer's surplus, and when more than about three
//   blocks wait after its pop the consumer drops the oldest down to the prefill
//   (both counted), so latency stays bounded when the producer's clock runs fast.
//
// Thread contract
// - Producer thread (one at a time): push(), pushSilence().
// - Consumer thread (one at a time): pop().
// - Any thread, lock-free: setBlockSizes(), requestFlush(), the counters.
class SpscAudioFifo
{
public:
    SpscAudioFifo (int numChannels, int capacityFrames);

    int getNumChannels() const noexcept { return storage.getNumChannels(); }
    // The most frames that can wait at once.
    int getCapacity() const noexcept { return fifo.getTotalSize() - 1; }

    // Block sizes of both sides, in frames of the FIFO's stream; they set the
    // prefill and the high-water mark. Values below 1 count as 1.
    void setBlockSizes (int producerFrames, int consumerFrames) noexcept;
    int getPrefillFrames() const noexcept;
    int getHighWaterFrames() const noexcept;

    // The consumer discards what was pushed so far at its next pop and primes
    // again (used when a device restarts, so stale frames are never played).
    // Frames pushed after the request are kept.
    void requestFlush() noexcept;

    // Producer: appends numFrames of every channel; a missing or null source
    // channel adds silence. Frames that do not fit are dropped and counted.
    // Returns the frames stored.
    int push (const float* const* channels, int numSourceChannels, int numFrames) noexcept;
    int pushSilence (int numFrames) noexcept;

    // Consumer: fills numFrames of each destination channel (destination
    // channels beyond the FIFO's are cleared). Returns the frames that carried
    // audio; the rest of the block is silence.
    int pop (float* const* channels, int numDestinationChannels, int numFrames) noexcept;

    int getNumReady() const noexcept { return fifo.getNumReady(); }

    // Counters, only ever growing.
    std::uint64_t getUnderruns() const noexcept { return underruns.load(); }   // times the consumer ran dry
    std::uint64_t getOverruns() const noexcept { return overruns.load(); }     // times frames were dropped
    std::uint64_t getDroppedFrames() const noexcept { return droppedFrames.load(); }
    std::uint64_t getPaddedFrames() const noexcept { return paddedFrames.load(); }   // silence after the first play
    std::uint64_t getPushedFrames() const noexcept { return pushedFrames.load(); }   // frames offered by the producer
    std::uint64_t getPoppedFrames() const noexcept { return poppedFrames.load(); }   // frames asked by the consumer

private:
    int write (const float* const* channels, int numSourceChannels, int numFrames) noexcept;
    void read (float* const* channels, int numDestinationChannels, int numFrames) noexcept;
    void discard (int numFrames) noexcept;
    int takeFlush() noexcept;
    static void clear (float* const* channels, int numChannels, int start, int numFrames) noexcept;

    juce::AudioBuffer<float> storage;
    juce::AbstractFifo fifo;

    std::atomic<int> producerBlock { 512 }, consumerBlock { 512 };
    // Frames ever stored by the producer; a flush discards up to the count it saw.
    std::atomic<std::uint64_t> storedFrames { 0 }, flushUpTo { 0 };
    std::atomic<std::uint32_t> flushGeneration { 0 };

    // Consumer only.
    std::uint64_t takenFrames = 0;   // read or discarded
    std::uint32_t flushSeen = 0;
    bool playing = false;
    bool hasPlayed = false;

    std::atomic<std::uint64_t> underruns { 0 }, overruns { 0 }, droppedFrames { 0 }, paddedFrames { 0 },
        pushedFrames { 0 }, poppedFrames { 0 };

    JUCE_DECLARE_NON_COPYABLE (SpscAudioFifo)
};
