/*
 * Paints small panel buttons and adds hold and right-press behaviour to text buttons. The painters
 * work out their shapes from the button's current size at each paint, so a resize needs no
 * separate layout step. A glyph button paints its face first and its glyph on top, and a press
 * swaps their tones: the face lights up in the glyph colour while the glyph turns near black. The
 * mouse handlers wrap the base class's own, and their order against it decides what a click
 * callback sees.
 */
#include "ui/look/CustomButtons.h"

#include "ui/look/Palette.h"

namespace
{
juce::Path triangle (float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path p;
    p.addTriangle (x1, y1, x2, y2, x3, y3);
    return p;
}

juce::Colour scaledBrightness (juce::Colour colour, float factor)
{
    // The cap keeps a factor above 1 within the brightness range; hue, saturation and alpha stay
    // as they were.
    return colour.withBrightness (std::min (1.0f, colour.getBrightness() * factor));
}
}   // namespace

juce::Colour withAlphaRounded (juce::Colour colour, float alpha)
{
    // Limits come before the rounding, so an alpha outside 0 to 1 cannot wrap in the byte cast.
    // For example, 0.92 gives 234.6 and so 235.
    const auto byte = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255
                                                        : juce::roundToInt (alpha * 255.0f);
    // The cast picks the overload that takes an alpha byte, not the one that takes a 0 to 1 float.
    return colour.withAlpha (static_cast<juce::uint8> (byte));
}

// ---- GlyphButton ----

GlyphButton::GlyphButton() : juce::Button (juce::String()), glyphColour (Palette::colour (Palette::text)) {}

void GlyphButton::setGlyph (int newGlyph)
{
    if (newGlyph == glyph)
        return;
    glyph = newGlyph;
    repaint();
}

void GlyphButton::setGlyphColour (juce::Colour colour)
{
    glyphColour = colour;
    repaint();
}

void GlyphButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (glyph != 4)
        paintFace (g, highlighted, down);
    g.setColour (down ? juce::Colour (0xff0a0806u) : withAlphaRounded (glyphColour, highlighted ? 1.0f : 0.92f));
    paintGlyph (g);
}

void GlyphButton::paintFace (juce::Graphics& g, bool highlighted, bool down) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The inner face sits 2.5 px in from each edge, and a button under 5 px gets a size of zero,
    // not a negative one. At 30 x 24 it is 25 x 19, centred on (15, 12).
    const auto iw = std::max (w - 5.0f, 0.0f);
    const auto ih = std::max (h - 5.0f, 0.0f);
    const juce::Rectangle<float> inner (2.5f, 2.5f, iw, ih);
    const auto cx = 2.5f + iw / 2.0f;
    const auto cy = 2.5f + ih / 2.0f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1e1c1au), w / 2.0f, 0.0f, juce::Colour (0xff141210u),
                                             w / 2.0f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
    g.setColour (juce::Colour (0xcc000000u));
    // This dark well reaches 1 px past the inner face on each side, which leaves a rim once the
    // face is filled over it.
    g.fillRoundedRectangle (1.5f, 1.5f, iw + 2.0f, ih + 2.0f, 2.5f);
    if (down)
    {
        // Cuts a channel's distance from 255 by 2.1, so the centre of the lamp looks paler than
        // its colour: 0 becomes 134, and 255 stays 255.
        auto lift = [] (juce::uint8 c) { return static_cast<juce::uint8> (255 - static_cast<int> ((255 - c) / 2.1f)); };
        const juce::Colour centre (lift (glyphColour.getRed()), lift (glyphColour.getGreen()), lift (glyphColour.getBlue()),
                                   glyphColour.getAlpha());
        // The second point sets the radius, 0.65 of the inner width, so the darkest colour falls
        // just past the left and right edges.
        juce::ColourGradient lit (centre, cx, cy, scaledBrightness (glyphColour, 0.28f), cx + 0.65f * iw, cy, true);
        lit.addColour (0.55, scaledBrightness (glyphColour, 0.8f));
        g.setGradientFill (lit);
        g.fillRoundedRectangle (inner, 1.5f);
        // The lit face replaces both the resting fill and the hover glow.
        return;
    }
    g.setColour (juce::Colour (0xff161412u));
    g.fillRoundedRectangle (inner, 1.5f);
    // The glow's radius is half the inner height, so on a wide button it fades out before the
    // sides. Its alpha byte is 15 at rest and 31 under the mouse.
    g.setGradientFill (juce::ColourGradient (withAlphaRounded (glyphColour, highlighted ? 0.12f : 0.06f), cx, cy,
                                             juce::Colours::transparentBlack, cx, 2.5f + ih, true));
    g.fillRoundedRectangle (inner, 1.5f);
}

void GlyphButton::paintGlyph (juce::Graphics& g) const
{
    const auto cx = static_cast<float> (getWidth()) / 2.0f;
    const auto cy = static_cast<float> (getHeight()) / 2.0f;
    // Half the height of the tall glyphs, taken from the shorter side so a wide button does not
    // stretch them: 30 x 24 gives 8.16.
    const auto s = 0.34f * static_cast<float> (std::min (getWidth(), getHeight()));
    switch (glyph)
    {
        case 0:
            g.fillRect (cx - 1.08f * s, cy - s, 2.0f, 2.0f * s);
            g.fillPath (triangle (cx + s, cy - s, cx + s, cy + s, cx - 0.42f * s, cy));
            break;
        case 1:
            g.fillPath (triangle (cx - 0.65f * s, cy - s, cx - 0.65f * s, cy + s, cx + s, cy));
            break;
        case 2:
            g.fillRect (cx - 0.55f * s, cy - s, 0.4f * s, 2.0f * s);
            g.fillRect (cx + 0.15f * s, cy - s, 0.4f * s, 2.0f * s);
            break;
        case 3:
            // Mirrors glyph 0; taking off the bar's fixed 2 px puts its outer edge at 1.08 s.
            g.fillRect (cx + 1.08f * s - 2.0f, cy - s, 2.0f, 2.0f * s);
            g.fillPath (triangle (cx - s, cy - s, cx - s, cy + s, cx + 0.42f * s, cy));
            break;
        case 4:
            g.fillRect (cx - 0.75f * s, cy + 0.5f * s, 1.5f * s, 2.0f);
            break;
        case 5:
        {
            const auto t = 0.78f * s;
            for (int k = 0; k < 8; ++k)
            {
                const auto angle = static_cast<float> (k) * juce::MathConstants<float>::pi / 4.0f;
                // Taking off 1.3, half the dot's size, centres each dot on the circle of radius t.
                g.fillEllipse (cx + t * std::cos (angle) - 1.3f, cy + t * std::sin (angle) - 1.3f, 2.6f, 2.6f);
            }
            g.drawEllipse (cx - 0.66f * t, cy - 0.66f * t, 1.32f * t, 1.32f * t, 1.5f);
            g.fillEllipse (cx - 1.4f, cy - 1.4f, 2.8f, 2.8f);
            break;
        }
        default:
            break;
    }
}

// ---- PresetArrow ----

PresetArrow::PresetArrow (bool pointsLeftward) : juce::TextButton (juce::String()), pointsLeft (pointsLeftward) {}

void PresetArrow::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (juce::Colour (0xff020604u));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colour (0x5200aa22u));
    // The half-pixel inset keeps the 0.8 px stroke inside the bounds, from 0.1 to 0.9 px.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 3.0f, 0.8f);
    g.setColour (withAlphaRounded (Palette::colour (Palette::green), highlighted ? 1.0f : 0.8f));
    if (pointsLeft)
        g.fillPath (triangle (0.66f * w, 0.3f * h, 0.66f * w, 0.7f * h, 0.34f * w, 0.5f * h));
    else
        g.fillPath (triangle (0.34f * w, 0.3f * h, 0.34f * w, 0.7f * h, 0.66f * w, 0.5f * h));
}

// ---- HoldTextButton ----

void HoldTextButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    // Set without a notification, so the hold is reported through onHoldChanged alone, which
    // already finds the toggle on.
    setToggleState (true, juce::dontSendNotification);
    if (onHoldChanged)
        onHoldChanged (true);
}

void HoldTextButton::mouseUp (const juce::MouseEvent& e)
{
    // The base call sends the click for a release over the button, so click callbacks run while
    // the toggle is still on and before onHoldChanged (false). A release elsewhere sends no click
    // but still ends the hold.
    juce::TextButton::mouseUp (e);
    setToggleState (false, juce::dontSendNotification);
    if (onHoldChanged)
        onHoldChanged (false);
}

// ---- SamplePadButton ----

void SamplePadButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (onRightClick)
            onRightClick (padIndex);
        // Returning before the base call keeps the button from entering its pressed state, even
        // when no handler is set.
        return;
    }
    juce::TextButton::mouseDown (e);
}

// ---- StepArrowButton ----

twh::StepArrowButton::StepArrowButton (bool pointsDownward) : juce::TextButton (juce::String()), pointsDown (pointsDownward) {}

void twh::StepArrowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The face must come first, since the triangle is painted over it.
    getLookAndFeel().drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), highlighted, down);
    const auto colour = getComponentID() == "preset_screen" ? juce::Colour (0xffaaaaaau) : Palette::colour (Palette::green);
    g.setColour (colour.withAlpha (static_cast<juce::uint8> (highlighted ? 255 : 191)));
    if (pointsDown)
        g.fillPath (triangle (0.3f * w, 0.37f * h, 0.7f * w, 0.37f * h, 0.5f * w, 0.63f * h));
    else
        g.fillPath (triangle (0.3f * w, 0.63f * h, 0.7f * w, 0.63f * h, 0.5f * w, 0.37f * h));
}
