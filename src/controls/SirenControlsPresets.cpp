// The siren's ".twsiren" files: one SirenPreset element whose attributes hold
// the voice (pitch, sweep, tone, glide, decay, output, targets, mode, wave, sub,
// LFO shape, tremolo, wobble, LFO restart and start phase) and the two send
// knobs ("dly", "rvb").

#include "controls/SirenControls.h"

#include "controls/PresetFile.h"
#include "controls/SirenPresets.h"

#include <cmath>
#include <limits>

namespace
{
// Numbers the file leaves unbounded still have to fit what holds them.
constexpr double noLimit = std::numeric_limits<float>::max(), intLimit = 1.0e6;

// An attribute as the voice takes it: missing, not a number or not finite reads
// as the default; anything else is limited to lowest..highest.
struct PresetReader
{
    const juce::XmlElement& preset;

    double number (const char* name, double fallback, double lowest, double highest) const
    {
        return readPresetNumber (preset, name, lowest, highest).value_or (fallback);
    }
    float real (const char* name, double fallback, double lowest = -noLimit, double highest = noLimit) const
    {
        return static_cast<float> (number (name, fallback, lowest, highest));
    }
    int whole (const char* name, int fallback, double lowest = -intLimit, double highest = intLimit) const
    {
        return static_cast<int> (std::lround (number (name, fallback, lowest, highest)));
    }
    // True when the text begins with 1, t, T, y or Y.
    bool flag (const char* name, bool fallback) const
    {
        if (! preset.hasAttribute (name))
            return fallback;
        return juce::String ("1tTyY").containsChar (preset.getStringAttribute (name)[0]);
    }
};
}   // namespace

// From the voice, not the knobs (a depth of 36 is kept as 36); the sends from
// their knobs. Neither the name shown nor the current preset changes.
juce::XmlElement SirenControls::presetToSave() const
{
    juce::XmlElement p (presets.root());
    const auto real = [&p] (const char* name, const std::atomic<float>& field) { p.setAttribute (name, (double) field.load()); };
    const auto flag = [&p] (const char* name, const std::atomic<bool>& field) { p.setAttribute (name, field.load() ? 1 : 0); };
    real ("pitch", siren.pitch);
    real ("modRate", siren.modRate);
    real ("modDepth", siren.modDepth);
    real ("tone", siren.tone);
    real ("porta", siren.porta);
    real ("decay", siren.decay);
    real ("volume", siren.volume);
    p.setAttribute ("modDestFlags", siren.modDestFlags.load());
    p.setAttribute ("mode", siren.mode.load());
    p.setAttribute ("wave", siren.waveform.load());
    flag ("subOn", siren.subOn);
    p.setAttribute ("lfoWave", siren.lfoWave.load());
    real ("tremRate", siren.tremRate);
    real ("tremDepth", siren.tremDepth);
    flag ("lfo2On", siren.lfo2On);
    real ("lfo2Rate", siren.lfo2Rate);
    real ("lfo2Depth", siren.lfo2Depth);
    flag ("lfoRetrig", siren.lfoRetrig);
    real ("lfoStartPh", siren.lfoStartPh);
    p.setAttribute ("dly", knob (Knob::delaySend));
    p.setAttribute ("rvb", knob (Knob::reverbSend));
    return p;
}

// LOAD's reader stops after the sound's core and leaves decay, output, mode,
// sub, LFO shape, wobble and the LFO restart as they play; a saved preset of
// the menu takes every attribute, where a missing mode keeps the mode but the
// sweep starts afresh. The sends are held to 0..1 so the engine gets what the
// knobs will show.
void SirenControls::applyPreset (const juce::XmlElement& preset, bool fromLoad)
{
    const PresetReader r { preset };
    siren.pitch.store (r.real ("pitch", 280, 30, 3000));
    siren.modRate.store (r.real ("modRate", 0.5, 0.01, 30));
    siren.modDepth.store (r.real ("modDepth", 24, 0, 48));
    siren.tone.store (r.real ("tone", 0.5, 0, 1));
    siren.porta.store (r.real ("porta", 0.08));
    siren.tremRate.store (r.real ("tremRate", 0, 0, 30));
    siren.tremDepth.store (r.real ("tremDepth", 0, 0, 1));
    siren.waveform.store (r.whole ("wave", 3, 0, 3));
    siren.modDestFlags.store (r.whole ("modDestFlags", 1));
    if (! fromLoad)
    {
        siren.decay.store (r.real ("decay", 0.3, 0.01, 5));
        siren.volume.store (r.real ("volume", 0.7, 0, 1));
        setMode (r.whole ("mode", siren.mode.load()));
        siren.subOn.store (r.flag ("subOn", false));
        siren.lfoWave.store (r.whole ("lfoWave", 0, 0, 3));
        siren.lfo2On.store (r.flag ("lfo2On", true));
        siren.lfo2Rate.store (r.real ("lfo2Rate", 5, 0.1, 30));
        siren.lfo2Depth.store (r.real ("lfo2Depth", 0, 0, 12));
        siren.lfoRetrig.store (r.flag ("lfoRetrig", true));
        siren.lfoStartPh.store (r.real ("lfoStartPh", 0, 0, 2));
    }
    delayLevel.store (r.real ("dly", 0, 0, 1));
    reverbLevel.store (r.real ("rvb", 0, 0, 1));
    // The slot recalled before no longer plays: a deck's press of it recalls it again.
    currentSlot = -1;
}

void SirenControls::presetApplied()
{
    display = presets.screenText();
    engineChanged();
}

std::vector<PresetControls::Table> SirenControls::factoryTables() const
{
    return { tableOf ("Factory Presets", factorySirenPresets, currentFactoryPreset) };
}

void SirenControls::applyTableRow (int table, int row)
{
    if (table == 0)
        chooseFactoryPreset (row);
}
