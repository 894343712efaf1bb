// The siren's quick slots S1..S4 and its 63 factory sounds: storing, recalling
// and applying them, stepping through the rows, the factory menu.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/SirenLadders.h"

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
    // The pairs hold pointers into p, so the loop mends the copy and s stays as stored. The mode,
    // the flags and the switches pass through unchanged.
    for (auto [field, fallback] : { std::pair { &p.pitch, d.pitch }, { &p.rate, d.rate }, { &p.depth, d.depth },
                                    { &p.tone, d.tone }, { &p.porta, d.porta }, { &p.decay, d.decay }, { &p.volume, d.volume },
                                    { &p.tremRate, d.tremRate }, { &p.tremDepth, d.tremDepth }, { &p.lfo2Rate, d.lfo2Rate },
                                    { &p.lfo2Depth, d.lfo2Depth }, { &p.lfoStartPh, d.lfoStartPh } })
        *field = finiteOr (*field, fallback);
    // finiteOr has to run first: jlimit hands a NaN back as it is, since its comparisons with one
    // are false. 1.4 becomes 1, a NaN the default.
    p.delaySend = juce::jlimit (0.0f, 1.0f, finiteOr (s.delaySend, d.delaySend));
    p.reverbSend = juce::jlimit (0.0f, 1.0f, finiteOr (s.reverbSend, d.reverbSend));
    p.wave = juce::jlimit (0, 3, s.wave);
    p.lfoWave = juce::jlimit (0, 3, s.lfoWave);
    return p;
}

// A NaN would pass the limits and reach the voice, so values must be finite before they come here;
// recallSlot sees to that with playable.
void storeInRange (std::atomic<float>& field, double value, double lowest, double highest)
{
    field.store (static_cast<float> (juce::jlimit (lowest, highest, value)));
}

// Seven floats in a row: two arguments swapped by mistake still compile, so check the order pitch,
// rate, tone, porta, decay, tremRate, tremDepth in a new call.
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
    // Searching by name lets the row move within the table. The fallback index needs a table of at
    // least 12 rows.
    for (const auto& row : factorySirenPresets)
        if (juce::String (row.name) == "ZULU")
            return row;
    return factorySirenPresets[11];
}
} // namespace

void SirenPanel::resetSlotsToDefaults()
{
    const auto& z = zuluOrDub();
    slots[0] = startSlot (150, 0.35f, 0.3f, 0.25f, 0.3f, 0, 0, 1, 3, 2, false);
    slots[1] = startSlot (z.pitch, z.rate, z.tone, z.glide, z.decay > 0 ? z.decay : 0.3f, z.tremRate, z.tremDepth, z.modFlags,
                          z.wave, z.mode, z.sub);
    // startSlot has no depth argument and would leave the default of 24 in place of the row's
    // depth.
    slots[1].depth = z.depth;
    slots[2] = startSlot (280, 1, 0.6f, 0.04f, 0.8f, 8, 1, 5, 3, 7, false);
    slots[3] = startSlot (277, 16, 0.4f, 0, 0.3f, 0, 0, 1, 1, 2, false);
    // The slot recalled before the reset no longer holds what it did.
    currentSlot = -1;
    repaint();
}

bool SirenPanel::isSlotStored (int slot) const
{
    return slot >= 0 && slot < numSlots && slots[(size_t) slot].valid;
}

juce::StringArray SirenPanel::factoryPresetNames() const
{
    juce::StringArray names;
    for (const auto& row : factorySirenPresets)
        names.add (row.name);
    return names;
}

void SirenPanel::storeSlot (int slot)
{
    if (slot < 0 || slot >= numSlots)
        return;
    // The nine values from pitch to volume come from the knobs, the rest from the voice's atomics.
    // Those are separate loads, so a change arriving midway can leave old and new values side by
    // side.
    auto& s = slots[(size_t) slot];
    s.valid = true;
    auto knob = [] (const std::unique_ptr<KnobComponent>& k) { return static_cast<float> (k->getSlider().getValue()); };
    // The pitch and rate knobs hold a position on a ladder, so it is turned into the ladder's
    // value before storing. showSlotOnControls goes the other way with nearestLadderStep.
    s.pitch = static_cast<float> (SirenPitchLadder[(size_t) sirenLadderStep (knob (pitchKnob), 12)]);
    s.rate = static_cast<float> (SirenRateLadder[(size_t) sirenLadderStep (knob (modRateKnob), 12)]);
    s.depth = knob (modDepthKnob);
    s.tone = knob (toneKnob);
    s.porta = knob (glideKnob);
    s.decay = knob (decayKnob);
    s.delaySend = knob (delaySendKnob);
    s.reverbSend = knob (reverbSendKnob);
    s.volume = knob (outputKnob);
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
    repaint();
    // Called last, so a listener finds the slot complete and the flash already set.
    if (onSlotStored)
        onSlotStored (slot);
}

void SirenPanel::recallSlot (int slot, bool force)
{
    // Recalling the current slot again does nothing unless forced, which keeps knob changes made
    // since. currentSlot goes back to -1 when the slots are reset or a factory preset is applied,
    // so the next recall takes effect.
    if (slot < 0 || slot >= numSlots || ! slots[(size_t) slot].valid || (! force && slot == currentSlot))
        return;
    currentSlot = slot;
    const auto s = playable (slots[(size_t) slot]);
    writeSlotIntoVoice (s);
    // The two sends are not part of writeSlotIntoVoice; they leave through these callbacks,
    // limited to 0..1 by playable.
    if (onDelaySendChanged)
        onDelaySendChanged (s.delaySend);
    if (onReverbSendChanged)
        onReverbSendChanged (s.reverbSend);
    showSlotOnControls (s);
    // The display names what plays now: the slot, not the preset before it.
    presetDisplay.setButtonText ("S" + juce::String (slot + 1));
    showQuickPreset (-1);
}

void SirenPanel::writeSlotIntoVoice (const SirenSlot& s)
{
    // The fields are stored one at a time, so a thread reading the voice meanwhile can meet the
    // new pitch with the old rate. Pitch is snapped before it is limited, and showSlotOnControls
    // snaps it the same way so that knob and sound agree.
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

void SirenPanel::showSlotOnControls (const SirenSlot& s)
{
    setKnobQuietly (*pitchKnob, nearestLadderStep (SirenPitchLadder, snapToSemitone (s.pitch)));
    setKnobQuietly (*modRateKnob, nearestLadderStep (SirenRateLadder, s.rate));
    const std::pair<KnobComponent*, float> knobs[] { { modDepthKnob.get(), s.depth },    { toneKnob.get(), s.tone },
                                                     { glideKnob.get(), s.porta },       { decayKnob.get(), s.decay },
                                                     { delaySendKnob.get(), s.delaySend }, { reverbSendKnob.get(), s.reverbSend },
                                                     { outputKnob.get(), s.volume },     { wobRateKnob.get(), s.lfo2Rate },
                                                     { wobbleKnob.get(), s.lfo2Depth } };
    for (const auto& [knob, value] : knobs)
        setKnobQuietly (*knob, value);

    // dontSendNotification keeps these two from running the buttons' click handling as if the user
    // had pressed them.
    retriggerButton.setToggleState (s.lfoRetrig, juce::dontSendNotification);
    manualButton.setToggleState (s.mode == slotManualMode, juce::dontSendNotification);
    // A negative modeBeforeManual means that no mode is remembered. Sweep is then filled in; a
    // mode already remembered is kept.
    if (s.mode == slotManualMode && modeBeforeManual < 0)
        modeBeforeManual = slotSweepMode;
    // With sub on, -1 is passed in place of the wave. A factory row is shown differently: its wave
    // is passed and SUB is set apart from it.
    showWaveButtons (s.subOn ? -1 : s.wave, s.subOn);
    showLfoShapeButtons (s.lfoWave);
    showModTargets (s.modFlags);
}

// Writes a row into the voice, then shows it on the controls. The volume and the delay and reverb
// sends are not touched, unlike in recallSlot.
void SirenPanel::applyFactoryPreset (int index)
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
    // Fixed values, the same for every row, so the wobble, retrigger and start phase of an earlier
    // slot don't carry over. showFactoryRowOnControls repeats the 5 and the 0 for the knobs;
    // change both together.
    siren.lfo2On.store (true);
    siren.lfo2Rate.store (5.0f);
    siren.lfo2Depth.store (0.0f);
    siren.lfoRetrig.store (true);
    siren.lfoStartPh.store (0.0f);
    // A negative lfoShape means the row leaves the LFO wave as it is, and its buttons too.
    if (row.lfoShape >= 0)
        siren.lfoWave.store (row.lfoShape);
    siren.modDestFlags.store (row.modFlags);
    if (row.hasEnvelope)
    {
        storeInRange (siren.decay, row.decay, 0.01, 5);
        siren.subOn.store (row.sub);
    }
    showFactoryRowOnControls (row, snapped);
    showQuickPreset (index);
    presetDisplay.setButtonText (row.name);
    // The slot recalled before now sounds different; a deck's press of it must
    // recall it again.
    currentSlot = -1;
}

void SirenPanel::showFactoryRowOnControls (const FactorySirenPreset& row, double snappedPitch)
{
    setKnobQuietly (*pitchKnob, nearestLadderStep (SirenPitchLadder, snappedPitch));
    setKnobQuietly (*modRateKnob, nearestLadderStep (SirenRateLadder, row.rate));
    setKnobQuietly (*modDepthKnob, nearestLadderStep (SirenDepthLadder, row.depth));
    setKnobQuietly (*toneKnob, row.tone);
    setKnobQuietly (*glideKnob, row.glide);
    setKnobQuietly (*wobRateKnob, 5.0);
    setKnobQuietly (*wobbleKnob, 0.0);
    retriggerButton.setToggleState (true, juce::dontSendNotification);
    manualButton.setToggleState (row.mode == slotManualMode, juce::dontSendNotification);
    showWaveButtons (row.wave, false);
    if (row.lfoShape >= 0)
        showLfoShapeButtons (row.lfoShape);
    showModTargets (row.modFlags);
    if (row.hasEnvelope)
    {
        setKnobQuietly (*decayKnob, row.decay);
        subButton->selected = row.sub;   // a sub row keeps its wave lit beside SUB
        subButton->repaint();
    }
}

// The quick button of that row lit, the others dark; a row no quick button
// carries darkens all five.
void SirenPanel::showQuickPreset (int index)
{
    for (int i = 0; i < numQuickPresets; ++i)
        quickPresetButtons[(size_t) i].setToggleState (i == index, juce::dontSendNotification);
}

void SirenPanel::stepFactoryPreset (int delta)
{
    // Adding the count keeps the left side of % from going negative, which in C++ would give a
    // negative index: 0 - 1 + 63 is 62, and 62 + 1 + 63 wraps to 0. This holds for a delta down to
    // -63.
    currentFactoryPreset = (currentFactoryPreset + delta + numFactorySirenPresets) % numFactorySirenPresets;
    applyFactoryPreset (currentFactoryPreset);
}

juce::PopupMenu SirenPanel::buildFactoryPresetMenu() const
{
    juce::PopupMenu menu;
    // Ids are the row plus 1, because JUCE reports 0 for a menu closed without a choice.
    for (int row = 0; row < numFactorySirenPresets; ++row)
        menu.addItem (row + 1, factorySirenPresets[(size_t) row].name, true, row == currentFactoryPreset);
    return menu;
}

void SirenPanel::showFactoryPresetMenu()
{
    // showMenuAsync returns at once and the panel may be deleted while the menu is open; the
    // SafePointer then reads as null.
    juce::Component::SafePointer<SirenPanel> safe (this);
    buildFactoryPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&factoryPresetButton),
                                            [safe] (int id) {
                                                if (safe != nullptr)
                                                    safe->handleFactoryPresetMenuResult (id);
                                            });
}

void SirenPanel::handleFactoryPresetMenuResult (int id)
{
    if (id < 1 || id > numFactorySirenPresets)
        return;
    applyFactoryPreset (id - 1);
    // Remembered so that stepFactoryPreset goes on from this row and the menu ticks it.
    currentFactoryPreset = id - 1;
}
