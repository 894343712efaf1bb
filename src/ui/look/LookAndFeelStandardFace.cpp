/*
 * Paints the standard button face: a bevelled body with an inset lamp, lit or unlit, and a
 * separate green screen face for one component ID. The entry method boils the button down to its
 * text, size, lamp colour and three flags, makes a key of them, and hands the key and a body
 * painter to the shared store of kept pictures. Whatever the body painter depends on must
 * therefore be in the key, or a picture kept for another state could be shown. The learn glow goes
 * on afterwards, directly on the button.
 */
#include "ui/look/RudovEzezareLookAndFeel.h"

#include "ui/look/ButtonSelectors.h"
#include "ui/look/LookAndFeelButtonGlows.h"
#include "ui/look/LookAndFeelDrawing.h"

using namespace lookdraw;

namespace
{
const juce::Colour clear (0x00000000u);

void scanLines (juce::Graphics& g, juce::Rectangle<float> lens, float dh, juce::Colour c)
{
    // Restores the clip on leaving; otherwise the rounded lens would go on cutting off the bloom
    // and outline painted later.
    const juce::Graphics::ScopedSaveState saved (g);
    juce::Path clip;
    clip.addRoundedRectangle (lens, 1.5f);
    g.reduceClipRegion (clip);
    g.setColour (c);
    // dh is the lens height without its 4 pixel inset, so dh + 4 is the lens's bottom edge. A
    // button 28 high has dh = 20 and gets rows at 5, 7 and so on to 23.
    for (float y = 5; y < dh + 4; y += 2)
        g.fillRect (rect (4, y, lens.getWidth(), 1));
}

void paintScreenFace (juce::Graphics& g, float w, float h, bool down)
{
    const auto t = 0.11f * h;
    const auto S = rect (0, t, w, h - 2 * t);
    fillRounded (g, S, 3, argb (0xff020604));
    g.setColour (argb (0x12000000));
    if (w - 1 > 1)
        for (float y = t + 1.5f; y < t + S.getHeight(); y += 2)
            g.fillRect (rect (1, (float) (int) y, w - 2, 1));
    const auto outline = rect (0.5f, t + 0.5f, w - 1, S.getHeight() - 1);
    outlineRounded (g, outline, 3, 0.8f, argb (0xff00aa22).withAlpha (down ? 0.4f : 0.22f));
    outlineRounded (g, outline, 3, 1, argb (0x0d00ff44));
}

// The lamp colour of the standard face, and whether it is the button's own.
juce::Colour lampColour (juce::Button& button, juce::LookAndFeel& lf, bool& custom)
{
    const auto own = button.findColour (juce::TextButton::buttonColourId);
    // A button with no colour of its own finds the look's, so a difference means it was given one.
    // A button given exactly the look's colour counts as not custom.
    custom = own != lf.findColour (juce::TextButton::buttonColourId);
    auto m = custom ? own : colourForButtonText (button.getButtonText());
    if (button.getToggleState())
    {
        const auto on = button.findColour (juce::TextButton::buttonOnColourId);
        // A toggled button's on colour wins only when it is visible and not the look's default;
        // otherwise the colour chosen above is used unchanged.
        if (! on.isTransparent() && on != lf.findColour (juce::TextButton::buttonOnColourId))
            return on;
    }
    else if (custom && m.getBrightness() < 0.35f)
    {
        // Lifts a dark custom colour while the button is off, because the unlit lamp shows it only
        // as a faint outline on a dark lens.
        m = m.brighter (1.8f);
    }
    return m;
}

// Unlit, the light falls on the top and left edges and the body looks raised; lit, those edges
// turn dark and it looks pressed in.
void paintBevel (juce::Graphics& g, int w, int h, bool lit)
{
    auto row = [&] (int y, juce::uint32 c) { g.setColour (argb (c)); g.fillRect (2, y, juce::jmax (w - 4, 0), 1); };
    auto column = [&] (int x, juce::uint32 c) { g.setColour (argb (c)); g.fillRect (x, 2, 1, juce::jmax (h - 4, 0)); };
    if (lit)
    {
        row (1, 0xb2000000);
        column (1, 0x80000000);
        row (h - 1, 0x0affffff);
        return;
    }
    row (1, 0x0dffffff);
    column (1, 0x08ffffff);
    row (h - 1, 0xb2000000);
    column (w - 1, 0x99000000);
}

void paintLitLamp (juce::Graphics& g, const juce::String& text, juce::Colour m, float w, float h)
{
    const auto dw = juce::jmax (w - 8, 0.0f), dh = juce::jmax (h - 8, 0.0f);
    const auto L = rect (4, 4, dw, dh);
    const auto cx = dw / 2 + 4, cy = dh / 2 + 4;
    // Transport words keep a dark lens with a tinted glow from the centre and return here, so the
    // filled lamp below is for the other labels.
    if (isTransportWord (text))
    {
        fillRounded (g, L, 1.5f, argb (0xff161412));
        fillRounded (g, L, 1.5f, radial (m.withAlpha ((juce::uint8) 0x24), cx, cy, clear, cx, dh + 4));
        scanLines (g, L, dh, argb (0x38000000));
        fillRounded (g, rect (0, 0, w, h), 2, radial (m.withAlpha ((juce::uint8) 0x47), w / 2, h / 2, clear, w / 2, h / 2 + 1.1f * h));
        return;
    }
    // Any label that starts with KILL counts, but SOLO must match whole. These lamps get a flatter
    // gradient, with a centre less bright and an edge less dark.
    const auto kill = text.startsWith ("KILL") || text == "SOLO";
    auto lamp = radial (m.brighter (kill ? 0.35f : 1.1f), cx, cy, m.withMultipliedBrightness (kill ? 0.45f : 0.28f),
                        cx + 0.65f * dw, cy);
    // A middle stop at 55% of the radius. With w = 48 the lens is 40 wide and the radius 26, so
    // the lens's side, 20 from the centre, lies about 77% of the way out.
    lamp.addColour (0.55, m.withMultipliedBrightness (kill ? 0.72f : 0.8f));
    fillRounded (g, L, 1.5f, lamp);
    scanLines (g, L, dh, argb (0x18000000));
    fillRounded (g, L, 1.5f, linear (argb (kill ? 0x08ffc864 : 0x14ffc864), cx, 4, clear, cx, cy));
    static const juce::StringArray noBloom { "KILL", "SOLO", "RADIO", "TRIGGER", "HOLD", "MAN", "BEND" };
    if (! noBloom.contains (text))
        fillRounded (g, rect (-4, -4, w + 8, h + 8), 6,
                     radial (m.withAlpha ((juce::uint8) 0x29), w / 2, h / 2, clear, w / 2, h / 2 + 1.1f * h));
}

void paintUnlitLamp (juce::Graphics& g, const juce::String& text, juce::Colour m, bool custom, float w, float h)
{
    const auto dw = juce::jmax (w - 8, 0.0f), dh = juce::jmax (h - 8, 0.0f);
    const auto L = rect (4, 4, dw, dh);
    const auto cx = dw / 2 + 4;
    fillRounded (g, L, 1.5f, linear (argb (0xff221e18), cx, 4, argb (0xff181410), cx, dh + 4));
    static const juce::StringArray noHint { "SOLO", "RADIO", "DELAY", "PHASER", "PHASE" };
    // Without a custom colour, exactly 0xffff9800 gets no outline. KILL labels and the listed
    // words go without one even when the colour is custom.
    if ((custom || m != argb (0xffff9800)) && ! text.startsWith ("KILL") && ! noHint.contains (text))
        outlineRounded (g, L, 1.5f, 0.8f, m.withAlpha ((juce::uint8) 0x2e));
    scanLines (g, L, dh, argb (0x22000000));
}
// All of the standard face but the learn glow: what a kept picture holds.
void paintStandardBody (juce::Graphics& g, const juce::String& text, juce::Colour m, bool custom, bool lit, bool hover,
                        int wi, int hi)
{
    const auto w = (float) wi, h = (float) hi;
    fillRounded (g, rect (0, 0, w, h), 2,
                 lit ? linear (argb (0xff1e1c1a), w / 2, 0, argb (0xff141210), w / 2, h)
                     : linear (argb (0xff161412), w / 2, 0, argb (0xff0e0c0a), w / 2, h));
    paintBevel (g, wi, hi, lit);
    const auto dw = juce::jmax (w - 8, 0.0f), dh = juce::jmax (h - 8, 0.0f);
    fillRounded (g, rect (3, 3, dw + 2, dh + 2), 2.5f, argb (0xcc000000));
    if (lit)
        paintLitLamp (g, text, m, w, h);
    else
        paintUnlitLamp (g, text, m, custom, w, h);
    if (hover)
        fillRounded (g, rect (4, 4, dw, dh), 1.5f, argb (0x0cffffff));
    // Drawn last because the lit lamp's glow spreads over the button's edges.
    outlineRounded (g, rect (0.5f, 0.5f, w - 1, h - 1), 2, 1, juce::Colours::black);
}
}   // namespace

void RudovEzezareLookAndFeel::paintStandardFace (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto wi = button.getWidth(), hi = button.getHeight();
    const auto w = (float) wi, h = (float) hi;
    if (button.getComponentID() == "preset_screen")
    {
        paintScreenFace (g, w, h, down);
        return;
    }
    // A see-through button colour means no face at all, and no learn glow either.
    if (button.findColour (juce::TextButton::buttonColourId).isTransparent())
        return;

    bool custom = false;
    const auto m = lampColour (button, *this, custom);
    const auto text = button.getButtonText();
    const auto lit = button.getToggleState() || (isPressLitWord (text) && down);
    // Hover is dropped while the button is down or lit, so the hover and lit flags are never set
    // together.
    const auto hover = highlighted && ! down && ! lit;
    // The last number packs the flags as lit 1, custom 2 and hover 4: a lit button with its own
    // colour gives 3.
    const FaceKey key { text, wi, hi, m.getARGB(), 0.0f, (lit ? 1 : 0) | (custom ? 2 : 0) | (hover ? 4 : 0) };
    // The lambda holds references to this method's locals, so it may only be run during this call.
    standardFaces.paint (g, key, [&] (juce::Graphics& face) { paintStandardBody (face, text, m, custom, lit, hover, wi, hi); });
    drawLearnGlowIfTarget (g, button, LearnGlow::C);
}
