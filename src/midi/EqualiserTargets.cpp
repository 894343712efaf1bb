#include "midi/MixerTargetRows.h"

#include "midi/MidiMapper.h"
#include "ui/effects/EQPanel.h"

#include <cmath>

using namespace mixerTargets;

namespace
{
constexpr float minGainDb = -12.0f, gainSpanDb = 24.0f;
constexpr float minFrequencyHz = 20.0f, frequencySpan = 1000.0f;   // 20 Hz .. 20 kHz, logarithmic
constexpr float minQ = 0.1f, qSpan = 9.9f;

// The panel re-reads the equaliser without notifications: its handlers would
// design the band a second time.
void syncEqualiserPanel (const MixerTargetParts& p)
{
    if (p.eqPanel != nullptr)
        p.eqPanel->syncFromEngine();
}

ParametricEqualiser& eqOf (const MixerTargetParts& p) { return p.engine.masterEq; }

Pair power (const MixerTargetParts& p)
{
    return { [p] (float x) {
                eqOf (p).enabled.exchange (on (x));
                syncEqualiserPanel (p);
            },
             [p] { return flag (eqOf (p).enabled.load()); } };
}

float gainToNormal (float gainDb) { return clamp01 ((gainDb - minGainDb) / gainSpanDb); }

// The equaliser's own setters write the record, design the band once and hand
// it to the audio thread.
Pair bandGain (const MixerTargetParts& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandGain (band, minGainDb + gainSpanDb * x);
                syncEqualiserPanel (p);
            },
             [p, band] { return gainToNormal (eqOf (p).bands[(size_t) band].gainDb); } };
}

// A band frequency a session or preset left at zero or below reads NaN here;
// the mapper counts a non-finite reading as 0.
Pair bandFrequency (const MixerTargetParts& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandFrequency (band, minFrequencyHz * std::pow (frequencySpan, x));
                syncEqualiserPanel (p);
            },
             [p, band] {
                 const auto hz = eqOf (p).bands[(size_t) band].frequencyHz;
                 return clamp01 (std::log (hz / minFrequencyHz) / std::log (frequencySpan));
             } };
}

Pair bandQ (const MixerTargetParts& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandQ (band, minQ + qSpan * x);
                syncEqualiserPanel (p);
            },
             [p, band] { return clamp01 ((eqOf (p).bands[(size_t) band].q - minQ) / qSpan); } };
}

// Only the band's switch: a band at 0 dB stays silent until its gain moves.
Pair bandEnabled (const MixerTargetParts& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandEnabled (band, on (x));
                syncEqualiserPanel (p);
            },
             [p, band] { return flag (eqOf (p).bands[(size_t) band].enabled); } };
}

Pair graphicGain (const MixerTargetParts& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setGraphicGain (band, minGainDb + gainSpanDb * x);
                syncEqualiserPanel (p);
            },
             [p, band] { return gainToNormal (eqOf (p).graphicGainsDb[(size_t) band]); } };
}

struct BandRow
{
    const char* id;       // the band index follows
    const char* suffix;   // follows "EQ Band <n>"
    Kind kind;
    Pair (*make) (const MixerTargetParts&, int band);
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
} // namespace

void registerEqualiserTargets (MidiMapper& mapper, const MixerTargetParts& parts)
{
    registerPair (mapper, "eq_on", "EQ On/Off", Kind::toggle, power (parts));
    for (int band = 0; band < ParametricEqualiser::numParametricBands; ++band)
        for (const auto& row : bandRows)
            registerPair (mapper, row.id + juce::String (band), "EQ Band " + juce::String (band + 1) + row.suffix,
                          row.kind, row.make (parts, band));
    for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
        registerPair (mapper, "eq_geq_" + juce::String (band), graphicLabel (band), Kind::continuous,
                      graphicGain (parts, band));
}
