/*
 * Feeds the radio streamer from a script instead of a network. The factory numbers each open and
 * hands out a decoder that delivers the script's frames, pauses, format change and end, while the
 * waiting and reading helpers let a test follow the streamer's progress. Counters are atomic
 * because decoder and test may run on different threads. Decoders and factory refer to the
 * station's own script and counters, so the station has to outlive them.
 */
#include "engine/RadioRig.h"

#include "support/TimeAllowance.h"

#include <algorithm>
#include <thread>

namespace test
{
namespace
{
class ScriptedDecoder final : public RadioDecoder
{
public:
    ScriptedDecoder (const RadioScript& s, int connectionNumber, std::atomic<int>& readsAfterTheEnd)
        : script (s), connection (connectionNumber), endReads (readsAfterTheEnd) {}

    StreamDecoder::Info info() const override { return { changed ? script.changedRateHz : script.rateHz, script.channels }; }
    juce::StringArray responseHeaders() const override { return script.headers; }
    juce::String metadataText() const override { return script.metadata; }

    int read (float* interleaved, int maxFrames) override
    {
        if (script.microsecondsPerRead > 0)
            std::this_thread::sleep_for (std::chrono::microseconds (script.microsecondsPerRead));
        // Counts the held read and delivers nothing. The position does not move, so the stream
        // goes on without a gap once the gate opens.
        if (script.gate != nullptr && ! script.gate->open.load())
            return ++script.gate->heldReads, 0;
        auto n = juce::jmin (maxFrames, script.maxFramesPerRead);
        if (script.framesPerConnection >= 0)
            n = static_cast<int> (std::min<long long> (n, script.framesPerConnection - frame));
        if (script.formatChangeAt >= 0 && ! changed)
        {
            if (frame == script.formatChangeAt)
            {
                // Closes behind the change: this read still reports it, and the next one is the
                // first to be held.
                if (script.gate != nullptr && script.gateClosesAtFormatChange)
                    script.gate->open = false;
                // Setting the flag makes the report a single one and switches info() to the new
                // rate.
                return changed = true, StreamDecoder::formatChanged;
            }
            // Cuts the read so that it ends exactly at the change. With a change at 1000 and 300
            // frames per read, the reads give 300, 300, 300 and 100, and the next reports the
            // change.
            n = static_cast<int> (std::min<long long> (n, script.formatChangeAt - frame));
        }
        if (n <= 0)
        {
            // A read can also come out empty because it was asked for no frames, so only a finite
            // stream that has given everything counts here.
            if (script.framesPerConnection >= 0 && frame >= script.framesPerConnection)
                ++endReads;
            return script.afterFrames;
        }
        const auto channels = juce::jmax (1, script.channels);
        // The position runs on across reads, while the index into the buffer starts at 0 each
        // time: frame 3, channel 1 of a stereo read goes to 7.
        for (int i = 0; i < n; ++i, ++frame)
            for (int ch = 0; ch < channels; ++ch)
                interleaved[i * channels + ch] = script.sample (connection, frame, ch);
        return n;
    }

private:
    const RadioScript& script;
    const int connection;
    std::atomic<int>& endReads;
    long long frame = 0;
    bool changed = false;
};
}   // namespace

RadioDecoderFactory ScriptedStation::factory()
{
    return [this] (const StreamDecoder::Options& options, juce::String& whyNot) -> std::unique_ptr<RadioDecoder> {
        // Failed opens are numbered too. With two working opens, numbers 1 and 2 succeed and 3
        // fails.
        const auto number = ++openCount;
        const auto aborted = [&] { return options.abortFlag != nullptr && options.abortFlag->load(); };
        // An abort ends only this wait; the open then finishes as scripted.
        while (script.holdOpens != nullptr && script.holdOpens->load() && ! aborted())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        if (script.millisecondsToOpen > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (script.millisecondsToOpen));
        if (script.failOpen || (script.workingOpens >= 0 && number > script.workingOpens))
        {
            whyNot = "scripted failure";
            return nullptr;
        }
        return std::make_unique<ScriptedDecoder> (script, number, endReads);
    };
}

bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto until = juce::Time::getMillisecondCounterHiRes() + test::safetyNetMs (timeoutMs);
    // The condition is looked at before the clock, so one that already holds succeeds whatever the
    // timeout.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > until)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

bool ScriptedStation::givenInFull() const
{
    return waitFor ([this] { return readsAfterTheEnd() > 0; }, 2000);
}

juce::AudioBuffer<float> readBuffered (RadioStreamer& radio, int numFrames, int timeoutMs, int blockSize)
{
    juce::AudioBuffer<float> result (2, numFrames), block (2, blockSize);
    result.clear();
    int collected = 0;
    const auto until = juce::Time::getMillisecondCounterHiRes() + test::safetyNetMs (timeoutMs);
    while (collected < numFrames && juce::Time::getMillisecondCounterHiRes() < until)
    {
        // Reads nothing until the streamer has buffered, so the silence before that does not end
        // up in the result.
        if (! radio.buffered.load())
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
            continue;
        }
        const auto n = juce::jmin (blockSize, numFrames - collected);
        radio.readSamples (block, 0, n);
        for (int ch = 0; ch < 2; ++ch)
            result.copyFrom (ch, collected, block, ch, 0, n);
        collected += n;
    }
    // Cuts the result to what was read, keeping its content; after a timeout it is shorter than
    // numFrames, possibly empty.
    result.setSize (2, collected, true);
    return result;
}

Station loopbackStation (const juce::String& url, const juce::String& name)
{
    return { url, name, "http://127.0.0.1/support", ">>  " + name };
}
}   // namespace test
