/*
 * Turns a deck's mix controls into mapper targets. Each maker returns a setter and getter pair
 * that converts between the mapper's 0..1 and the control's own range, and the table ties it to a
 * name, label and kind. Registration looks the name up, builds the pair for the given deck and
 * hands it to the mapper. The pairs hold a reference to the controls and no state of their own, so
 * a reading follows changes made elsewhere.
 */
#include "midi/DeckControlTargets.h"

#include "controls/DeckControls.h"
#include "engine/DeckFilter.h"
#include "midi/TargetPair.h"

#include <cmath>
#include <cstring>

using namespace midiTargets;

namespace
{
using C = DeckControls;

// The Q knob's travel, the deck filter's whole resonance range.
constexpr float resonanceSpan = DeckFilter::maxResonance - DeckFilter::minResonance;
constexpr float trimSpanDb = DeckControls::maxTrimDb - DeckControls::minTrimDb;

Pair volume (C& c)
{
    return { [&c] (float x) { c.setVolume (x); }, [&c] { return c.volume(); } };
}

Pair trim (C& c)
{
    // Linear in decibels: x = 0 gives minTrimDb, 0.5 the middle of the span and 1 maxTrimDb.
    return { [&c] (float x) { c.setTrimDb (DeckControls::minTrimDb + trimSpanDb * x); },
             [&c] {
                 // The gain a session set reads outside 0..1; feedback limits it.
                 const auto gain = c.trimGain();
                 // The gain goes back to dB before it is scaled to the travel. Below 0.0001 (-80
                 // dB) it reads 0, since log10 of zero is minus infinity.
                 return gain < 0.0001f ? 0.0f : (20.0f * std::log10 (gain) - DeckControls::minTrimDb) / trimSpanDb;
             } };
}

Pair filterKnob (C& c)
{
    // The control runs -1..1: x = 0.75 sets 0.5, which reads back as (0.5 + 1) * 0.5 = 0.75.
    return { [&c] (float x) { c.setFilterKnob (-1.0 + 2.0 * x); }, [&c] { return (float) ((c.filterKnob() + 1.0) * 0.5); } };
}

Pair filterQ (C& c)
{
    return { [&c] (float x) { c.setResonance (DeckFilter::minResonance + resonanceSpan * x); },
             [&c] { return (c.resonance() - DeckFilter::minResonance) / resonanceSpan; } };
}

// A switch pressed only when its state changes, as a click would.
Pair filterOn (C& c)
{
    return { [&c] (float x) {
                if (on (x) != c.filterOn())
                    c.setFilterOn (on (x));
            },
             [&c] { return flag (c.filterOn()); } };
}

// Same rule as filterOn: a controller repeating an on value leaves a stepped filter alone.
Pair filterStep (C& c)
{
    return { [&c] (float x) {
                if (on (x) != c.stepped())
                    c.setStepped (on (x));
            },
             [&c] { return flag (c.stepped()); } };
}

Pair delaySend (C& c)
{
    return { [&c] (float x) { c.setDelaySendLevel (x); }, [&c] { return c.delaySendLevel(); } };
}

Pair reverbSend (C& c)
{
    return { [&c] (float x) { c.setReverbSendLevel (x); }, [&c] { return c.reverbSendLevel(); } };
}

// Unlike the filter switches, every value is passed on, even when the state already matches.
Pair delayOn (C& c)
{
    return { [&c] (float x) { c.setDelaySendOn (on (x)); }, [&c] { return flag (c.delaySendOn()); } };
}

Pair reverbOn (C& c)
{
    return { [&c] (float x) { c.setReverbSendOn (on (x)); }, [&c] { return flag (c.reverbSendOn()); } };
}

struct DeckControlTarget
{
    const char* name;
    const char* label;
    Kind kind;
    Pair (*make) (C&);
};

const DeckControlTarget targets[] = {
    { "vol", "Volume", Kind::continuous, volume },
    { "trim", "Trim", Kind::continuous, trim },
    { "filter", "Filter Cutoff", Kind::continuous, filterKnob },
    { "filter_q", "Filter Q", Kind::continuous, filterQ },
    { "filter_on", "Filter On/Off", Kind::toggle, filterOn },
    { "filter_step", "Filter STEP", Kind::toggle, filterStep },
    { "delay_send", "Delay Level", Kind::continuous, delaySend },
    { "reverb_send", "Reverb Level", Kind::continuous, reverbSend },
    { "delay_on", "Delay Send On/Off", Kind::toggle, delayOn },
    { "reverb_on", "Reverb Send On/Off", Kind::toggle, reverbOn },
};
}   // namespace

bool registerDeckControlTarget (MidiMapper& mapper, DeckControls& controls, const char* name)
{
    // The whole name must match, case included, so "filter" does not pick "filter_q".
    for (const auto& target : targets)
        if (std::strcmp (target.name, name) == 0)
        {
            const auto deck = juce::String (controls.deck() + 1);
            registerPair (mapper, "d" + deck + "_" + name, "Deck " + deck + " " + target.label, target.kind,
                          target.make (controls));
            return true;
        }
    // False tells registerDeckTarget to search its own table next.
    return false;
}
