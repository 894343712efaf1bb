#include "ui/midi/MixerTargets.h"
#include "midi/TargetPair.h"

#include "midi/MidiMapper.h"
#include "ui/effects/EQPanel.h"

#include <cmath>
#include <memory>

using namespace midiTargets;

namespace
{
constexpr float minGainDb = -12.0f, gainSpanDb = 24.0f;
constexpr float minFrequencyHz = 20.0f, frequencySpan = 1000.0f;   // 20 Hz .. 20 kHz, logarithmic
constexpr float minQ = 0.1f, qSpan = 9.9f;

// The panel re-reads the whole equaliser, without notifications (its handlers
// would design the band a second time). A controller sweeping the graphic
// bands sends thousands of moves a second and a re-read costs tens of
// microseconds, so the moves of one burst share a single re-read, run from
// the message queue right after them. The engine and the getters change at
// once. Destroyed with the targets (before the panel), cancelling a pending
// re-read; the panel is held weakly all the same.
class PanelResync final : private juce::AsyncUpdater
{
public:
    explicit PanelResync (EQPanel* eqPanel) : panel (eqPanel) {}
    ~PanelResync() override { cancelPendingUpdate(); }

    void request()
    {
        if (panel != nullptr)
            triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override
    {
        if (auto* p = panel.getComponent())
            p->syncFromEngine();
    }

    juce::Component::SafePointer<EQPanel> panel;
};

struct Context
{
    MixerTargetParts parts;
    std::shared_ptr<PanelResync> resync;
};

ParametricEqualiser& eqOf (const Context& c) { return c.parts.engine.masterEq; }

Pair power (const Context& p)
{
    return { [p] (float x) {
                eqOf (p).enabled.exchange (on (x));
                p.resync->request();
            },
             [p] { return flag (eqOf (p).enabled.load()); } };
}

float gainToNormal (float gainDb) { return clamp01 ((gainDb - minGainDb) / gainSpanDb); }

// The equaliser's own setters write the record, design the band once and hand
// it to the audio thread.
Pair bandGain (const Context& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandGain (band, minGainDb + gainSpanDb * x);
                p.resync->request();
            },
             [p, band] { return gainToNormal (eqOf (p).bands[(size_t) band].gainDb); } };
}

// A band frequency a session or preset left at zero or below reads NaN here;
// the mapper counts a non-finite reading as 0.
Pair bandFrequency (const Context& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandFrequency (band, minFrequencyHz * std::pow (frequencySpan, x));
                p.resync->request();
            },
             [p, band] {
                 const auto hz = eqOf (p).bands[(size_t) band].frequencyHz;
                 return clamp01 (std::log (hz / minFrequencyHz) / std::log (frequencySpan));
             } };
}

Pair bandQ (const Context& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandQ (band, minQ + qSpan * x);
                p.resync->request();
            },
             [p, band] { return clamp01 ((eqOf (p).bands[(size_t) band].q - minQ) / qSpan); } };
}

// Only the band's switch: a band at 0 dB stays silent until its gain moves.
Pair bandEnabled (const Context& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setBandEnabled (band, on (x));
                p.resync->request();
            },
             [p, band] { return flag (eqOf (p).bands[(size_t) band].enabled); } };
}

Pair graphicGain (const Context& p, int band)
{
    return { [p, band] (float x) {
                eqOf (p).setGraphicGain (band, minGainDb + gainSpanDb * x);
                p.resync->request();
            },
             [p, band] { return gainToNormal (eqOf (p).graphicGainsDb[(size_t) band]); } };
}

struct BandRow
{
    const char* id;       // the band index follows
    const char* suffix;   // follows "EQ Band <n>"
    Kind kind;
    Pair (*make) (const Context&, int band);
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

void registerEqualiserTargets (MidiMapper& mapper, const MixerTargetParts& mixerParts)
{
    const Context parts { mixerParts, std::make_shared<PanelResync> (mixerParts.eqPanel) };
    registerPair (mapper, "eq_on", "EQ On/Off", Kind::toggle, power (parts));
    for (int band = 0; band < ParametricEqualiser::numParametricBands; ++band)
        for (const auto& row : bandRows)
            registerPair (mapper, row.id + juce::String (band), "EQ Band " + juce::String (band + 1) + row.suffix,
                          row.kind, row.make (parts, band));
    for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
        registerPair (mapper, "eq_geq_" + juce::String (band), graphicLabel (band), Kind::continuous,
                      graphicGain (parts, band));
}
