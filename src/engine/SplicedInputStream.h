#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A stream made of a few header bytes held in memory followed by one stretch of
// another stream: how a WAV or AIFF file reaches the framework's reader with
// only its format and sound chunks, whatever else the file holds. Positions past
// the header map onto the stretch; nothing outside the stretch is ever read.
// One thread at a time, like any stream.
class SplicedInputStream final : public juce::InputStream
{
public:
    // Reads `source` without owning it until adoptSource() is called, so a failed
    // open can hand the source back untouched.
    SplicedInputStream (juce::MemoryBlock header, juce::InputStream& source, juce::int64 stretchStart,
                        juce::int64 stretchBytes);
    ~SplicedInputStream() override;

    // From now on the source is deleted with this stream.
    void adoptSource() noexcept { ownsSource = true; }

    juce::int64 getTotalLength() override;
    // The bytes of the stretch, fewer once a read found the source shorter than it was.
    juce::int64 stretchHeld() const noexcept { return stretchBytes; }
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

private:
    int readFromStretch (char* dest, int count);

    juce::MemoryBlock header;
    juce::InputStream& source;
    bool ownsSource = false;
    juce::int64 stretchStart, stretchBytes;
    juce::int64 position = 0;
    juce::int64 sourcePosition = -1;   // where the source is, when known

    JUCE_DECLARE_NON_COPYABLE (SplicedInputStream)
};
