/*
 * Paints button faces, toggle buttons and tick boxes, and the pulsing rings of the learn glow.
 * drawButtonBackground picks a face by ID, kind and text, in an order that has to agree with
 * drawButtonText, which writes the legend on top afterwards. Both work out the lit state from the
 * toggle and the press, so a dark legend meets a lit face. Where a glow is drawn here it follows
 * the face, in a colour and strength read from the shared learn state at that moment.
 */
#include "ui/look/RudovEzezareLookAndFeel.h"

#include "ui/look/ButtonSelectors.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/LookAndFeelButtonGlows.h"
#include "ui/look/LookAndFeelDrawing.h"

using namespace lookdraw;

// When both modes are on, MIDI learn's blue wins.
juce::Colour learnGlowColour() { return argb (midiLearnModeOn ? 0xff00aaff : 0xffaa44ff); }

void drawLearnGlow (juce::Graphics& g, LearnGlow glow, int wi, int hi)
{
    struct Ring
    {
        float alpha, x, y, w, h, corner, thickness;
    };
    const auto w = (float) wi, h = (float) hi;
    const auto w1 = (float) juce::jmax (wi - 1, 0), h1 = (float) juce::jmax (hi - 1, 0);
    // One row per LearnGlow value, in the enum's order, since the value is the index; a new value
    // needs its own row. The rings of A reach past the button: at 60 px wide, the inner one runs
    // from -1.5 to 61.5. Those of C stay inside it.
    const Ring rings[4][2] = {
        { { 0.5f, -1.5f, -1.5f, w1 + 4, h1 + 4, 6, 2 }, { 0.15f, -4, -4, w1 + 9, h1 + 9, 7.5f, 1.5f } },
        { { 0.5f, 0.5f, 0.5f, w - 1, h - 1, 5, 2 }, { 0.18f, -2.5f, -2.5f, w + 5, h + 5, 7.5f, 1.5f } },
        { { 0.8f, 1, 1, w - 2, h - 2, 2, 2 }, { 0.35f, 2.5f, 2.5f, w - 5, h - 5, 2, 1.5f } },
        { { 0.45f, 0.5f, 0.5f, w - 1, h - 1, 3, 2 }, { 0.15f, -2, -2, w + 4, h + 4, 5, 1.5f } },
    };
    // Read once, so both rings share the same moment of the pulse. At its peak of 0.8, a ring of
    // alpha 0.5 is drawn at 0.4.
    const auto p = learnPulse();
    const auto colour = learnGlowColour();
    for (const auto& r : rings[(int) glow])
        outlineRounded (g, rect (r.x, r.y, r.w, r.h), r.corner, r.thickness, colour.withAlpha (p * r.alpha));
}

void drawLearnGlowIfTarget (juce::Graphics& g, juce::Button& button, LearnGlow glow)
{
    // Passing false lets key assignment light the button as well as MIDI learn.
    if (isLearnHighlightTarget (button, false))
        drawLearnGlow (g, glow, button.getWidth(), button.getHeight());
}

namespace
{
bool isPadLetter (const juce::String& text)
{
    return text.length() == 1 && text[0] >= 'A' && text[0] <= 'G';
}

void paintPadFace (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto w1 = (float) juce::jmax (button.getWidth() - 1, 0), h1 = (float) juce::jmax (button.getHeight() - 1, 0);
    // The shadow lies lower and further right than the face and is drawn first, so only its right
    // and bottom edges stay visible.
    fillRounded (g, rect (1, 2, w1, h1), 5, argb (0x30000000));
    // A pressed pad is lightened less than one at rest, which makes it look sunk.
    auto base = palette (Palette::panel2).brighter (down ? 0.15f : 0.2f);
    if (highlighted)
        base = base.brighter (0.08f);
    fillRounded (g, rect (0.5f, 0.5f, w1, h1), 5,
                 linear (base.brighter (0.08f), w1 / 2 + 0.5f, 0.5f, base.darker (0.1f), w1 / 2 + 0.5f, h1 + 0.5f));
    fillRounded (g, rect (1.5f, 1.5f, w1 - 2, juce::jmin (juce::jmax (h1 - 2, 0.0f), 0.4f * h1)), 4,
                 argb (0x08ffffff));
    outlineRounded (g, rect (0.5f, 0.5f, w1, h1), 5, 0.8f, palette (Palette::border).withAlpha (down ? 0.9f : 0.5f));

    // The lamp grows with the pad: 60 px high gives a radius of about 2.7, and pads under about 32
    // px keep 1.4. Its centre is placed so that the disc ends 4 px from the face's top and right
    // edges.
    const auto r = juce::jmax (0.045f * h1, 1.4f);
    const auto cx = w1 + 0.5f - r - 4, cy = r + 0.5f + 4;
    const auto led = argb (0xffaaaaaa).withAlpha (down ? 0.85f : 0.3f);
    g.setColour (led.withAlpha (led.getFloatAlpha() * 0.4f));
    g.fillEllipse (cx - 1.6f * r, cy - 1.6f * r, 3.2f * r, 3.2f * r);
    g.setColour (led);
    g.fillEllipse (cx - r, cy - r, 2 * r, 2 * r);
    drawLearnGlowIfTarget (g, button, LearnGlow::A);
}

void paintSirenFace (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto w1 = (float) juce::jmax (button.getWidth() - 1, 0), h1 = (float) juce::jmax (button.getHeight() - 1, 0);
    // The resting colour is the one the legend painter measures contrast against for SIREN texts
    // (sirenFaceGround), so the two have to change together.
    auto fill = down ? argb (0xff8b4513).brighter (0.2f) : argb (0xff5a3a1a);
    if (highlighted)
        fill = fill.brighter (0.1f);
    fillRounded (g, rect (0.5f, 0.5f, w1, h1), 5, fill);
    outlineRounded (g, rect (0.5f, 0.5f, w1, h1), 5, 1, palette (Palette::accent).withAlpha (down ? 0.7f : 0.3f));
}

void paintDialogFace (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto on = button.getToggleState();
    const auto R = rect (1, 1, (float) button.getWidth() - 2, (float) button.getHeight() - 2);
    fillRounded (g, R, 4, button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    // The press wins over the hover, so a held button darkens even though the mouse is over it.
    if (down)
        fillRounded (g, R, 4, argb (0x30000000));
    else if (highlighted)
        fillRounded (g, R, 4, argb (0x14ffffff));
    outlineRounded (g, R, 4, 1, argb (on ? 0x80ffcc44 : 0x40888877));
}
}   // namespace

void RudovEzezareLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool down)
{
    if (outsideButtonGuard (button.getWidth(), button.getHeight()))
        return;
    // "header" and "preset_screen" are tested before the letters, so a preset screen button
    // reading A gets the standard face, not a pad.
    const auto id = button.getComponentID();
    const auto text = button.getButtonText();
    if (isSirenPadButton (button))
    {
        paintSirenPadFace (g, button, down);
        drawLearnGlowIfTarget (g, button, LearnGlow::B);
    }
    else if (isSirenSlotButton (button))
        paintSirenSlotFace (g, button, highlighted, down);
    else if (isLensButton (button))
    {
        paintLensFace (g, button, button.getToggleState() || down);
        drawLearnGlowIfTarget (g, button, LearnGlow::B);
    }
    else if (id == "xoverCollapsedKill")
        return;
    else if (id == "plainDialog")
        paintDialogFace (g, button, highlighted, down);
    else if (id == "header" || id == "preset_screen")
        paintStandardFace (g, button, highlighted, down);
    else if (id == "samplePad" || isPadLetter (text))
        paintPadFace (g, button, highlighted, down);
    else if (text.startsWith ("SIREN"))
        paintSirenFace (g, button, highlighted, down);
    else if (text == "REWIND")
    {
        // The same condition turns the REWIND legend black; if the two differed, black text would
        // land on the unlit face.
        paintRewindFace (g, button, down || button.getToggleState());
        drawLearnGlowIfTarget (g, button, LearnGlow::B);
    }
    else
        paintStandardFace (g, button, highlighted, down);
}

void RudovEzezareLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    // The same limits as outsideButtonGuard: sides from 3 to 4000 px are drawn.
    if (w < 3 || h < 3 || w > 4000 || h > 4000)
        return;
    const auto on = button.getToggleState();
    g.setColour (palette (on ? Palette::green : Palette::textdim));
    g.fillEllipse (4.0f, (float) (h - 8) / 2, 8.0f, 8.0f);
    g.setColour (palette (on ? Palette::text : Palette::textdim));
    g.setFont (juce::Font (12.0f));
    // The text starts 4 px after the dot's right edge at 12 and ends 2 px before the button's.
    g.drawText (button.getButtonText(), juce::Rectangle<int> (16, 0, juce::jmax (w - 18, 1), h),
                juce::Justification::centredLeft, true);
}

void RudovEzezareLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                           bool ticked, bool enabled, bool highlighted, bool)
{
    const auto T = rect (x + 1, y + 1, w - 2, h - 2);
    fillRounded (g, T, 3, palette (Palette::bg).darker (0.3f));
    if (ticked)
        outlineRounded (g, T, 3, 1.5f, palette (Palette::accent));
    else
        outlineRounded (g, T, 3, 1, palette (Palette::border).withAlpha (highlighted ? 1.0f : 0.75f));
    if (! ticked)
        return;
    juce::Path tick;
    // The tick's three points are fractions of the box, so it scales with it. The stroke does too,
    // down to 1.7 px: a 16 px box leaves 14 inside, and 0.12 of that is 1.68, so the minimum
    // applies.
    tick.startNewSubPath (T.getX() + 0.24f * T.getWidth(), T.getY() + 0.53f * T.getHeight());
    tick.lineTo (T.getX() + 0.43f * T.getWidth(), T.getY() + 0.72f * T.getHeight());
    tick.lineTo (T.getX() + 0.78f * T.getWidth(), T.getY() + 0.28f * T.getHeight());
    g.setColour (palette (enabled ? Palette::accent : Palette::textdim));
    g.strokePath (tick, juce::PathStrokeType (juce::jmax (0.12f * T.getWidth(), 1.7f), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
}
