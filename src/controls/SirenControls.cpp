// The siren's knobs and buttons: where each stands, the laws that turn it into
// what the voice plays, the gates, and showing the voice's state.

#include "controls/SirenControls.h"

#include "controls/SirenLadders.h"

#include <cmath>

namespace
{
constexpr int manualMode = 1, sweepMode = 2;
constexpr int pitchTarget = 1, amplitudeTarget = 4;
constexpr float slowestSweepHz = 0.05f, restartSweepHz = 0.5f;
constexpr float shallowestSweep = 1.0f, restartSweepDepth = 12.0f;

// Where a knob can stand: its range, and the step it snaps to (0: none).
struct KnobRange
{
    double lowest, highest, step, start;
};

constexpr KnobRange knobRanges[SirenControls::numKnobs] {
    { 0, 11, 1, 6 },       // pitch: a step of the pitch ladder
    { 0, 11, 1, 5 },       // rate: a step of the rate ladder
    { 0, 24, 1, 24 },      // depth: whole semitones
    { 0, 1, 0, 0.5 },      // tone
    { 0, 0.5, 0, 0.08 },   // glide, s
    { 0.01, 5, 0, 0.3 },   // decay, s
    { 0.1, 30, 0, 5 },     // wobble rate, Hz
    { 0, 12, 0, 0 },       // wobble, semitones
    { 0, 1, 0, 0.75 },     // output
    { 0, 1, 0, 1.0 },      // delay send
    { 0, 1, 0, 0.75 },     // reverb send
};

const KnobRange& rangeOf (SirenControls::Knob knob) { return knobRanges[(size_t) knob]; }

float finiteOr (const std::atomic<float>& field, float fallback)
{
    const auto value = field.load();
    return std::isfinite (value) ? value : fallback;
}

void store (std::atomic<float>& field, double value, double lowest, double highest)
{
    field.store (static_cast<float> (juce::jlimit (lowest, highest, value)));
}
}   // namespace

SirenControls::SirenControls (SirenGenerator& voice, std::atomic<float>& delaySend, std::atomic<float>& reverbSend,
                              std::function<juce::uint32()> clock)
    : PresetControls ("twsiren", "SirenPreset"), millisecondClock (std::move (clock)), siren (voice), delayLevel (delaySend), reverbLevel (reverbSend)
{
    for (int k = 0; k < numKnobs; ++k)
        knobs[(size_t) k] = knobRanges[k].start;
    if (! millisecondClock)
        millisecondClock = [] { return juce::Time::getMillisecondCounter(); };
}

void SirenControls::writeStartSound()
{
    siren.lfoWave.store (0);
    siren.pitch.store (150.0f);
    siren.modRate.store (0.35f);
    siren.modDepth.store (24.0f);
    siren.tone.store (0.35f);
    siren.volume.store (0.75f);
    setMode (sweepMode);
    siren.tremRate.store (0.0f);
    siren.tremDepth.store (0.0f);
    showEngine();
    changed();
}

// As a knob would take it: snapped to its step, then held to its range.
double SirenControls::standOn (Knob knob, double value) const
{
    const auto& r = rangeOf (knob);
    if (r.step > 0)
        value = r.lowest + r.step * std::floor ((value - r.lowest) / r.step + 0.5);
    return juce::jlimit (r.lowest, r.highest, value);
}

void SirenControls::setKnob (Knob knob, double value)
{
    if (! std::isfinite (value))
        return;
    const auto stood = standOn (knob, value);
    const auto moved = stood != knobs[(size_t) knob];
    knobs[(size_t) knob] = stood;
    if (moved || knob == Knob::delaySend || knob == Knob::reverbSend)
        writeKnob (knob);
    if (moved)
        changed();
}

void SirenControls::writeKnob (Knob knob)
{
    const auto v = knobs[(size_t) knob];
    switch (knob)
    {
        case Knob::pitch: store (siren.pitch, SirenPitchLadder[(size_t) sirenLadderStep (v, 12)], 30, 3000); break;
        case Knob::rate: store (siren.modRate, SirenRateLadder[(size_t) sirenLadderStep (v, 12)], 0.01, 30); break;
        case Knob::depth: store (siren.modDepth, SirenDepthLadder[(size_t) sirenLadderStep (v, 25)], 0, 48); break;
        case Knob::tone: store (siren.tone, v, 0, 1); break;
        case Knob::glide: siren.porta.store (static_cast<float> (v)); break;
        case Knob::decay: store (siren.decay, v, 0.01, 5); break;
        case Knob::wobRate: store (siren.lfo2Rate, v, 0.1, 30); break;
        case Knob::wobble: store (siren.lfo2Depth, v, 0, 12); break;
        case Knob::output: store (siren.volume, v, 0, 1); break;
        case Knob::delaySend: delayLevel.store (static_cast<float> (v)); break;
        case Knob::reverbSend: reverbLevel.store (static_cast<float> (v)); break;
    }
}

void SirenControls::selectWave (int wave, bool subOn)
{
    siren.waveform.store (wave);
    siren.subOn.store (subOn);
    showWaves (subOn ? -1 : wave, subOn);
    changed();
}

void SirenControls::selectLfoShape (int shape)
{
    siren.lfoWave.store (shape);
    litLfoShape = shape;
    changed();
}

void SirenControls::pickWave (int wave)
{
    siren.waveform.store (wave);
    engineChanged();
}

void SirenControls::pickLfoShape (int shape)
{
    siren.lfoWave.store (shape);
    engineChanged();
}

void SirenControls::setSub (bool on)
{
    siren.subOn.store (on);
    engineChanged();
}

void SirenControls::showWaves (int wave, bool subOn)
{
    litWave = wave;
    sub = subOn;
}

// A click on the unlit one first turns the lit one off (this runs with
// neither lit, as for pitch), then itself on.
void SirenControls::clickModTargets (bool pitchLit, bool ampLit)
{
    modPitch = pitchLit;
    modAmp = ampLit;
    const auto targets = (pitchLit ? pitchTarget : 0) + (ampLit ? amplitudeTarget : 0);
    siren.modDestFlags.store (targets == 0 ? pitchTarget : targets);
    if (targets == 0 || pitchLit)
    {
        // A sweep needs the LFO running, fast and deep enough to be heard.
        if (siren.mode.load() == manualMode)
        {
            setMode (sweepMode);
            manual = false;
        }
        if (siren.modRate.load() < slowestSweepHz)
        {
            siren.modRate.store (restartSweepHz);
            knobs[(size_t) Knob::rate] = nearestLadderStep (SirenRateLadder, restartSweepHz);
        }
        if (siren.modDepth.load() < shallowestSweep)
        {
            siren.modDepth.store (restartSweepDepth);
            knobs[(size_t) Knob::depth] = restartSweepDepth;
        }
    }
    changed();
}

void SirenControls::setModTarget (bool amplitude, bool on)
{
    // One radio group: the one lit puts the other out.
    (amplitude ? modAmp : modPitch) = on;
    if (on)
        (amplitude ? modPitch : modAmp) = false;
    siren.modDestFlags.store ((modAmp ? amplitudeTarget : 0) + (modPitch ? pitchTarget : 0));
    changed();
}

// PITCH first, then AMP: with both bits set only AMP ends lit (one radio group).
void SirenControls::showModTargets (int targets)
{
    modPitch = (targets & pitchTarget) != 0;
    modAmp = (targets & amplitudeTarget) != 0;
    if (modAmp)
        modPitch = false;
}

void SirenControls::setRetrigger (bool on)
{
    retrigger = on;
    siren.lfoRetrig.store (on);
    changed();
}

void SirenControls::setManual (bool on)
{
    manual = on;
    if (on && siren.mode.load() != manualMode)
        modeBeforeManual = siren.mode.load();
    setMode (on ? manualMode : (modeBeforeManual >= 0 ? modeBeforeManual : sweepMode));
    changed();
}

void SirenControls::setMode (int newMode)
{
    siren.mode.store (newMode);
    siren.clearSweepState();
}

void SirenControls::pressTrigger()
{
    // Always a fresh gate-on: with LFO retrigger the sweep restarts even while
    // HOLD keeps the gate open.
    siren.setTrigger (false);
    siren.setTrigger (true);
    gate = true;
    changed();
}

void SirenControls::releaseTrigger()
{
    if (holdLatched)
        return;
    siren.setTrigger (false);
    gate = false;
    changed();
}

void SirenControls::setTrigger (bool on)
{
    triggerOn = on;
    if (on)
    {
        siren.reset();
        siren.setTrigger (true);
        gate = true;
    }
    else if (! holdLatched)
    {
        siren.setTrigger (false);
        gate = false;
    }
    changed();
}

void SirenControls::setHold (bool on)
{
    holdLatched = on;
    siren.setTrigger (on);
    gate = on;
    changed();
}

void SirenControls::openGateFromStart()
{
    siren.setTrigger (false);
    siren.reset();
    siren.setTrigger (true);
    gate = true;
    changed();
}

void SirenControls::closeGate()
{
    siren.setTrigger (false);
    gate = false;
    holdLatched = false;
    changed();
}

void SirenControls::setBend (bool on)
{
    bendOn = on;
    siren.bend.store (on);
    changed();
}

void SirenControls::holdBend (bool on)
{
    siren.bend.store (on);
}

void SirenControls::setSpin (bool on)
{
    spinOn = on;
    listeners.tell ([on] (Listener& l) { l.sirenSpin (on); });
    changed();
}

void SirenControls::setSendOn (int send, bool on)
{
    auto& lit = send == 0 ? delaySendOn : reverbSendOn;
    if (lit == on)
        return;
    lit = on;
    const auto knob = send == 0 ? Knob::delaySend : Knob::reverbSend;
    auto& saved = send == 0 ? savedDelaySend : savedReverbSend;
    if (! on)
        saved = knobs[(size_t) knob];
    knobs[(size_t) knob] = standOn (knob, on ? saved : 0.0);
    writeKnob (knob);
    changed();
}

void SirenControls::showEngine()
{
    // A value that is not finite shows as the generator's default; the knobs'
    // ranges and steps keep the rest where a knob can stand.
    const std::pair<Knob, double> shown[] {
        { Knob::pitch, nearestLadderStep (SirenPitchLadder, finiteOr (siren.pitch, 280.0f)) },
        { Knob::rate, nearestLadderStep (SirenRateLadder, finiteOr (siren.modRate, 0.5f)) },
        { Knob::depth, finiteOr (siren.modDepth, 24.0f) },
        { Knob::tone, finiteOr (siren.tone, 0.5f) },
        { Knob::glide, finiteOr (siren.porta, 0.08f) },
        { Knob::decay, finiteOr (siren.decay, 0.3f) },
        { Knob::output, finiteOr (siren.volume, 0.7f) },
        { Knob::wobRate, finiteOr (siren.lfo2Rate, 5.0f) },
        { Knob::wobble, finiteOr (siren.lfo2Depth, 0.0f) },
        { Knob::delaySend, finiteOr (delayLevel, 0.5f) },
        { Knob::reverbSend, finiteOr (reverbLevel, 0.0f) },
    };
    for (const auto& [knob, value] : shown)
        knobs[(size_t) knob] = standOn (knob, value);
    // The generator's wave stays lit beside SUB here: both are shown as they are.
    showWaves (siren.waveform.load(), siren.subOn.load());
    litLfoShape = siren.lfoWave.load();
    showModTargets (siren.modDestFlags.load());
    manual = siren.mode.load() == manualMode;
    retrigger = siren.lfoRetrig.load();
    gate = siren.trigger.load();
    // A gate the engine holds closed holds nothing latched.
    if (! gate)
        holdLatched = false;
}

void SirenControls::engineChanged()
{
    showEngine();
    currentFactoryPreset = -1;
    quickLit = -1;
    changed();
}

void SirenControls::engineReset()
{
    showEngine();
    display = "PRESET";
    quickLit = -1;
    currentFactoryPreset = 0;
    currentSlot = -1;
    changed();
}

void SirenControls::changed()
{
    listeners.tell ([this] (Listener& l) { l.sirenChanged (*this); });
}
