#include "midi/DelayTargets.h"

#include "controls/DelayControls.h"
#include "midi/TargetRows.h"

using namespace midiTargets;

namespace
{
using Controls = DelayControls*;

// An echo value spread linearly over low..high from 0..1, read back within 0..1.
Pair linear (Controls c, void (DelayControls::*set) (float), const std::atomic<float> TapeDelay::*field, float low,
             float high)
{
    return { [c, set, low, high] (float x) { (c->*set) (low + (high - low) * x); },
             [c, field, low, high] { return clamp01 (((c->echo().*field).load() - low) / (high - low)); } };
}

Pair tape (Controls c, DelayControls::Tape which, const std::atomic<float> TapeDelay::*field, float low, float high)
{
    return { [c, which, low, high] (float x) { c->setTape (which, low + (high - low) * x); },
             [c, field, low, high] { return clamp01 (((c->echo().*field).load() - low) / (high - low)); } };
}

Pair feedback (const Controls& c)
{
    return linear (c, &DelayControls::setFeedback, &TapeDelay::feedback, 0.0f, TapeDelay::feedbackRange.maximum);
}

// Through the TIME knob's own travel, so the controller feels like the knob; in
// SYNC mode it picks the division.
Pair delayTime (const Controls& c)
{
    return { [c] (float x) { c->setTimeTravel (x); }, [c] { return c->timeTravel(); } };
}

// A press of SYNC only when its state changes, as a click of the button would be.
Pair delaySync (const Controls& c)
{
    return { [c] (float x) {
                if (on (x) != c->syncOn())
                    c->pressSync (on (x));
            },
             [c] { return flag (c->syncOn()); } };
}

Pair tone (const Controls& c) { return linear (c, &DelayControls::setTone, &TapeDelay::damp, 0.0f, 1.0f); }
Pair mix (const Controls& c) { return linear (c, &DelayControls::setMix, &TapeDelay::mix, 0.0f, 1.0f); }
Pair output (const Controls& c) { return linear (c, &DelayControls::setOutput, &TapeDelay::output, 0.0f, 1.0f); }

using Tape = DelayControls::Tape;
Pair wowRate (const Controls& c) { return tape (c, Tape::wowRate, &TapeDelay::wowRate, 0.0f, 3.0f); }
Pair wowDepth (const Controls& c) { return tape (c, Tape::wowDepth, &TapeDelay::wowDepth, 0.0f, 2.0f); }
Pair flutterRate (const Controls& c) { return tape (c, Tape::flutterRate, &TapeDelay::flutterRate, 0.0f, 15.0f); }
Pair flutterDepth (const Controls& c) { return tape (c, Tape::flutterDepth, &TapeDelay::flutterDepth, 0.0f, 0.5f); }
Pair saturation (const Controls& c) { return tape (c, Tape::saturation, &TapeDelay::saturation, 0.0f, 4.0f); }
Pair tapeLowPass (const Controls& c) { return tape (c, Tape::tapeLowPass, &TapeDelay::tapeLPFreq, 1000.0f, 20000.0f); }
Pair sandHRate (const Controls& c) { return tape (c, Tape::sandHRate, &TapeDelay::sandHRate, 0.1f, 20.0f); }
Pair sandHDepth (const Controls& c) { return tape (c, Tape::sandHDepth, &TapeDelay::sandHDepth, 0.0f, 500.0f); }

Pair band (Controls c, int index, const std::atomic<bool> TapeDelay::*field)
{
    return { [c, index] (float x) { c->setBand (index, on (x)); }, [c, field] { return flag ((c->echo().*field).load()); } };
}

Pair bandLow (const Controls& c) { return band (c, 0, &TapeDelay::bandLow); }
Pair bandMid (const Controls& c) { return band (c, 1, &TapeDelay::bandMid); }
Pair bandTop (const Controls& c) { return band (c, 2, &TapeDelay::bandTop); }

Pair delayOn (const Controls& c)
{
    return { [c] (float x) { c->setOn (on (x)); }, [c] { return flag (c->echo().enabled.load()); } };
}

// DUB IT: the loop holds within 50 ms and lets go over 2.2 s; meanwhile the
// decks' delay knobs sweep the echo time. A release with no hold held leaves
// the glide alone, but the knobs still go back to FEEDBACK.
Pair hold (const Controls& c)
{
    return { [c] (float x) { c->setDubHold (on (x)); }, [c] { return flag (c->echo().hold.load()); } };
}

// The preset arrows: from no row, back gives the last row and on gives the second.
Pair presetStep (Controls c, int delta)
{
    return { [c, delta] (float x) {
                if (on (x))
                    c->stepFactoryRow (delta);
            },
             [] { return 0.0f; } };
}

Pair presetPrev (const Controls& c) { return presetStep (c, -1); }
Pair presetNext (const Controls& c) { return presetStep (c, 1); }

// One tap per press; the tempo shows, and a synced echo follows it.
Pair tap (const Controls& c)
{
    return { [c] (float x) {
                if (on (x))
                    c->tap();
            },
             [] { return 0.0f; } };
}

const Row<Controls> delayRows[] = {
    { "delay_feedback", "Delay Feedback", Kind::continuous, feedback },
    { "delay_time", "Delay Time", Kind::continuous, delayTime },
    { "delay_sync", "Delay SYNC (BPM)", Kind::toggle, delaySync },
    { "delay_tone", "Delay Tone (Damp)", Kind::continuous, tone },
    { "delay_wow_rate", "Delay Wow Rate", Kind::continuous, wowRate },
    { "delay_wow_depth", "Delay Wow Depth", Kind::continuous, wowDepth },
    { "delay_flutter_rate", "Delay Flutter Rate", Kind::continuous, flutterRate },
    { "delay_flutter_depth", "Delay Flutter Depth", Kind::continuous, flutterDepth },
    { "delay_saturation", "Delay Saturation", Kind::continuous, saturation },
    { "delay_tape_lp", "Delay Tape LP", Kind::continuous, tapeLowPass },
    { "delay_sh_rate", "Delay S&H Rate", Kind::continuous, sandHRate },
    { "delay_sh_depth", "Delay S&H Depth", Kind::continuous, sandHDepth },
    { "delay_band_low", "Delay Band LOW", Kind::toggle, bandLow },
    { "delay_band_mid", "Delay Band MID", Kind::toggle, bandMid },
    { "delay_band_top", "Delay Band HIGH", Kind::toggle, bandTop },
    { "delay_mix", "Delay Mix", Kind::continuous, mix },
    { "delay_output", "Delay Output", Kind::continuous, output },
    { "delay_on", "Delay On/Off", Kind::toggle, delayOn },
    { "delay_hold", "Delay Hold (DUB IT)", Kind::toggle, hold },
    { "delay_preset_prev", "Delay Preset Prev", Kind::momentary, presetPrev },
    { "delay_preset_next", "Delay Preset Next", Kind::momentary, presetNext },
    { "delay_tap", "Delay Tap Tempo", Kind::momentary, tap },
};
}   // namespace

void registerDelayTargets (MidiMapper& mapper, DelayControls& controls, std::initializer_list<const char*> ids)
{
    registerRows (mapper, delayRows, Controls (&controls), ids);
}
