// The logo on every header it is drawn on: its white letters and rings read
// against the ground (dark themes keep them white, a light theme inks them),
// and its amber stays as it is.
#include "ui/look/BinaryResources.h"
#include "ui/look/LogoOnGround.h"
#include "ui/look/ReadableInk.h"

#include <gtest/gtest.h>

namespace
{
juce::Image embeddedLogo()
{
    // Data that cannot be decoded gives an invalid image; the caller checks isValid() before
    // reading its size or pixels.
    return juce::ImageFileFormat::loadFrom (BinaryResources::logoPng, (size_t) BinaryResources::logoPngSize);
}

// The logo's own white (a warm one): opaque, hardly coloured and bright.
bool isLogoWhite (juce::Colour c) { return c.getAlpha() > 200 && c.getSaturation() < 0.2f && c.getBrightness() > 0.8f; }
}   // namespace

TEST (LogoOnGround, TheLogosWhiteReadsOnEveryHeader)
{
    const auto logo = embeddedLogo();
    ASSERT_TRUE (logo.isValid());
    const LogoOnGround onHeader (logo);
    struct Case
    {
        const char* header;
        juce::uint32 ground;
        bool staysWhite;
    };
    const Case cases[] = {
        { "Dark Gray", 0xff141414, true },
        { "Studio Blue", 0xff131a2a, true },
        { "Cream White's panel", 0xffe8dbbf, false },
        { "Cream White's background", 0xfff4ecda, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.header);
        const juce::Colour ground (c.ground);
        // Created without clearing, so the pixels start undefined; fillAll below covers them all
        // before the logo goes on.
        juce::Image shown (juce::Image::RGB, logo.getWidth(), logo.getHeight(), false, juce::SoftwareImageType());
        {
            // The Graphics is gone at the end of this block, before pixels are read back.
            juce::Graphics g (shown);
            g.fillAll (ground);
            g.drawImageAt (onHeader.on (ground), 0, 0);
        }
        int white = 0, unreadable = 0, amberChanged = 0;
        for (int y = 0; y < logo.getHeight(); y += 2)
            for (int x = 0; x < logo.getWidth(); x += 2)
            {
                // The kind of a pixel is decided by the untouched logo, not by what was drawn, so
                // letters that were inked still count as white ones.
                const auto original = logo.getPixelAt (x, y);
                const auto drawn = shown.getPixelAt (x, y);
                if (isLogoWhite (original))
                {
                    ++white;
                    if (contrastRatio (drawn, ground) < 3.0)
                        ++unreadable;
                }
                else if (original.getAlpha() == 255 && original.getSaturation() > 0.5f
                         && drawn.getARGB() != original.getARGB())
                    ++amberChanged;
            }
        // Without enough white pixels sampled, zero unreadable ones would prove nothing.
        ASSERT_GT (white, 1000);
        EXPECT_EQ (unreadable, 0) << "of " << white << " white pixels";
        EXPECT_EQ (amberChanged, 0);
        // Compares addresses: a ground that leaves the logo white must get the very image that
        // black gets, and a light one a different image.
        EXPECT_EQ (&onHeader.on (ground) == &onHeader.on (juce::Colours::black), c.staysWhite);
    }
}

TEST (LogoOnGround, NoLogoDrawsNothingOnAnyGround)
{
    // An instance without a logo must still answer on(), with an invalid image.
    const LogoOnGround none;
    EXPECT_FALSE (none.isValid());
    EXPECT_FALSE (none.on (juce::Colour (0xffe8dbbf)).isValid());
    EXPECT_FALSE (LogoOnGround::inked ({}, juce::Colours::black).isValid());
}
