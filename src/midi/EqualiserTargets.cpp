#include "midi/EqualiserTargets.h"

#include "controls/EqControls.h"
#include "midi/TargetPair.h"

#include <cmath>

using namespace midiTargets;

namespace
{
constexpr float minGainDb = -12.0f, gainSpanDb = 24.0f;
constexpr float minFrequencyHz = 20.0f, frequencySpan = 1000.0f;   // 20 Hz .. 20 kHz, logarithmic
constexpr float minQ = 0.1f, qSpan = 9.9f;

const ParametricEqualiser& eqOf (const EqControls& c) { return c.equaliser(); }

float gainToNormal (float gainDb) { return clamp01 ((gainDb - minGainDb) / gainSpanDb); }

Pair bandGain (EqControls& c, int band)
{
    return { [&c, band] (float x) { c.setBandGain (band, minGainDb + gainSpanDb * x); },
             [&c, band] { return gainToNormal (eqOf (c).bands[(size_t) band].gainDb); } };
}

// A band frequency a session or preset left at zero or below reads NaN here;
// the mapper counts a non-finite reading as 0.
Pair bandFrequency (EqControls& c, int band)
{
    return { [&c, band] (float x) { c.setBandFrequency (band, minFrequencyHz * std::pow (frequencySpan, x)); },
             [&c, band] {
                 const auto hz = eqOf (c).bands[(size_t) band].frequencyHz;
                 return clamp01 (std::log (hz / minFrequencyHz) / std::log (frequencySpan));
             } };
}

Pair bandQ (EqControls& c, int band)
{
    return { [&c, band] (float x) { c.setBandQ (band, minQ + qSpan * x); },
             [&c, band] { return clamp01 ((eqOf (c).bands[(size_t) band].q - minQ) / qSpan); } };
}

// Only the band's switch: a band at 0 dB stays silent until its gain moves.
Pair bandEnabled (EqControls& c, int band)
{
    return { [&c, band] (float x) { c.setBandEnabled (band, on (x)); },
             [&c, band] { return flag (eqOf (c).bands[(size_t) band].enabled); } };
}

Pair graphicGain (EqControls& c, int band)
{
    return { [&c, band] (float x) { c.setGraphicGain (band, minGainDb + gainSpanDb * x); },
             [&c, band] { return gainToNormal (eqOf (c).graphicGainsDb[(size_t) band]); } };
}

struct BandRow
{
    const char* id;       // the band index follows
    const char* suffix;   // follows "EQ Band <n>"
    Kind kind;
    Pair (*make) (EqControls&, int band);
};

// Each band's four targets, registered together before the next band.
const BandRow bandRows[] = {
    { "eq_gain_", " Gain", Kind::continuous, bandGain },
    { "eq_freq_", " Freq", Kind::continuous, bandFrequency },
    { "eq_q_", " Q", Kind::continuous, bandQ },
    { "eq_ben_", " On/Off", Kind::toggle, bandEnabled },
};

// "EQ Graphic 31Hz" for the 31.5 Hz band: the centre truncated.
juce::String graphicLabel (int band)
{
    return "EQ Graphic " + juce::String ((int) ParametricEqualiser::graphicFrequencyHz (band)) + "Hz";
}
}   // namespace

void registerEqualiserTargets (MidiMapper& mapper, EqControls& c)
{
    registerPair (mapper, "eq_on", "EQ On/Off", Kind::toggle,
                  { [&c] (float x) { c.setEnabled (on (x)); }, [&c] { return flag (c.enabled()); } });
    for (int band = 0; band < EqControls::numBands; ++band)
        for (const auto& row : bandRows)
            registerPair (mapper, row.id + juce::String (band), "EQ Band " + juce::String (band + 1) + row.suffix,
                          row.kind, row.make (c, band));
    for (int band = 0; band < EqControls::numGraphicBands; ++band)
        registerPair (mapper, "eq_geq_" + juce::String (band), graphicLabel (band), Kind::continuous,
                      graphicGain (c, band));
}
