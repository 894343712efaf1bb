#pragma once

#include "engine/AudioFilePlayer.h"
#include "support/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Audio files written by the tests themselves (into the per-test HOME) and a deck
// player rendered offline, shared by the player and engine tests.
namespace test
{
constexpr double fileRate = 44100.0;
constexpr int fadeFrames = 384;   // 8 ms at 48 kHz
constexpr float minusSixDb = 0.501f;

juce::File homeFile (const juce::String& name);

// A sine of `seconds` at the file rate, stereo.
juce::AudioBuffer<float> toneFile (double freqHz, double seconds, float peak = minusSixDb, double rate = fileRate);

// Writes a 24-bit WAV into HOME and returns it.
juce::File writeWavFile (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate = fileRate);

// Writes "tone.<kind>" for kind wav, aiff, flac, ogg or mp3 (the MP3 through the
// ffmpeg command line) into HOME and returns it.
juce::File writeAudioFile (const juce::String& kind, const juce::AudioBuffer<float>& audio, double rate);

// Where a chunk's size field sits in a RIFF file (its four-byte id is just before).
size_t chunkSizeOffset (const juce::MemoryBlock& riff, const char* id);

// Frequency from the rising zero crossings (interpolated) of channel 0.
double measureFrequencyHz (const juce::AudioBuffer<float>& audio, int start, int numFrames, double rate = defaultRate);

// The largest difference between neighbouring samples of channel 0.
float largestStep (const juce::AudioBuffer<float>& audio, int start = 0, int numFrames = -1);

// Waits until the player's read-ahead holds `numFrames` (by default half of it),
// as a device's timing allows before each block. A late read-ahead would render
// an underrun's silence, so the wait gives up only as a safety net; false when
// nothing is loaded or even that ran out.
bool waitForReadAhead (const AudioFilePlayer& player, int numFrames = AudioFileStream::readAheadFrames / 2);

// A deck player on a 48 kHz engine, rendered block by block. Before each block it
// waits for the read-ahead, as a device's timing allows; with `pumpMs` the message
// thread runs between blocks, as it does beside a device.
struct Deck
{
    AudioFilePlayer player;

    explicit Deck (double rate = defaultRate, FrameClock& clock = FrameClock::shared());

    void renderInto (juce::AudioBuffer<float>& out, int pumpMs = 0, int blockSize = defaultBlock);
    juce::AudioBuffer<float> render (int numFrames, int pumpMs = 0, int numChannels = 2);

    // Loads, starts and renders past the first fade-in; false when the load failed.
    bool start (const juce::File& file);
};
}   // namespace test
