/*
 * Serves reads from the header block first and then from the source, which is moved only when its
 * last known place differs from the one needed. read() splits a request where the two meet and
 * advances position by what each part delivered. A failed seek or short read shrinks stretchBytes,
 * so the total length and the exhausted state follow what the source could deliver.
 */
#include "engine/SplicedInputStream.h"

#include <algorithm>
#include <cstring>

SplicedInputStream::SplicedInputStream (juce::MemoryBlock headerBytes, juce::InputStream& sourceStream,
                                        juce::int64 start, juce::int64 bytes)
    : header (std::move (headerBytes)), source (sourceStream), stretchStart (start), stretchBytes (std::max<juce::int64> (0, bytes))
{
}

SplicedInputStream::~SplicedInputStream()
{
    if (ownsSource)
        delete &source;
}

juce::int64 SplicedInputStream::getTotalLength()
{
    return static_cast<juce::int64> (header.getSize()) + stretchBytes;
}

bool SplicedInputStream::isExhausted()
{
    return position >= getTotalLength();
}

bool SplicedInputStream::setPosition (juce::int64 newPosition)
{
    position = juce::jlimit<juce::int64> (0, getTotalLength(), newPosition);
    return true;
}

int SplicedInputStream::read (void* destBuffer, int maxBytesToRead)
{
    auto* dest = static_cast<char*> (destBuffer);
    // With 44 header bytes, a 100-byte stretch and position 40, a request for 20 takes 4 bytes
    // from the header and 16 from the stretch.
    const auto wanted = static_cast<int> (juce::jlimit<juce::int64> (0, maxBytesToRead, getTotalLength() - position));
    const auto headerBytes = static_cast<juce::int64> (header.getSize());
    int done = 0;
    if (position < headerBytes)
    {
        done = static_cast<int> (std::min<juce::int64> (wanted, headerBytes - position));
        std::memcpy (dest, static_cast<const char*> (header.getData()) + position, static_cast<size_t> (done));
        position += done;
    }
    if (done < wanted)
    {
        const auto got = readFromStretch (dest + done, wanted - done);
        position += got;
        done += got;
    }
    return done;
}

int SplicedInputStream::readFromStretch (char* dest, int count)
{
    const auto target = stretchStart + position - static_cast<juce::int64> (header.getSize());
    if (target != sourcePosition && ! source.setPosition (target))
    {
        // The source's place is unknown now, so -1 forces a new seek next time; ending the stretch
        // here makes later reads at this position return 0.
        sourcePosition = -1;
        stretchBytes = target - stretchStart;
        return 0;
    }
    const auto got = juce::jmax (0, source.read (dest, count));
    sourcePosition = target + got;
    if (got < count)   // the file got shorter since it was looked at: the stretch ends here
        stretchBytes = sourcePosition - stretchStart;
    return got;
}
