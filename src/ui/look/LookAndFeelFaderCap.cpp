#include "ui/look/LookAndFeelFaderCap.h"

#include "ui/look/LookAndFeelDrawing.h"

using namespace lookdraw;

namespace
{
juce::ColourGradient alongGradient (juce::Colour a, float from, juce::Colour b, float to)
{
    return linear (a, 0, from, b, 0, to);
}

juce::Path endBand (float B, float e, float outer, float bulge, float inner, float innerControl)
{
    juce::Path p;
    p.startNewSubPath (e, outer);
    p.quadraticTo (B / 2, bulge, B - e, outer);
    p.lineTo (B - e, inner);
    p.quadraticTo (B / 2, innerControl, e, inner);
    p.closeSubPath();
    return p;
}

void drawShading (juce::Graphics& g, const FaderCapShape& s)
{
    const auto B = s.breadth, L = s.length, e = 0.14f * B, q = s.bandControlInset;
    auto nearGrad = alongGradient ({}, 0, argb (0x61000000), 0.35f * L);
    nearGrad.addColour (0.6, argb (0x2e000000));
    g.setGradientFill (nearGrad);
    g.fillPath (endBand (B, e, 0, 0.175f * L, 0.35f * L, 0.35f * L - q));
    auto farGrad = alongGradient (argb (0x61000000), 0.65f * L, {}, L);
    farGrad.addColour (0.4, argb (0x2e000000));
    g.setGradientFill (farGrad);
    g.fillPath (endBand (B, e, L, 0.825f * L, 0.65f * L, 0.65f * L + q));

    g.setGradientFill (linear (argb (0x8c505050), 0, 0, {}, e, 0));
    g.fillRect (rect (0, 0, e, L));
    g.setGradientFill (linear ({}, B - e, 0, argb (0x663c3c3c), B, 0));
    g.fillRect (rect (B - e, 0, e, L));

    for (float a = 0; a < B; a += 3)
        line (g, a, 0, a, L, 0.3f, argb (0x0affffff));

    g.setGradientFill (alongGradient (argb (0x59787878), 0, {}, 6));
    g.fillRect (rect (0, 0, B, 6));
    g.setGradientFill (alongGradient ({}, L - 6, argb (0x40646464), L));
    g.fillRect (rect (0, L - 6, B, 6));
}

void drawGroove (juce::Graphics& g, float B, float L)
{
    auto grad = alongGradient (argb (0xa6000000), 0.35f * L, argb (0xa6000000), 0.65f * L);
    grad.addColour (0.25, argb (0x59000000));
    grad.addColour (0.5, argb (0x3f0a0a0a));
    grad.addColour (0.75, argb (0x59000000));
    g.setGradientFill (grad);
    g.fillRect (rect (0, 0.35f * L, B, 0.3f * L));
    line (g, 0, 0.35f * L, B, 0.35f * L, 1.5f, argb (0xb3000000));
    line (g, 0, 0.65f * L, B, 0.65f * L, 1.5f, argb (0xb3000000));
}

void drawIndicator (juce::Graphics& g, const FaderCapShape& shape)
{
    const auto s = shape.indicatorThickness, i = shape.indicatorInset;
    const auto top = shape.length / 2 - s / 2, width = shape.breadth - 2 * i;
    g.setColour (argb (0x66000000));
    g.fillRect (rect (i, top - 2, width, 2));
    auto grad = alongGradient (argb (0xffd0d0ce), top, argb (0xffc8c8c6), top + s);
    grad.addColour (0.35, argb (0xfff4f4f2));
    grad.addColour (0.65, argb (0xffe8e8e6));
    fillRounded (g, rect (i, top, width, s), s / 2, grad);
    fillRounded (g, rect (i, top, width, 0.45f * s), s / 2, argb (0x59ffffff));
    g.setColour (argb (0x4d000000));
    g.fillRect (rect (i, top + s, width, 2));
}

void drawSideLines (juce::Graphics& g, float B, float L)
{
    const auto e = 0.14f * B;
    line (g, e, 0, e, L, 0.8f, argb (0x8c000000));
    line (g, e + 0.8f, 0, e + 0.8f, L, 0.5f, argb (0x0fffffff));
    line (g, B - e, 0, B - e, L, 0.8f, argb (0x8c000000));
    line (g, B - e + 0.8f, 0, B - e + 0.8f, L, 0.5f, argb (0x0dffffff));
}
} // namespace

void drawFaderCap (juce::Graphics& g, juce::Rectangle<float> screenBounds, const FaderCapShape& shape,
                   const juce::AffineTransform& toScreen)
{
    const auto B = shape.breadth, L = shape.length, c = shape.corner;
    if (B <= 0 || L <= 0)
        return;

    fillRounded (g, rect (screenBounds.getX() + 2, screenBounds.getY() + 4, screenBounds.getWidth() - 4,
                          screenBounds.getHeight()),
                 c + 1, argb (0x80000000));

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (toScreen);
    juce::Path body;
    body.addRoundedRectangle (0, 0, B, L, c);
    auto bodyGrad = linear (argb (0xff2e2e2e), 0, 0, argb (0xff282828), B, 0);
    bodyGrad.addColour (0.12, argb (0xff1e1e1e));
    bodyGrad.addColour (0.5, argb (0xff181818));
    bodyGrad.addColour (0.88, argb (0xff1c1c1c));
    g.setGradientFill (bodyGrad);
    g.fillPath (body);
    {
        const juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (body);
        drawShading (g, shape);
        drawGroove (g, B, L);
        drawIndicator (g, shape);
        drawSideLines (g, B, L);
    }
    outlineRounded (g, rect (0.5f, 0.5f, B - 1, L - 1), c - 0.5f, 0.75f, argb (0xe6000000));
    line (g, 0.5f, c, 0.5f, L - c, 0.6f, argb (0x40a0a0a0));
}
