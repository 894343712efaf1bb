#include "ui/look/LookAndFeelFaderCap.h"

#include "ui/look/LookAndFeelDrawing.h"

#include <vector>

using namespace lookdraw;

namespace
{
using Outline = std::vector<juce::Point<float>>;

// The closed outlines of `path`, flattened as the renderer flattens paths it fills
// (at `tolerance`), each without its closing point.
std::vector<Outline> flatten (const juce::Path& path, float tolerance)
{
    std::vector<Outline> outlines;
    Outline current;
    const auto keep = [&] {
        if (current.size() > 1 && current.back() == current.front())
            current.pop_back();
        if (current.size() >= 3)
            outlines.push_back (std::move (current));
        current.clear();
    };
    juce::PathFlatteningIterator it (path, {}, tolerance);
    while (it.next())
    {
        if (it.subPathIndex == 0)   // the first segment after a move
            keep();
        if (current.empty())
            current.push_back ({ it.x1, it.y1 });
        current.push_back ({ it.x2, it.y2 });
    }
    keep();
    return outlines;
}

// The cap's pieces cut to its body by geometry, then filled outright. The body
// must not be made a clip path: under one, the framework's renderer intersects
// each filled piece's edge table with the clip's, and on the area's last row a
// piece's row holding as many edges as its table has room for (the curved end
// bands' rows can) is copied one value too far, over the scratch row it is
// copied into: a copy between overlapping memory, undefined behaviour, which
// stopped the sanitised program at the compact face's first paint. A piece cut
// here is filled against the component's own clip only, as any painter's shape
// is. The body is convex, so each piece is cut edge by edge (Sutherland-Hodgman);
// the cut keeps the body's flattened corners, so the pieces end where the body's
// own fill ends.
class BodyCut
{
public:
    BodyCut (const juce::Path& body, float flatness) : tolerance (flatness)
    {
        auto outlines = flatten (body, tolerance);
        if (! outlines.empty())
            outline = std::move (outlines.front());
        float twiceArea = 0;
        for (size_t i = 0; i < outline.size(); ++i)
        {
            const auto a = outline[i], b = outline[(i + 1) % outline.size()];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        turn = twiceArea < 0 ? -1.0f : 1.0f;
    }

    // Fills the part of `piece` inside the body with the current colour or gradient.
    void fill (juce::Graphics& g, const juce::Path& piece) const
    {
        juce::Path inside;
        for (const auto& part : flatten (piece, tolerance))
        {
            const auto cut = cutToBody (part);
            if (cut.size() < 3)
                continue;
            inside.startNewSubPath (cut.front());
            for (size_t i = 1; i < cut.size(); ++i)
                inside.lineTo (cut[i]);
            inside.closeSubPath();
        }
        if (! inside.isEmpty())
            g.fillPath (inside);
    }

    void fill (juce::Graphics& g, juce::Rectangle<float> r) const
    {
        juce::Path piece;
        piece.addRectangle (r);
        fill (g, piece);
    }

    void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, const juce::ColourGradient& grad) const
    {
        g.setGradientFill (grad);
        fillRounded (g, r, corner);
    }

    void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c) const
    {
        g.setColour (c);
        fillRounded (g, r, corner);
    }

    // A line as Graphics::drawLine makes it: a band `thickness` wide with flat ends.
    void line (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness, juce::Colour c) const
    {
        g.setColour (c);
        juce::Path piece;
        piece.addLineSegment ({ x1, y1, x2, y2 }, thickness);
        fill (g, piece);
    }

private:
    void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner) const
    {
        juce::Path piece;
        piece.addRoundedRectangle (r, corner);
        fill (g, piece);
    }

    Outline cutToBody (Outline piece) const
    {
        Outline kept;
        for (size_t i = 0; i < outline.size() && piece.size() >= 3; ++i)
        {
            const auto a = outline[i], b = outline[(i + 1) % outline.size()];
            const auto side = [&] (juce::Point<float> p) {
                return turn * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
            };
            kept.clear();
            for (size_t j = 0; j < piece.size(); ++j)
            {
                const auto p = piece[j], q = piece[(j + 1) % piece.size()];
                const auto sp = side (p), sq = side (q);
                if (sp >= 0)
                    kept.push_back (p);
                if ((sp >= 0) != (sq >= 0))
                    kept.push_back (p + (q - p) * (sp / (sp - sq)));
            }
            piece.swap (kept);
        }
        return piece;
    }

    Outline outline;   // convex
    float tolerance, turn = 1;
};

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

void drawShading (juce::Graphics& g, const BodyCut& cut, const FaderCapShape& s)
{
    const auto B = s.breadth, L = s.length, e = 0.14f * B, q = s.bandControlInset;
    auto nearGrad = alongGradient ({}, 0, argb (0x61000000), 0.35f * L);
    nearGrad.addColour (0.6, argb (0x2e000000));
    g.setGradientFill (nearGrad);
    cut.fill (g, endBand (B, e, 0, 0.175f * L, 0.35f * L, 0.35f * L - q));
    auto farGrad = alongGradient (argb (0x61000000), 0.65f * L, {}, L);
    farGrad.addColour (0.4, argb (0x2e000000));
    g.setGradientFill (farGrad);
    cut.fill (g, endBand (B, e, L, 0.825f * L, 0.65f * L, 0.65f * L + q));

    g.setGradientFill (linear (argb (0x8c505050), 0, 0, {}, e, 0));
    cut.fill (g, rect (0, 0, e, L));
    g.setGradientFill (linear ({}, B - e, 0, argb (0x663c3c3c), B, 0));
    cut.fill (g, rect (B - e, 0, e, L));

    for (float a = 0; a < B; a += 3)
        cut.line (g, a, 0, a, L, 0.3f, argb (0x0affffff));

    g.setGradientFill (alongGradient (argb (0x59787878), 0, {}, 6));
    cut.fill (g, rect (0, 0, B, 6));
    g.setGradientFill (alongGradient ({}, L - 6, argb (0x40646464), L));
    cut.fill (g, rect (0, L - 6, B, 6));
}

void drawGroove (juce::Graphics& g, const BodyCut& cut, float B, float L)
{
    auto grad = alongGradient (argb (0xa6000000), 0.35f * L, argb (0xa6000000), 0.65f * L);
    grad.addColour (0.25, argb (0x59000000));
    grad.addColour (0.5, argb (0x3f0a0a0a));
    grad.addColour (0.75, argb (0x59000000));
    g.setGradientFill (grad);
    cut.fill (g, rect (0, 0.35f * L, B, 0.3f * L));
    cut.line (g, 0, 0.35f * L, B, 0.35f * L, 1.5f, argb (0xb3000000));
    cut.line (g, 0, 0.65f * L, B, 0.65f * L, 1.5f, argb (0xb3000000));
}

void drawIndicator (juce::Graphics& g, const BodyCut& cut, const FaderCapShape& shape)
{
    const auto s = shape.indicatorThickness, i = shape.indicatorInset;
    const auto top = shape.length / 2 - s / 2, width = shape.breadth - 2 * i;
    g.setColour (argb (0x66000000));
    cut.fill (g, rect (i, top - 2, width, 2));
    auto grad = alongGradient (argb (0xffd0d0ce), top, argb (0xffc8c8c6), top + s);
    grad.addColour (0.35, argb (0xfff4f4f2));
    grad.addColour (0.65, argb (0xffe8e8e6));
    cut.fillRounded (g, rect (i, top, width, s), s / 2, grad);
    cut.fillRounded (g, rect (i, top, width, 0.45f * s), s / 2, argb (0x59ffffff));
    g.setColour (argb (0x4d000000));
    cut.fill (g, rect (i, top + s, width, 2));
}

void drawSideLines (juce::Graphics& g, const BodyCut& cut, float B, float L)
{
    const auto e = 0.14f * B;
    cut.line (g, e, 0, e, L, 0.8f, argb (0x8c000000));
    cut.line (g, e + 0.8f, 0, e + 0.8f, L, 0.5f, argb (0x0fffffff));
    cut.line (g, B - e, 0, B - e, L, 0.8f, argb (0x8c000000));
    cut.line (g, B - e + 0.8f, 0, B - e + 0.8f, L, 0.5f, argb (0x0dffffff));
}
}   // namespace

void drawFaderCap (juce::Graphics& g, juce::Rectangle<float> screenBounds, const FaderCapShape& shape,
                   const juce::AffineTransform& toScreen)
{
    const auto B = shape.breadth, L = shape.length, c = shape.corner;
    if (B <= 0 || L <= 0)
        return;

    fillRounded (g, rect (screenBounds.getX() + 2, screenBounds.getY() + 4, screenBounds.getWidth() - 4, screenBounds.getHeight()),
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

    // Flattened as finely, in device pixels, as the renderer flattens the body's fill.
    const auto pixelScale = juce::jmax (1.0e-3f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const BodyCut cut (body, juce::Path::defaultToleranceForMeasurement / pixelScale);
    drawShading (g, cut, shape);
    drawGroove (g, cut, B, L);
    drawIndicator (g, cut, shape);
    drawSideLines (g, cut, B, L);
    outlineRounded (g, rect (0.5f, 0.5f, B - 1, L - 1), c - 0.5f, 0.75f, argb (0xe6000000));
    line (g, 0.5f, c, 0.5f, L - c, 0.6f, argb (0x40a0a0a0));
}
