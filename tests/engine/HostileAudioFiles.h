#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <string>
#include <vector>

// Damaged and hostile audio files the tests make themselves, byte by byte or by
// cutting and patching files the framework's writers (and, for MP3 and MPEG-4,
// the ffmpeg command line) make: what a performer may drop on a deck or a pad,
// and what an attacker may hand them.
namespace test
{
struct HostileFile
{
    enum class Expect
    {
        refused,
        plays,
        either
    };

    std::string what;
    juce::String fileName;   // the extension picks the formats tried
    juce::MemoryBlock bytes;
    Expect expect;
};

// The whole table: every format's damaged headers, lying sizes and counts, cut
// files, impossible channel counts and rates, and magic followed by noise.
std::vector<HostileFile> hostileAudioFiles();

// A WAV file built chunk by chunk (RIFF, little-endian) or an AIFF file (FORM,
// big-endian). A chunk's declared size may differ from the bytes it holds.
struct ChunkSpec
{
    const char* id;
    juce::MemoryBlock body;
    juce::int64 declaredSize = -1;   // -1: the body's size
};
juce::MemoryBlock riffFile (const std::vector<ChunkSpec>& chunks);
juce::MemoryBlock aiffFile (const std::vector<ChunkSpec>& chunks);

// Format chunk bodies: WAV "fmt " (PCM or float) and AIFF "COMM".
juce::MemoryBlock wavFormatChunk (int tag, int channels, juce::uint32 rateHz, int bits);
juce::MemoryBlock aiffCommonChunk (int channels, juce::uint32 frames, int bits, double rateHz);

// Bytes of a file the framework writes: kind "wav", "aiff" or "flac".
juce::MemoryBlock frameworkFile (const juce::String& kind, int channels, double seconds, double rateHz = 44100.0);
}   // namespace test
