// The spring reverb's controls: its sound, switches and output filter, the
// factory rows, INIT and following an engine written elsewhere (the files are
// in ReverbControlsPresets.cpp).

#include "controls/ReverbControls.h"

#include "controls/ReverbFactoryPresets.h"

#include <cmath>

// No case rule is given, so the base class accepts the root tag in any letter case.
ReverbControls::ReverbControls (SpringReverb& reverb) : PresetControls ("twverb", "ReverbPreset"), spring (reverb) {}

// Writes the engine directly instead of through the knob setters, which would mark the row as no
// longer heard and tell the views once per value.
void ReverbControls::writeStartValues()
{
    spring.enabled.store (true);
    spring.outputFilter.setResonance (DeckFilter::defaultResonance);
    spring.outputFilter.setEnabled (false);
    const auto& start = ReverbFactoryPresets::rows[(size_t) startRow];
    writeSound (start.room, start.damp, start.wet, start.width, start.dispersion);
    row = startRow;
    rowHeard = true;
    changed();
}

//==============================================================================
void ReverbControls::setRoom (float room)
{
    // Returning before handEdited means a refused value also leaves the row ticked.
    if (! std::isfinite (room))
        return;
    spring.setRoomSize (juce::jlimit (0.0f, 1.0f, room));
    handEdited();
}

void ReverbControls::setDamping (float damping)
{
    if (! std::isfinite (damping))
        return;
    spring.setDamping (juce::jlimit (0.0f, 1.0f, damping));
    handEdited();
}

void ReverbControls::setWet (float wet)
{
    if (! std::isfinite (wet))
        return;
    spring.wetLevel.store (juce::jlimit (0.0f, 1.0f, wet));
    handEdited();
}

void ReverbControls::setWidth (float width)
{
    if (! std::isfinite (width))
        return;
    spring.width.store (juce::jlimit (0.0f, 1.0f, width));
    handEdited();
}

void ReverbControls::setDispersion (float dispersion)
{
    if (! std::isfinite (dispersion))
        return;
    // The ceiling is lower than the other knobs' 1.0: a dispersion of 1.0 is stored as 0.9.
    spring.dispersion.store (juce::jlimit (0.0f, maxDispersion, dispersion));
    handEdited();
}

// The menu ticks a row only while its sound is what plays.
void ReverbControls::handEdited()
{
    // Only the tick goes; the row number is kept so that the arrows still step from it.
    rowHeard = false;
    changed();
}

void ReverbControls::setOn (bool on)
{
    spring.enabled.store (on);
    changed();
}

void ReverbControls::setBand (int band, bool on)
{
    std::atomic<bool>* const bands[] = { &spring.bandLow, &spring.bandMid, &spring.bandTop };
    // The array's order fixes the band numbers, so this test must come before the indexing.
    if (band < 0 || band >= (int) std::size (bands))
        return;
    bands[band]->store (on);
    // The flag is stored first so that the update works from the new choice of bands.
    spring.updateSendBandFilter();
    changed();
}

void ReverbControls::setFreeze (bool on)
{
    spring.freeze.store (on);
    // Follows the store for the same reason: the combs are updated with the new freeze state in
    // place.
    spring.updateCombs();
    changed();
}

//==============================================================================
double ReverbControls::filterDetent() const noexcept
{
    return FilterKnobLaw::detentFor (mode, step);
}

// The knob always falls on the shared detents here: STEP only makes it click to them.
FilterSetting ReverbControls::filterSettingAt (double knob) const
{
    return FilterKnobLaw::settingAt (knob, mode, true);
}

float ReverbControls::resonance() const
{
    // Copied once, so the test and the limit judge the same value.
    const auto q = spring.outputFilter.resonance;
    return std::isfinite (q) ? juce::jlimit (DeckFilter::minResonance, DeckFilter::maxResonance, q)
                             : DeckFilter::defaultResonance;
}

void ReverbControls::setFilterPosition (double knob)
{
    if (! std::isfinite (knob))
        return;
    // The snapped place is what is kept, and applyOutputFilter reads it from the member, so it is
    // set first. In MORPH with STEP on, the detent is 0.125 and a knob at 0.30 rests at 0.25.
    position = FilterKnobLaw::onDetent (knob, filterDetent());
    applyOutputFilter();
    changed();
}

void ReverbControls::setResonance (float q)
{
    if (! std::isfinite (q))
        return;
    spring.outputFilter.setResonance (juce::jlimit (DeckFilter::minResonance, DeckFilter::maxResonance, q));
    changed();
}

void ReverbControls::setStepped (bool on)
{
    step = on;
    // `step` is already stored here because filterDetent reads it; the other order would snap to
    // the old spacing.
    position = FilterKnobLaw::onDetent (position, filterDetent());
    applyOutputFilter();
    changed();
}

// Carries the stored knob place to the engine and the readout. It tells no view, so its callers
// finish with changed().
void ReverbControls::applyOutputFilter()
{
    const auto setting = filterSettingAt (position);
    auto& filter = spring.outputFilter;
    if (setting.active)
    {
        // The deck filter jumps to a new cutoff on its own: no glide to switch off.
        filter.setHighPass (setting.highPass);
        filter.setCutoff (juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, setting.cutoffHz));
        filter.setEnabled (true);
    }
    else
    {
        // The cutoff and the high-pass choice are left as they were; only the switch goes off.
        filter.setEnabled (false);
    }
    cutoff = FilterKnobLaw::describe (setting);
}

// Display only: the engine's cutoff is taken as it is, never rounded to a
// table point and written back, so a stored 1500 Hz stays 1500 Hz; the knob
// sits on the continuous law where that cutoff lies (on the nearest detent
// while STEP is on).
void ReverbControls::followEngineFilter()
{
    const auto& filter = spring.outputFilter;
    const auto enabled = filter.enabled.load();
    const auto highPass = enabled && filter.highPass.load();
    // An enabled filter reads back as LP or HP, never MORPH: the engine holds no knob mode, so a
    // filter set from MORPH returns as whichever side it was running. A disabled one returns to
    // MORPH with the knob at centre.
    mode = ! enabled ? FilterKnobMode::morph : highPass ? FilterKnobMode::highPass
                                                        : FilterKnobMode::lowPass;
    if (! enabled)
    {
        position = 0.0;
        cutoff = "OPEN";
        return;
    }
    // A cutoff that is not finite is taken as the highest one, so the law and the readout get a
    // usable number.
    const auto hz = std::isfinite (filter.cutoff) ? filter.cutoff : DeckFilter::maxCutoffHz;
    // Needs `mode` set above, since the detent spacing depends on it. Snapping moves the knob
    // alone; the readout below still uses the engine's cutoff.
    position = FilterKnobLaw::onDetent (FilterKnobLaw::knobAt (highPass, FilterKnobLaw::shareFor (highPass, hz, false)),
                                        filterDetent());
    cutoff = FilterKnobLaw::describe ({ juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, hz), highPass, true });
}

void ReverbControls::engineChanged()
{
    followEngineFilter();
    changed();
}

void ReverbControls::engineReset()
{
    // Writes none of the reverb's values: it records that the start row is what plays. Row and
    // name are settled before engineChanged, so the single notification shows them all.
    row = startRow;
    rowHeard = true;
    presets.clearName();
    engineChanged();
}

//==============================================================================
void ReverbControls::writeSound (float room, float damping, float wet, float width, float dispersion)
{
    spring.setRoomSize (room);
    spring.setDamping (damping);
    spring.wetLevel.store (wet);
    spring.width.store (width);
    spring.dispersion.store (juce::jlimit (0.0f, maxDispersion, dispersion));
}

void ReverbControls::applyFactoryRow (int newRow)
{
    // Must precede the cast below, which would turn a negative row into a huge index.
    if (newRow < 0 || newRow >= ReverbFactoryPresets::numRows)
        return;
    const auto& preset = ReverbFactoryPresets::rows[(size_t) newRow];
    writeSound (preset.room, preset.damp, preset.wet, preset.width, preset.dispersion);
    row = newRow;
    rowHeard = true;
    presets.setName (preset.name);
    changed();
}

void ReverbControls::stepFactoryRow (int delta)
{
    const auto rows = ReverbFactoryPresets::numRows;
    // The remainder takes the sign of the dividend, so the size is added and the remainder taken
    // again. With 14 rows, stepping back from row 0 gives (-1 + 14) % 14 = 13, and stepping on
    // from 13 gives 0.
    applyFactoryRow (((row + delta) % rows + rows) % rows);
}

void ReverbControls::resetToInit()
{
    spring.resetToDefaults();
    // These two stores come after the reset so that they have the last word on dispersion and ON.
    spring.dispersion.store (ReverbFactoryPresets::rows[(size_t) startRow].dispersion);
    spring.enabled.store (true);
    // No row is ticked after INIT, yet `row` stays, so the arrows go on from where they were.
    rowHeard = false;
    changed();
}

void ReverbControls::resetToInitUnnamed()
{
    // Cleared first because resetToInit tells the views; in the other order they would be told
    // while the old name still stood.
    presets.clearName();
    resetToInit();
}

void ReverbControls::changed()
{
    // Listeners receive this object rather than the value that changed and read back what they
    // show, so callers come here only once all their fields are written.
    listeners.tell ([this] (Listener& l) { l.reverbChanged (*this); });
}
