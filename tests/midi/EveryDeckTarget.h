#pragma once

#include "app/HubCore.h"
#include "midi/DeckTargets.h"
#include "midi/MapperCalls.h"

// Both decks' targets registered on a core, as the window registers them, and
// called as the mapper calls them; a missing id fails the test that asked for it.
namespace test
{
inline void registerEveryDeckTarget (HubCore& core)
{
    const char* const names[] = { "vol", "trim", "playstop", "filter", "filter_q",
                                  "filter_on", "filter_step", "delay_send", "reverb_send", "delay_on",
                                  "reverb_on", "rewind", "tape_stop", "phaser", "phaser_rate",
                                  "dub", "throw", "phase", "pitch", "loop" };
    for (int deck = 0; deck < 2; ++deck)
        for (const auto* name : names)
            registerDeckTarget (core.midiMapper, { core.deckControls (deck), core.transport (deck), core.engine, core.gestures }, name);
}

inline void set (HubCore& core, const juce::String& id, float x) { requireTarget (core.midiMapper, id).setter (x); }
inline float get (HubCore& core, const juce::String& id) { return requireTarget (core.midiMapper, id).getter(); }
}   // namespace test
