// The delay panel's presets: the twelve factory rows and their arrows, the
// preset menu, INIT, and ".twdelay" files (root DelayPreset, twenty-three
// attributes, no children). While SYNC is on TIME selects a division, so no
// preset ever puts milliseconds on it then; a factory row names a time of its
// own, so choosing one takes the lever back to MS and TIME reads what the echo
// runs.

#include "ui/effects/DelayPanel.h"

#include "app/AppFolders.h"
#include "ui/effects/DelayFactoryPresets.h"
#include "ui/effects/PresetFiles.h"

#include <cmath>

namespace
{
const juce::String presetExtension ("twdelay");
const juce::String rootTag ("DelayPreset");
constexpr int firstFactoryId = 800;
// Above every fixed id: however many files, no saved-preset item meets another.
constexpr PresetFileMenuIds fileItemIds { 1000 };
constexpr int menuDivisionId = 8, loadDivisionId = 12;   // "1/4" and "1/8 D"
constexpr float initTimeMs = 375.0f, initFeedback = 0.31f;

bool isFactoryRow (int row)
{
    return row >= 0 && row < DelayFactoryPresets::numRows;
}

// A preset file, or null: refused by the guarded reader, or a root that is not
// exactly "DelayPreset".
std::unique_ptr<juce::XmlElement> readDelayPreset (const juce::File& file)
{
    auto preset = readPresetFile (file, rootTag);
    return preset != nullptr && preset->getTagName() == rootTag ? std::move (preset) : nullptr;
}

float number (const juce::XmlElement& preset, const char* name, float fallback, TapeDelayRange range)
{
    return static_cast<float> (readPresetNumber (preset, name, range.minimum, range.maximum).value_or (fallback));
}

// A division outside 1..19 (or not a finite number) counts as missing, so the
// selector never ends up empty and a later save never writes 0.
int divisionOf (const juce::XmlElement& preset, int fallback)
{
    const auto value = readPresetNumber (preset, "division", -1.0e6, 1.0e6);
    if (! value.has_value() || *value != std::floor (*value) || *value < 1.0 || *value > DelayPanel::numDivisions)
        return fallback;
    return static_cast<int> (*value);
}

struct FiveValues
{
    float ms, feedback, mix, damp, output;
};

FiveValues fiveValuesOf (const juce::XmlElement& preset, float feedbackFallback, float mixFallback)
{
    return { number (preset, "delayMs", initTimeMs, TapeDelay::delayMsRange),
             number (preset, "feedback", feedbackFallback, TapeDelay::feedbackRange),
             number (preset, "mix", mixFallback, TapeDelay::levelRange), number (preset, "damp", 0.0f, TapeDelay::dampRange),
             number (preset, "output", 1.0f, TapeDelay::levelRange) };
}

// Rows 7..23 of a file, each at its default when missing and limited to its
// range; the band routing runs last and settles the send filters.
void applyTapeSettings (TapeDelay& delay, const juce::XmlElement& p)
{
    delay.hpFreq.store (number (p, "hpFreq", 280.0f, TapeDelay::highPassRange));
    delay.updateSendHighPass();
    delay.hpOn.store (p.getBoolAttribute ("hpOn", true));
    delay.setSandHOn (p.getBoolAttribute ("sandHOn", false));
    delay.sandHRate.store (number (p, "sandHRate", 2.0f, TapeDelay::sandHRateRange));
    delay.sandHDepth.store (number (p, "sandHDepth", 100.0f, TapeDelay::sandHDepthRange));
    for (const auto& [name, field, fallback] : { std::tuple<const char*, std::atomic<bool>*, bool> { "bandLow", &delay.bandLow, false },
                                                 { "bandMid", &delay.bandMid, true }, { "bandTop", &delay.bandTop, true } })
    {
        field->store (p.getBoolAttribute (name, fallback));
        delay.updateBandRouting();
    }
    delay.send1.store (p.getBoolAttribute ("send1", false));
    delay.send2.store (p.getBoolAttribute ("send2", false));
    delay.enabled.store (p.getBoolAttribute ("enabled", true));
    delay.wowRate.store (number (p, "wowRate", 0.5f, TapeDelay::wowRateRange));
    delay.wowDepth.store (number (p, "wowDepth", 0.4f, TapeDelay::wowDepthRange));
    delay.flutterRate.store (number (p, "flutterRate", 6.0f, TapeDelay::flutterRateRange));
    delay.flutterDepth.store (number (p, "flutterDepth", 0.08f, TapeDelay::flutterDepthRange));
    delay.saturation.store (number (p, "saturation", 1.5f, TapeDelay::saturationRange));
    delay.tapeLPFreq.store (number (p, "tapeLPFreq", 4500.0f, TapeDelay::tapeLowPassRange));
    delay.updateTapeFilters();
}

const char* flag (bool on)
{
    return on ? "1" : "0";
}
} // namespace

void DelayPanel::wirePresetBlock()
{
    presetDisplay.onClick = [this] { showPresetMenu(); };
    saveButton.onClick = [this] { showSavePresetDialog(); };
    loadButton.onClick = [this] { showLoadPresetDialog(); };
    initButton.onClick = [this] { resetToInit(); };
    prevPresetArrow.onClick = [this] { stepFactoryPreset (-1); };
    nextPresetArrow.onClick = [this] { stepFactoryPreset (1); };
}

void DelayPanel::stepFactoryPreset (int delta)
{
    const auto rows = DelayFactoryPresets::numRows;
    applyFactoryPreset ((std::max (currentFactoryPreset, 0) + delta + rows) % rows);
}

void DelayPanel::applyFactoryPreset (int row)
{
    if (! isFactoryRow (row))
        return;
    const auto& preset = DelayFactoryPresets::rows[(size_t) row];
    if (syncOn)
        setSyncMode (false);
    applyFiveValues (preset.delayMs, preset.feedback, preset.mix, preset.tone, preset.output);
    showFiveValues (preset.delayMs, preset.feedback, preset.mix, preset.tone, preset.output);
    currentFactoryPreset = row;
    presetName = preset.name;
    presetDisplay.setButtonText (presetName);
}

void DelayPanel::applyFiveValues (float ms, float feedback, float mix, float damp, float output)
{
    delay.delayMs.store (TapeDelay::delayMsRange.sanitise (ms));
    delay.updateDelayTime();
    delay.setFeedback (feedback);
    delay.mix.store (TapeDelay::levelRange.sanitise (mix));
    delay.damp.store (TapeDelay::dampRange.sanitise (damp));
    delay.updateToneFilter();
    delay.output.store (TapeDelay::levelRange.sanitise (output));
}

// TIME shows the milliseconds only while it is a millisecond knob.
void DelayPanel::showFiveValues (double ms, double feedback, double mix, double damp, double output)
{
    const auto time = syncOn ? static_cast<double> (juce::jlimit (1, numDivisions, divisionSelector.getSelectedId())) : ms;
    timeKnob->getSlider().setValue (time, juce::dontSendNotification);
    feedbackKnob->getSlider().setValue (feedback, juce::dontSendNotification);
    wetKnob->getSlider().setValue (mix, juce::dontSendNotification);
    toneKnob->getSlider().setValue (damp, juce::dontSendNotification);
    outputKnob->getSlider().setValue (output, juce::dontSendNotification);
    refreshKnobLabels();
}

void DelayPanel::showPresetName()
{
    presetDisplay.setButtonText (presetName.isEmpty() ? juce::String ("PRESET") : shortenPresetName (presetName));
}

void DelayPanel::showPresetMenu()
{
    showPresetMenuFor (*this, buildPresetMenu(), presetDisplay, [] (DelayPanel& panel, int id) { panel.handlePresetMenuResult (id); });
}

juce::PopupMenu DelayPanel::buildPresetMenu()
{
    menuFiles = listPresetFiles (presetExtension);
    auto menu = startPresetMenu();
    juce::PopupMenu factory;
    for (int row = 0; row < DelayFactoryPresets::numRows; ++row)
        factory.addItem (firstFactoryId + row, DelayFactoryPresets::rows[(size_t) row].name);
    menu.addSubMenu ("Factory Presets", factory);
    addSavedPresetItems (menu, menuFiles, fileItemIds);
    return menu;
}

void DelayPanel::handlePresetMenuResult (int id)
{
    const auto factoryRow = [this] (int item) {
        if (! isFactoryRow (item - firstFactoryId))
            return false;
        applyFactoryPreset (item - firstFactoryId);
        return true;
    };
    dispatchPresetMenuResult (id, menuFiles, fileItemIds,
                              { [this] { saveButton.onClick(); }, [this] { loadButton.onClick(); },
                                [this] { initButton.onClick(); }, factoryRow,
                                [this] (const juce::File& f) { loadSavedPreset (f); },
                                [this] (const juce::File& f) { askToDeletePreset (*presetDialogs, f); } });
}

void DelayPanel::showSavePresetDialog()
{
    choosePresetFileFor (*this, makePresetChooser ("Save Delay Preset", presetExtension, true),
                         [] (DelayPanel& panel, const juce::File& chosen) { panel.savePresetFile (chosen); });
}

void DelayPanel::showLoadPresetDialog()
{
    choosePresetFileFor (*this, makePresetChooser ("Load Delay Preset", presetExtension, false),
                         [] (DelayPanel& panel, const juce::File& chosen) { panel.loadPresetFile (chosen); });
}

// From the echo and the selector, in the file's fixed attribute order.
juce::File DelayPanel::savePresetFile (const juce::File& chosen)
{
    juce::XmlElement preset (rootTag);
    const auto real = [&preset] (const char* name, const std::atomic<float>& value) {
        preset.setAttribute (name, static_cast<double> (value.load()));
    };
    const auto onOff = [&preset] (const char* name, const std::atomic<bool>& value) {
        preset.setAttribute (name, flag (value.load()));
    };
    real ("delayMs", delay.delayMs);
    real ("feedback", delay.feedback);
    real ("mix", delay.mix);
    real ("damp", delay.damp);
    real ("output", delay.output);
    preset.setAttribute ("division", divisionSelector.getSelectedId());
    real ("hpFreq", delay.hpFreq);
    onOff ("hpOn", delay.hpOn);
    onOff ("sandHOn", delay.sandHOn);
    real ("sandHRate", delay.sandHRate);
    real ("sandHDepth", delay.sandHDepth);
    onOff ("bandLow", delay.bandLow);
    onOff ("bandMid", delay.bandMid);
    onOff ("bandTop", delay.bandTop);
    onOff ("send1", delay.send1);
    onOff ("send2", delay.send2);
    onOff ("enabled", delay.enabled);
    for (const auto& [name, value] : { std::pair<const char*, const std::atomic<float>*> { "wowRate", &delay.wowRate },
                                       { "wowDepth", &delay.wowDepth }, { "flutterRate", &delay.flutterRate },
                                       { "flutterDepth", &delay.flutterDepth }, { "saturation", &delay.saturation },
                                       { "tapeLPFreq", &delay.tapeLPFreq } })
        real (name, *value);
    return writePresetFile (chosen, presetExtension, preset);
}

void DelayPanel::selectDivisionFromFile (int id)
{
    divisionSelector.setSelectedId (id, juce::sendNotificationSync);
}

void DelayPanel::loadSavedPreset (const juce::File& file)
{
    const auto preset = readDelayPreset (file);
    if (preset == nullptr)
        return;
    const auto v = fiveValuesOf (*preset, 0.314f, 0.4f);
    applyFiveValues (v.ms, v.feedback, v.mix, v.damp, v.output);
    selectDivisionFromFile (divisionOf (*preset, menuDivisionId));
    presetName = file.getFileNameWithoutExtension();
    showPresetName();
    showFiveValues (v.ms, v.feedback, v.mix, v.damp, v.output);
}

void DelayPanel::loadPresetFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto preset = readDelayPreset (chosen);
    if (preset == nullptr)
        return;
    const auto& p = *preset;
    const auto v = fiveValuesOf (p, initFeedback, 1.0f);
    applyFiveValues (v.ms, v.feedback, v.mix, v.damp, v.output);
    selectDivisionFromFile (divisionOf (p, loadDivisionId));

    applyTapeSettings (delay, p);

    showFiveValues (v.ms, v.feedback, v.mix, v.damp, v.output);
    syncFromEngine();
    // The file's own name, never its folders, whatever the path separator.
    presetName = chosen.getFileNameWithoutExtension();
    showPresetName();
}

void DelayPanel::showFirstLaunch()
{
    if (syncOn)
        setSyncMode (false);
    divisionSelector.setSelectedId (defaultDivisionId, juce::dontSendNotification);
    currentFactoryPreset = -1;
    presetName.clear();
    showPresetName();
    syncFromEngine();
}

void DelayPanel::resetToInit()
{
    delay.resetToDefaults();
    presetName.clear();
    showPresetName();
    divisionSelector.setSelectedId (defaultDivisionId, juce::dontSendNotification);
    showFiveValues (initTimeMs, initFeedback, 1.0, 0.0, 1.0);
    onButton.setToggleState (true, juce::dontSendNotification);
    delay.enabled.store (true);
    showEnabled (true);
}
