// The delay panel's upright MS / SYNC lever: "MS" across the top, "SYNC" across
// the bottom, the shared lever body stood on end between them.

#include "ui/effects/DelayTimeModeSwitch.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr juce::uint32 activeLabelColour = 0xffffffff, quietLabelColour = 0x59a09682;
}   // namespace

DelayTimeModeSwitch::LeverGeometry DelayTimeModeSwitch::geometry (float width, float height)
{
    const auto band = std::min (0.18f * height, 12.0f);
    return { band, std::max (height - 2.0f * band, 16.0f), 0.66f * width };
}

void DelayTimeModeSwitch::mouseDown (const juce::MouseEvent&)
{
    isSync = ! isSync;
    if (onToggle)
        onToggle (isSync);
    repaint();
}

void DelayTimeModeSwitch::paint (juce::Graphics& g)
{
    paintDelayTimeModeSwitch (g, static_cast<float> (getWidth()), static_cast<float> (getHeight()), isSync);
}

void paintDelayTimeModeSwitch (juce::Graphics& g, float width, float height, bool isSync)
{
    if (! (width > 0.0f && height > 0.0f && width < 10000.0f && height < 10000.0f))
        return;
    const auto l = DelayTimeModeSwitch::geometry (width, height);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), std::max (0.82f * l.band, 7.0f), juce::Font::bold));
    const auto w = static_cast<int> (width), d = static_cast<int> (l.band);
    // On the panel itself: white and the quiet tint on the dark themes', the
    // theme's text and a darker tint on a light one's.
    const juce::Colour panel (Palette::getColour (Palette::panel));
    const auto active = textOnPanel (juce::Colour (activeLabelColour)), quiet = readableOn (juce::Colour (quietLabelColour), panel);
    g.setColour (isSync ? quiet : active);
    g.drawText ("MS", 0, 0, w, d, juce::Justification::centred, true);
    g.setColour (isSync ? active : quiet);
    g.drawText ("SYNC", 0, static_cast<int> (height - l.band), w, d, juce::Justification::centred, true);

    // Drawn lying down, then turned a quarter about its centre and stood in the
    // middle, so the MS end is on top.
    juce::Graphics::ScopedSaveState saved (g);
    const auto turn = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, l.length / 2.0f, l.thickness / 2.0f)
                          .translated (width / 2.0f - l.length / 2.0f, l.band + l.length / 2.0f - l.thickness / 2.0f);
    g.addTransform (turn);
    paintMsSyncLever (g, l.length, l.thickness, isSync);
}
