#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <string>

// Files made by the ffmpeg command line in the test's own HOME, and reads through
// a manager filled the way the program fills every manager.
namespace test
{
// Runs ffmpeg with the arguments (after "-y -nostdin -loglevel error"); true on success.
bool runFfmpeg (const juce::StringArray& arguments);

// Encodes `source` into HOME/name with the given codec arguments; an empty File on failure.
juce::File encodeFile (const juce::File& source, const juce::String& name, const juce::StringArray& codecArguments);

// The bytes of an MP3 of a sine (peak 0.5) made by ffmpeg; empty on failure.
std::string mp3Bytes (double freqHz, double seconds, int rateHz = 44100, int channels = 2);

// A reader from a manager holding every format the program reads, or null.
std::unique_ptr<juce::AudioFormatReader> openWithProgramFormats (const juce::File& file);

// The whole file read in one call.
juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader);

// `numFrames` frames of every channel of `audio` from `start`.
juce::AudioBuffer<float> framesOf (const juce::AudioBuffer<float>& audio, int start, int numFrames);

// What the ffmpeg command line decodes from the file, as float; empty on failure.
juce::AudioBuffer<float> decodeWithFfmpeg (const juce::File& file);

// `numFrames` frames from `start`, read in one call.
juce::AudioBuffer<float> readRange (juce::AudioFormatReader& reader, juce::int64 start, int numFrames);
}   // namespace test
