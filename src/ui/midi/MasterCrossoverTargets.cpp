#include "ui/midi/MasterCrossoverTargets.h"

#include "midi/MidiMapper.h"
#include "midi/TargetPair.h"
#include "app/EqControls.h"
#include "ui/effects/CrossoverPanel.h"

#include <cmath>

namespace
{
using namespace midiTargets;

void refresh (const MasterCrossoverParts& p)
{
    if (p.crossoverPanel != nullptr)
        p.crossoverPanel->refreshFromEngine();
}

// The equaliser's controls keep the trim, set the band gain and tell every
// view (the trim knob, the crossover panel). The getter reads the trim, so a
// fader move on the same band leaves it alone.
Pair trim (const MasterCrossoverParts& p, int band)
{
    return { [p, band] (float x) { p.equaliser.setTrim (band, 24.0f * x - 12.0f); },
             [p, band] { return juce::jlimit (0.0f, 1.0f, (p.equaliser.trim (band) + 12.0f) / 24.0f); } };
}

// Only the band's own flag: none of the panel's exclusive-solo or linked-pair
// rules, so a controller can build any combination.
Pair kill (const MasterCrossoverParts& p, int band)
{
    return { [p, band] (float x) {
                p.crossover.setBandKill (band, on (x));
                refresh (p);
            },
             [p, band] { return flag (p.crossover.bandKill[(size_t) band].load()); } };
}

Pair solo (const MasterCrossoverParts& p, int band)
{
    return { [p, band] (float x) {
                p.crossover.setBandSolo (band, on (x));
                refresh (p);
            },
             [p, band] { return flag (p.crossover.bandSolo[(size_t) band].load()); } };
}

struct SplitRange
{
    float low, high;
};
constexpr SplitRange splitRanges[] { { 40.0f, 400.0f }, { 200.0f, 2000.0f }, { 800.0f, 8000.0f } };

// Logarithmic over the split's range. Splits 1 and 2 carry the main echo's
// band corners with them, as a change in the crossover's own dialog does, so
// the echo's LOW / MID / HIGH sends keep splitting where the crossover does.
Pair split (const MasterCrossoverParts& p, int index)
{
    const auto range = splitRanges[index];
    return { [p, index, range] (float x) {
                const auto hz = range.low * std::pow (range.high / range.low, x);
                p.crossover.setSplitFrequency (index, hz);
                if ((index == 1 || index == 2) && p.moveEchoCorner)
                    p.moveEchoCorner (index, p.crossover.splitFrequencies[(size_t) index]);
                if (p.crossoverPanel != nullptr)
                    p.crossoverPanel->repaint();
            },
             [p, index, range] {
                 auto hz = p.crossover.splitFrequencies[(size_t) index];
                 hz = std::isfinite (hz) ? juce::jlimit (range.low, range.high, hz) : range.low;
                 return std::log (hz / range.low) / std::log (range.high / range.low);
             } };
}

// The fader moved with its handler run at once: the engine has the gain when
// the setter returns, and the getter reads the fader back.
Pair bandGain (const MasterCrossoverParts& p, int band)
{
    return { [p, band] (float x) {
                if (p.crossoverPanel != nullptr)
                    p.crossoverPanel->setBandGainNormalised (band, juce::jlimit (0.0f, 1.0f, x));
            },
             [p, band] { return p.crossoverPanel != nullptr ? p.crossoverPanel->getBandGainNormalised (band) : 0.0f; } };
}

struct Family
{
    const char* prefix;
    std::array<const char*, 4> labels;
    int count;
    bool toggle;
    Pair (*make) (const MasterCrossoverParts&, int index);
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
} // namespace

void registerCrossoverTargets (MidiMapper& mapper, const MasterCrossoverParts& parts)
{
    for (const auto& family : crossoverFamilies)
        for (int i = 0; i < family.count; ++i)
            registerPair (mapper, family.prefix + juce::String (i), family.labels[(size_t) i],
                          family.toggle ? Kind::toggle : Kind::continuous, family.make (parts, i));
}
