#pragma once

#include "controls/ControlListeners.h"
#include "controls/FilterKnobLaw.h"
#include "controls/PresetLibrary.h"
#include "engine/SpringReverb.h"

#include <juce_core/juce_core.h>

// The spring reverb as a performer sets it: ON, the send bands LOW / MID /
// HIGH, FREEZE, the five sound knobs (DECAY, DAMP, WET, WIDTH, CHIRP), the
// output filter (its knob, its mode, STEP and Q), the fourteen factory rows
// with their arrows, ".twverb" files and INIT. The reverb's values live in the
// engine (a session, THROW and the decks' sends write them there too); this
// object holds what the engine does not (the filter knob's place and mode,
// STEP, the row, whether the row is still heard, the preset's name and what
// the cutoff readout says), applies the filter knob's law, writes the engine
// and tells every view. The reverb panel and the mapper's targets both call
// it, so a mapped control works with or without a window.
//
// Message thread only. The reverb's fields are atomics the render reads.
class ReverbControls final : public PresetControls
{
public:
    // CHIRP's travel: the dispersion stages ring apart above this.
    static constexpr float maxDispersion = 0.9f;
    // "DUB SPRING": the start sound and the engine's reset sound.
    static constexpr int startRow = 1;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A value, the filter's place, mode or STEP, the row or the name changed: show them.
        virtual void reverbChanged (const ReverbControls& controls) = 0;
    };

    // Writes `reverb`, which outlives it; building it writes nothing.
    explicit ReverbControls (SpringReverb& reverb);

    // The start sound a window shows at its first launch: row 1 on the engine,
    // ON, the output filter off at Q 0.707 (its cutoff stays).
    void writeStartValues();

    // The sound knobs, each a hand edit: the row's sound is no longer heard.
    // Non-numbers change nothing; dispersion is held to 0..0.9.
    void setRoom (float room);
    void setDamping (float damping);
    void setWet (float wet);
    void setWidth (float width);
    void setDispersion (float dispersion);
    void setOn (bool on);
    // Band 0 (LOW), 1 (MID) or 2 (HIGH) into the reverb; other numbers change nothing.
    void setBand (int band, bool on);
    void setFreeze (bool on);

    // The output filter's knob, -1..1: with STEP on it falls on the mode's
    // detents; the engine's filter runs at the table point under it.
    void setFilterPosition (double position);
    // Q, held to 0.1..10.
    void setResonance (float q);
    // STEP: the knob snaps to the new detents and the filter follows it.
    void setStepped (bool on);

    double filterPosition() const noexcept { return position; }
    FilterKnobMode filterMode() const noexcept { return mode; }
    bool stepped() const noexcept { return step; }
    // The knob's detent in the current mode (0 while STEP is off): 0.25 in LP
    // and HP, 0.125 in MORPH, one table point each.
    double filterDetent() const noexcept;
    // What the filter runs for a knob at `knob` in the current mode.
    FilterSetting filterSettingAt (double knob) const;
    // The cutoff readout: the setting under the knob, or the engine's own
    // cutoff after the engine was written elsewhere.
    const juce::String& cutoffText() const noexcept { return cutoff; }
    // The Q the engine runs, held to 0.1..10 (0.707 when it is not a number).
    float resonance() const;

    // Presets. Rows outside 0..13 change nothing; the arrows step from the row
    // last stepped to or picked (row 1 at the start), round at either end.
    void applyFactoryRow (int row);
    void stepFactoryRow (int delta);
    // INIT: the reset sound, ON; freeze, the filter, Q, STEP, the row and the name stay.
    void resetToInit();
    // The menu's reset: INIT, and no preset named.
    void resetToInitUnnamed();
    // ".twverb" files (root ReverbPreset), through PresetControls: LOAD takes
    // all thirteen values, a saved preset of the menu the five sound values;
    // SAVE writes the engine's thirteen values. The preset menu: one table,
    // "Factory Presets", its row ticked while it is still heard; its reset is
    // INIT with no preset named.
    std::vector<Table> factoryTables() const override;
    void applyTableRow (int table, int row) override;
    void resetFromMenu() override { resetToInitUnnamed(); }

    // The engine was written elsewhere (a session, THROW, the decks' sends):
    // the filter's mode and knob follow it, nothing is written, every view is told.
    void engineChanged();
    // The engine was reset elsewhere: as a first launch, row 1 heard, no preset
    // named; then as engineChanged().
    void engineReset();

    // What the spring runs, as its views show it.
    float room() const noexcept { return spring.roomSize.load(); }
    float damping() const noexcept { return spring.damping.load(); }
    float wet() const noexcept { return spring.wetLevel.load(); }
    float width() const noexcept { return spring.width.load(); }
    float dispersion() const noexcept { return spring.dispersion.load(); }
    bool isOn() const noexcept { return spring.enabled.load(); }
    // SEND 1 (deck 0) or SEND 2 (deck 1).
    bool sendOn (int deck) const noexcept { return (deck == 0 ? spring.send1 : spring.send2).load(); }
    // Band 0 (LOW), 1 (MID) or 2 (HIGH) into the spring; false for other numbers.
    bool bandOn (int band) const noexcept
    {
        return band == 0 ? spring.bandLow.load() : band == 1 ? spring.bandMid.load()
                                                             : band == 2 && spring.bandTop.load();
    }

    int factoryRow() const noexcept { return row; }
    // Whether the sound is still the row's: a hand edit, INIT and a file end it.
    bool factoryRowHeard() const noexcept { return rowHeard; }
    const SpringReverb& reverb() const noexcept { return spring; }
    // The block itself, for a view that reads its meters.
    SpringReverb& reverb() noexcept { return spring; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void writeSound (float room, float damping, float wet, float width, float dispersion);
    void handEdited();
    void applyPreset (const juce::XmlElement& preset, bool everything) override;
    void presetApplied() override { changed(); }
    juce::XmlElement presetToSave() const override;
    void applyOutputFilter();
    void followEngineFilter();
    void changed();

    SpringReverb& spring;
    double position = 0.0;
    FilterKnobMode mode = FilterKnobMode::morph;
    bool step = true;
    juce::String cutoff { "OPEN" };
    int row = startRow;
    bool rowHeard = true;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (ReverbControls)
};
