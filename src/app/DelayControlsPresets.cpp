// The main echo's ".twdelay" files: root DelayPreset, twenty-three attributes,
// no children. While SYNC is on TIME selects a division, so a file's division
// (which a running SYNC follows) counts over its milliseconds.

#include "app/DelayControls.h"

#include "app/PresetFile.h"

#include <cmath>
#include <tuple>

namespace
{
const juce::String presetExtension ("twdelay");
const juce::String rootTag ("DelayPreset");
constexpr int menuDivisionId = 8, loadDivisionId = 12;   // "1/4" and "1/8 D"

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

// A division outside 1..19 (or not a finite number) counts as missing, so a
// later save never writes 0.
int divisionOf (const juce::XmlElement& preset, int fallback)
{
    const auto value = readPresetNumber (preset, "division", -1.0e6, 1.0e6);
    if (! value.has_value() || *value != std::floor (*value) || *value < 1.0 || *value > DelayControls::numDivisions)
        return fallback;
    return static_cast<int> (*value);
}

struct FiveValues
{
    float ms, feedback, mix, damp, output;
};

FiveValues fiveValuesOf (const juce::XmlElement& preset, float feedbackFallback, float mixFallback)
{
    return { number (preset, "delayMs", DelayControls::initTimeMs, TapeDelay::delayMsRange),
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

// A file's division, as the selector would take it: a running SYNC follows a new one.
void DelayControls::takeDivision (int id)
{
    if (id == divisionId)
        return;
    divisionId = id;
    if (sync)
        syncTime();
}

// A saved preset of the menu: time, feedback, wet, tone, output and division.
void DelayControls::loadSavedPreset (const juce::File& file)
{
    const auto preset = readDelayPreset (file);
    if (preset == nullptr)
        return;
    const auto v = fiveValuesOf (*preset, 0.314f, 0.4f);
    writeFiveValues (v.ms, v.feedback, v.mix, v.damp, v.output);
    takeDivision (divisionOf (*preset, menuDivisionId));
    name = file.getFileNameWithoutExtension();
    changed();
}

void DelayControls::loadPresetFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto preset = readDelayPreset (chosen);
    if (preset == nullptr)
        return;
    const auto v = fiveValuesOf (*preset, initFeedback, 1.0f);
    writeFiveValues (v.ms, v.feedback, v.mix, v.damp, v.output);
    takeDivision (divisionOf (*preset, loadDivisionId));
    applyTapeSettings (delay, *preset);
    // The file's own name, never its folders, whatever the path separator.
    name = chosen.getFileNameWithoutExtension();
    changed();
}

// From the echo and the division, in the file's fixed attribute order.
juce::File DelayControls::savePresetFile (const juce::File& chosen) const
{
    juce::XmlElement preset (rootTag);
    const auto real = [&preset] (const char* attribute, const std::atomic<float>& value) {
        preset.setAttribute (attribute, static_cast<double> (value.load()));
    };
    const auto onOff = [&preset] (const char* attribute, const std::atomic<bool>& value) {
        preset.setAttribute (attribute, flag (value.load()));
    };
    real ("delayMs", delay.delayMs);
    real ("feedback", delay.feedback);
    real ("mix", delay.mix);
    real ("damp", delay.damp);
    real ("output", delay.output);
    preset.setAttribute ("division", divisionId);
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
    for (const auto& [attribute, value] : { std::pair<const char*, const std::atomic<float>*> { "wowRate", &delay.wowRate },
                                            { "wowDepth", &delay.wowDepth }, { "flutterRate", &delay.flutterRate },
                                            { "flutterDepth", &delay.flutterDepth }, { "saturation", &delay.saturation },
                                            { "tapeLPFreq", &delay.tapeLPFreq } })
        real (attribute, *value);
    return writePresetFile (chosen, presetExtension, preset);
}
