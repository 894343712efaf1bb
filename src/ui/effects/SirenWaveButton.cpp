// The siren panel's glyph buttons: a small face showing one wave or LFO shape,
// lit in the button's colour when selected, ringed while a learn mode waits.

#include "ui/effects/SirenWaveButton.h"

#include "ui/look/CustomButtons.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr float corner = 2.5f;

juce::Colour rgb (int r, int g, int b) { return juce::Colour ((juce::uint8) r, (juce::uint8) g, (juce::uint8) b); }

// One full period in 97 points, from cx - a to cx + a. Screen y grows downwards, so subtracting
// the sine puts the first hump above cy.
juce::Path sineGlyph (float cx, float cy, float a, float b)
{
    juce::Path p;
    constexpr int steps = 96;
    for (int i = 0; i <= steps; ++i)
    {
        const auto x = cx - a + 2.0f * a * (float) i / steps;
        const auto y = cy - b * std::sin (juce::MathConstants<float>::twoPi * (float) i / steps);
        if (i == 0)
            p.startNewSubPath (x, y);
        else
            p.lineTo (x, y);
    }
    return p;
}

// The first point opens the sub-path and the rest join it by straight lines; the path is left
// open, so stroking draws no line back to the start.
juce::Path polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    bool first = true;
    for (const auto& pt : points)
    {
        if (first)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
        first = false;
    }
    return p;
}

// `a` and `b` are half the glyph's width and height around its centre, and cy - b is the top. Any
// number outside 1 to 4 falls to the plain sine, so 0 needs no case of its own.
juce::Path glyphPath (int wave, float cx, float cy, float a, float b)
{
    switch (wave)
    {
        case 1: return polyline ({ { cx - a, cy }, { cx - a / 2, cy - b }, { cx + a / 2, cy + b }, { cx + a, cy } });
        case 2: return polyline ({ { cx - a, cy + b }, { cx, cy - b }, { cx, cy + b }, { cx + a, cy - b } });
        case 3:
            // High from cx - a to cx - a / 4, which is 0.75a of the 2a width: a 37.5 % pulse,
            // closed by a rising edge at the right.
            return polyline ({ { cx - a, cy + b }, { cx - a, cy - b }, { cx - a / 4, cy - b }, { cx - a / 4, cy + b }, { cx + a, cy + b }, { cx + a, cy - b } });
        // Flatter and a little lower than glyph 0: it runs from 0.3b above cy to 0.8b below it.
        case 4: return sineGlyph (cx, cy + 0.25f * b, a, 0.55f * b);
        default: return sineGlyph (cx, cy, a, b);
    }
}

juce::Path roundedFace (juce::Rectangle<float> face)
{
    juce::Path p;
    p.addRoundedRectangle (face, corner);
    return p;
}
}   // namespace

SirenWaveButton::SirenWaveButton (int glyph, juce::Colour ownColour)
    : wave (glyph), colour (ownColour), ringPulse (learnPulse)
{
}

// Fires on the press, not the release, and leaves `selected` alone: the owner sets that and
// repaints.
void SirenWaveButton::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

// paint() reads the hover state itself, so entering and leaving need only ask for a repaint.
void SirenWaveButton::mouseEnter (const juce::MouseEvent&) { repaint(); }
void SirenWaveButton::mouseExit (const juce::MouseEvent&) { repaint(); }

void SirenWaveButton::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // The face keeps a 1.5 px margin on each side; the clamp stops a button smaller than 3 px from
    // giving a negative size.
    const auto w = juce::jmax (0.0f, W - 3.0f), h = juce::jmax (0.0f, H - 3.0f);
    const juce::Rectangle<float> face (1.5f, 1.5f, w, h);
    const auto facePath = roundedFace (face);
    const auto cx = w / 2 + 1.5f, cy = h / 2 + 1.5f;
    auto vertical = [&] (juce::Colour top, float topY, juce::Colour bottom, float bottomY) {
        g.setGradientFill (juce::ColourGradient::vertical (top, topY, bottom, bottomY));
        g.fillPath (facePath);
    };

    vertical (selected ? rgb (30, 28, 26) : rgb (28, 24, 20), 1.5f, selected ? rgb (20, 18, 16) : rgb (18, 15, 10), H - 1.5f);
    if (selected)
    {
        // A radial glow from the centre with radius 0.65w. The left and right edges lie at 0.5w,
        // about 0.77 of the way out, so they are dim but not yet at the darkest colour.
        juce::ColourGradient lamp (towardsWhite (colour, 2.1f), cx, cy, colour.withMultipliedBrightness (0.28f), cx + 0.65f * w, cy, true);
        lamp.addColour (0.55, colour.withMultipliedBrightness (0.8f));
        g.setGradientFill (lamp);
        g.fillPath (facePath);
        {
            // The clip to the face holds for the scan lines only; the saved state lifts it again,
            // or the learn ring's stroke, which straddles the face's edge, would lose its outer
            // half.
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (facePath);
            g.setColour (juce::Colour (0x18000000u));
            for (auto y = 2.5f; y < H - 1.5f; y += 2.0f)
                g.fillRect (juce::Rectangle<float> (1.5f, std::floor (y), w, 1.0f));
        }
        // Both ends share one RGB and differ in alpha only, so the warm tint fades out by the
        // middle without changing hue.
        vertical (juce::Colour (0x22ffc864u), 1.5f, juce::Colour (0x00ffc864u), cy);
    }
    else
    {
        const auto hover = isMouseOver();
        vertical (hover ? rgb (42, 38, 30) : rgb (34, 30, 24), 1.5f, hover ? rgb (28, 24, 14) : rgb (24, 20, 12), H - 1.5f);
        // The cast picks the 0 to 255 overload of withAlpha; the float one expects 0 to 1. 0x38 is
        // about 22 %.
        g.setColour (colour.withAlpha ((juce::uint8) 0x38));
        g.strokePath (facePath, juce::PathStrokeType (0.8f));
    }
    g.setColour (juce::Colours::black);
    // Inset by half the line's width, so the 1 px outline falls just inside the face.
    g.drawRoundedRectangle (juce::Rectangle<float> (2.0f, 2.0f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f)), corner, 1.0f);

    const auto glyph = glyphPath (wave, cx, cy, 0.32f * w, 0.28f * h);
    const auto width = selected ? 1.7f : 1.1f;
    const auto stroke = [&] (float thickness, juce::Colour c) {
        g.setColour (c);
        g.strokePath (glyph, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    if (selected)
    {
        // The wide stroke goes first and the black one over it, leaving 0.8 px of the button's
        // colour showing on each side.
        stroke (width + 1.6f, colour.withAlpha ((juce::uint8) 0x59));
        stroke (width, juce::Colours::black);
    }
    else
    {
        stroke (width, juce::Colour (0xffaaaaaau));
    }

    if (wave == 4)
    {
        // Thin 8 px type on the key's grey face: lighter than the wave's grey.
        g.setColour (selected ? juce::Colours::black : readableOn (juce::Colour (0xffaaaaaau), juce::Colour (0xff403e38u), thinTypeRatio));
        g.setFont (makeUiFont (8.0f, true));
        g.drawText ("-1", juce::Rectangle<int> ((int) (W - 15.5f), (int) (H - 11.5f), 12, 9), juce::Justification::centredRight, false);
    }

    if (midiLearnModeOn || keyAssignModeOn)
    {
        // Read once, so both ring strokes share one brightness in a frame. An emptied ringPulse
        // falls back to the shared pulse; 0.8 gives the inner ring an alpha of 0.4.
        const auto k = ringPulse ? ringPulse() : learnPulse();
        const auto ring = juce::Colour (midiLearnModeOn ? 0xff00aaffu : 0xffaa44ffu);
        g.setColour (withAlphaRounded (ring, k / 2.0f));
        g.strokePath (facePath, juce::PathStrokeType (2.0f));
        g.setColour (withAlphaRounded (ring, 0.18f * k));
        g.drawRoundedRectangle (juce::Rectangle<float> (-1.0f, -1.0f, w + 5.0f, h + 5.0f), 5.0f, 1.5f);
    }
}
