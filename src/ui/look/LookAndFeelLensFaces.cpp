/*
 * Paints button faces from kept pictures, in two families. The three lens painters each build a
 * recipe of colours and strengths and hand it to paintKeptLens, which keys the picture in the
 * shared lensFaces and draws it with paintLensFamily. The siren slot works out its own state,
 * keeps its keycap in sirenKeys and lays the learn glow on top afterwards, outside the picture. In
 * both, what the drawing code reads must follow from the key's size, colour and flags, or one
 * button could show another's face.
 */
#include "ui/look/RudovEzezareLookAndFeel.h"

#include "ui/look/ButtonSelectors.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/LookAndFeelButtonGlows.h"
#include "ui/look/LookAndFeelDrawing.h"

using namespace lookdraw;

namespace
{
// One member of the lens family: a dark bevelled body with a lamp window.
struct LensRecipe
{
    // `centre`, `stop` and `edge` colour the lit lamp from the middle outwards; `c` tints the
    // unlit window and the bloom.
    juce::Colour c, centre, edge, stop;
    float bloomAlpha;   // 0: no bloom
    float unlitAlpha;
};

void paintLensFamily (juce::Graphics& g, int wi, int hi, bool lit, const LensRecipe& r)
{
    // A button of 40 by 30 gives w1 = 39 and h1 = 29, and a window of 31 by 21 starting at 4.5.
    // The clamps to zero keep tiny buttons from producing negative sizes.
    const auto w1 = (float) juce::jmax (wi - 1, 0), h1 = (float) juce::jmax (hi - 1, 0);
    fillRounded (g, rect (0.5f, 0.5f, w1, h1), 2,
                 linear (argb (0xff1e1c1a), w1 / 2 + 0.5f, 0.5f, argb (0xff141210), w1 / 2 + 0.5f, h1 + 0.5f));
    const auto dw = juce::jmax (w1 - 8, 0.0f), dh = juce::jmax (h1 - 8, 0.0f);
    // The dark recess is one pixel larger than the window on each side, so it remains as a frame
    // once the window is filled.
    fillRounded (g, rect (3.5f, 3.5f, dw + 2, dh + 2), 2.5f, argb (0xcc000000));
    const auto L = rect (4.5f, 4.5f, dw, dh);
    const auto cx = dw / 2 + 4.5f, cy = dh / 2 + 4.5f;
    if (! lit)
    {
        fillRounded (g, L, 1.5f, argb (0xff161412));
        fillRounded (g, L, 1.5f, radial (r.c.withAlpha (r.unlitAlpha), cx, cy, juce::Colour (0x00000000u), cx, dh + 4.5f));
        return;
    }
    // The gradient's radius is 0.65 of the window's width, with `stop` a little past halfway. A
    // window 31 wide has a radius of about 20 pixels and reaches `stop` at about 11.
    auto lamp = radial (r.centre, cx, cy, r.edge, cx + 0.65f * dw, cy);
    lamp.addColour (0.55, r.stop);
    fillRounded (g, L, 1.5f, lamp);
    {
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (L, 1.5f);
        g.reduceClipRegion (clip);
        g.setColour (argb (0x18000000));
        // Darkens every second pixel row. The cast drops the half, so each line fills one whole
        // row instead of blurring over two: a window 21 high gets rows 5, 7 and so on to 23.
        for (float y = 5.5f; y < dh + 4.5f; y += 2)
            g.fillRect (rect (4.5f, (float) (int) y, dw, 1));
    }
    fillRounded (g, L, 1.5f, linear (argb (0x26ffc864), cx, 4.5f, juce::Colour (0x00000000u), cx, cy));
    // The bloom's rectangle reaches 3.5 pixels past the button on each side, and its fade is
    // measured by height, not width.
    if (r.bloomAlpha > 0)
        fillRounded (g, rect (-3.5f, -3.5f, w1 + 8, h1 + 8), 6,
                     radial (r.c.withAlpha (r.bloomAlpha), w1 / 2 + 0.5f, h1 / 2 + 0.5f, juce::Colour (0x00000000u),
                             w1 / 2 + 0.5f, h1 / 2 + 0.5f + 1.1f * h1));
}

constexpr float alphaOf (juce::uint8 byte) { return (float) byte / 255.0f; }

// The value goes into the picture key from bit 1 upwards, above the lit flag, so a lit `rewind`
// gives 1 | 4 = 5. Without it, two kinds of the same size and colour would share a picture despite
// their different recipes.
enum class LensKind
{
    sirenPad,
    lens,
    rewind
};

// The lens family's faces are kept per size, colour and lamp: they carry no learn glow.
void paintKeptLens (KeptFaces& faces, juce::Graphics& g, juce::Button& button, bool lit, LensKind kind,
                    const LensRecipe& recipe)
{
    const auto w = button.getWidth(), h = button.getHeight();
    // Of the recipe, `c` alone enters the key. That is enough while the other entries follow from
    // `c` and the kind; a recipe that varies with anything else needs another part in the key.
    faces.paint (g, { {}, w, h, recipe.c.getARGB(), 0.0f, (lit ? 1 : 0) | ((int) kind << 1) },
                 [&] (juce::Graphics& face) { paintLensFamily (face, w, h, lit, recipe); });
}
}   // namespace

void RudovEzezareLookAndFeel::paintSirenPadFace (juce::Graphics& g, juce::Button& button, bool down)
{
    const auto c = sirenLampColour (button);
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, button.getWidth(), button.getHeight());
    paintKeptLens (lensFaces, g, button, button.getToggleState() || down, LensKind::sirenPad,
                   { c, c.brighter (1.1f), c.withMultipliedBrightness (0.28f), c.withMultipliedBrightness (0.8f), 0.0f,
                     alphaOf (0x08) });
}

void RudovEzezareLookAndFeel::paintLensFace (juce::Graphics& g, juce::Button& button, bool lit)
{
    const auto c = lensFaceColour (button);
    paintKeptLens (lensFaces, g, button, lit, LensKind::lens,
                   { c, c.brighter (0.45f), c.withMultipliedBrightness (0.28f), c.withMultipliedBrightness (0.7f),
                     alphaOf (0x4c), alphaOf (0x0f) });
}

void RudovEzezareLookAndFeel::paintRewindFace (juce::Graphics& g, juce::Button& button, bool lit)
{
    // The colour is looked up under a fixed text, not the button's own, and the lamp's centre is a
    // fixed orange.
    const auto c = colourForButtonText ("REWIND");
    paintKeptLens (lensFaces, g, button, lit, LensKind::rewind,
                   { c, argb (0xffff7a00), c.withMultipliedBrightness (0.28f), c.withMultipliedBrightness (0.8f), 0.3f,
                     0.06f });
}

namespace
{
void paintSirenKey (juce::Graphics& g, float kw, float kh, float r, juce::Colour k, bool pressed, bool toggled,
                    bool highlighted)
{
    // A pressed key has a fainter shadow, set closer to it, so it seems to sit lower.
    if (pressed)
        fillRounded (g, rect (3, 4, kw - 1, kh), r, argb (0x30000000));
    else
        fillRounded (g, rect (4, 7, kw - 3, kh), r, argb (0x58000000));

    juce::Path key;
    key.addRoundedRectangle (2.5f, 2.5f, kw, kh, r);
    auto body = pressed ? linear (argb (0xff1c1c1a), 2.5f, 2.5f, argb (0xff141412).interpolatedWith (k, 0.13f), 2.5f, kh + 2.5f)
                        : linear (argb (0xff343432), 2.5f, 2.5f, argb (0xff1e1e1c), 2.5f, kh + 2.5f);
    if (! pressed)
        body.addColour (0.48, argb (0xff2c2c2a));
    g.setGradientFill (body);
    g.fillPath (key);
    {
        // Holds the shading, tint and edge lines inside the rounded key. The outline is stroked
        // after this block because the clip would cut away its outer half.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (key);
        const auto sx = kw / 2 + 2.5f, sy = 0.52f * kh + 2.5f;
        auto shade = radial (argb (0x44000000), sx, sy, juce::Colour (0x00000000u), sx + 0.64f * kw, sy);
        shade.addColour (0.55, argb (0x1a000000));
        g.setGradientFill (shade);
        g.fillRect (rect (2.5f, 2.5f, kw, kh));
        // Toggled wins over highlighted, so hovering adds no tint to a key that is on.
        const auto tint = toggled ? (pressed ? 0.26f : 0.18f) : highlighted ? 0.07f
                                                                            : 0.0f;
        if (tint > 0)
        {
            g.setGradientFill (radial (k.withAlpha (tint), sx, sy, juce::Colour (0x00000000u), sx + 0.64f * kw, sy));
            g.fillRect (rect (2.5f, 2.5f, kw, kh));
        }
        // Pressing reverses the bevel: the top and left lines turn from light to dark, and the
        // bottom one grows heavier.
        line (g, r + 2.5f, 4.5f, kw + 2.5f - r, 4.5f, pressed ? 0.8f : 2.2f, argb (pressed ? 0x16000000 : 0x16ffffff));
        line (g, 5, r + 2.5f, 5, kh + 2.5f - r, 1.5f, argb (pressed ? 0x0c000000 : 0x08ffffff));
        line (g, r + 2.5f, kh + 0.5f, kw + 2.5f - r, kh + 0.5f, pressed ? 2.2f : 1.5f,
              argb (pressed ? 0xa4000000 : 0x88000000));
        line (g, kw, r + 2.5f, kw, kh + 2.5f - r, 1.5f, argb (0x70000000));
        if (pressed)
        {
            g.setGradientFill (linear (argb (0x46000000), 2.5f, 2.5f, juce::Colour (0x00000000u), 2.5f, kh / 2 + 2.5f));
            g.fillRect (rect (2.5f, 2.5f, kw, kh / 2));
        }
    }
    g.setColour (argb (0xff080806));
    g.strokePath (key, juce::PathStrokeType (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    line (g, r + 2.5f, 3, kw + 2.5f - r, 3, 0.7f, argb (pressed ? 0x10000000 : 0x08ffffff));
}
}   // namespace

void RudovEzezareLookAndFeel::paintSirenSlotFace (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto kw = (float) button.getWidth() - 5, kh = (float) button.getHeight() - 5;
    if (kw < 4 || kh < 4)
        return;
    // A button of 30 by 30 has a key of 25 and a corner of 4; from a shorter key side of about 31
    // the corner stays at 5.
    const auto r = juce::jmin (0.16f * juce::jmin (kw, kh), 5.0f);
    const auto toggled = button.getToggleState();
    // A toggled button that is not toggleable keeps its raised look and gets the weaker toggled
    // tint.
    const auto pressed = down || (button.isToggleable() && toggled);
    const auto k = sirenKeyColour (button);
    // One bit for each state paintSirenKey reads; `kw`, `kh` and `r` follow from the button's
    // size, which is in the key already.
    const auto flags = (pressed ? 1 : 0) | (toggled ? 2 : 0) | (highlighted ? 4 : 0);
    sirenKeys.paint (g, { {}, button.getWidth(), button.getHeight(), k.getARGB(), 0.0f, flags },
                     [&] (juce::Graphics& face) { paintSirenKey (face, kw, kh, r, k, pressed, toggled, highlighted); });
    // Every keycap can take a mapping, so every keycap glows while either mode waits.
    if (midiLearnModeOn || keyAssignModeOn)
        drawLearnGlow (g, LearnGlow::B, button.getWidth(), button.getHeight());
}
