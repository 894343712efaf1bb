/*
 * Fakes a radio stream whose behaviour a test changes through atomics while a player uses it,
 * possibly from another thread. The function made by factory() looks at `open` when a connection
 * is made and hands out a Stream, which looks at the station again on each read, so a change shows
 * at the next read. Both refer back to the station, which must outlive them.
 */
#pragma once

#include "engine/RadioDecoder.h"
#include "engine/StationTable.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// A radio station the test steers while it plays, and three rows that reach it.
namespace test
{
// Every open of every row reaches the same steered stream.
class SteeredStation
{
public:
    // `fails` and `hangs` act only while a connection is being opened and leave a running stream
    // alone. `staysEmpty` lets the open succeed and is checked at each read, so it can also starve
    // a stream that was playing.
    enum class Open
    {
        fails,
        hangs,
        plays,
        staysEmpty
    };

    std::atomic<Open> open { Open::plays };
    std::atomic<bool> dropConnection { false };   // the current connection ends at its next read
    std::atomic<float> amplitude { 0.5f };
    std::atomic<int> opens { 0 };

    RadioDecoderFactory factory()
    {
        return [this] (const StreamDecoder::Options& options, juce::String& whyNot) -> std::unique_ptr<RadioDecoder> {
            // Counted before the outcome is known, so refused and hanging attempts are included.
            ++opens;
            // The wait ends when the caller aborts or the test picks another state, and that new
            // state then decides below: `fails` refuses, `plays` connects. Without an abort flag
            // only the test can end it.
            while (open.load() == Open::hangs)   // a server that never answers
            {
                if (options.abortFlag != nullptr && options.abortFlag->load())
                    return nullptr;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
            if (open.load() == Open::fails)
            {
                whyNot = "refused";
                return nullptr;
            }
            return std::make_unique<Stream> (*this);
        };
    }

private:
    class Stream final : public RadioDecoder
    {
    public:
        explicit Stream (SteeredStation& s) : station (s) {}

        StreamDecoder::Info info() const override { return { 48000, 2 }; }
        juce::StringArray responseHeaders() const override { return {}; }
        juce::String metadataText() const override { return {}; }

        int read (float* interleaved, int maxFrames) override
        {
            // exchange() clears the flag as it reads it, so one request ends one connection and
            // the reconnection plays on.
            if (station.dropConnection.exchange (false))
                return StreamDecoder::end;
            if (station.open.load() == Open::staysEmpty)
                return StreamDecoder::noData;
            // Gives at most 1024 frames a call: a request for 4096 gets 1024 frames, which is 2048
            // floats, as the two channels announced by info() are interleaved.
            const auto n = juce::jmin (maxFrames, 1024);
            std::fill (interleaved, interleaved + 2 * n, station.amplitude.load());
            return n;
        }

    private:
        SteeredStation& station;
    };
};

// The .invalid domain is reserved and never resolves, so following a test station's link reaches
// no real site.
inline Station testStation (int row)
{
    const juce::StringArray names { "Test Zero", "Test One", "Test Two" };
    return { "steered://" + juce::String (row), names[row], "https://station" + juce::String (row) + ".invalid/",
             ">>  ticker " + juce::String (row) + juce::String::repeatedString (" ", 10) };
}

inline StationTable testStations() { return StationTable ({ testStation (0), testStation (1), testStation (2) }); }

}   // namespace test
