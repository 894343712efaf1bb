#pragma once

#include "ui/main/MainComponent.h"
#include "ui/main/RadioDeckDisplay.h"

#include "support/MainUnderTest.h"
#include "support/MessageLoop.h"
#include "support/SteeredStation.h"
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
        main.radioFace.deck1Display = &deck;
        // Every start-up step (the last at 3.5 s) runs now, in one poll, so that
        // the radio's time starts at 0 and only the radio reads the clock.
        clockMs = 1.0e7;
        runMessageLoopUntil ([this] {
            bool self = false, children = false;
            main.getInterceptsMouseClicks (self, children);
            return self && children;
        });
        clockMs = 0.0;
    }

    // Sets the clock and runs the main component's 100 ms tick three times, and
    // the compact player's once it is built, as their timers would, with what
    // they post delivered. (Counting the clock's reads no longer tells the ticks
    // apart: the compact player and the panels read the core's clock too.)
    void tickAt (double ms)
    {
        clockMs = ms;
        for (int tick = 0; tick < 3; ++tick)
        {
            main.timerCallback();
            if (main.compact.player != nullptr)
                main.compact.player->timerCallback();
            runPostedMessages();
        }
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
    test::MainUnderTest main;
};
}   // namespace test
