#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The names a recording writes, derived from the file the performer chose.
// Pure functions, any thread.
namespace recordingFiles
{
// Stem suffixes in the order of AudioEngine::stemRecorders: master, microphone, line.
inline constexpr std::array<const char*, 3> stemSuffixes { "_Master.wav", "_Mic.wav", "_LineIn.wav" };

// How a recording lays out its files.
enum class Layout
{
    single,   // exactly the chosen file
    split,    // name_pt1.ext, name_pt2.ext, …
    stems     // name_Master.wav, name_Mic.wav, name_LineIn.wav
};

// The chosen file with ".wav" added unless it already ends in it (any case).
juce::File withWavExtension (const juce::File& chosen);

// Part N of a split recording: in the chosen file's folder, the name without its
// extension + "_pt" + N + the extension (with its dot; none when the name has none).
juce::File partFile (const juce::File& chosen, int partNumber);

// The three stems: in the chosen file's folder, the name without its extension
// + "_Master.wav", "_Mic.wav", "_LineIn.wav".
std::array<juce::File, 3> stemFiles (const juce::File& chosen);

// Files a recording in this layout would replace, so the performer can be asked
// first: the chosen file itself, name_ptN.ext for any N, or the three stems.
juce::Array<juce::File> existingFiles (const juce::File& chosen, Layout layout);

// The closing report's first line: "Saved: name.wav", "Saved in parts: …" or
// "Saved 3 stems: …".
juce::String savedReport (const juce::File& chosen, Layout layout);
}   // namespace recordingFiles
