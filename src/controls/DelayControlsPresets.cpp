// The main echo's ".twdelay" files: root DelayPreset, twenty-three attributes,
// no children. While SYNC is on TIME selects a division, so a file's division
// (which a running SYNC follows) counts over its milliseconds.

#include "controls/DelayControls.h"

#include "controls/DelayFactoryPresets.h"

#include <cmath>
#include <tuple>

namespace
{
constexpr int menuDivisionId = 8, loadDivisionId = 12;   // "1/4" and "1/8 D"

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
                                                 { "bandMid", &delay.bandMid, true },
                                                 { "bandTop", &delay.bandTop, true } })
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
}   // namespace

// A file's division, as the selector would take it: a running SYNC follows a new one.
void DelayControls::takeDivision (int id)
{
    if (id == divisionId)
        return;
    divisionId = id;
    if (sync)
        syncTime();
}

// LOAD takes every row; a saved preset of the menu time, feedback, wet, tone,
// output and division, with defaults of its own for what is missing.
void DelayControls::applyPreset (const juce::XmlElement& preset, bool everything)
{
    const auto v = everything ? fiveValuesOf (preset, initFeedback, 1.0f) : fiveValuesOf (preset, 0.314f, 0.4f);
    writeFiveValues (v.ms, v.feedback, v.mix, v.damp, v.output);
    takeDivision (divisionOf (preset, everything ? loadDivisionId : menuDivisionId));
    if (everything)
        applyTapeSettings (delay, preset);
}

// From the echo and the division, in the file's fixed attribute order.
juce::XmlElement DelayControls::presetToSave() const
{
    juce::XmlElement preset (presets.root());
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
                                            { "wowDepth", &delay.wowDepth },
                                            { "flutterRate", &delay.flutterRate },
                                            { "flutterDepth", &delay.flutterDepth },
                                            { "saturation", &delay.saturation },
                                            { "tapeLPFreq", &delay.tapeLPFreq } })
        real (attribute, *value);
    return preset;
}

std::vector<PresetControls::Table> DelayControls::factoryTables() const
{
    return { tableOf ("Factory Presets", DelayFactoryPresets::rows) };
}

void DelayControls::applyTableRow (int table, int index)
{
    if (table == 0)
        applyFactoryRow (index);
}
