#include "midi/CrossoverTargets.h"

#include "controls/CrossoverControls.h"
#include "controls/EqControls.h"
#include "midi/TargetPair.h"

#include <cmath>

namespace
{
using namespace midiTargets;

struct Parts
{
    CrossoverControls& crossover;
    EqControls& equaliser;
};

// The equaliser's controls keep the trim and set the band gain; every view
// (the trim knob, the crossover's fader) shows it. The getter reads the trim,
// so a fader move on the same band leaves it alone.
Pair trim (const Parts& p, int band)
{
    return { [&e = p.equaliser, band] (float x) { e.setTrim (band, 24.0f * x - 12.0f); },
             [&e = p.equaliser, band] { return clamp01 ((e.trim (band) + 12.0f) / 24.0f); } };
}

// Only the band's own flag: none of the panel's exclusive-solo or linked-pair
// rules, so a controller can build any combination.
Pair kill (const Parts& p, int band)
{
    return { [&c = p.crossover, band] (float x) { c.setKillFlag (band, on (x)); },
             [&c = p.crossover, band] { return flag (c.killed (band)); } };
}

Pair solo (const Parts& p, int band)
{
    return { [&c = p.crossover, band] (float x) { c.setSoloFlag (band, on (x)); },
             [&c = p.crossover, band] { return flag (c.soloed (band)); } };
}

struct SplitRange
{
    float low, high;
};
constexpr SplitRange splitRanges[] { { 40.0f, 400.0f }, { 200.0f, 2000.0f }, { 800.0f, 8000.0f } };

// Logarithmic over the split's range. The controls carry the main echo's band
// corners with splits 1 and 2, as a change in the crossover's own dialog does,
// so the echo's LOW / MID / HIGH sends keep splitting where the crossover does.
Pair split (const Parts& p, int index)
{
    const auto range = splitRanges[index];
    return { [&c = p.crossover, index, range] (float x) {
                c.setSplitFrequency (index, range.low * std::pow (range.high / range.low, x));
            },
             [&c = p.crossover, index, range] {
                 auto hz = c.splitFrequency (index);
                 hz = std::isfinite (hz) ? juce::jlimit (range.low, range.high, hz) : range.low;
                 return std::log (hz / range.low) / std::log (range.high / range.low);
             } };
}

// The crossover's fader: -24..0 dB over the travel; the getter reads the band's
// gain on the same travel (a trim beyond it reads at the end).
constexpr float faderLowestDb = -24.0f, faderSpanDb = 24.0f;

Pair bandGain (const Parts& p, int band)
{
    return { [&c = p.crossover, band] (float x) { c.setBandGain (band, faderLowestDb + faderSpanDb * clamp01 (x)); },
             [&c = p.crossover, band] { return clamp01 ((c.bandGain (band) - faderLowestDb) / faderSpanDb); } };
}

struct Family
{
    const char* prefix;
    std::array<const char*, 4> labels;
    int count;
    bool toggle;
    Pair (*make) (const Parts&, int index);
};

const Family crossoverFamilies[] {
    { "xover_trim_", { "EQ XOver Sub Trim", "EQ XOver Bass Trim", "EQ XOver Mid Trim", "EQ XOver High Trim" }, 4, false, trim },
    { "xover_kill_", { "Kill Sub", "Kill Bass", "Kill Mids", "Kill Tops" }, 4, true, kill },
    { "xover_solo_", { "Solo Sub", "Solo Bass", "Solo Mids", "Solo Tops" }, 4, true, solo },
    { "xover_freq_", { "Sub/Bass Freq", "Bass/Mid Freq", "Mid/Tops Freq", nullptr }, 3, false, split },
    { "xover_gain_",
      { "Crossover Sub Gain", "Crossover Bass Gain", "Crossover Mids Gain", "Crossover Tops Gain" },
      4,
      false,
      bandGain },
};
}   // namespace

void registerCrossoverTargets (MidiMapper& mapper, CrossoverControls& crossover, EqControls& equaliser)
{
    const Parts parts { crossover, equaliser };
    for (const auto& family : crossoverFamilies)
        for (int i = 0; i < family.count; ++i)
            registerPair (mapper, family.prefix + juce::String (i), family.labels[(size_t) i],
                          family.toggle ? Kind::toggle : Kind::continuous, family.make (parts, i));
}
