#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the radio control of the main component shows on deck 1: the station's
// name, web page and ticker, the status or title text, the level and the scope.
// Deck 1's panel implements it; the radio face (RadioFaceControl) drives it
// from the station operations and the main component's 100 ms timer.
// Message thread only.
class RadioDeckDisplay
{
public:
    static constexpr int scopeSize = 512;

    virtual ~RadioDeckDisplay() = default;

    // On: the deck shows the station (name, support page, ticker) instead of its
    // file; off (with empty texts): the file again.
    virtual void setRadioMode (bool on, const juce::String& name, const juce::String& page,
                               const juce::String& ticker) = 0;
    // The status, server name or title under the station's name.
    virtual void setStationName (const juce::String& text) = 0;
    // A station that failed: the deck's title reads `title` and its radio screen
    // `notice`, with no ticker; the support button still names the station it
    // showed and opens `page`.
    virtual void showStationNotice (const juce::String& title, const juce::String& page, const juce::String& notice) = 0;
    // Whether a stream plays now (the LIVE badge); each radio mode or notice
    // starts without it.
    virtual void setRadioLive (bool live) = 0;
    // Whether the deck currently shows a station.
    virtual bool isInRadioMode() const = 0;
    // The radio bus level after its loudness control (linear).
    virtual void setRadioLevel (float level) = 0;
    // The last 512 scope samples, oldest first, for the deck's waveform display
    // (ignored when the deck has none). Only given while the deck is in radio mode.
    virtual void addRadioScope (const std::array<float, scopeSize>& oldestFirst) = 0;
};
