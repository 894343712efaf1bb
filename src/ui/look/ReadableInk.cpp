#include "ui/look/ReadableInk.h"

#include <cmath>

namespace
{
double linear (float channel)
{
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}

double luminance (juce::Colour c)
{
    return 0.2126 * linear (c.getFloatRed()) + 0.7152 * linear (c.getFloatGreen()) + 0.0722 * linear (c.getFloatBlue());
}

// The least step from `from` towards `to` that reads on `ground`; `to` when none does.
juce::Colour firstReadable (juce::Colour from, juce::Colour to, juce::Colour ground, double wanted)
{
    float low = 0.0f, high = 1.0f;
    for (int step = 0; step < 16; ++step)
    {
        const auto mid = 0.5f * (low + high);
        (contrastRatio (from.interpolatedWith (to, mid), ground) >= wanted ? high : low) = mid;
    }
    return from.interpolatedWith (to, high);
}
}   // namespace

double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

juce::Colour readableOn (juce::Colour ink, juce::Colour ground, double wanted)
{
    const auto opaqueGround = ground.withAlpha (1.0f);
    const auto shown = opaqueGround.overlaidWith (ink);
    if (contrastRatio (shown, opaqueGround) >= wanted)
        return ink;
    const auto groundLuminance = luminance (opaqueGround);
    const auto whiteReads = contrastRatio (juce::Colours::white, opaqueGround) >= wanted;
    const auto blackReads = contrastRatio (juce::Colours::black, opaqueGround) >= wanted;
    // Towards white where white reads and the ink is lighter than the ground or
    // black does not read; where neither reads, towards the one nearer reading.
    const auto lighten = whiteReads ? (luminance (shown) >= groundLuminance || ! blackReads)
                                    : ! blackReads
                                          && contrastRatio (juce::Colours::white, opaqueGround)
                                                 > contrastRatio (juce::Colours::black, opaqueGround);
    return firstReadable (shown, lighten ? juce::Colours::white : juce::Colours::black, opaqueGround, wanted);
}
