#pragma once

#include "engine/RadioDecoder.h"
#include "engine/StationTable.h"
#include "ui/main/MainComponent.h"
#include "ui/main/RadioDeckDisplay.h"

#include "support/MessageLoop.h"
#include "support/TimeAllowance.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// The radio control of the main component, played against a station the test
// steers while it runs, a deck-1 display that records what it is told and a
// clock the test sets.
namespace test
{
// Every open of every row reaches the same steered stream.
class SteeredStation
{
public:
    enum class Open { fails, hangs, plays, staysEmpty };

    std::atomic<Open> open { Open::plays };
    std::atomic<bool> dropConnection { false };   // the current connection ends at its next read
    std::atomic<float> amplitude { 0.5f };
    std::atomic<int> opens { 0 };

    RadioDecoderFactory factory()
    {
        return [this] (const StreamDecoder::Options& options, juce::String& whyNot) -> std::unique_ptr<RadioDecoder>
        {
            ++opens;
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
            if (station.dropConnection.exchange (false))
                return StreamDecoder::end;
            if (station.open.load() == Open::staysEmpty)
                return StreamDecoder::noData;
            const auto n = juce::jmin (maxFrames, 1024);
            std::fill (interleaved, interleaved + 2 * n, station.amplitude.load());
            return n;
        }

    private:
        SteeredStation& station;
    };
};

// Deck 1's radio face as the main component drives it.
struct RecordingDeck final : RadioDeckDisplay
{
    bool radioOn = false, live = false;
    juce::String name, page, ticker, stationText;
    float level = -1.0f;
    int modeCalls = 0, scopeCalls = 0;
    std::array<float, scopeSize> scope {};

    void setRadioMode (bool on, const juce::String& n, const juce::String& p, const juce::String& t) override
    {
        radioOn = on;
        live = false;   // as the deck: a new face is not live until the timer says so
        name = n;
        page = p;
        ticker = t;
        ++modeCalls;
    }
    void setStationName (const juce::String& text) override { stationText = text; }
    void showStationNotice (const juce::String& title, const juce::String& p, const juce::String& notice) override
    {
        setRadioMode (true, title, p, {});
        stationText = notice;
    }
    void setRadioLive (bool isLive) override { live = isLive; }
    bool isInRadioMode() const override { return radioOn; }
    void setRadioLevel (float l) override { level = l; }
    void addRadioScope (const std::array<float, scopeSize>& oldestFirst) override
    {
        scope = oldestFirst;
        ++scopeCalls;
    }
};

inline Station testStation (int row)
{
    const juce::StringArray names { "Test Zero", "Test One", "Test Two" };
    return { "steered://" + juce::String (row), names[row], "https://station" + juce::String (row) + ".invalid/",
             ">>  ticker " + juce::String (row) + juce::String::repeatedString (" ", 10) };
}

inline StationTable testStations() { return StationTable ({ testStation (0), testStation (1), testStation (2) }); }

// A main component whose radio plays the steered station on the test's clock
// (or, given stations of the test's own, whatever they stream).
struct RadioControl
{
    RadioControl() : RadioControl (testStations()) {}

    explicit RadioControl (StationTable stations)
        : main (std::move (stations), [this] { return ++clockReads, clockMs; })
    {
        main.engine.radio.setDecoderFactory (station.factory());
        main.engine.radio.decoderReady = true;   // the device's prepare would set it
        main.deck1RadioDisplay = &deck;
    }

    // Sets the clock and lets the 100 ms timer run at least two whole ticks after
    // the first that sees it. A tick in radio mode reads the clock once, or twice
    // when it starts the next station; the display is fed before the read.
    void tickAt (double ms)
    {
        clockMs = ms;
        const auto readsBefore = clockReads;
        runMessageLoopUntil ([&] { return clockReads >= readsBefore + 3; }, 3000);
    }

    // Reads deck 1's ring as the audio thread would, for `seconds` of 48 kHz
    // blocks; gives back the milliseconds actually read (whole blocks).
    double playFor (double seconds)
    {
        juce::AudioBuffer<float> block (2, 512);
        const auto blocks = juce::jmax (1, juce::roundToInt (seconds * 48000.0 / 512.0));
        for (int i = 0; i < blocks; ++i)
            main.engine.radio.readSamples (block, 0, 512);
        return blocks * 512 * 1000.0 / 48000.0;
    }

    // Reads as a running device would (the decoder needs a reader to move on)
    // until the condition holds; false once the safety net made of timeoutMs passed.
    bool playUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + test::safetyNetMs (timeoutMs);
        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > until)
                return false;
            playFor (0.02);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        return true;
    }

    SteeredStation station;   // outlives the streamer that reads it
    RecordingDeck deck;
    double clockMs = 0.0;
    int clockReads = 0;
    MainComponent main;
};
} // namespace test
