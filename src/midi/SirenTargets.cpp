/*
 * Turns a controller's 0..1 values into calls on the siren's controls and reads the siren's state
 * back as 0..1. Each table row names a builder, which registerRows calls with the controls pointer
 * to make that target's setter and getter. Continuous targets are built through knob(), on/off
 * ones through onOff(), and the wave and LFO shapes through shape(). The getters read the current
 * state rather than the last value received, so a change made elsewhere shows as well.
 */
#include "midi/SirenTargets.h"

#include "controls/SirenControls.h"
#include "controls/SirenLadders.h"
#include "midi/TargetRows.h"

#include <cmath>

using namespace midiTargets;

// Named, not anonymous: the unity build puts every family's rows in one unit.
namespace sirenTargetRows
{
using Controls = SirenControls*;
using Knob = SirenControls::Knob;

// A knob over 0..1 of the controller: `place` gives where the knob stands for
// x (a ladder's step for the voice's value, or the value itself); `read` the
// getter's 0..1 from the voice.
Pair knob (Controls c, Knob k, double (*place) (double x), float (*read) (const SirenControls&))
{
    // A NaN or infinite value is dropped before `place` sees it, so it reaches neither the ladder
    // search nor the knob. `place` and `read` are plain function pointers, so the lambdas passed
    // for them can capture nothing; the setter and getter keep copies and depend on nothing local
    // to the builder.
    return { [c, k, place] (float x) {
                if (std::isfinite (x))
                    c->setKnob (k, place (x));
            },
             [c, read] { return read (*c); } };
}

// The controller's travel is linear over 30..3000, but the knob takes a ladder step: 0.5 gives
// 1515, then the step nearest to it. The getter works from the voice's pitch, not from the step,
// so the position it reports can differ from the one sent; a pitch of 1515 reads 0.5.
Pair pitch (const Controls& c)
{
    return knob (
        c, Knob::pitch, [] (double x) { return (double) nearestLadderStep (SirenPitchLadder, 30.0 + 2970.0 * x); },
        [] (const SirenControls& s) { return (s.voice().pitch.load() - 30.0f) / 2970.0f; });
}

// As for pitch, over 0.01..30: 0.5 looks for the step nearest 15.005, and 0 for the one nearest
// 0.01.
Pair rate (const Controls& c)
{
    return knob (
        c, Knob::rate, [] (double x) { return (double) nearestLadderStep (SirenRateLadder, 0.01 + 29.99 * x); },
        [] (const SirenControls& s) { return clamp01 ((s.voice().modRate.load() - 0.01f) / 29.99f); });
}

Pair volume (const Controls& c)
{
    return knob (
        c, Knob::output, [] (double x) { return x; }, [] (const SirenControls& s) { return clamp01 (s.voice().volume.load()); });
}

// The knob takes the value itself, over 0..48: 0.25 sets 12, and 12 / 48 reads back as 0.25. The
// two lambdas are inverses, so a new range has to go into both.
Pair depth (const Controls& c)
{
    return knob (
        c, Knob::depth, [] (double x) { return 48.0 * x; },
        [] (const SirenControls& s) { return clamp01 (s.voice().modDepth.load() / 48.0f); });
}

Pair tone (const Controls& c)
{
    return knob (
        c, Knob::tone, [] (double x) { return x; }, [] (const SirenControls& s) { return s.voice().tone.load(); });
}

// Linear over 0.01..5, so 0 still asks for 0.01 and 0.5 asks for 2.505. The getter takes off the
// same 0.01 before dividing.
Pair decay (const Controls& c)
{
    return knob (
        c, Knob::decay, [] (double x) { return 0.01 + 4.99 * x; },
        [] (const SirenControls& s) { return clamp01 ((s.voice().decay.load() - 0.01f) / 4.99f); });
}

// Linear over 0..12: 0.5 sets 6.
Pair wobble (const Controls& c)
{
    return knob (
        c, Knob::wobble, [] (double x) { return 12.0 * x; },
        [] (const SirenControls& s) { return clamp01 (s.voice().lfo2Depth.load() / 12.0f); });
}

// The setter halves and the getter doubles: 0.5 sets 0.25, which reads back as 0.5.
Pair glide (const Controls& c)
{
    return knob (
        c, Knob::glide, [] (double x) { return 0.5 * x; },
        [] (const SirenControls& s) { return clamp01 (2.0f * s.voice().porta.load()); });
}

// Linear over 0.1..30: 0.5 sets 15.05, and the getter removes the 0.1 offset first.
Pair wobRate (const Controls& c)
{
    return knob (
        c, Knob::wobRate, [] (double x) { return 0.1 + 29.9 * x; },
        [] (const SirenControls& s) { return clamp01 ((s.voice().lfo2Rate.load() - 0.1f) / 29.9f); });
}

// A send reaches the engine even when its knob stood there, so the engine
// follows the controller whatever the knob showed; the getter reads the engine.
Pair delaySend (const Controls& c)
{
    // Index 0 is the delay and 1 the reverb, here and in the send switches below.
    return knob (
        c, Knob::delaySend, [] (double x) { return x; },
        [] (const SirenControls& s) { return static_cast<float> (s.sendLevel (0)); });
}

Pair reverbSend (const Controls& c)
{
    return knob (
        c, Knob::reverbSend, [] (double x) { return x; },
        [] (const SirenControls& s) { return static_cast<float> (s.sendLevel (1)); });
}

// A switch: `set` with the controller's on/off, `get` what it shows.
Pair onOff (Controls c, void (*set) (SirenControls&, bool), bool (*get) (const SirenControls&))
{
    return { [c, set] (float x) { set (*c, on (x)); }, [c, get] { return flag (get (*c)); } };
}

// Reads the gate itself, so the target shows on while the gate is open, whatever opened it.
Pair trigger (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setTrigger (v); }, [] (const SirenControls& s) { return s.gateOpen(); });
}

Pair manual (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setManual (v); }, [] (const SirenControls& s) { return s.manualLit(); });
}

Pair bend (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setBend (v); }, [] (const SirenControls& s) { return s.voice().bend.load(); });
}

Pair spin (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setSpin (v); }, [] (const SirenControls& s) { return s.spinOn; });
}

Pair delaySendOn (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setSendOn (0, v); }, [] (const SirenControls& s) { return s.sendOn (0); });
}

Pair reverbSendOn (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setSendOn (1, v); }, [] (const SirenControls& s) { return s.sendOn (1); });
}

Pair sub (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setSub (v); }, [] (const SirenControls& s) { return s.voice().subOn.load(); });
}

Pair hold (const Controls& c)
{
    // Latched and still sounding: a gate closed elsewhere (a slot let go, the
    // compact player) lets HOLD go and reads off at once.
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setHold (v); },
        [] (const SirenControls& s) { return s.holdLatched && s.gateOpen(); });
}

Pair retrigger (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setRetrigger (v); }, [] (const SirenControls& s) { return s.retriggerLit(); });
}

// The bool given to setModTarget picks the destination: false is pitch, true is amp. Each has its
// own lit state to read.
Pair modPitch (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setModTarget (false, v); }, [] (const SirenControls& s) { return s.modPitchLit(); });
}

Pair modAmp (const Controls& c)
{
    return onOff (
        c, [] (SirenControls& s, bool v) { s.setModTarget (true, v); }, [] (const SirenControls& s) { return s.modAmpLit(); });
}

// Only "on" selects: a press on the shape already lit reads 1 and so receives
// 0 under Toggle, which leaves it lit. The eight act as two radio groups.
template <int index, bool lfo>
Pair shape (const Controls& c)
{
    // `index` and `lfo` are template arguments because a row holds a plain function pointer, which
    // could not carry them at run time: shape<2, true> is a builder of its own that picks LFO
    // shape 2.
    return { [c] (float x) {
                if (! on (x))
                    return;
                if (lfo)
                    c->pickLfoShape (index);
                else
                    c->pickWave (index);
            },
             [c] { return flag (lfo ? c->lfoShapeLit() == index : c->waveLit (index)); } };
}

// Row order does not set the registration order; the caller's ids do. Labels are UTF-8, and the
// arrow before "Amp" ends its own literal because a hex escape takes in every hex digit that
// follows: the A would join \x92, while the P of "Pitch" is no hex digit.
const Row<Controls> sirenRows[] = {
    { "siren_trigger", "Siren Trigger", Kind::momentary, trigger },
    { "siren_pitch", "Siren Pitch", Kind::continuous, pitch },
    { "siren_rate", "Siren Rate", Kind::continuous, rate },
    { "siren_volume", "Siren Volume", Kind::continuous, volume },
    { "siren_mod_depth", "Siren Mod Depth", Kind::continuous, depth },
    { "siren_tone", "Siren Tone", Kind::continuous, tone },
    { "siren_decay", "Siren Decay", Kind::continuous, decay },
    { "siren_wobble", "Siren Wobble Depth", Kind::continuous, wobble },
    { "siren_manual", "Siren Manual Mode", Kind::toggle, manual },
    { "siren_bend", "Siren Bend (momentary)", Kind::momentary, bend },
    { "siren_spin", "Siren Spin (momentary)", Kind::momentary, spin },
    { "siren_delaysend", "Siren Delay Send", Kind::toggle, delaySendOn },
    { "siren_reverbsend", "Siren Reverb Send", Kind::toggle, reverbSendOn },
    { "siren_sub", "Siren Sub On/Off", Kind::toggle, sub },
    { "siren_hold", "Siren Hold", Kind::toggle, hold },
    { "siren_retrig", "Siren LFO Retrig", Kind::toggle, retrigger },
    { "siren_glide", "Siren Glide", Kind::continuous, glide },
    { "siren_wob_rate", "Siren Wobble Rate", Kind::continuous, wobRate },
    { "siren_dly_send", "Siren Delay Send", Kind::continuous, delaySend },
    { "siren_rvb_send", "Siren Reverb Send", Kind::continuous, reverbSend },
    { "siren_mod_pitch", "Siren Mod\xe2\x86\x92Pitch", Kind::toggle, modPitch },
    { "siren_mod_amp", "Siren Mod\xe2\x86\x92"
                       "Amp",
      Kind::toggle, modAmp },
    { "siren_wave_sine", "Siren Wave: Sine", Kind::toggle, shape<0, false> },
    { "siren_wave_tri", "Siren Wave: Triangle", Kind::toggle, shape<1, false> },
    { "siren_wave_saw", "Siren Wave: Saw", Kind::toggle, shape<2, false> },
    { "siren_wave_pulse", "Siren Wave: Pulse", Kind::toggle, shape<3, false> },
    { "siren_lfo_sine", "Siren LFO: Sine", Kind::toggle, shape<0, true> },
    { "siren_lfo_tri", "Siren LFO: Triangle", Kind::toggle, shape<1, true> },
    { "siren_lfo_saw", "Siren LFO: Saw", Kind::toggle, shape<2, true> },
    { "siren_lfo_pulse", "Siren LFO: Pulse", Kind::toggle, shape<3, true> },
};
}   // namespace sirenTargetRows

void registerSirenTargets (MidiMapper& mapper, SirenControls& controls, std::initializer_list<const char*> ids)
{
    // An id named twice in `ids` is handed to the mapper twice, as nothing on this path removes
    // duplicates.
    registerRows (mapper, sirenTargetRows::sirenRows, sirenTargetRows::Controls (&controls), ids);
}
