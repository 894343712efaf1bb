// The siren's quick slots S1..S4 and its 63 factory sounds: storing, recalling
// and applying them, stepping through the rows, the stored slot's confirmation.

#include "controls/SirenControls.h"

#include "controls/SirenLadders.h"

#include <cmath>

namespace
{
constexpr int slotManualMode = 1, slotSweepMode = 2;

float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }

// A slot as it may be played: a field that is not finite (a session can hold
// anything) takes the slot's default, the shapes stay within 0..3 and the sends
// within 0..1, so what the knobs show is what the engine gets.
SirenSlot playable (const SirenSlot& s)
{
    const SirenSlot d;
    SirenSlot p = s;
    for (auto [field, fallback] : { std::pair { &p.pitch, d.pitch }, { &p.rate, d.rate }, { &p.depth, d.depth }, { &p.tone, d.tone }, { &p.porta, d.porta }, { &p.decay, d.decay }, { &p.volume, d.volume }, { &p.tremRate, d.tremRate }, { &p.tremDepth, d.tremDepth }, { &p.lfo2Rate, d.lfo2Rate }, { &p.lfo2Depth, d.lfo2Depth }, { &p.lfoStartPh, d.lfoStartPh } })
        *field = finiteOr (*field, fallback);
    p.delaySend = juce::jlimit (0.0f, 1.0f, finiteOr (s.delaySend, d.delaySend));
    p.reverbSend = juce::jlimit (0.0f, 1.0f, finiteOr (s.reverbSend, d.reverbSend));
    p.wave = juce::jlimit (0, 3, s.wave);
    p.lfoWave = juce::jlimit (0, 3, s.lfoWave);
    return p;
}

void storeInRange (std::atomic<float>& field, double value, double lowest, double highest)
{
    field.store (static_cast<float> (juce::jlimit (lowest, highest, value)));
}

SirenSlot startSlot (float pitch, float rate, float tone, float porta, float decay, float tremRate, float tremDepth,
                     int modFlags, int wave, int mode, bool sub)
{
    SirenSlot s;
    s.valid = true;
    s.pitch = pitch;
    s.rate = rate;
    s.tone = tone;
    s.porta = porta;
    s.decay = decay;
    s.tremRate = tremRate;
    s.tremDepth = tremDepth;
    s.modFlags = modFlags;
    s.wave = wave;
    s.mode = mode;
    s.subOn = sub;
    // The rest is what all four share, the slot's own defaults: depth 24, sends
    // 0.5 and 0, output 0.75, triangle LFO, wobble on at 5 Hz but silent, LFO
    // restart from phase 0.
    return s;
}

const FactorySirenPreset& zuluOrDub()
{
    for (const auto& row : factorySirenPresets)
        if (juce::String (row.name) == "ZULU")
            return row;
    return factorySirenPresets[11];
}
}   // namespace

void SirenControls::resetSlotsToDefaults()
{
    const auto& z = zuluOrDub();
    slots[0] = startSlot (150, 0.35f, 0.3f, 0.25f, 0.3f, 0, 0, 1, 3, 2, false);
    slots[1] = startSlot (z.pitch, z.rate, z.tone, z.glide, z.decay > 0 ? z.decay : 0.3f, z.tremRate, z.tremDepth, z.modFlags,
                          z.wave, z.mode, z.sub);
    slots[1].depth = z.depth;
    slots[2] = startSlot (280, 1, 0.6f, 0.04f, 0.8f, 8, 1, 5, 3, 7, false);
    slots[3] = startSlot (277, 16, 0.4f, 0, 0.3f, 0, 0, 1, 1, 2, false);
    // The slot recalled before the reset no longer holds what it did.
    currentSlot = -1;
    changed();
}

bool SirenControls::isSlotStored (int slot) const
{
    return slot >= 0 && slot < numSlots && slots[(size_t) slot].valid;
}

juce::StringArray SirenControls::factoryPresetNames() const
{
    juce::StringArray names;
    for (const auto& row : factorySirenPresets)
        names.add (row.name);
    return names;
}

// The knobs as they stand (a ladder's step as the value it plays), the rest
// from the voice.
void SirenControls::storeSlot (int slot)
{
    if (slot < 0 || slot >= numSlots)
        return;
    auto& s = slots[(size_t) slot];
    s.valid = true;
    const auto at = [this] (Knob k) { return static_cast<float> (knob (k)); };
    s.pitch = static_cast<float> (SirenPitchLadder[(size_t) sirenLadderStep (knob (Knob::pitch), 12)]);
    s.rate = static_cast<float> (SirenRateLadder[(size_t) sirenLadderStep (knob (Knob::rate), 12)]);
    s.depth = at (Knob::depth);
    s.tone = at (Knob::tone);
    s.porta = at (Knob::glide);
    s.decay = at (Knob::decay);
    s.delaySend = at (Knob::delaySend);
    s.reverbSend = at (Knob::reverbSend);
    s.volume = at (Knob::output);
    s.modFlags = siren.modDestFlags.load();
    s.wave = siren.waveform.load();
    s.lfoWave = siren.lfoWave.load();
    s.mode = siren.mode.load();
    s.subOn = siren.subOn.load();
    s.tremRate = siren.tremRate.load();
    s.tremDepth = siren.tremDepth.load();
    s.lfo2On = siren.lfo2On.load();
    s.lfo2Rate = siren.lfo2Rate.load();
    s.lfo2Depth = siren.lfo2Depth.load();
    s.lfoRetrig = siren.lfoRetrig.load();
    s.lfoStartPh = siren.lfoStartPh.load();

    flashSlot = slot;
    flashUntil = millisecondClock() + flashMs;
    listeners.tell ([slot] (Listener& l) { l.sirenSlotStored (slot); });
}

int SirenControls::flashingSlot() const
{
    if (flashSlot < 0 || flashSlot >= numSlots || static_cast<juce::int32> (flashUntil - millisecondClock()) <= 0)
        return -1;
    return flashSlot;
}

float SirenControls::flashRemaining() const
{
    if (flashingSlot() < 0)
        return 0.0f;
    const auto remaining = static_cast<float> (flashUntil - millisecondClock());
    return juce::jlimit (0.0f, 1.0f, remaining / static_cast<float> (flashMs));
}

void SirenControls::recallSlot (int slot, bool force)
{
    if (slot < 0 || slot >= numSlots || ! slots[(size_t) slot].valid || (! force && slot == currentSlot))
        return;
    currentSlot = slot;
    const auto s = playable (slots[(size_t) slot]);
    writeSlotIntoVoice (s);
    delayLevel.store (s.delaySend);
    reverbLevel.store (s.reverbSend);
    showSlot (s);
    // The display names what plays now: the slot, not the preset before it.
    display = "S" + juce::String (slot + 1);
    quickLit = -1;
    changed();
}

void SirenControls::writeSlotIntoVoice (const SirenSlot& s)
{
    storeInRange (siren.pitch, snapToSemitone (s.pitch), 30, 3000);
    storeInRange (siren.modRate, s.rate, 0.01, 30);
    storeInRange (siren.modDepth, s.depth, 0, 48);
    storeInRange (siren.tone, s.tone, 0, 1);
    siren.porta.store (s.porta);
    storeInRange (siren.decay, s.decay, 0.01, 5);
    siren.modDestFlags.store (s.modFlags);
    siren.waveform.store (s.wave);
    siren.lfoWave.store (s.lfoWave);
    setMode (s.mode);
    siren.subOn.store (s.subOn);
    storeInRange (siren.volume, s.volume, 0, 1);
    storeInRange (siren.tremRate, s.tremRate, 0, 30);
    storeInRange (siren.tremDepth, s.tremDepth, 0, 1);
    siren.lfo2On.store (s.lfo2On);
    storeInRange (siren.lfo2Rate, s.lfo2Rate, 0.1, 30);
    storeInRange (siren.lfo2Depth, s.lfo2Depth, 0, 12);
    siren.lfoRetrig.store (s.lfoRetrig);
    storeInRange (siren.lfoStartPh, s.lfoStartPh, 0, 2);
}

void SirenControls::showSlot (const SirenSlot& s)
{
    const std::pair<Knob, double> shown[] {
        { Knob::pitch, nearestLadderStep (SirenPitchLadder, snapToSemitone (s.pitch)) },
        { Knob::rate, nearestLadderStep (SirenRateLadder, s.rate) },
        { Knob::depth, s.depth },
        { Knob::tone, s.tone },
        { Knob::glide, s.porta },
        { Knob::decay, s.decay },
        { Knob::delaySend, s.delaySend },
        { Knob::reverbSend, s.reverbSend },
        { Knob::output, s.volume },
        { Knob::wobRate, s.lfo2Rate },
        { Knob::wobble, s.lfo2Depth },
    };
    for (const auto& [k, value] : shown)
        knobs[(size_t) k] = standOn (k, value);

    retrigger = s.lfoRetrig;
    manual = s.mode == slotManualMode;
    if (s.mode == slotManualMode && modeBeforeManual < 0)
        modeBeforeManual = slotSweepMode;
    showWaves (s.subOn ? -1 : s.wave, s.subOn);
    litLfoShape = s.lfoWave;
    showModTargets (s.modFlags);
}

void SirenControls::applyFactoryPreset (int index)
{
    if (index < 0 || index >= numFactorySirenPresets)
        return;
    const auto& row = factorySirenPresets[(size_t) index];
    const auto snapped = snapToSemitone (row.pitch);
    storeInRange (siren.pitch, snapped, 30, 3000);
    storeInRange (siren.modRate, row.rate, 0.01, 30);
    storeInRange (siren.tone, row.tone, 0, 1);
    siren.porta.store (row.glide);
    setMode (row.mode);
    siren.waveform.store (row.wave);
    storeInRange (siren.tremRate, row.tremRate, 0, 30);
    storeInRange (siren.tremDepth, row.tremDepth, 0, 1);
    // The depth lands on a whole semitone the knob can show (LASER's 42 plays 24).
    const auto depthStep = nearestLadderStep (SirenDepthLadder, row.depth);
    storeInRange (siren.modDepth, SirenDepthLadder[(size_t) depthStep], 0, 48);
    siren.lfo2On.store (true);
    siren.lfo2Rate.store (5.0f);
    siren.lfo2Depth.store (0.0f);
    siren.lfoRetrig.store (true);
    siren.lfoStartPh.store (0.0f);
    if (row.lfoShape >= 0)
        siren.lfoWave.store (row.lfoShape);
    siren.modDestFlags.store (row.modFlags);
    if (row.hasEnvelope)
    {
        storeInRange (siren.decay, row.decay, 0.01, 5);
        siren.subOn.store (row.sub);
    }

    const std::pair<Knob, double> shown[] {
        { Knob::pitch, nearestLadderStep (SirenPitchLadder, snapped) },
        { Knob::rate, nearestLadderStep (SirenRateLadder, row.rate) },
        { Knob::depth, depthStep },
        { Knob::tone, row.tone },
        { Knob::glide, row.glide },
        { Knob::wobRate, 5.0 },
        { Knob::wobble, 0.0 },
    };
    for (const auto& [k, value] : shown)
        knobs[(size_t) k] = standOn (k, value);
    retrigger = true;
    manual = row.mode == slotManualMode;
    showWaves (row.wave, false);
    if (row.lfoShape >= 0)
        litLfoShape = row.lfoShape;
    showModTargets (row.modFlags);
    if (row.hasEnvelope)
    {
        knobs[(size_t) Knob::decay] = standOn (Knob::decay, row.decay);
        sub = row.sub;   // a sub row keeps its wave lit beside SUB
    }
    // The quick button of that row lit, the others dark; a row no quick button
    // carries darkens all five.
    quickLit = index < numQuickPresets ? index : -1;
    display = row.name;
    // The slot recalled before now sounds different; a deck's press of it must
    // recall it again.
    currentSlot = -1;
    changed();
}

void SirenControls::chooseFactoryPreset (int index)
{
    if (index < 0 || index >= numFactorySirenPresets)
        return;
    currentFactoryPreset = index;
    applyFactoryPreset (index);
}

void SirenControls::stepFactoryPreset (int delta)
{
    chooseFactoryPreset ((currentFactoryPreset + delta + numFactorySirenPresets) % numFactorySirenPresets);
}

void SirenControls::resetToInit()
{
    applyFactoryPreset (0);
    presets.clearName();
    display = "PRESET";
    changed();
}
