/*
 * Passes stereo frames from the decoder thread to the audio thread without a lock, and measures
 * what was played. Frames enter through writeFrames, which publishes them by moving writeIndex;
 * readSamples copies them out and frees their space by moving readIndex. To discard old audio, the
 * writing side posts a numbered request holding a ring position, and the reader carries it out at
 * the start of its next call, so neither side moves the other's index.
 */
#include "engine/RadioStreamer.h"

namespace
{
// Masking wraps an index correctly because ringCapacity is a power of two; another size would need
// a modulo.
constexpr int ringMask = RadioStreamer::ringCapacity - 1;
constexpr float silenceThreshold = 0.001f;
constexpr float levelKeep = 0.85f;

// A negative difference still gives the right count: from 2097150 to 3 is -2097147, masked to 5.
// Equal positions mean an empty ring.
int distance (int from, int to) noexcept { return (to - from) & ringMask; }
}   // namespace

int RadioStreamer::framesBuffered() const noexcept
{
    const auto request = flushRequest.load (std::memory_order_acquire);
    const auto epoch = static_cast<std::uint32_t> (request >> 32);
    // Until the reader has jumped to the new audio, count from where it starts.
    auto from = static_cast<int> (request & 0xffffffffu);
    // adoptFlush stores readIndex before the epoch, so once the epochs match, the index loaded
    // next is at or past the jump. In the other order, discarded frames could count towards the 3
    // s.
    if (flushAcknowledged.load (std::memory_order_acquire) == epoch)
        from = readIndex.load (std::memory_order_acquire);
    return distance (from, writeIndex.load (std::memory_order_relaxed));
}

// Counted from the reader's own position, which never lies beyond a pending
// flush point: frames it may still be copying are never overwritten.
int RadioStreamer::framesFree() const noexcept
{
    // One slot stays unused: a completely full ring would have equal indices and look empty.
    return ringCapacity - 1 - distance (readIndex.load (std::memory_order_acquire), writeIndex.load (std::memory_order_relaxed));
}

void RadioStreamer::writeFrames (int numFrames) noexcept
{
    const auto n = juce::jmin (numFrames, framesFree());   // the surplus is dropped
    if (n <= 0)
        return;
    const auto write = writeIndex.load (std::memory_order_relaxed);
    // With write at 2097000 and n = 512, 152 frames go to the end of the ring and 360 to its
    // start. Without a wrap the second pair of copies has length 0.
    const auto first = juce::jmin (n, ringCapacity - write);
    std::copy_n (scratchLeft.data(), first, ringLeft.data() + write);
    std::copy_n (scratchRight.data(), first, ringRight.data() + write);
    std::copy_n (scratchLeft.data() + first, n - first, ringLeft.data());
    std::copy_n (scratchRight.data() + first, n - first, ringRight.data());
    // Release order, after the copies: a reader that sees the new index also sees the samples
    // behind it.
    writeIndex.store ((write + n) & ringMask, std::memory_order_release);
}

void RadioStreamer::requestFlush() noexcept
{
    // A plain load and store suffice because one thread at a time makes requests. If two come
    // before the reader looks, it jumps once, to the newer start.
    const auto epoch = (flushRequest.load (std::memory_order_relaxed) >> 32) + 1;
    const auto start = static_cast<std::uint64_t> (writeIndex.load (std::memory_order_relaxed));
    flushRequest.store (((epoch & 0xffffffffu) << 32) | start, std::memory_order_release);
}

void RadioStreamer::adoptFlush() noexcept
{
    const auto request = flushRequest.load (std::memory_order_acquire);
    const auto epoch = static_cast<std::uint32_t> (request >> 32);
    if (epoch == readerEpoch)
        return;
    readIndex.store (static_cast<int> (request & 0xffffffffu), std::memory_order_release);
    readerEpoch = epoch;
    flushAcknowledged.store (epoch, std::memory_order_release);
}

void RadioStreamer::readSamples (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    const auto size = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1 || startSample < 0 || startSample >= size || numSamples <= 0)
        return;
    numSamples = juce::jmin (numSamples, size - startSample);
    // Must come before buffered is read. The decoder clears buffered before it posts a flush, so
    // checking in the other order could pair an old true with the new position and play before 3 s
    // are there.
    adoptFlush();

    auto* left = buffer.getWritePointer (0, startSample);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1, startSample) : nullptr;
    if (! buffered.load (std::memory_order_acquire))
    {
        juce::FloatVectorOperations::clear (left, numSamples);
        if (right != nullptr)
            juce::FloatVectorOperations::clear (right, numSamples);
        // Reconnecting or rebuffering after the station has played is silence
        // the listener hears: it counts on.
        if (bufferedSinceStart.load (std::memory_order_relaxed))
            deliverLevel (left, 0, numSamples, deviceSampleRate.load (std::memory_order_relaxed));
        return;
    }

    const auto read = readIndex.load (std::memory_order_relaxed);
    const auto n = juce::jmin (numSamples, distance (read, writeIndex.load (std::memory_order_acquire)));
    const auto first = juce::jmin (n, ringCapacity - read);
    juce::FloatVectorOperations::copyWithMultiply (left, ringLeft.data() + read, outputGain, first);
    juce::FloatVectorOperations::copyWithMultiply (left + first, ringLeft.data(), outputGain, n - first);
    juce::FloatVectorOperations::clear (left + n, numSamples - n);
    if (right != nullptr)
    {
        juce::FloatVectorOperations::copyWithMultiply (right, ringRight.data() + read, outputGain, first);
        juce::FloatVectorOperations::copyWithMultiply (right + first, ringRight.data(), outputGain, n - first);
        juce::FloatVectorOperations::clear (right + n, numSamples - n);
    }
    // Stored after the copies, since this lets the decoder overwrite these slots.
    readIndex.store ((read + n) & ringMask, std::memory_order_release);
    deliverLevel (left, n, numSamples, deviceSampleRate.load (std::memory_order_relaxed));
}

void RadioStreamer::deliverLevel (const float* left, int numFrames, int numSamples, double rate) noexcept
{
    // Measured on the left channel after outputGain. The minimum is negated so that a block
    // swinging mainly below zero counts too.
    const auto peak = numFrames > 0 ? juce::FloatVectorOperations::findMaximum (left, numFrames) : 0.0f;
    const auto low = numFrames > 0 ? -juce::FloatVectorOperations::findMinimum (left, numFrames) : 0.0f;
    const auto blockPeak = juce::jmax (peak, low);
    level = level.load (std::memory_order_relaxed) * levelKeep + blockPeak * (1.0f - levelKeep);
    // A quiet block adds its whole length, frames missing in an underrun included: 480 samples at
    // 48 kHz add 0.01 s. One block at or above the threshold restarts the count.
    if (blockPeak < silenceThreshold && rate > 0.0 && std::isfinite (rate))
        silenceSeconds = silenceSeconds.load (std::memory_order_relaxed) + static_cast<float> (numSamples / rate);
    else if (blockPeak >= silenceThreshold)
        silenceSeconds = 0.0f;
}
