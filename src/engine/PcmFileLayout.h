#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Where the sound of a WAV or AIFF file lies, found by walking the file's chunks:
// only chunk headers and the format chunk are read, never a metadata body, so a
// chunk that claims gigabytes or holds thousands of markers costs one 8-byte read.
// The result carries a header of the same kind that holds only the format chunk
// and the sound chunk's header: the framework's reader is given that header
// spliced onto the sound (SplicedInputStream) and never sees the rest.
// Any thread; reads the stream it is given and nothing else.
struct PcmFileLayout
{
    juce::MemoryBlock header;     // form, format chunk, sound chunk header
    juce::int64 soundStart = 0;   // first sound byte in the file
    juce::int64 soundBytes = 0;   // sound bytes the file holds (fewer than declared when it is cut short)
    int bytesPerFrame = 0;
};

namespace pcmFileLayout
{
enum class Kind
{
    wav,
    aiff
};

// The layout of the stream's file, or nothing and why it cannot be played (a
// clause such as "it declares 0 channels" or "its \"bext\" chunk claims 1.5 GB,
// more than the file holds").
std::optional<PcmFileLayout> scan (juce::InputStream& in, Kind kind, juce::String& whyNot);
}   // namespace pcmFileLayout
