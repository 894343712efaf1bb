/*
 * Checks each request, applies the button rules and writes the result into the engine's crossover;
 * only the two button behaviours are kept here. Apart from switchOn(), a request that passes its
 * check ends in one tell(), after the engine is written, so a listener reading the getters sees
 * the new state.
 */
#include "controls/CrossoverControls.h"

#include <cmath>

namespace
{
bool isCrossoverBand (int band) { return juce::isPositiveAndBelow (band, CrossoverControls::numBands); }
}   // namespace

CrossoverControls::CrossoverControls (BandCrossover& crossover, SplitFollower follower)
    : bands (crossover), followSplit (std::move (follower))
{
}

void CrossoverControls::switchOn()
{
    bands.enabled = true;
}

void CrossoverControls::setBandGain (int band, float gainDb)
{
    // A NaN is turned away before the limit, since comparisons with it are false and jlimit would
    // let it through.
    if (! isCrossoverBand (band) || ! std::isfinite (gainDb))
        return;
    bands.setBandGain (band, juce::jlimit (lowestGainDb, highestGainDb, gainDb));
    tell ({ Part::gain, band });
}

void CrossoverControls::setKillFlag (int band, bool killed)
{
    if (! isCrossoverBand (band))
        return;
    bands.setBandKill (band, killed);
    tell ({ Part::switches, band });
}

void CrossoverControls::setSoloFlag (int band, bool soloed)
{
    if (! isCrossoverBand (band))
        return;
    bands.setBandSolo (band, soloed);
    tell ({ Part::switches, band });
}

void CrossoverControls::pressKill (int band, bool killed)
{
    if (! isCrossoverBand (band))
        return;
    // Bands pair by their lowest bit: 0 with 1, 2 with 3. Unlinked, both entries are the same band
    // and the second pass only repeats the writes.
    for (const auto b : { band, pairsLinked ? linkPartner (band) : band })
    {
        if (killed)
            bands.setBandSolo (b, false);
        bands.setBandKill (b, killed);
    }
    tell ({ Part::switches, band });
}

void CrossoverControls::pressSolo (int band, bool soloed)
{
    if (! isCrossoverBand (band))
        return;
    if (soloed && soloIsExclusive)
    {
        bands.setBandKill (band, false);
        // This must come before the partner is set below: with both behaviours on, soloing band 2
        // clears 0, 1 and 3, then lights 2 and 3.
        for (int other = 0; other < numBands; ++other)
            if (other != band)
                bands.setBandSolo (other, false);
    }
    bands.setBandSolo (band, soloed);
    if (pairsLinked)
    {
        const auto partner = linkPartner (band);
        if (soloed)
            bands.setBandKill (partner, false);
        bands.setBandSolo (partner, soloed);
    }
    tell ({ Part::switches, band });
}

void CrossoverControls::setSplitFrequency (int split, float hz)
{
    if (! juce::isPositiveAndBelow (split, numSplits) || ! std::isfinite (hz))
        return;
    bands.setSplitFrequency (split, hz);
    // Called before the listeners are told, so what follows the split has already moved when a
    // view redraws.
    if (followSplit)
        followSplit (split, bands.splitFrequencies[(size_t) split]);
    tell ({ Part::split, split });
}

void CrossoverControls::setExclusiveSolo (bool on)
{
    // Solos already lit stay as they are; the rule applies from the next pressSolo().
    soloIsExclusive = on;
    tell ({ Part::behaviour });
}

void CrossoverControls::setLinkAdjacent (bool on)
{
    pairsLinked = on;
    tell ({ Part::behaviour });
}

void CrossoverControls::setFirMode (bool fir)
{
    bands.firMode = fir;
    tell ({ Part::behaviour });
}

void CrossoverControls::followEngine()
{
    tell ({ Part::everything });
}

float CrossoverControls::bandGain (int band) const noexcept
{
    return isCrossoverBand (band) ? bands.bandGainDb[(size_t) band].load() : 0.0f;
}

bool CrossoverControls::killed (int band) const noexcept
{
    return isCrossoverBand (band) && bands.bandKill[(size_t) band].load();
}

bool CrossoverControls::soloed (int band) const noexcept
{
    return isCrossoverBand (band) && bands.bandSolo[(size_t) band].load();
}

float CrossoverControls::splitFrequency (int split) const noexcept
{
    return juce::isPositiveAndBelow (split, numSplits) ? bands.splitFrequencies[(size_t) split] : 0.0f;
}

void CrossoverControls::tell (Change change)
{
    listeners.tell ([this, change] (Listener& l) { l.crossoverChanged (*this, change); });
}
