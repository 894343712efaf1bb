#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What an MPEG audio file (.mp3) says about itself before any decoder sees it:
// the first frame after any ID3v2 tags and a little junk, which must start a run
// of frames that agree with each other (random bytes hold a frame header now and
// then, never a run of them), the encoder's padding at the end from a LAME tag,
// which the decoder drops, and, when no tag counts the frames or the file holds
// fewer bytes than its tag says (cut short), their samples, walked header to
// header. Otherwise only the start of the file is read.
// Any thread; reads the stream it is given and nothing else.
struct Mp3Header
{
    double sampleRate = 0.0;
    unsigned int numChannels = 0;
    juce::int64 firstFrame = 0;        // byte position of the first frame
    juce::int64 trailingPadding = 0;   // samples past the sound in the last frame the decoder drops
    // The samples the decoder gives of every whole frame, counted; -1 when a tag
    // counts them and the file holds all the tag counts.
    juce::int64 countedSamples = -1;
};

namespace mp3Header
{
// The header, or nothing and why the file cannot be played ("it is a free-format
// MP3, which this program cannot decode").
std::optional<Mp3Header> scan (juce::InputStream& in, juce::String& whyNot);
}   // namespace mp3Header
