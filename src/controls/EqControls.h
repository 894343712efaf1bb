#pragma once

#include "controls/ControlListeners.h"
#include "controls/CrossoverControls.h"
#include "controls/PresetLibrary.h"
#include "engine/ParametricEqualiser.h"

#include <juce_core/juce_core.h>

#include <array>

// The master equaliser as a performer sets it: the EQ switch, the eight
// parametric bands (gain, frequency, Q, switch), the thirty-one graphic
// gains, the PARAMETRIC / GRAPHIC face, the factory rows (with the row last
// applied and the shown preset name) and INIT; and the four crossover trims
// (SUB, BASS, MID, HIGH) that sit on the equaliser's face and set the
// crossover's band gains. The band and graphic values live in the engine (a
// session writes them there too); this object applies the laws (ranges, the
// rows, INIT), writes the engine and tells every view what changed. The
// equaliser panel and the mapper's targets call it, so a mapped control works
// and is shown alike with or without a window.
//
// Message thread only. The engine's fields are what the equaliser's own
// contract lets this thread write; the crossover's gains are atomics.
class EqControls final : public PresetControls
{
public:
    static constexpr int numBands = ParametricEqualiser::numParametricBands;
    static constexpr int numGraphicBands = ParametricEqualiser::numGraphicBands;
    static constexpr int numTrims = CrossoverControls::numBands;   // SUB, BASS, MID, HIGH
    static constexpr float minGainDb = -12.0f, maxGainDb = 12.0f;
    static constexpr float minQ = 0.1f, maxQ = 10.0f, defaultQ = 0.707f;
    // What any writer may give a band: the span of the controllers' travel.
    static constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
    static constexpr int noRow = -1;

    // One parametric band as the face offers it: its title, the travel of its
    // frequency knob, its start frequency and the frequency at the travel's middle.
    struct BandRange
    {
        const char* title;
        double minHz, maxHz, defaultHz, midHz;
    };
    static const std::array<BandRange, numBands> bandRanges;

    // What a telling is about; `index` names the band, graphic band or trim.
    enum class Part
    {
        power,        // the EQ switch
        gain,         // a band's gain
        frequency,    // a band's frequency
        q,            // a band's Q
        bandSwitch,   // a band's switch
        graphic,      // a graphic gain
        mode,         // PARAMETRIC / GRAPHIC
        trim,         // a crossover trim
        row,          // a factory row: the mode, any value and the preset name
        preset,       // the preset name (a preset file was recalled)
        init,         // INIT: the current face's values, the switch and the name
        everything    // the engine was written elsewhere
    };
    struct Change
    {
        Part part;
        int index = -1;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void equaliserChanged (const EqControls& controls, Change change) = 0;
    };

    // Writes `equaliser`, and the trims through `crossover`, which outlive it;
    // building it writes nothing.
    EqControls (ParametricEqualiser& equaliser, CrossoverControls& crossover);

    // The bands' start frequencies and Q (bandRanges, defaultQ) into the
    // engine, so what the face shows at start is what sounds. Views are told.
    void writeStartBands();

    // A band or graphic index outside its table or a value that is not a
    // number changes nothing; the others are limited to what a control reaches
    // (gains and trims -12..12 dB, frequencies 20..20000 Hz, Q 0.1..10).
    void setEnabled (bool on);
    void setBandGain (int band, float gainDb);
    void setBandFrequency (int band, float hz);
    void setBandQ (int band, float q);
    // Only the switch: a band at 0 dB stays silent until its gain moves.
    void setBandEnabled (int band, bool on);
    void setGraphicGain (int band, float gainDb);
    void selectMode (bool graphic);

    // Factory row `index` of the graphic or parametric table: the mode turned
    // to the table's, every value of the row written (a parametric row switches
    // every band on), the row remembered and its name shown. Indices outside
    // the table do nothing.
    void applyFactoryRow (bool graphic, int index);
    // The arrows: the previous (-1) or next (+1) row of the current mode's
    // table, counting from row 0 when none was applied, wrapping at the ends.
    void stepFactoryRow (int direction);
    // INIT: flat in the current mode; in the parametric face the bands'
    // frequencies and Q return to their start and the EQ is switched on. The
    // preset name goes; the row last applied stays.
    void resetToInit();
    // ".eqpreset" files (root EQPreset), through PresetControls: the mode, then
    // the graphic gains or each band's gain, frequency, Q and switch. LOAD takes every value of the
    // file's mode (Q and switches too), a saved preset of the menu only the gains
    // and frequencies (or the graphic gains); a file that is not a preset changes
    // nothing. Each value is limited to its control's travel (a band's frequency
    // to its own span, bandRanges). SAVE writes the current mode's values as its
    // controls show them and returns the file written (empty when cancelled or
    // failed). The power state, the trims and the other mode's values are not
    // stored. The preset menu: "Factory: Parametric" then "Factory: Graphic",
    // no row ticked; its reset is INIT.
    std::vector<Table> factoryTables() const override;
    void applyTableRow (int table, int row) override;
    void resetFromMenu() override { resetToInit(); }

    // Trim 0..3 to `dB`, set as the crossover band's gain (whose views the
    // crossover's controls tell).
    void setTrim (int pair, float dB);

    // The engine was written elsewhere (a session, the compact player): every
    // view shows it again.
    void followEngine();
    // The engine was reset elsewhere: no row applied, no preset named, the
    // trims at 0 dB as the crossover's gains are, and every view shows it
    // again; nothing written.
    void engineReset();

    bool enabled() const noexcept { return eq.enabled.load(); }
    bool graphicMode() const noexcept { return eq.graphicMode; }
    int factoryRow() const noexcept { return lastRow; }
    float trim (int pair) const noexcept { return juce::isPositiveAndBelow (pair, numTrims) ? trims[(size_t) pair] : 0.0f; }
    const ParametricEqualiser& equaliser() const noexcept { return eq; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void applyGraphicRow (int index);
    void applyParametricRow (int index);
    void applyPreset (const juce::XmlElement& preset, bool withQAndSwitches) override;
    void presetApplied() override { tell ({ Part::preset }); }
    juce::XmlElement presetToSave() const override;
    void recallGraphicGains (const juce::XmlElement& preset);
    void recallParametricValues (const juce::XmlElement& preset, bool withQAndSwitches);
    void tell (Change change);

    ParametricEqualiser& eq;
    CrossoverControls& crossover;
    int lastRow = noRow;
    std::array<float, numTrims> trims {};
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (EqControls)
};
