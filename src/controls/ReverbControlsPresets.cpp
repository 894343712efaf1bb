// The reverb's ".twverb" files: root ReverbPreset, thirteen attributes, no
// children. The deck sends, freeze, STEP and the filter's mode are not stored.

#include "controls/ReverbControls.h"

#include "controls/PresetFile.h"
#include "controls/ReverbFactoryPresets.h"

#include <tuple>

namespace
{
// The five sound values of a file, each missing or non-finite one at its
// default; room, damp, wet and width are shares, so they are limited to 0..1.
FactoryReverbPreset readSoundValues (const juce::XmlElement& preset)
{
    const auto share = [&preset] (const char* name, double fallback) {
        return (float) readPresetNumber (preset, name, 0.0, 1.0).value_or (fallback);
    };
    return { "", share ("room", 0.75), share ("damp", 0.3), share ("wet", 0.45), share ("width", 0.9),
             (float) readPresetNumber (preset, "dispersion", 0.0, ReverbControls::maxDispersion).value_or (0.62) };
}

const char* reverbFlag (bool on)
{
    return on ? "1" : "0";
}
}   // namespace

// From the engine, in the file's fixed attribute order.
juce::XmlElement ReverbControls::presetToSave() const
{
    const auto& filter = spring.outputFilter;
    juce::XmlElement preset (presets.root());
    preset.setAttribute ("room", (double) spring.roomSize.load());
    preset.setAttribute ("damp", (double) spring.damping.load());
    preset.setAttribute ("wet", (double) spring.wetLevel.load());
    preset.setAttribute ("width", (double) spring.width.load());
    preset.setAttribute ("dispersion", (double) spring.dispersion.load());
    preset.setAttribute ("bandLow", reverbFlag (spring.bandLow.load()));
    preset.setAttribute ("bandMid", reverbFlag (spring.bandMid.load()));
    preset.setAttribute ("bandTop", reverbFlag (spring.bandTop.load()));
    preset.setAttribute ("enabled", reverbFlag (spring.enabled.load()));
    preset.setAttribute ("outFiltEnabled", reverbFlag (filter.enabled.load()));
    preset.setAttribute ("outFiltHighPass", reverbFlag (filter.highPass.load()));
    preset.setAttribute ("outFiltCutoff", (double) filter.cutoff);
    preset.setAttribute ("outFiltResonance", (double) filter.resonance);
    return preset;
}

std::vector<PresetControls::Table> ReverbControls::factoryTables() const
{
    return { tableOf ("Factory Presets", ReverbFactoryPresets::rows, rowHeard ? row : -1) };
}

void ReverbControls::applyTableRow (int table, int index)
{
    if (table == 0)
        applyFactoryRow (index);
}

// Every number is checked and limited before anything is written.
void ReverbControls::applyPreset (const juce::XmlElement& preset, bool everything)
{
    const auto sound = readSoundValues (preset);
    writeSound (sound.room, sound.damp, sound.wet, sound.width, sound.dispersion);
    if (everything)
    {
        for (const auto& [attribute, band, fallback] : { std::tuple<const char*, std::atomic<bool>*, bool> { "bandLow", &spring.bandLow, false },
                                                         { "bandMid", &spring.bandMid, true },
                                                         { "bandTop", &spring.bandTop, true } })
        {
            band->store (preset.getBoolAttribute (attribute, fallback));
            spring.updateSendBandFilter();
        }
        spring.enabled.store (preset.getBoolAttribute ("enabled", true));
        // The filter's settings before its switch: switched on, its first block
        // already runs at the file's cutoff.
        auto& filter = spring.outputFilter;
        filter.setHighPass (preset.getBoolAttribute ("outFiltHighPass", false));
        filter.setCutoff ((float) readPresetNumber (preset, "outFiltCutoff", DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz)
                              .value_or (DeckFilter::maxCutoffHz));
        filter.setResonance ((float) readPresetNumber (preset, "outFiltResonance", DeckFilter::minResonance,
                                                       DeckFilter::maxResonance)
                                 .value_or (DeckFilter::defaultResonance));
        filter.setEnabled (preset.getBoolAttribute ("outFiltEnabled", false));
        followEngineFilter();
    }
    rowHeard = false;
}
