/*
 * Draws the legends of text buttons. drawButtonText walks an ordered chain of tests on the
 * component ID, the button's kind and its text, and the first match picks the painter; what
 * matches nothing gets the standard legend. Several painters hand their drawing to a legend store
 * (otherLegends, lensLegends, standardLegends) as a key plus a lambda, and the key carries the
 * values the lambda's picture varies with. Unlit colours mostly pass through readableOn with the
 * ground they lie on, so a new face colour has to be matched by the ground constants here.
 */
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include "ui/look/ButtonSelectors.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/LookAndFeelButtonGlows.h"
#include "ui/look/LookAndFeelDrawing.h"

#include <cmath>

using namespace lookdraw;

namespace
{
// The lightest parts of the faces an unlit legend is written on (the standard
// lamp, a lens, a siren key, the siren button), where a dim legend reads worst.
constexpr juce::uint32 unlitLampGround = 0xff221e18, lensGround = 0xff161412, sirenKeyGround = 0xff343432,
                       sirenFaceGround = 0xff5a3a1a, screenGround = 0xff020604;

// What an unlit legend of `b` lies on: its face, or behind a button without one
// the panel, or the colour its owner gives as its "legendGround" property.
juce::Colour unlitLegendGround (const juce::Button& b)
{
    if (b.findColour (juce::TextButton::buttonColourId).isTransparent())
    {
        // Going through int64 keeps all 32 bits of the ARGB value whether the owner stored an int
        // or an int64: an int of -1 becomes 0xffffffff.
        if (const auto* ground = b.getProperties().getVarPointer ("legendGround"))
            return juce::Colour ((juce::uint32) (juce::int64) *ground);
        return palette (Palette::panel);
    }
    if (b.getComponentID() == "preset_screen")
        return argb (screenGround);
    return argb (b.getButtonText().startsWith ("SIREN") ? sirenFaceGround : unlitLampGround);
}

void fillTriangle (juce::Graphics& g, float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path p;
    p.addTriangle (x1, y1, x2, y2, x3, y3);
    g.fillPath (p);
}

void drawTransportSymbol (juce::Graphics& g, const juce::String& text, bool toggled, float w, float h)
{
    // A 60 x 24 button gets insets of 10.8 and 4.8, leaving a 38.4 x 14.4 symbol. The minimum
    // insets win on small buttons: at 9 px wide, W is 1 and nothing is drawn.
    const auto ix = juce::jmax (0.18f * w, 4.0f), iy = juce::jmax (0.2f * h, 3.0f);
    const auto W = juce::jmax (w - 2 * ix, 0.0f), H = juce::jmax (h - 2 * iy, 0.0f);
    if (W < 2 || H < 2)
        return;
    auto colour = argb (0xffaaaaaa);
    // NEXT and PAUSE have no colour of their own and take the accent when toggled.
    if (toggled)
        colour = text == "PLAY"      ? palette (Palette::green)
                 : text == "STOP"    ? argb (0xffff3b5c)
                 : text == "RESTART" ? argb (0xffe08040)
                                     : palette (Palette::accent);
    g.setColour (colour);
    if (text == "PLAY")
        fillTriangle (g, ix, iy, ix, iy + H, ix + W, iy + H / 2);
    else if (text == "RESTART")
    {
        // The bar ends at ix + 2 and the triangle's tip stops at ix + 4, which keeps a 2 px gap
        // between them. NEXT mirrors the same figures on the right.
        g.fillRect (rect (ix, iy, 2, H));
        fillTriangle (g, ix + W, iy, ix + W, iy + H, ix + 4, iy + H / 2);
    }
    else if (text == "NEXT")
    {
        fillTriangle (g, ix, iy, ix, iy + H, ix + W - 4, iy + H / 2);
        g.fillRect (rect (ix + W - 2, iy, 2, H));
    }
    else if (text == "PAUSE")
    {
        g.fillRect (rect (ix, iy, 0.3f * W, H));
        g.fillRect (rect (ix + 0.7f * W, iy, 0.3f * W, H));
    }
    else
        g.fillRect (rect (ix + 1, iy, W - 2, H));
}

void drawPlainDialogText (juce::Graphics& g, juce::TextButton& b, int w, int h)
{
    g.setColour (b.findColour (b.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    if (b.getButtonText() == "PLAY")
    {
        // On a very small button W or H is clamped to 0, which gives a triangle without area
        // instead of one turned inside out.
        const auto ix = juce::jmax (0.22f * (float) w, 6.0f), iy = juce::jmax (0.22f * (float) h, 4.0f);
        const auto W = juce::jmax ((float) w - 2 * ix, 0.0f), H = juce::jmax ((float) h - 2 * iy, 0.0f);
        fillTriangle (g, ix, iy, ix, iy + H, ix + W, iy + H / 2);
        return;
    }
    g.setFont (legendFont ((float) h, 0.38f, 10, 13, 0));
    g.drawText (b.getButtonText(), juce::Rectangle<int> (4, 4, juce::jmax (w - 8, 0), juce::jmax (h - 8, 0)),
                juce::Justification::centred, true);
}

juce::Colour headerTextColour (const juce::TextButton& b, const juce::String& text)
{
    // The first word found wins, so a text holding both RADIO and REC is green. This base colour
    // is used only while the button is off.
    const auto base = text.containsIgnoreCase ("RADIO")      ? argb (0xff55dd55)
                      : text.containsIgnoreCase ("REC")      ? argb (0xffff4040)
                      : text.containsIgnoreCase ("PLAYLIST") ? palette (Palette::green)
                      : text.containsIgnoreCase ("DECK")     ? argb (0xffffb41f)
                                                             : argb (0xfff0e6d0);
    // Off, the dimmed colour is checked against the dark face. On, the face is lit, so the legend
    // switches to a dark ink, except for KILL and MUTE, which take the palette's text colour.
    if (! b.getToggleState())
        return readableOn (base.withAlpha (0.85f), unlitLegendGround (b));
    if (text.containsIgnoreCase ("RADIO ON"))
        return juce::Colours::black;
    if (text.containsIgnoreCase ("KILL") || text.containsIgnoreCase ("MUTE"))
        return palette (Palette::text);
    return argb (0xff111111);
}

void drawHeaderText (juce::Graphics& g, const juce::String& text, juce::Colour colour, int w, int h)
{
    g.setFont (legendFont ((float) h, 0.4f, 10, 13, 0.06f));
    g.setColour (colour);
    g.drawText (text, juce::Rectangle<int> (0, 0, w, h), juce::Justification::centred, true);
}

juce::Colour sirenSlotTextColour (const juce::String& text, bool toggled, bool pressed)
{
    // Slot words stay grey even when toggled; only the press changes their alpha, from 0.8 to 1.
    // Other texts turn amber when toggled.
    const auto slotWord = text.startsWith ("SET S") || text == "S1" || text == "S2" || text == "S3" || text == "S4";
    const auto colour = slotWord  ? argb (0xffb8b4ac).withAlpha (pressed ? 1.0f : 0.8f)
                        : toggled ? argb (0xffffd060)
                                  : argb (0xff8a8680).withAlpha (0.85f);
    return readableOn (colour, argb (sirenKeyGround));
}

void drawSirenSlotText (juce::Graphics& g, const juce::String& text, juce::Colour colour, bool pressed, int w, int h)
{
    g.setFont (legendFont ((float) h, 0.35f, 8, 12.5f, 0.05f));
    // A press moves shadow and text down together by 1.5 px: the shadow goes from 1 to 2.5 and the
    // text from 0 to 1.5, so the 1 px drop between them stays.
    const auto o = pressed ? 1.5f : 0.0f;
    g.setColour (argb (0x55000000));
    g.drawText (text, rect (0, o + 1, (float) w, (float) h), juce::Justification::centred, true);
    g.setColour (colour);
    g.drawText (text, rect (0, o, (float) w, (float) h), juce::Justification::centred, true);
}

void drawRewindText (juce::Graphics& g, const juce::String& text, bool lit, int w, int h)
{
    const auto c = colourForButtonText ("REWIND");
    g.setFont (legendFont ((float) h, 0.4f, 9, 13, 0.06f));
    if (lit)
    {
        g.setColour (juce::Colours::black);
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
        return;
    }
    drawGlowLegend (g, text, w, h, c.withAlpha (0.2f), c.withAlpha (0.42f), argb (0xfff4b077).withAlpha (0.95f));
}

void drawSirenPadText (juce::Graphics& g, const juce::String& text, juce::Colour lamp, bool lit, int w, int h)
{
    g.setFont (legendFont ((float) h, 0.38f, 8, 12, 0.06f));
    if (lit)
    {
        g.setColour (juce::Colours::black);
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
        return;
    }
    // The halo passes use text areas up to 2 px larger than the button on each side. The clip
    // holds them to its bounds, and the saved state gives the caller its old clip back.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, w, h);
    drawGlowLegend (g, text, w, h, lamp);
}

// The legends kept together, told apart by kind and by whether they are lit.
enum class Legend
{
    sirenPad,
    sirenSlot,
    header,
    rewind
};

// The kind sits above the lowest bit, which holds the lit state: a lit siren slot is 3 and an
// unlit header 4. No two kinds share a value, so equal text, size and colour still give different
// keys.
int legendFlags (Legend kind, bool lit) { return ((int) kind << 1) | (lit ? 1 : 0); }

// The "fontScale" property: a number, or a text holding one; anything else,
// or a scale that would make text vanish, is 1.
float fontScaleOf (const juce::Button& b)
{
    // A missing property reads as a void var, matches neither branch and leaves the scale at 1. A
    // text of "1.2" gives 1.2, while "0" and "-1" parse but fail the test for a positive scale and
    // end as 1.
    const auto v = b.getProperties()["fontScale"];
    auto scale = 1.0;
    if (v.isDouble() || v.isInt() || v.isInt64())
        scale = (double) v;
    else if (v.isString() && v.toString().trim().containsOnly ("0123456789.+-eE") && v.toString().trim().isNotEmpty())
        scale = v.toString().getDoubleValue();
    return std::isfinite (scale) && scale > 0 ? (float) scale : 1.0f;
}

bool isCompactLabel (const juce::String& id, const juce::String& text, int w)
{
    // These IDs keep the standard legend at any width. For the rest, the widths below are the
    // least at which the fixed 13 px legend is used: EQ at 33 px wide falls through to the
    // standard legend, whose size follows the height.
    if (id.startsWith ("d1_") || id.startsWith ("d2_") || id == "cp_eq_on")
        return false;
    return (text == "EQ" && w >= 34) || (text == "DELAY" && w >= 66) || (text == "REVERB" && w >= 74);
}

// The standard face stays dark in every theme: a legend in the palette's text
// colour reads there only while that colour is light. A face left transparent
// shows the panel behind, where the palette's text always reads.
juce::Colour legendOnFace (const juce::Button& b, juce::Colour legend)
{
    const auto faceDrawn = ! b.findColour (juce::TextButton::buttonColourId).isTransparent();
    // Only a legend in exactly the palette's text colour is swapped; any other passes unchanged.
    // Both callers then run the result through readableOn.
    return faceDrawn && legend == palette (Palette::text) ? textOnDarkSlot() : legend;
}

bool isPadLetterLegend (const juce::String& id, const juce::String& text)
{
    // The length is tested first, so text[0] is read only when there is a character.
    if (text.length() != 1 || text[0] < 'A' || text[0] > 'H')
        return false;
    // H counts as a pad letter on the preset screen only. Elsewhere it gets the standard legend,
    // in step with the background painter's letter test, which ends at G.
    return id == "preset_screen" || text != "H";
}
}   // namespace

// The order of the tests is part of the behaviour. "plainDialog" and "header" come before the
// transport words, so a button with either ID that reads STOP shows the word, not a square.
void RudovEzezareLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool down)
{
    const auto w = b.getWidth(), h = b.getHeight();
    if (outsideButtonGuard (w, h))
        return;
    const auto id = b.getComponentID();
    const auto text = b.getButtonText();
    const auto toggled = b.getToggleState();

    // drawButtonBackground returns early for this ID too, so neither pass draws anything.
    if (id == "xoverCollapsedKill")
        return;
    if (id == "knobTitleCream")
    {
        g.setFont (legendFont ((float) h, 0.4f, 9, 13, 0.06f));
        g.setColour (b.findColour (juce::TextButton::textColourOffId));
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
    }
    else if (isLensButton (b))
        drawLensFaceText (g, b, toggled || down);
    else if (isSirenPadButton (b))
    {
        const auto lit = toggled || down;
        const auto lamp = sirenLampColour (b);
        otherLegends.paint (g, { text, w, h, lamp.getARGB(), 0.0f, legendFlags (Legend::sirenPad, lit) },
                            [&] (juce::Graphics& legend) { drawSirenPadText (legend, text, lamp, lit, w, h); });
    }
    else if (isSirenSlotButton (b))
    {
        // A toggleable button that is on looks held down. One that is toggled without being
        // toggleable changes colour at most and does not shift.
        const auto pressed = down || (b.isToggleable() && toggled);
        const auto colour = sirenSlotTextColour (text, toggled, pressed);
        otherLegends.paint (g, { text, w, h, colour.getARGB(), 0.0f, legendFlags (Legend::sirenSlot, pressed) },
                            [&] (juce::Graphics& legend) { drawSirenSlotText (legend, text, colour, pressed, w, h); });
    }
    else if (id == "plainDialog")
        drawPlainDialogText (g, b, w, h);
    else if (id == "header")
    {
        // The on state already shows in the colour, which is part of the key, so the lit flag can
        // stay false.
        const auto colour = headerTextColour (b, text);
        otherLegends.paint (g, { text, w, h, colour.getARGB(), 0.0f, legendFlags (Legend::header, false) },
                            [&] (juce::Graphics& legend) { drawHeaderText (legend, text, colour, w, h); });
    }
    else if (text == "PLAY" || text == "PAUSE" || text == "STOP" || text == "RESTART" || text == "NEXT")
        drawTransportSymbol (g, text, toggled, (float) w, (float) h);
    else if (text == "REWIND")
    {
        const auto lit = down || toggled;
        // The colour field is 0 because the painter looks its colours up from the fixed word
        // REWIND; only the lit flag tells the two pictures apart.
        otherLegends.paint (g, { text, w, h, 0, 0.0f, legendFlags (Legend::rewind, lit) },
                            [&] (juce::Graphics& legend) { drawRewindText (legend, text, lit, w, h); });
    }
    else if (isCompactLabel (id, text, w))
    {
        g.setFont (makeUiFont (13.0f, true).withExtraKerningFactor (0.06f));
        // Off, the legend lies on the dark unlit face in every theme.
        g.setColour (toggled ? juce::Colours::black
                             : readableOn (legendOnFace (b, palette (Palette::text)), unlitLegendGround (b)));
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    }
    else if (isPadLetterLegend (id, text))
    {
        g.setFont (legendFont ((float) h, 0.45f, 9, 13, 0));
        // Outside the preset screen a pad letter keeps one colour whether or not it is toggled.
        g.setColour (id != "preset_screen" ? palette (Palette::text)
                     : toggled             ? argb (0xff88ffaa)
                                           : argb (0xff3cb43c).withAlpha (0.85f));
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
    }
    else
    {
        // The glow is painted straight onto the button, after the legend. Inside the keyed drawing
        // it would not fit, since the key has no field for the pulse.
        drawStandardButtonText (g, b);
        drawLearnGlowIfTarget (g, b, LearnGlow::D);
    }
}

void RudovEzezareLookAndFeel::drawLensFaceText (juce::Graphics& g, juce::TextButton& b, bool lit)
{
    const auto w = b.getWidth(), h = b.getHeight();
    const auto text = b.getButtonText();
    // A lit lens is bright, so its legend is plain black without a halo. The unlit one glows in
    // the lens colour, lifted where needed to read on the dark lens.
    const auto colour = lit ? juce::Colours::black : readableOn (lensFaceColour (b), argb (lensGround));
    lensLegends.paint (g, { text, w, h, colour.getARGB(), 0.0f, lit ? 1 : 0 }, [&] (juce::Graphics& legend) {
        legend.setFont (legendFont ((float) h, 0.4f, 9, 13, 0.06f));
        if (lit)
        {
            legend.setColour (colour);
            legend.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
            return;
        }
        drawGlowLegend (legend, text, w, h, colour);
    });
}

void RudovEzezareLookAndFeel::drawStandardButtonText (juce::Graphics& g, juce::TextButton& b)
{
    const auto w = b.getWidth(), h = b.getHeight();
    const auto text = b.getButtonText();
    // The scale applies after the clamp, so it can leave the 9 to 13 range: a 40 px high button
    // gives 16, clamped to 13, and a scale of 1.5 makes that 19.5.
    const auto height = juce::jlimit (9.0f, 13.0f, 0.4f * (float) h) * fontScaleOf (b);
    const auto c = colourForButtonText (text);
    // Being held down lights only the press-lit words; other buttons have to be toggled on. A lit
    // transport word then glows in its own colour, and any other lit text is nearly black for the
    // lit face.
    const auto lit = b.getToggleState() || (isPressLitWord (text) && b.isDown());
    const auto glowing = lit && isTransportWord (text);
    const auto colour = glowing ? c : lit ? argb (0xeb000000)
                                          : unlitStandardLegend (b, text, c);
    // The scaled height is in the key, so two buttons that differ only in "fontScale" do not share
    // a picture.
    standardLegends.paint (g, { text, w, h, colour.getARGB(), height, glowing ? 1 : 0 }, [&] (juce::Graphics& legend) {
        legend.setFont (makeUiFont (height, true).withExtraKerningFactor (0.06f));
        if (glowing)
        {
            drawGlowLegend (legend, text, w, h, c.withAlpha ((juce::uint8) 0x33), c.withAlpha ((juce::uint8) 0x6b),
                            c.brighter (0.5f).withAlpha ((juce::uint8) 0xf2));
            return;
        }
        legend.setColour (colour);
        legend.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
    });
}

juce::Colour RudovEzezareLookAndFeel::unlitStandardLegend (const juce::TextButton& b, const juce::String& text,
                                                           juce::Colour c)
{
    // An unset colour falls back to the look-and-feel's own, so a difference from that one means
    // the button, or something it inherits from, chose a colour. That choice replaces the word's
    // usual colour.
    const auto own = b.findColour (juce::TextButton::textColourOffId);
    const auto custom = ! own.isTransparent() && own != findColour (juce::TextButton::textColourOffId);
    const auto a = (text == "TRIGGER" || text == "HOLD" || text == "MAN" || text == "BEND") ? 0.9f : 0.58f;
    // The alpha goes on before readableOn, so contrast is judged on the dimmed colour that will be
    // seen.
    return readableOn ((custom ? own : legendOnFace (b, c)).withAlpha (a), unlitLegendGround (b));
}
