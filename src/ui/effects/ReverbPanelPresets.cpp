// The reverb panel's presets: the factory rows and their arrows, the preset
// menu, and ".twverb" files (root ReverbPreset, thirteen attributes, no
// children). The deck sends, freeze, STEP and the filter mode are not stored.

#include "ui/effects/ReverbPanel.h"

#include "app/AppFolders.h"
#include "ui/effects/PresetFiles.h"
#include "ui/effects/ReverbFactoryPresets.h"

namespace
{
const juce::String reverbPresetExtension ("twverb");
const juce::String reverbRootTag ("ReverbPreset");

constexpr int firstFactoryReverbId = 10;
// Above every fixed id: however many files, no saved-preset item meets another.
constexpr PresetFileMenuIds reverbFileItemIds { 1000 };

bool isFactoryReverb (int index)
{
    return index >= 0 && index < ReverbFactoryPresets::numRows;
}


// The five sound values of a file, each missing or non-finite one at its
// default; room, damp, wet and width are shares, so they are limited to 0..1.
FactoryReverbPreset readSoundValues (const juce::XmlElement& preset)
{
    const auto share = [&preset] (const char* name, double fallback) {
        return (float) readPresetNumber (preset, name, 0.0, 1.0).value_or (fallback);
    };
    return { "", share ("room", 0.75), share ("damp", 0.3), share ("wet", 0.45), share ("width", 0.9),
             (float) readPresetNumber (preset, "dispersion", 0.0, ReverbPanel::maxDispersion).value_or (0.62) };
}

const char* reverbFlag (bool on)
{
    return on ? "1" : "0";
}
} // namespace

void ReverbPanel::stepFactoryPreset (int delta)
{
    factoryIndex = (delta + std::max (factoryIndex, 0) + numFactoryRows) % numFactoryRows;
    applyFactoryPresetValues (factoryIndex);
    showFactoryPresetValues (factoryIndex);
    factoryRowHeard = true;
    presetName = ReverbFactoryPresets::rows[(size_t) factoryIndex].name;
    showPresetName();
}

void ReverbPanel::applyFactoryPresetValues (int index)
{
    if (! isFactoryReverb (index))
        return;
    const auto& row = ReverbFactoryPresets::rows[(size_t) index];
    reverb.setRoomSize (row.room);
    reverb.setDamping (row.damp);
    reverb.wetLevel.store (row.wet);
    reverb.width.store (row.width);
    reverb.dispersion.store (juce::jlimit (0.0f, maxDispersion, row.dispersion));
}

void ReverbPanel::showFactoryPresetValues (int index)
{
    if (! isFactoryReverb (index))
        return;
    const auto& row = ReverbFactoryPresets::rows[(size_t) index];
    showSoundValues (row.room, row.damp, row.wet, row.width, row.dispersion);
}

void ReverbPanel::showPresetName()
{
    presetButton.setButtonText (presetName.isEmpty() ? juce::String ("PRESET") : shortenPresetName (presetName));
}

void ReverbPanel::showPresetMenu()
{
    showPresetMenuFor (*this, buildPresetMenu(), presetButton, [] (ReverbPanel& panel, int id) { panel.handlePresetMenuResult (id); });
}

juce::PopupMenu ReverbPanel::buildPresetMenu()
{
    menuFiles = listPresetFiles (reverbPresetExtension);
    auto menu = startPresetMenu();
    juce::PopupMenu factory;
    for (int row = 0; row < numFactoryRows; ++row)
        factory.addItem (firstFactoryReverbId + row, ReverbFactoryPresets::rows[(size_t) row].name, true,
                         factoryRowHeard && row == factoryIndex);
    menu.addSubMenu ("Factory Presets", factory);
    addSavedPresetItems (menu, menuFiles, reverbFileItemIds);
    return menu;
}

void ReverbPanel::handlePresetMenuResult (int id)
{
    const auto reset = [this] {
        initButton.onClick();
        presetName.clear();
        showPresetName();
    };
    const auto factoryRow = [this] (int item) {
        if (! isFactoryReverb (item - firstFactoryReverbId))
            return false;
        factoryIndex = item - firstFactoryReverbId;
        applyFactoryPresetValues (factoryIndex);
        showFactoryPresetValues (factoryIndex);
        factoryRowHeard = true;
        presetName = ReverbFactoryPresets::rows[(size_t) factoryIndex].name;
        showPresetName();
        return true;
    };
    dispatchPresetMenuResult (id, menuFiles, reverbFileItemIds,
                              { [this] { saveButton.onClick(); }, [this] { loadButton.onClick(); }, reset, factoryRow,
                                [this] (const juce::File& f) { loadSavedPreset (f); },
                                [this] (const juce::File& f) { askToDeletePreset (*presetDialogs, f); } });
}

void ReverbPanel::chooseAndSavePreset()
{
    choosePresetFileFor (*this, makePresetChooser ("Save Reverb Preset", reverbPresetExtension, true),
                         [] (ReverbPanel& panel, const juce::File& chosen) { panel.savePresetFile (chosen); });
}

void ReverbPanel::chooseAndLoadPreset()
{
    choosePresetFileFor (*this, makePresetChooser ("Load Reverb Preset", reverbPresetExtension, false),
                         [] (ReverbPanel& panel, const juce::File& chosen) { panel.loadPresetFile (chosen); });
}

// From the engine, in the file's fixed attribute order.
juce::File ReverbPanel::savePresetFile (const juce::File& chosen)
{
    const auto& filter = reverb.outputFilter;
    juce::XmlElement preset (reverbRootTag);
    preset.setAttribute ("room", (double) reverb.roomSize.load());
    preset.setAttribute ("damp", (double) reverb.damping.load());
    preset.setAttribute ("wet", (double) reverb.wetLevel.load());
    preset.setAttribute ("width", (double) reverb.width.load());
    preset.setAttribute ("dispersion", (double) reverb.dispersion.load());
    preset.setAttribute ("bandLow", reverbFlag (reverb.bandLow.load()));
    preset.setAttribute ("bandMid", reverbFlag (reverb.bandMid.load()));
    preset.setAttribute ("bandTop", reverbFlag (reverb.bandTop.load()));
    preset.setAttribute ("enabled", reverbFlag (reverb.enabled.load()));
    preset.setAttribute ("outFiltEnabled", reverbFlag (filter.enabled.load()));
    preset.setAttribute ("outFiltHighPass", reverbFlag (filter.highPass.load()));
    preset.setAttribute ("outFiltCutoff", (double) filter.cutoff);
    preset.setAttribute ("outFiltResonance", (double) filter.resonance);
    return writePresetFile (chosen, reverbPresetExtension, preset);
}

void ReverbPanel::loadPresetFile (const juce::File& file)
{
    recallFile (file, true);
}

void ReverbPanel::loadSavedPreset (const juce::File& file)
{
    recallFile (file, false);
}

// A file that is not a preset (refused, not XML, another root) changes nothing.
// Every number is checked and limited before anything is written.
void ReverbPanel::recallFile (const juce::File& file, bool everything)
{
    const auto preset = readPresetFile (file, reverbRootTag);
    if (preset == nullptr)
        return;
    const auto sound = readSoundValues (*preset);
    reverb.setRoomSize (sound.room);
    reverb.setDamping (sound.damp);
    reverb.wetLevel.store (sound.wet);
    reverb.width.store (sound.width);
    reverb.dispersion.store (sound.dispersion);
    if (everything)
    {
        reverb.bandLow.store (preset->getBoolAttribute ("bandLow", false));
        reverb.updateSendBandFilter();
        reverb.bandMid.store (preset->getBoolAttribute ("bandMid", true));
        reverb.updateSendBandFilter();
        reverb.bandTop.store (preset->getBoolAttribute ("bandTop", true));
        reverb.updateSendBandFilter();
        reverb.enabled.store (preset->getBoolAttribute ("enabled", true));
        // The filter's settings before its switch: switched on, its first block
        // already runs at the file's cutoff.
        auto& filter = reverb.outputFilter;
        filter.setHighPass (preset->getBoolAttribute ("outFiltHighPass", false));
        filter.setCutoff ((float) readPresetNumber (*preset, "outFiltCutoff", DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz)
                              .value_or (DeckFilter::maxCutoffHz));
        filter.setResonance ((float) readPresetNumber (*preset, "outFiltResonance", DeckFilter::minResonance,
                                                       DeckFilter::maxResonance)
                                 .value_or (DeckFilter::defaultResonance));
        filter.setEnabled (preset->getBoolAttribute ("outFiltEnabled", false));
    }
    showSoundValues (sound.room, sound.damp, sound.wet, sound.width, sound.dispersion);
    factoryRowHeard = false;
    if (everything)
        syncFromEngine();
    // The file's own name, never its folders, whatever the path separator.
    presetName = file.getFileNameWithoutExtension();
    showPresetName();
}
