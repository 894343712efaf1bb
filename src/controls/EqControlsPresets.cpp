// The equaliser's ".eqpreset" files: root EQPreset with attributes only, "mode"
// first, then "g0".."g30" (graphic) or per band "gain", "freq", "q" and "en"
// (parametric). The power state, the trims and the other mode's values are not
// stored.

#include "controls/EqControls.h"

#include "controls/EqFactoryPresets.h"

namespace
{
const juce::String graphicModeText ("graphic");

// What a band's frequency knob shows: the engine's frequency within the band's own span.
double shownFrequency (const ParametricEqualiser::Band& band, const EqControls::BandRange& range)
{
    return juce::jlimit (range.minHz, range.maxHz, (double) band.frequencyHz);
}

double shownGain (float gainDb)
{
    return juce::jlimit ((double) EqControls::minGainDb, (double) EqControls::maxGainDb, (double) gainDb);
}
}   // namespace

// What the performer sees is what is kept: each value as its control shows it.
juce::XmlElement EqControls::presetToSave() const
{
    juce::XmlElement preset (presets.root());
    preset.setAttribute ("mode", eq.graphicMode ? graphicModeText : juce::String ("parametric"));
    if (eq.graphicMode)
    {
        for (int k = 0; k < numGraphicBands; ++k)
            preset.setAttribute ("g" + juce::String (k), shownGain (eq.graphicGainsDb[(size_t) k]));
    }
    else
    {
        for (int band = 0; band < numBands; ++band)
        {
            const auto& record = eq.bands[(size_t) band];
            const juce::String n (band);
            preset.setAttribute ("gain" + n, shownGain (record.gainDb));
            preset.setAttribute ("freq" + n, shownFrequency (record, bandRanges[(size_t) band]));
            preset.setAttribute ("q" + n, juce::jlimit ((double) minQ, (double) maxQ, (double) record.q));
            preset.setAttribute ("en" + n, record.enabled ? "1" : "0");
        }
    }
    return preset;
}

void EqControls::applyPreset (const juce::XmlElement& preset, bool withQAndSwitches)
{
    // Only exactly "graphic" is the graphic face; older files may say anything.
    if (preset.getStringAttribute ("mode") == graphicModeText)
        recallGraphicGains (preset);
    else
        recallParametricValues (preset, withQAndSwitches);
}

void EqControls::recallGraphicGains (const juce::XmlElement& preset)
{
    selectMode (true);
    for (int k = 0; k < numGraphicBands; ++k)
        setGraphicGain (k, (float) readPresetNumber (preset, "g" + juce::String (k), minGainDb, maxGainDb).value_or (0.0));
}

// Every value is checked and limited before anything is set: a file may hold
// anything. The menu's short reader leaves Q and the band switches alone.
void EqControls::recallParametricValues (const juce::XmlElement& preset, bool withQAndSwitches)
{
    selectMode (false);
    for (int band = 0; band < numBands; ++band)
    {
        const juce::String n (band);
        const auto& range = bandRanges[(size_t) band];
        const auto gain = readPresetNumber (preset, "gain" + n, minGainDb, maxGainDb).value_or (0.0);
        const auto hz = readPresetNumber (preset, "freq" + n, range.minHz, range.maxHz)
                            .value_or (shownFrequency (eq.bands[(size_t) band], range));
        setBandGain (band, (float) gain);
        setBandFrequency (band, (float) hz);
        if (! withQAndSwitches)
            continue;
        setBandQ (band, (float) readPresetNumber (preset, "q" + n, minQ, maxQ).value_or (defaultQ));
        setBandEnabled (band, preset.getBoolAttribute ("en" + n, true));
    }
}

std::vector<PresetControls::Table> EqControls::factoryTables() const
{
    return { tableOf ("Factory: Parametric", EqFactoryPresets::parametricRows),
             tableOf ("Factory: Graphic", EqFactoryPresets::graphicRows) };
}

void EqControls::applyTableRow (int table, int index)
{
    if (table == 0 || table == 1)
        applyFactoryRow (table == 1, index);
}
