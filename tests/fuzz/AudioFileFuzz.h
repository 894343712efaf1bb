#pragma once

// What every audio-format fuzz target does with its bytes: open them as a file
// of one kind through the program's safe open, then read as a deck does (the
// start, a jump into the middle, the end and past it). A crash, a hang, a
// sanitizer report or a broken promise below is a find.

#include "engine/AudioFileLimits.h"
#include "engine/SafeAudioFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz
{
// The most frames a compressed file may claim per byte (SafeAudioFormat's cap).
constexpr juce::int64 maxFramesPerByte = 2048;
constexpr int framesPerRead = 4096;
constexpr int readsPerPlace = 4;

inline void readAround (juce::AudioFormatReader& reader, juce::int64 start)
{
    juce::AudioBuffer<float> buffer (static_cast<int> (reader.numChannels), framesPerRead);
    for (int i = 0; i < readsPerPlace; ++i)
        reader.read (&buffer, 0, framesPerRead, start + i * framesPerRead, true, true);
}

inline int fuzzAudioFile (SafeAudioFormat::Kind kind, const uint8_t* data, size_t size)
{
    static SafeAudioFormat format (kind);   // a format holds no state
    std::unique_ptr<juce::InputStream> stream = std::make_unique<juce::MemoryInputStream> (data, size, true);
    juce::String whyNot;
    const auto reader = format.open (stream, whyNot);
    // A refusal always says why; an open never leaves a reason behind.
    if ((reader == nullptr) != whyNot.isNotEmpty() || (reader == nullptr) != (stream != nullptr))
        std::abort();
    if (reader == nullptr)
        return 0;

    // The promises of the safe open.
    const auto length = reader->lengthInSamples;
    if (audioFileLimits::checkChannelsAndRate (reader->numChannels, reader->sampleRate).isNotEmpty() || length <= 0
        || length > static_cast<juce::int64> (size) * maxFramesPerByte)
        std::abort();

    for (const auto start : { juce::int64 { 0 }, length / 2, length - framesPerRead, length + 100 })
        readAround (*reader, start);
    return 0;
}
}   // namespace fuzz
