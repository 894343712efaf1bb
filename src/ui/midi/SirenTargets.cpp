/*
 * Registers the siren's MIDI targets from three tables, in table order. registerRow turns each
 * SirenRow into a setter and getter pair: the setter calls the row's own function or the siren
 * panel, and the getter reads the siren, the send levels or the panel's controls back as a
 * position or switch state. The wave and LFO shapes need no such row and go through the panel by
 * id both ways. Each pair holds its own copy of the parts struct, so the caller's struct need not
 * outlive the call.
 */
#include "ui/midi/SirenTargets.h"

#include "midi/MidiMapper.h"
#include "midi/TargetPair.h"
#include "ui/effects/SirenPanel.h"

#include <cmath>

namespace
{
using namespace midiTargets;
using P = SirenTargetParts;

// One row of the registry. Without `set`, a continuous id moves its panel knob
// and a switch id sets its panel button (each as the panel's id tables say).
struct SirenRow
{
    // Also the name handed to the panel when set is null, so it must be an id the panel knows.
    const char* id;
    const char* label;
    Kind kind;
    // A plain function pointer, so the lambdas in the tables cannot capture and reach everything
    // through P.
    float (*get) (const P&);
    void (*set) (const P&, float x) = nullptr;
};

// The strip's TIME and FDBK knobs, by the slider's own travel (TIME's skew and
// its division steps under SYNC included). While a knob is absent its target
// does nothing and reads 0.
juce::Slider* echoKnob (const P& p, bool time)
{
    // Fetched on each call and not kept, so a strip made or removed after registration is handled.
    auto* strip = p.panel.echoStrip.get();
    if (strip == nullptr)
        return nullptr;
    auto& knob = time ? strip->timeKnob : strip->feedbackKnob;
    return knob != nullptr ? &knob->getSlider() : nullptr;
}

void setEchoKnob (const P& p, bool time, float x)
{
    // The panel's own listeners do the rest: synchronous notification runs them before this
    // returns.
    if (auto* slider = echoKnob (p, time))
        slider->setValue (slider->proportionOfLengthToValue (clamp01 (x)), juce::sendNotificationSync);
}

float echoKnobPosition (const P& p, bool time)
{
    auto* slider = echoKnob (p, time);
    // The inverse of setEchoKnob. Where the slider moves in steps, this reads the step it settled
    // on, which can differ from the x that was sent.
    return slider != nullptr ? clamp01 ((float) slider->valueToProportionOfLength (slider->getValue())) : 0.0f;
}

juce::Button* echoButton (const P& p, bool inf)
{
    auto* strip = p.panel.echoStrip.get();
    return strip == nullptr ? nullptr : inf ? &strip->infButton : &strip->syncButton;
}

// Clicked as the mouse would click it, only when the state changes, so a
// repeated value runs no handler.
void setEchoButton (const P& p, bool inf, float x)
{
    if (auto* button = echoButton (p, inf); button != nullptr && button->getToggleState() != on (x))
        button->setToggleState (on (x), juce::sendNotificationSync);
}

float echoButtonState (const P& p, bool inf)
{
    const auto* button = echoButton (p, inf);
    return button != nullptr ? flag (button->getToggleState()) : 0.0f;
}

// Getters undo each control's range by taking off the low end and dividing by the span: a pitch of
// 1515 reads (1515 - 30) / 2970 = 0.5, and a mod depth of 12 reads 12 / 48 = 0.25. The way in is
// the panel's setContinuousParameter, so a range changed on one side has to change on the other,
// or a control reads back a position it was not sent to.
const SirenRow playRows[] {
    { "siren_trigger", "Siren Trigger", Kind::momentary, [] (const P& p) { return flag (p.siren.trigger.load()); } },
    { "siren_pitch", "Siren Pitch", Kind::continuous, [] (const P& p) { return (p.siren.pitch.load() - 30.0f) / 2970.0f; } },
    { "siren_rate", "Siren Rate", Kind::continuous, [] (const P& p) { return clamp01 ((p.siren.modRate.load() - 0.01f) / 29.99f); } },
    { "siren_volume", "Siren Volume", Kind::continuous, [] (const P& p) { return clamp01 (p.siren.volume.load()); } },
    { "siren_mod_depth", "Siren Mod Depth", Kind::continuous, [] (const P& p) { return clamp01 (p.siren.modDepth.load() / 48.0f); } },
    { "siren_tone", "Siren Tone", Kind::continuous, [] (const P& p) { return p.siren.tone.load(); } },
    { "siren_decay", "Siren Decay", Kind::continuous, [] (const P& p) { return clamp01 ((p.siren.decay.load() - 0.01f) / 4.99f); } },
    { "siren_wobble", "Siren Wobble Depth", Kind::continuous, [] (const P& p) { return clamp01 (p.siren.lfo2Depth.load() / 12.0f); } },
    { "siren_manual", "Siren Manual Mode", Kind::toggle, [] (const P& p) { return flag (p.panel.manualButton.getToggleState()); } },
    { "siren_bend", "Siren Bend (momentary)", Kind::momentary, [] (const P& p) { return flag (p.siren.bend.load()); } },
    { "siren_spin", "Siren Spin (momentary)", Kind::momentary, [] (const P& p) { return flag (p.panel.spinOn); } },
    { "siren_delaysend", "Siren Delay Send", Kind::toggle, [] (const P& p) { return flag (p.panel.delaySendButton.getToggleState()); } },
    { "siren_reverbsend", "Siren Reverb Send", Kind::toggle, [] (const P& p) { return flag (p.panel.reverbSendButton.getToggleState()); } },
};

// siren_dly_send and siren_rvb_send are continuous amounts; playRows has on/off switches with the
// same labels, so only the ids tell them apart. Glide is full at a stored 0.5, so 0.25 reads 0.5.
// The "Amp" label is split into two literals because a hex escape takes in every hex digit that
// follows, and the A would join \x92; the P of "Pitch" is no hex digit and needs no split.
const SirenRow soundRows[] {
    { "siren_sub", "Siren Sub On/Off", Kind::toggle, [] (const P& p) { return flag (p.siren.subOn.load()); } },
    { "siren_hold", "Siren Hold", Kind::toggle, [] (const P& p) { return flag (p.panel.holdButton.getToggleState()); } },
    { "siren_retrig", "Siren LFO Retrig", Kind::toggle, [] (const P& p) { return flag (p.panel.retriggerButton.getToggleState()); } },
    { "siren_glide", "Siren Glide", Kind::continuous, [] (const P& p) { return clamp01 (2.0f * p.siren.porta.load()); } },
    { "siren_wob_rate", "Siren Wobble Rate", Kind::continuous, [] (const P& p) { return clamp01 ((p.siren.lfo2Rate.load() - 0.1f) / 29.9f); } },
    { "siren_dly_send", "Siren Delay Send", Kind::continuous, [] (const P& p) { return p.delaySend.load(); } },
    { "siren_rvb_send", "Siren Reverb Send", Kind::continuous, [] (const P& p) { return p.reverbSend.load(); } },
    { "siren_echo_time", "Siren Echo Time", Kind::continuous, [] (const P& p) { return echoKnobPosition (p, true); },
      [] (const P& p, float x) { setEchoKnob (p, true, x); } },
    { "siren_echo_fb", "Siren Echo Feedback", Kind::continuous, [] (const P& p) { return echoKnobPosition (p, false); },
      [] (const P& p, float x) { setEchoKnob (p, false, x); } },
    { "siren_echo_inf", "Siren Echo INF", Kind::toggle, [] (const P& p) { return echoButtonState (p, true); },
      [] (const P& p, float x) { setEchoButton (p, true, x); } },
    { "siren_echo_sync", "Siren Echo Sync", Kind::toggle, [] (const P& p) { return echoButtonState (p, false); },
      [] (const P& p, float x) { setEchoButton (p, false, x); } },
    { "siren_mod_pitch", "Siren Mod\xe2\x86\x92Pitch", Kind::toggle, [] (const P& p) { return flag (p.panel.modPitchButton.getToggleState()); } },
    { "siren_mod_amp", "Siren Mod\xe2\x86\x92" "Amp", Kind::toggle, [] (const P& p) { return flag (p.panel.modAmpButton.getToggleState()); } },
};

// No kind or getter is listed, as every shape is a toggle that the panel sets and reads by id.
const std::pair<const char*, const char*> shapeRows[] {
    { "siren_wave_sine", "Siren Wave: Sine" },   { "siren_wave_tri", "Siren Wave: Triangle" },
    { "siren_wave_saw", "Siren Wave: Saw" },     { "siren_wave_pulse", "Siren Wave: Pulse" },
    { "siren_lfo_sine", "Siren LFO: Sine" },     { "siren_lfo_tri", "Siren LFO: Triangle" },
    { "siren_lfo_saw", "Siren LFO: Saw" },       { "siren_lfo_pulse", "Siren LFO: Pulse" },
};

void registerRow (MidiMapper& mapper, const P& parts, const SirenRow& row)
{
    const juce::String id (row.id);
    std::function<void (float)> setter;
    // A row's own setter wins over its kind: the echo rows are continuous or toggle as well, but
    // must reach the strip. Toggle and momentary rows share the last branch, where on (x) turns
    // the incoming value into a state.
    if (row.set != nullptr)
        setter = [parts, set = row.set] (float x) { set (parts, x); };
    else if (row.kind == Kind::continuous)
        setter = [parts, id] (float x) { parts.panel.setContinuousParameter (id, x); };
    else
        setter = [parts, id] (float x) { parts.panel.setToggleParameter (id, on (x)); };
    // The arrow labels hold UTF-8 bytes, which juce::String's plain const char* constructor does
    // not decode; it expects ASCII.
    registerPair (mapper, id, juce::String::fromUTF8 (row.label), row.kind,
                  { std::move (setter), [parts, get = row.get] { return get (parts); } });
}
} // namespace

void registerSirenPlayTargets (MidiMapper& mapper, const SirenTargetParts& parts)
{
    for (const auto& row : playRows)
        registerRow (mapper, parts, row);
}

void registerSirenSoundTargets (MidiMapper& mapper, const SirenTargetParts& parts)
{
    for (const auto& row : soundRows)
        registerRow (mapper, parts, row);
}

// Only "on" selects: a press on the shape already lit reads 1 and so receives
// 0 under Toggle, which leaves it lit. The eight act as two radio groups.
void registerSirenShapeTargets (MidiMapper& mapper, const SirenTargetParts& parts)
{
    for (const auto& [id, label] : shapeRows)
    {
        // A named copy for the lambdas to capture: before C++20 a structured binding such as id
        // cannot be captured itself.
        const juce::String shape (id);
        registerPair (mapper, shape, label, Kind::toggle,
                      { [parts, shape] (float x) {
                           if (on (x))
                               parts.panel.setToggleParameter (shape, true);
                       },
                        [parts, shape] { return parts.panel.getToggleValue (shape); } });
    }
}
