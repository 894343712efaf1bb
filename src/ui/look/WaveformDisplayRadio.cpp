// The waveform display's radio screen: ticker, LIVE badge, station text and the
// support button.

#include "ui/look/WaveformDisplay.h"

#include "ui/look/Palette.h"

#include <cmath>

// Paints back to front: the ground covers the whole component, then come the ticker, the badge,
// the station text and the button. The badge must follow the ticker, whose black fade at the right
// edge would otherwise darken it.
void WaveformDisplay::paintRadioMode (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff0a0a12u));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    const auto detail = detailArea();
    const juce::Rectangle<float> band (detail.getX(), 6.0f, detail.getWidth(), 32.0f);
    paintTicker (g, band);

    // Only a playing stream is live: not while connecting, retrying or failing over.
    if (live)
    {
        // The badge is 46 wide and starts 54 from the band's right edge, which leaves a gap of 8.
        // Its top and height are fixed numbers that fit the band's 6 to 38, so they must move with
        // it.
        const juce::Rectangle<float> badge (band.getRight() - 54.0f, 10.0f, 46.0f, 22.0f);
        g.setColour (juce::Colour (0xffdd2222u));
        g.fillRoundedRectangle (badge, 3.0f);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (12.0f, juce::Font::bold));
        g.drawText ("LIVE", badge, juce::Justification::centred, false);
    }

    paintRadioText (g, detail);
    paintSupportButton (g);
}

void WaveformDisplay::paintTicker (juce::Graphics& g, juce::Rectangle<float> band)
{
    g.setColour (juce::Colour (0xa0000000u));
    g.fillRect (band);
    g.setColour (juce::Colour (0x40ffc845u));
    // The line sits at the band's lower edge, 6 + 32 = 38, written as a number and not taken from
    // the band.
    g.fillRect (band.getX(), 38.0f, band.getWidth(), 1.0f);

    const auto text = getShownTicker();
    const juce::Font font (16.0f);
    // Empty text has width 0, and fmod by 0 gives NaN, so the width is at least 1.
    const auto textWidth = std::max (1.0f, font.getStringWidthFloat (text));
    // Wraps the scroll to one text width. With a text 500 wide, an offset of 1250 becomes 250: the
    // first copy starts 250 left of the band and the second 250 right of its left edge, so they
    // join without a jump.
    const auto offset = std::fmod (tickerOffset, textWidth);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (band.getSmallestIntegerContainer());
        g.setFont (font);
        g.setColour (juce::Colour (0xddccccccu));
        const auto baseline = static_cast<int> (band.getY() + 21.0f);
        g.drawSingleLineText (text, static_cast<int> (band.getX() - offset), baseline);
        g.drawSingleLineText (text, static_cast<int> (band.getX() + textWidth - offset), baseline);
    }
    // At most half the band each, so the two fades never overlap: a band 40 wide gets 20 and 20.
    const auto fade = std::min (30.0f, band.getWidth() / 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black, band.getX(), 0.0f, juce::Colours::transparentBlack,
                                             band.getX() + fade, 0.0f, false));
    g.fillRect (band.withWidth (fade));
    g.setGradientFill (juce::ColourGradient (juce::Colours::black, band.getRight(), 0.0f, juce::Colours::transparentBlack,
                                             band.getRight() - fade, 0.0f, false));
    g.fillRect (band.withLeft (band.getRight() - fade));
}

void WaveformDisplay::paintRadioText (juce::Graphics& g, juce::Rectangle<float> detail)
{
    const juce::Rectangle<float> box (34.0f, 46.0f, std::max (0.0f, detail.getWidth() - 60.0f),
                                      std::max (detail.getHeight() - 68.0f, 20.0f));
    auto height = juce::jlimit (11.0f, 45.0f, box.getHeight() * 0.64f);
    juce::Font font (height, juce::Font::bold);
    if (font.getStringWidthFloat (radioText) > box.getWidth() - 10.0f)
    {
        // Only text too wide for one line gets here, and the loop makes room for two lines; it
        // does not measure the width again. A box 40 high starts at 25.6 and stops at 16.6, the
        // first step where twice the height is within 36.
        while (height > 10.0f && 2.0f * height > box.getHeight() - 4.0f)
        {
            height -= 1.5f;
            font.setHeight (height);
        }
    }
    g.setFont (font);
    g.setColour (juce::Colour (0xffffc845u));
    g.drawFittedText (radioText, box.getSmallestIntegerContainer(), juce::Justification::centred, 2);
}

void WaveformDisplay::paintSupportButton (juce::Graphics& g)
{
    // Worked out again at each paint, as it hangs on the component's size: 12 from the right edge
    // and 10 from the bottom.
    supportButtonArea = { getWidth() - 232, getHeight() - 38, 220, 28 };
    const auto area = supportButtonArea.toFloat();
    g.setColour (juce::Colour (0xee1a1008u));
    g.fillRoundedRectangle (area, 14.0f);
    g.setColour (Palette::colour (Palette::text).withAlpha (0.65f));
    g.drawRoundedRectangle (area, 14.0f, 1.2f);
    g.setColour (Palette::colour (Palette::text));
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText (getSupportButtonText(), area, juce::Justification::centred, true);
}

juce::String WaveformDisplay::getSupportButtonText() const
{
    return "Support " + (radioStationName.isNotEmpty() ? radioStationName : juce::String ("the Station"));
}
