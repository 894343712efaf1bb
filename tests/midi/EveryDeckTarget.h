#pragma once

#include "app/HubCore.h"
#include "midi/DeckTargets.h"

#include <stdexcept>

// Both decks' targets registered on a core, as the window registers them, and
// called as the mapper calls them; a missing id fails the test that asked for it.
namespace test
{
inline void registerEveryDeckTarget (HubCore& core)
{
    const char* const names[] = { "vol",       "trim",        "playstop",   "filter",      "filter_q",
                                  "filter_on", "filter_step", "delay_send", "reverb_send", "delay_on",
                                  "reverb_on", "rewind",      "tape_stop",  "phaser",      "phaser_rate",
                                  "dub",       "throw",       "phase",      "pitch",       "loop" };
    for (int deck = 0; deck < 2; ++deck)
        for (const auto* name : names)
            registerDeckTarget (core.midiMapper, { core.deckControls (deck), core.engine, core.gestures }, name);
}

inline const MidiTarget& deckTarget (HubCore& core, const juce::String& id)
{
    const auto* found = core.midiMapper.findTarget (id);
    if (found == nullptr)
        throw std::runtime_error ("no target " + id.toStdString());
    return *found;
}

inline void set (HubCore& core, const juce::String& id, float x) { deckTarget (core, id).setter (x); }
inline float get (HubCore& core, const juce::String& id) { return deckTarget (core, id).getter(); }
} // namespace test
