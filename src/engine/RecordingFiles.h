#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The names a recording writes, derived from the file the performer chose.
// Pure functions, any thread.
namespace recordingFiles
{
// Stem suffixes in the order of AudioEngine::stemRecorders: master, microphone, line.
inline constexpr std::array<const char*, 3> stemSuffixes { "_Master.wav", "_Mic.wav", "_LineIn.wav" };

// Part N of a split recording: in the chosen file's folder, the name without its
// extension + "_pt" + N + the extension (with its dot; none when the name has none).
juce::File partFile (const juce::File& chosen, int partNumber);

// The three stems: in the chosen file's folder, the name without its extension
// + "_Master.wav", "_Mic.wav", "_LineIn.wav".
std::array<juce::File, 3> stemFiles (const juce::File& chosen);
} // namespace recordingFiles
