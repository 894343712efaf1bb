#pragma once

#include "engine/MusicCorpus.h"

#include <functional>
#include <vector>

// How the music corpus is made, shared by its three source files: the songs and
// other MIDI material (MusicCorpusMidi.cpp), the loops, speech and synthesised
// material (MusicCorpusSources.cpp), and the plan that builds and encodes them
// all (MusicCorpus.cpp).
namespace corpus
{
constexpr double renderRate = 44100.0;

// One piece before its containers: what it is, and how its master WAV is made.
struct Master
{
    Piece piece;                                    // its file not yet set
    std::function<bool (const juce::File&)> make;   // writes the master WAV
};

// Runs a command-line tool to its end; true when it exits with 0.
bool runTool (const juce::StringArray& command);
// ffmpeg, quietly and at a lower priority, with these arguments.
bool runFfmpeg (const juce::StringArray& arguments);

// Songs written as MIDI: the grooves at their tempos (the suite's share: the
// first tempo of the grooves it takes), rendered through General MIDI soundfonts.
std::vector<Master> songs (const juce::File& folder, bool small, double seconds);
// Material without a beat written as MIDI: held chords and pads, chimes struck
// at random.
std::vector<Master> midiBeatless (const juce::File& folder, bool small, double seconds);

// Real drum loops from sonic-pi-samples and lmms-common, repeated.
std::vector<Master> realLoops (bool small, double seconds);
// Speech from espeak-ng in several voices, languages and speeds.
std::vector<Master> speech (bool small, double seconds);
// Tones, noise, silence, crackle, ambient hums and a speech-like babble.
std::vector<Master> synthesisedBeatless (bool small, double seconds);

// What of the corpus's soundfonts, samples and tools is missing, each with the
// package that brings it (scripts/packages.txt).
juce::StringArray missingFonts();
juce::StringArray missingSamplesAndTools();
}   // namespace corpus
