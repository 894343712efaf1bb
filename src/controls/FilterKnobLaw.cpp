#include "controls/FilterKnobLaw.h"

#include "engine/DeckFilter.h"

#include <cmath>
#include <limits>

namespace
{
// A low-pass sweeps down from 20 kHz by this factor at full travel (to 38 Hz);
// a high-pass up from 38 Hz by its inverse.
constexpr double lowPassSpan = 0.0019;
constexpr double highPassSpan = (double) DeckFilter::maxCutoffHz / (double) DeckFilter::minCutoffHz;
constexpr int numSteps = (int) filterStepFrequencies.size();

// The detent a share of the travel falls on: 0 (open) .. 8.
int stepNumber (double share)
{
    // Ties go to the even detent, as the readouts have always shown them.
    return juce::jlimit (0, numSteps, (int) std::nearbyint (share * numSteps));
}

// Detent n (1 .. 8) of one type: the low-pass darkens and the high-pass thins as n grows.
float stepCutoff (bool highPass, int n) { return filterStepFrequencies[(size_t) (highPass ? n - 1 : numSteps - n)]; }

// One filter type over a share (0 open .. 1 fully closed) of its travel.
FilterSetting sweep (bool highPass, double share, bool stepped, double openShare)
{
    FilterSetting s;
    s.highPass = highPass;
    s.cutoffHz = highPass ? DeckFilter::minCutoffHz : DeckFilter::maxCutoffHz;
    if (stepped)
    {
        const auto n = stepNumber (share);
        if (n == 0)
            return s;
        s.cutoffHz = stepCutoff (highPass, n);
    }
    else
    {
        if (share < openShare)
            return s;
        s.cutoffHz = (float) (highPass ? DeckFilter::minCutoffHz * std::pow (highPassSpan, share)
                                       : DeckFilter::maxCutoffHz * std::pow (lowPassSpan, share));
    }
    s.active = true;
    return s;
}

double nearestStepShare (bool highPass, float hz)
{
    auto nearest = 1;
    auto nearestDistance = std::numeric_limits<float>::max();
    for (int n = 1; n <= numSteps; ++n)
    {
        if (const auto distance = std::abs (std::log (hz / stepCutoff (highPass, n))); distance < nearestDistance)
        {
            nearest = n;
            nearestDistance = distance;
        }
    }
    return (double) nearest / (double) numSteps;
}
}   // namespace

namespace FilterKnobLaw
{
FilterSetting settingAt (double knob, FilterKnobMode mode, bool stepped)
{
    const auto x = std::isfinite (knob) ? juce::jlimit (-1.0, 1.0, knob) : 0.0;
    if (mode == FilterKnobMode::lowPass)
        return sweep (false, (1.0 - x) * 0.5, stepped, lockedOpenShare);
    if (mode == FilterKnobMode::highPass)
        return sweep (true, (x + 1.0) * 0.5, stepped, lockedOpenShare);
    if (std::abs (x) < morphOpenZone)
        return {};
    // Morph: down is a low-pass, up a high-pass, each closing from the centre.
    return sweep (x > 0.0, std::abs (x), stepped, 0.0);
}

double shareFor (bool highPass, float cutoffHz, bool stepped)
{
    const auto hz = juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, cutoffHz);
    if (stepped)
        return nearestStepShare (highPass, hz);
    const auto share = highPass ? std::log (hz / (double) DeckFilter::minCutoffHz) / std::log (highPassSpan)
                                : std::log (hz / (double) DeckFilter::maxCutoffHz) / std::log (lowPassSpan);
    return juce::jlimit (0.0, 1.0, share);
}

juce::String describe (const FilterSetting& setting)
{
    if (! setting.active)
        return "OPEN";
    const auto hz = setting.cutoffHz;
    const auto frequency = hz >= 1000.0f ? juce::String (hz / 1000.0f, 1) + "k" : juce::String ((int) hz) + " Hz";
    return frequency + (setting.highPass ? " HP" : " LP");
}

double knobAt (bool highPass, double share) { return highPass ? 2.0 * share - 1.0 : 1.0 - 2.0 * share; }

double detentFor (FilterKnobMode mode, bool stepped)
{
    constexpr double morphDetent = 0.125, lockedDetent = 0.25;
    if (! stepped)
        return 0.0;
    return mode == FilterKnobMode::morph ? morphDetent : lockedDetent;
}

double onDetent (double knob, double detent)
{
    if (detent > 0.0)
        knob = -1.0 + detent * std::floor ((knob + 1.0) / detent + 0.5);
    return juce::jlimit (-1.0, 1.0, knob);
}
}   // namespace FilterKnobLaw
