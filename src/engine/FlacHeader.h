#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What a FLAC file says about itself, read from its STREAMINFO block and checked
// against the first audio frame: a file whose frames hold another number of
// channels than its header (which the framework's FLAC reader trusts, reading
// past the decoder's buffers) is refused before any decoder sees it. Only the
// metadata block headers, STREAMINFO and the first frame's header are read.
// Any thread; reads the stream it is given and nothing else.
struct FlacHeader
{
    double sampleRate = 0.0;
    unsigned int numChannels = 0;
    unsigned int bitsPerSample = 0;
    // As the header says, or as far as the frames go when the file is cut short
    // or the header does not say (0); 0 when neither tells.
    juce::int64 lengthInSamples = 0;
};

namespace flacHeader
{
// The header, or nothing and why the file cannot be played (a clause such as
// "its first audio frame holds 1 channel where its header says 7").
std::optional<FlacHeader> scan (juce::InputStream& in, juce::String& whyNot);
}   // namespace flacHeader
