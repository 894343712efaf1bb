// The equaliser panel's preset menu and ".eqpreset" files: root EQPreset with
// attributes only, "mode" first, then "g0".."g30" (graphic) or per band "gain",
// "freq", "q" and "en" (parametric). The power state, the trims and the other
// mode's values are not stored.

#include "ui/effects/EQPanel.h"

#include "app/AppFolders.h"
#include "app/EqFactoryPresets.h"
#include "ui/effects/PresetFiles.h"

namespace
{
const juce::String eqPresetExtension ("eqpreset");
const juce::String eqRootTag ("EQPreset");
const juce::String graphicModeText ("graphic");

constexpr int firstGraphicRowId = 800, firstParametricRowId = 850;
// Above every fixed id: however many files, no saved-preset item meets another.
constexpr PresetFileMenuIds eqFileItemIds { 1000 };

bool inRowRange (int id, int first, int rows)
{
    return id >= first && id < first + rows;
}

} // namespace

void EQPanel::showPresetMenu()
{
    showPresetMenuFor (*this, buildPresetMenu(), presetButton, [] (EQPanel& panel, int id) { panel.handlePresetMenuResult (id); });
}

juce::PopupMenu EQPanel::buildPresetMenu()
{
    menuFiles = listPresetFiles (eqPresetExtension);
    auto menu = startPresetMenu();

    juce::PopupMenu parametric, graphic;
    for (int row = 0; row < EqFactoryPresets::numParametricRows; ++row)
        parametric.addItem (firstParametricRowId + row, EqFactoryPresets::parametricRows[(size_t) row].name);
    for (int row = 0; row < EqFactoryPresets::numGraphicRows; ++row)
        graphic.addItem (firstGraphicRowId + row, EqFactoryPresets::graphicRows[(size_t) row].name);
    menu.addSubMenu ("Factory: Parametric", parametric);
    menu.addSubMenu ("Factory: Graphic", graphic);

    addSavedPresetItems (menu, menuFiles, eqFileItemIds);
    return menu;
}

void EQPanel::handlePresetMenuResult (int id)
{
    const auto factoryRow = [this] (int item) {
        const auto graphic = inRowRange (item, firstGraphicRowId, EqFactoryPresets::numGraphicRows);
        if (! graphic && ! inRowRange (item, firstParametricRowId, EqFactoryPresets::numParametricRows))
            return false;
        applyFactoryPreset (graphic, item - (graphic ? firstGraphicRowId : firstParametricRowId));
        return true;
    };
    dispatchPresetMenuResult (id, menuFiles, eqFileItemIds,
                              { [this] { saveButton.onClick(); }, [this] { loadButton.onClick(); },
                                [this] { initButton.onClick(); }, factoryRow,
                                [this] (const juce::File& f) { loadSavedPreset (f); },
                                [this] (const juce::File& f) { askToDeletePreset (*presetDialogs, f); } });
}

void EQPanel::chooseAndSavePreset()
{
    choosePresetFileFor (*this, makePresetChooser ("Save EQ Preset", eqPresetExtension, true),
                         [] (EQPanel& panel, const juce::File& chosen) { panel.savePresetFile (chosen); });
}

void EQPanel::chooseAndLoadPreset()
{
    choosePresetFileFor (*this, makePresetChooser ("Load EQ Preset", eqPresetExtension, false),
                         [] (EQPanel& panel, const juce::File& chosen) { panel.loadPresetFile (chosen); });
}

// From the controls, not the engine: what the performer sees is what is kept.
juce::File EQPanel::savePresetFile (const juce::File& chosen)
{
    juce::XmlElement preset (eqRootTag);
    preset.setAttribute ("mode", graphicMode ? graphicModeText : juce::String ("parametric"));
    if (graphicMode)
    {
        for (int k = 0; k < numGraphicBands; ++k)
            preset.setAttribute ("g" + juce::String (k), graphicSliders[(size_t) k].getValue());
    }
    else
    {
        for (int band = 0; band < numBands; ++band)
        {
            const auto& s = strips[(size_t) band];
            const juce::String n (band);
            preset.setAttribute ("gain" + n, s.gainKnob.getValue());
            preset.setAttribute ("freq" + n, s.freqKnob.getValue());
            preset.setAttribute ("q" + n, s.qKnob.getValue());
            preset.setAttribute ("en" + n, s.enableButton.getToggleState() ? "1" : "0");
        }
    }
    return writePresetFile (chosen, eqPresetExtension, preset);
}

void EQPanel::loadPresetFile (const juce::File& file)
{
    recallPresetFile (file, true);
}

void EQPanel::loadSavedPreset (const juce::File& file)
{
    recallPresetFile (file, false);
}

// A file that is not a preset (refused, not XML, another root) changes nothing.
void EQPanel::recallPresetFile (const juce::File& file, bool withQAndSwitches)
{
    const auto preset = readPresetFile (file, eqRootTag);
    if (preset == nullptr)
        return;
    // Only exactly "graphic" is the graphic face; older files may say anything.
    if (preset->getStringAttribute ("mode") == graphicModeText)
        applyGraphicGains (*preset);
    else
        applyParametricValues (*preset, withQAndSwitches);
    controls.presetRecalled (file.getFileNameWithoutExtension());
}

void EQPanel::applyGraphicGains (const juce::XmlElement& preset)
{
    controls.selectMode (true);
    for (int k = 0; k < numGraphicBands; ++k)
    {
        const auto gain = readPresetNumber (preset, "g" + juce::String (k), minGainDb, maxGainDb).value_or (0.0);
        graphicSliders[(size_t) k].setValue (gain, juce::sendNotificationSync);
    }
}

// Every value is checked and limited before anything is set: a file may hold
// anything. The menu's short reader leaves Q and the band switches alone.
void EQPanel::applyParametricValues (const juce::XmlElement& preset, bool withQAndSwitches)
{
    controls.selectMode (false);
    for (int band = 0; band < numBands; ++band)
    {
        auto& s = strips[(size_t) band];
        const juce::String n (band);
        const auto& info = bandTable[(size_t) band];
        const auto gain = readPresetNumber (preset, "gain" + n, minGainDb, maxGainDb).value_or (0.0);
        const auto hz = readPresetNumber (preset, "freq" + n, info.minHz, info.maxHz).value_or (s.freqKnob.getValue());
        s.gainKnob.setValue (gain, juce::sendNotificationSync);
        s.freqKnob.setValue (hz, juce::sendNotificationSync);
        if (! withQAndSwitches)
            continue;

        const auto q = readPresetNumber (preset, "q" + n, minQ, maxQ).value_or (defaultQ);
        const auto on = preset.getBoolAttribute ("en" + n, true);
        s.qKnob.setValue (q, juce::dontSendNotification);
        s.enableButton.setToggleState (on, juce::sendNotificationSync);
        controls.setBandQ (band, (float) q);
        controls.setBandEnabled (band, on);
        refreshStripLabels (band);
    }
}
