#include "ui/look/LogoOnGround.h"

#include "ui/look/ReadableInk.h"

namespace
{
// The logo's white and the greys that edge it; its amber and its dark outline stay.
constexpr float greyestSaturation = 0.25f, darkestInked = 0.55f, fullyInked = 0.85f;
}   // namespace

LogoOnGround::LogoOnGround (juce::Image logo) : original (std::move (logo)) {}

// Its strokes are as thin as small type's, so it asks as much contrast.
juce::Colour LogoOnGround::inkOn (juce::Colour ground) { return readableOn (juce::Colours::white, ground, thinTypeRatio); }

const juce::Image& LogoOnGround::on (juce::Colour ground) const
{
    const auto ink = inkOn (ground);
    if (! original.isValid() || ink == juce::Colours::white)
        return original;
    if (! inkedCopy.isValid() || ink != inkedWith)
    {
        inkedCopy = inked (original, ink);
        inkedWith = ink;
    }
    return inkedCopy;
}

juce::Image LogoOnGround::inked (const juce::Image& logo, juce::Colour ink)
{
    if (! logo.isValid())
        return {};
    auto copy = logo.convertedToFormat (juce::Image::ARGB);
    copy.duplicateIfShared();
    const juce::Image::BitmapData pixels (copy, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (c.getAlpha() == 0 || c.getSaturation() > greyestSaturation)
                continue;
            const auto amount = juce::jlimit (0.0f, 1.0f, (c.getBrightness() - darkestInked) / (fullyInked - darkestInked));
            if (amount > 0.0f)
                pixels.setPixelColour (x, y, c.interpolatedWith (ink.withAlpha (c.getAlpha()), amount));
        }
    return copy;
}
