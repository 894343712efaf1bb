#include "engine/SpscAudioFifo.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

void count (std::atomic<std::uint64_t>& counter, int amount) noexcept
{
    counter.fetch_add (static_cast<std::uint64_t> (amount), relaxed);
}
}   // namespace

SpscAudioFifo::SpscAudioFifo (int numChannels, int capacityFrames)
    : storage (juce::jmax (1, numChannels), juce::jmax (2, capacityFrames + 1)),
      fifo (juce::jmax (2, capacityFrames + 1))
{
    storage.clear();
}

void SpscAudioFifo::setBlockSizes (int producerFrames, int consumerFrames) noexcept
{
    producerBlock.store (juce::jlimit (1, getCapacity(), producerFrames), relaxed);
    consumerBlock.store (juce::jlimit (1, getCapacity(), consumerFrames), relaxed);
}

int SpscAudioFifo::getPrefillFrames() const noexcept
{
    // One block of each side: enough for either side to run a whole block ahead.
    return juce::jmin (producerBlock.load (relaxed) + consumerBlock.load (relaxed), getCapacity() / 2);
}

int SpscAudioFifo::getHighWaterFrames() const noexcept
{
    // Blocks that do not divide each other make the level swing by up to one block
    // of each side around where it started; only beyond that is the producer fast.
    // After the consumer's block at most two producer blocks and one of its own wait.
    return juce::jmin (2 * getPrefillFrames(), getCapacity());
}

//==============================================================================
int SpscAudioFifo::push (const float* const* channels, int numSourceChannels, int numFrames) noexcept
{
    if (numFrames <= 0)
        return 0;
    count (pushedFrames, numFrames);
    const auto stored = write (channels, channels == nullptr ? 0 : numSourceChannels, numFrames);
    if (stored < numFrames)
    {
        count (overruns, 1);
        count (droppedFrames, numFrames - stored);
    }
    return stored;
}

int SpscAudioFifo::pushSilence (int numFrames) noexcept
{
    return push (nullptr, 0, numFrames);
}

int SpscAudioFifo::write (const float* const* channels, int numSourceChannels, int numFrames) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToWrite (numFrames, start1, size1, start2, size2);
    for (int ch = 0; ch < storage.getNumChannels(); ++ch)
    {
        const auto* source = ch < numSourceChannels ? channels[ch] : nullptr;
        if (source == nullptr)
        {
            storage.clear (ch, start1, size1);
            storage.clear (ch, start2, size2);
            continue;
        }
        storage.copyFrom (ch, start1, source, size1);
        storage.copyFrom (ch, start2, source + size1, size2);
    }
    fifo.finishedWrite (size1 + size2);
    storedFrames.fetch_add (static_cast<std::uint64_t> (size1 + size2));
    return size1 + size2;
}

//==============================================================================
int SpscAudioFifo::pop (float* const* channels, int numDestinationChannels, int numFrames) noexcept
{
    if (numFrames <= 0 || channels == nullptr)
        return 0;
    count (poppedFrames, numFrames);

    auto ready = takeFlush();

    const auto prefill = getPrefillFrames();
    if (! playing)
    {
        if (ready < prefill)
        {
            clear (channels, numDestinationChannels, 0, numFrames);
            if (hasPlayed)
                count (paddedFrames, numFrames);
            return 0;
        }
        playing = hasPlayed = true;
    }

    if (ready > getHighWaterFrames())
    {
        // The producer runs fast: skip the oldest frames once rather than drift behind.
        discard (ready - prefill);
        count (overruns, 1);
        count (droppedFrames, ready - prefill);
        ready = prefill;
    }

    const auto delivered = juce::jmin (ready, numFrames);
    read (channels, numDestinationChannels, delivered);
    if (delivered < numFrames)
    {
        clear (channels, numDestinationChannels, delivered, numFrames - delivered);
        count (underruns, 1);
        count (paddedFrames, numFrames - delivered);
        playing = false;
    }
    return delivered;
}

void SpscAudioFifo::requestFlush() noexcept
{
    flushUpTo.store (storedFrames.load());
    flushGeneration.fetch_add (1);
}

// Returns the frames ready once a pending flush has been carried out. The count is
// taken after the request is seen: taken before, it could miss frames stored just
// ahead of the request, and those stale frames would then be played.
int SpscAudioFifo::takeFlush() noexcept
{
    const auto generation = flushGeneration.load();
    const auto ready = fifo.getNumReady();
    if (generation == flushSeen)
        return ready;
    flushSeen = generation;
    playing = false;
    const auto target = flushUpTo.load();
    const auto stale = target > takenFrames ? static_cast<int> (juce::jmin<std::uint64_t> (target - takenFrames, (std::uint64_t) ready)) : 0;
    discard (stale);
    return ready - stale;
}

void SpscAudioFifo::discard (int numFrames) noexcept
{
    fifo.finishedRead (numFrames);
    takenFrames += static_cast<std::uint64_t> (numFrames);
}

void SpscAudioFifo::read (float* const* channels, int numDestinationChannels, int numFrames) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToRead (numFrames, start1, size1, start2, size2);
    for (int ch = 0; ch < numDestinationChannels; ++ch)
    {
        auto* destination = channels[ch];
        if (destination == nullptr)
            continue;
        if (ch >= storage.getNumChannels())
        {
            juce::FloatVectorOperations::clear (destination, size1 + size2);
            continue;
        }
        juce::FloatVectorOperations::copy (destination, storage.getReadPointer (ch, start1), size1);
        juce::FloatVectorOperations::copy (destination + size1, storage.getReadPointer (ch, start2), size2);
    }
    discard (size1 + size2);
}

void SpscAudioFifo::clear (float* const* channels, int numChannels, int start, int numFrames) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        if (channels[ch] != nullptr)
            juce::FloatVectorOperations::clear (channels[ch] + start, numFrames);
}
