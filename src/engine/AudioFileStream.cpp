#include "engine/AudioFileStream.h"

namespace
{
constexpr int chunkFrames = 2048;   // frames decoded per read-ahead slice
constexpr int idleWaitMs = 20;      // ring full: look again after this long
// Ring full and the play position where it was at the last look (a stopped or
// paused deck): a longer rest, a quarter of what the ring holds, so a deck that
// starts again still has three quarters of it to play when the thread looks;
// a jump wakes the thread at once.
constexpr int restingRingShare = 4;
constexpr int frameBits = 48;
constexpr std::uint64_t frameMask = (std::uint64_t { 1 } << frameBits) - 1;
constexpr std::uint32_t epochMask = 0xffff;
constexpr int streamChannels = 2;

std::atomic<std::uint64_t> streamsMade { 0 };
}   // namespace

std::uint64_t AudioFileStream::pack (Cursor c) noexcept
{
    return (std::uint64_t { c.epoch & epochMask } << frameBits) | (static_cast<std::uint64_t> (c.frame) & frameMask);
}

AudioFileStream::Cursor AudioFileStream::unpack (std::uint64_t word) noexcept
{
    return { static_cast<std::uint32_t> (word >> frameBits) & epochMask, static_cast<juce::int64> (word & frameMask) };
}

AudioFileStream::AudioFileStream (std::unique_ptr<juce::AudioFormatReader> openedReader,
                                  juce::TimeSliceThread& readAheadThread)
    : serial (++streamsMade),
      reader (std::move (openedReader)),
      endFinder (dynamic_cast<FoundAudioEnd*> (reader.get())),
      thread (readAheadThread),
      sampleRate (reader->sampleRate),
      lengthFrames (reader->lengthInSamples),
      endFrame (reader->lengthInSamples),
      ring (streamChannels, readAheadFrames),
      chunk (streamChannels, chunkFrames)
{
    ring.clear();
    for (int ch = 0; ch < streamChannels; ++ch)
        ringChannels[ch] = ring.getWritePointer (ch);
    thread.addTimeSliceClient (this);
}

AudioFileStream::~AudioFileStream()
{
    thread.removeTimeSliceClient (this);
}

juce::int64 AudioFileStream::getPositionFrames() const noexcept
{
    const auto frame = unpack (consumerState.load()).frame;
    const auto length = lengthFrames.load();
    if (isLooping())
    {
        const auto intoLaps = (frame - lapOrigin.load()) % length;   // negative in the lap before a shortening
        return intoLaps < 0 ? intoLaps + length : intoLaps;
    }
    const auto lapStart = endFrame.load() - length;
    return juce::jlimit (juce::int64 { 0 }, length, frame - lapStart);
}

void AudioFileStream::setPositionFrames (juce::int64 frame)
{
    // Inside the last lap, so the end stays where it is.
    {
        const juce::SpinLock::ScopedLockType hold (shapeLock);
        const auto length = lengthFrames.load();
        frame = endFrame.load() - length + juce::jlimit (juce::int64 { 0 }, length, frame);
    }
    auto old = consumerState.load();
    while (! consumerState.compare_exchange_weak (old, pack ({ unpack (old).epoch + 1, frame })))
    {
    }
    thread.moveToFrontOfQueue (this);
}

void AudioFileStream::setLooping (bool shouldLoop)
{
    if (isLooping() && ! shouldLoop)
    {
        const juce::SpinLock::ScopedLockType hold (shapeLock);
        const auto frame = unpack (consumerState.load()).frame;
        const auto origin = lapOrigin.load(), length = lengthFrames.load();
        if (frame >= endFrame.load())
            endFrame.store (origin + ((frame - origin) / length + 1) * length);
    }
    looping.store (shouldLoop);   // after the end, so whoever sees the loop off sees the end too
    thread.moveToFrontOfQueue (this);
}

AudioFileStream::Cursor AudioFileStream::getCursor() const noexcept
{
    return unpack (consumerState.load());
}

bool AudioFileStream::isReadAhead (int numFrames) const noexcept
{
    const auto at = getCursor();
    const auto filled = unpack (producerState.load());
    const auto wanted = at.frame + numFrames;
    return filled.epoch == at.epoch && filled.frame >= (isLooping() ? wanted : juce::jmin (wanted, endFrame.load()));
}

bool AudioFileStream::hasFinished (Cursor at) const noexcept
{
    return ! isLooping() && at.frame >= endFrame.load();
}

bool AudioFileStream::peek (Cursor from, float* const* destination, int numFrames) const noexcept
{
    const auto filled = unpack (producerState.load());
    if (filled.epoch != from.epoch || numFrames <= 0)
        return numFrames <= 0;

    const auto wanted = from.frame + numFrames;
    const auto realEnd = isLooping() ? wanted : juce::jmin (wanted, endFrame.load());
    if (filled.frame < realEnd)
        return false;

    const auto realFrames = static_cast<int> (juce::jmax (juce::int64 { 0 }, realEnd - from.frame));
    const auto firstSlot = static_cast<int> (from.frame % readAheadFrames);
    const auto beforeWrap = juce::jmin (realFrames, readAheadFrames - firstSlot);
    for (int ch = 0; ch < streamChannels; ++ch)
    {
        auto* dest = destination[ch];
        juce::FloatVectorOperations::copy (dest, ringChannels[ch] + firstSlot, beforeWrap);
        juce::FloatVectorOperations::copy (dest + beforeWrap, ringChannels[ch], realFrames - beforeWrap);
        juce::FloatVectorOperations::clear (dest + realFrames, numFrames - realFrames);
    }
    return true;
}

bool AudioFileStream::advance (Cursor from, int numFrames) noexcept
{
    auto expected = pack (from);
    return consumerState.compare_exchange_strong (expected, pack ({ from.epoch, from.frame + numFrames }));
}

int AudioFileStream::useTimeSlice()
{
    const auto consumer = unpack (consumerState.load());
    if (consumer.epoch != fillEpoch)
    {
        // A jump: start reading at the new place; nothing read so far counts.
        fillEpoch = consumer.epoch;
        fillFrame = consumer.frame;
        producerState.store (pack ({ fillEpoch, fillFrame }));
    }
    return fillNextChunk (consumer);
}

int AudioFileStream::fillNextChunk (Cursor consumer)
{
    const bool loop = isLooping();
    auto limit = consumer.frame + readAheadFrames;
    if (! loop)
        limit = juce::jmin (limit, endFrame.load());
    if (fillFrame >= limit)
    {
        const bool resting = consumer.epoch == lastLook.epoch && consumer.frame == lastLook.frame;
        lastLook = consumer;
        const auto restingWaitMs = static_cast<int> (1000.0 * readAheadFrames / (restingRingShare * sampleRate));
        return resting ? juce::jmax (idleWaitMs, restingWaitMs) : idleWaitMs;
    }

    const auto length = lengthFrames.load();
    const auto fileFrame = (fillFrame - lapOrigin.load()) % length;
    const auto numFrames = static_cast<int> (juce::jmin (juce::int64 { chunkFrames }, limit - fillFrame,
                                                         length - fileFrame));

    // A read error leaves zeros in the chunk: a damaged stretch plays as silence.
    chunk.clear();
    reader->read (&chunk, 0, numFrames, fileFrame, true, true);
    copyIntoRing (fillFrame, numFrames);

    const auto chunkStart = fillFrame;
    fillFrame += numFrames;
    if (endFinder != nullptr)
        takeFoundEnd (chunkStart - fileFrame, fileFrame);
    producerState.store (pack ({ fillEpoch, fillFrame }));
    return 0;
}

// The read met the end of a file that got shorter: the lap it reads in ends
// there (what earlier reads found before this chunk was there then, and
// counts), and so does the stream that does not loop; one that loops starts
// its next lap there, the silence read past the end left unplayed.
void AudioFileStream::takeFoundEnd (juce::int64 lapStart, juce::int64 chunkStart)
{
    const auto found = endFinder->audioEndFound();
    if (found < 0 || found >= lengthFrames.load())
        return;
    const auto length = juce::jmax (juce::int64 { 1 }, found, chunkStart);
    const juce::SpinLock::ScopedLockType hold (shapeLock);
    lengthFrames.store (length);
    lapOrigin.store (lapStart);
    endFrame.store (lapStart + length);
    fillFrame = juce::jmin (fillFrame, lapStart + length);
}

void AudioFileStream::copyIntoRing (juce::int64 firstFrame, int numFrames)
{
    const auto firstSlot = static_cast<int> (firstFrame % readAheadFrames);
    const auto beforeWrap = juce::jmin (numFrames, readAheadFrames - firstSlot);
    for (int ch = 0; ch < streamChannels; ++ch)
    {
        const auto* source = chunk.getReadPointer (ch);
        juce::FloatVectorOperations::copy (ringChannels[ch] + firstSlot, source, beforeWrap);
        juce::FloatVectorOperations::copy (ringChannels[ch], source + beforeWrap, numFrames - beforeWrap);
    }
}
