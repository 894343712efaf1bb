#pragma once

#include "engine/RadioStreamer.h"
#include "support/TimeAllowance.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

// Scripted radio streams for the streamer's tests: every open gets a decoder that
// plays the script, numbering its connections from 1.
namespace test
{
// Holds a scripted stream back: while closed, every read delivers nothing and is
// counted, so a test knows the decoder came by (and did whatever precedes a read,
// such as a flush) and nothing new has arrived.
struct ReadGate
{
    std::atomic<bool> open { true };
    std::atomic<int> heldReads { 0 };
};

struct RadioScript
{
    int rateHz = 48000;
    int channels = 2;
    // Sample of channel ch at frame i on connection c (numbered from 1).
    std::function<float (int connection, long long frame, int channel)> sample =
        [] (int, long long, int) { return 0.5f; };
    long long framesPerConnection = -1;        // -1: endless
    int afterFrames = StreamDecoder::noData;   // what read() says once those are given
    int maxFramesPerRead = 4096;
    int microsecondsPerRead = 0;   // a real stream arrives over time
    bool failOpen = false;
    int workingOpens = -1;        // >= 0: opens after this many fail
    int millisecondsToOpen = 0;   // a real server takes a moment to answer
    // When set, opens wait while it is true (or until the streamer aborts), as for
    // a server that has not answered yet: what a test checks just after start()
    // then cannot be overtaken by the streamer thread, however busy the machine.
    const std::atomic<bool>* holdOpens = nullptr;
    long long formatChangeAt = -1;           // at this frame read() says formatChanged once...
    int changedRateHz = 0;                   // ...and the stream goes on at this rate
    ReadGate* gate = nullptr;                // when set, reads wait while it is closed...
    bool gateClosesAtFormatChange = false;   // ...and it closes as the format changes
    juce::StringArray headers;
    juce::String metadata;
};

class ScriptedStation
{
public:
    explicit ScriptedStation (RadioScript s) : script (std::move (s)) {}

    RadioDecoderFactory factory();
    int opens() const noexcept { return openCount.load(); }
    // Reads that found a finite stream already given in full. The streamer reads
    // again only once the frames before are in its ring, so after the first such
    // read every frame of the stream can be read from the streamer.
    int readsAfterTheEnd() const noexcept { return endReads.load(); }
    // Waits for the first of those reads (a finite stream only); true when it
    // came, so every frame of the stream is in the streamer's ring.
    bool givenInFull() const;

    RadioScript script;   // set before the streamer starts

private:
    std::atomic<int> openCount { 0 };
    std::atomic<int> endReads { 0 };
};

// A sine for RadioScript::sample.
inline std::function<float (int, long long, int)> sine (double freqHz, double rateHz, float peak)
{
    return [=] (int, long long frame, int) {
        return peak * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * freqHz * static_cast<double> (frame) / rateHz));
    };
}

// Waits for the condition; true when it came. `timeoutMs` is what a quiet
// machine needs; the limit is the safety net made of it (TimeAllowance.h).
bool waitFor (const std::function<bool()>& condition, int timeoutMs);

// Reads the streamer as the audio thread would, blockSize frames at a time, until
// numFrames are collected (or the safety net made of timeoutMs passed); only
// frames after it is buffered count. Returns what was read.
juce::AudioBuffer<float> readBuffered (RadioStreamer& radio, int numFrames, int timeoutMs, int blockSize = 512);

Station loopbackStation (const juce::String& url, const juce::String& name = "Loopback Station");

// A radio streamer playing a scripted station, as a deck would pull it.
struct ScriptedRadio
{
    explicit ScriptedRadio (RadioScript script, double deviceRate = 48000.0) : station (std::move (script))
    {
        radio.setDecoderFactory (station.factory());
        radio.setDeviceSampleRate (deviceRate);
        radio.decoderReady = true;
    }

    void start (const juce::String& url = "scripted://station") { radio.start (loopbackStation (url)); }

    // Every frame the scripted station gave, read once it has given them all
    // (non-zero frames only). The end is a fact the station reports, not a pause
    // in the stream: a decoder thread starved on a busy machine pauses too.
    juce::AudioBuffer<float> drain (int expectedFrames)
    {
        EXPECT_TRUE (waitFor ([this] { return radio.buffered.load(); }, 5000));
        juce::AudioBuffer<float> all (2, expectedFrames + 4096), block (2, 512);
        const auto until = juce::Time::getMillisecondCounterHiRes() + safetyNetMs (5000);
        int kept = 0;
        while (kept + 512 <= all.getNumSamples())
        {
            const auto allGiven = station.readsAfterTheEnd() > 0;   // before the read it vouches for
            radio.readSamples (block, 0, 512);
            int got = 0;
            while (got < 512 && (block.getSample (0, got) != 0.0f || block.getSample (1, got) != 0.0f))
                ++got;
            for (int ch = 0; ch < 2; ++ch)
                all.copyFrom (ch, kept, block, ch, 0, got);
            kept += got;
            if (got == 512)
                continue;
            if (allGiven)
                break;
            if (juce::Time::getMillisecondCounterHiRes() > until)
            {
                ADD_FAILURE() << "the station never gave its last frame";
                break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        all.setSize (2, kept, true);
        return all;
    }

    ScriptedStation station;
    RadioStreamer radio;
};
}   // namespace test
