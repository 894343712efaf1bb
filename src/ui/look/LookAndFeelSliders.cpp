/*
 * Paints linear sliders as faders, back to front: a recessed bed or groove, a fill that shows the
 * value, guide marks, and the cap on top. The entry method turns away unusable sizes, sends
 * LinearVertical to one painter and the other accepted styles to the second, then lays the learn
 * glow over the result. Both painters get the thumb's place as a pixel coordinate and measure
 * their fills from it; the slider itself is asked only for its range, component ID or thumb
 * colour.
 */
#include "ui/look/RudovEzezareLookAndFeel.h"

#include "ui/look/LearnHighlight.h"
#include "ui/look/LookAndFeelDrawing.h"
#include "ui/look/LookAndFeelFaderCap.h"

using namespace lookdraw;

namespace
{
const juce::Colour learnBlue (0xff00aaffu);

// Both tests are strict, so the range must cross zero: -12 to 12 is bipolar, while 0 to 1 and -60
// to 0 are not.
bool isBipolar (const juce::Slider& s) { return s.getMinimum() < 0 && s.getMaximum() > 0; }

void drawFaderBed (juce::Graphics& g, float X, float Y, float W, float H)
{
    const auto cx = X + W / 2;
    fillRounded (g, rect (X, Y - 1, W, H + 2), 3, argb (0xff0c0b09));
    line (g, X + 2, Y, X + W - 2, Y, 1, argb (0x40000000));
    line (g, X + 2, Y + H, X + W - 2, Y + H, 0.5f, argb (0x1affffff));
    outlineRounded (g, rect (X + 0.5f, Y - 0.5f, W - 1, H + 1), 3, 0.5f, palette (Palette::border, 0x33));
    fillRounded (g, rect (cx - 3, Y + 1, 6, juce::jmax (H - 2, 1.0f)), 2.5f, argb (0xff030302));
    // The edge lines run from Y + 2 to Y + H - 2, so at a height of 4 or less they would have no
    // length or run backwards.
    if (H > 4)
    {
        line (g, cx - 2.5f, Y + 2, cx - 2.5f, Y + H - 2, 0.8f, argb (0x40000000));
        line (g, cx + 2.5f, Y + 2, cx + 2.5f, Y + H - 2, 0.5f, argb (0x14ffffff));
    }
    fillRounded (g, rect (cx - 2.5f, Y, 5, H), 2.5f, argb (0xff010100));
}

// p is the thumb's y, which grows downwards. A bipolar range fills between the middle of the
// travel and p, in either direction; any other range fills from the bottom up to p.
void drawVerticalRange (juce::Graphics& g, float Y, float H, float cx, float p, bool bipolar)
{
    const auto cy = Y + H / 2;
    if (bipolar)
    {
        const auto d = p - cy;
        // Within 2 pixels of the middle no bar is drawn, and the detent marks alone show the
        // resting place.
        if (std::abs (d) > 2)
        {
            const juce::Colour grey (0xff888888u);
            fillRounded (g, rect (cx - 2, juce::jmin (cy, p), 4, std::abs (d)), 1,
                         linear (grey.withAlpha ((juce::uint8) 0x33), 0, cy, grey.withAlpha ((juce::uint8) 0x80), 0, p));
        }
        // The detent fades as the thumb leaves the middle: with H = 100 and the thumb 25 pixels
        // away, 0.8 - 0.5 * 25 / 50 gives 0.55. The limits hold it between 0.3 and 0.8.
        const auto a = juce::jlimit (0.3f, 0.8f, 0.8f - 0.5f * std::abs (d) / (H / 2));
        const auto detent = juce::Colour (0xff888888u).withAlpha (a);
        line (g, cx - 9, cy, cx - 3, cy, 1.5f, detent);
        line (g, cx + 3, cy, cx + 9, cy, 1.5f, detent);
        // The dot names no colour and takes the one g holds after the two lines, so a colour
        // change put in between would show here.
        g.fillEllipse (cx - 1.5f, cy - 1.5f, 3, 3);
        return;
    }
    // Height of the fill from the thumb to the bottom: with Y = 0, H = 100 and p = 30 it is 70.
    const auto f = Y + H - p;
    if (f > 1)
        fillRounded (g, rect (cx - 2.5f, p, 5, f), 2.5f,
                     linear (palette (Palette::accent, 0x59), 0, p, palette (Palette::accent, 0x8c), 0, Y + H));
    const auto mark = palette (Palette::accent, 0x66);
    line (g, cx - 8, cy, cx - 3, cy, 1, mark);
    line (g, cx + 3, cy, cx + 8, cy, 1, mark);
}

void drawLinearLearnGlow (juce::Graphics& g, juce::Slider& slider)
{
    if (! isLearnHighlightTarget (slider, true))
        return;
    const auto v = learnPulse();
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    outlineRounded (g, rect (0.5f, 0.5f, w - 1, h - 1), 3, 2.5f, learnBlue.withAlpha (0.55f * v));
    // This ring lies 2.5 pixels outside the slider, so it shows only where the clip reaches past
    // the slider's own bounds.
    outlineRounded (g, rect (-2.5f, -2.5f, w + 5, h + 5), 5, 1.5f, learnBlue.withAlpha (0.2f * v));
}
}   // namespace

void RudovEzezareLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float, float,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (width < 3 || height < 3 || width > 4000 || height > 4000 || x < -2000 || y < -2000)
        return;
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
    if (style == juce::Slider::LinearVertical)
        drawVerticalFader (g, bounds, sliderPos, slider);
    else if (width >= 8 && height >= 4)
        drawHorizontalFader (g, bounds, sliderPos, slider);
    else
        return;
    // The glow comes last, over the cap, and follows the slider's whole size rather than the x, y,
    // width and height passed in.
    drawLinearLearnGlow (g, slider);
}

void RudovEzezareLookAndFeel::drawVerticalFader (juce::Graphics& g, juce::Rectangle<float> b, float p,
                                                 juce::Slider& slider)
{
    const auto X = b.getX(), Y = b.getY(), W = b.getWidth(), H = b.getHeight(), cx = X + W / 2;
    drawFaderBed (g, X, Y, W, H);

    const auto id = slider.getComponentID();
    // The pad volume sliders get a narrow coloured core, red for the playing ID and green for the
    // other. It has to come before drawVerticalRange, whose wider see-through fill then tints it.
    if (id == "padVolSlider" || id == "padVolSliderPlaying")
    {
        const auto f = Y + H - p - 2;
        if (f > 1)
            fillRounded (g, rect (cx - 1.5f, p, 3, f), 1.5f,
                         argb (id == "padVolSliderPlaying" ? 0xffcc3333 : 0xff236131));
    }
    drawVerticalRange (g, Y, H, cx, p, isBipolar (slider));

    for (const auto y : { Y + 0.25f * H, Y + 0.75f * H })
    {
        line (g, cx - 5, y, cx - 3, y, 0.5f, palette (Palette::border, 0x4c));
        line (g, cx + 3, y, cx + 5, y, 0.5f, palette (Palette::border, 0x4c));
    }

    FaderCapShape cap;
    // The cap's proportions all follow from its breadth: a bed 30 wide gives a breadth of 28, a
    // length of 16 and a corner of 4, since 0.28 * 16 is over the limit.
    cap.breadth = juce::jlimit (4.0f, 34.0f, W - 2);
    cap.length = juce::jlimit (12.0f, 22.0f, cap.breadth * 0.5714286f);
    cap.corner = juce::jmin (0.28f * cap.length, 4.0f);
    cap.indicatorThickness = cap.breadth > 45 ? 3.5f : cap.breadth > 30 ? 2.5f
                                                                        : 2.0f;
    cap.indicatorInset = cap.breadth > 45 ? 3.0f : 2.0f;
    cap.bandControlInset = 0.15f * cap.length;
    // The cap is centred on the thumb position and not held inside the bed, so near either end it
    // may overhang by up to half its length.
    const auto left = cx - cap.breadth / 2, top = p - cap.length / 2;
    drawFaderCap (g, { left, top, cap.breadth, cap.length }, cap, juce::AffineTransform::translation (left, top));
}

void RudovEzezareLookAndFeel::drawHorizontalFader (juce::Graphics& g, juce::Rectangle<float> b, float p,
                                                   juce::Slider& slider)
{
    const auto X = b.getX(), Y = b.getY(), W = b.getWidth(), H = b.getHeight(), cy = Y + H / 2;
    auto F = slider.findColour (juce::Slider::thumbColourId);
    const auto accent = palette (Palette::accent);
    // A thumb colour that is see-through, or has the accent's red, green and blue at whatever
    // alpha, becomes the theme's accent; a different colour is kept.
    if (F.isTransparent() || (F.getRed() == accent.getRed() && F.getGreen() == accent.getGreen() && F.getBlue() == accent.getBlue()))
        F = accent;

    // The groove is inset 6 pixels at each end and takes 16% of the height: 20 high gives 3.2. The
    // lower limits keep it drawable when W is 12 or less.
    const auto t = juce::jmax (0.16f * H, 2.0f), l = juce::jmax (W - 12, 1.0f), x0 = X + 6, ty = cy - t / 2;
    fillRounded (g, b, 3, argb (0xff020604));
    line (g, X + 3, Y + 1, X + W - 3, Y + 1, 0.5f, argb (0x18000000));
    fillRounded (g, rect (x0, ty, l, t), t / 2, argb (0xff0c0b09));
    fillRounded (g, rect (x0 + 0.5f, ty + 0.5f, l - 1, t - 0.5f), 0.4f * t, argb (0xff030201));

    const auto w = p - x0;
    if (w > 2)
    {
        fillRounded (g, rect (x0, ty - 2, w, t + 4), t / 2, F.withAlpha ((juce::uint8) 0x1f));
        fillRounded (g, rect (x0, ty, w, t), t / 2,
                     linear (F.withAlpha ((juce::uint8) 0x8c), x0, 0, F.withAlpha ((juce::uint8) 0xe6), p, 0));
        line (g, x0 + 2, ty + 0.6f, x0 + w - 1, ty + 0.6f, 0.8f, F.brighter (0.6f).withAlpha ((juce::uint8) 0x66));
    }
    // Five ticks at the quarters of the groove, above and below it; the middle one (i == 2) is
    // longer and brighter.
    for (int i = 0; i <= 4; ++i)
    {
        const auto tickX = x0 + 0.25f * (float) i * l;
        const auto k = i == 2 ? 4.0f : 2.5f;
        const auto c = argb (i == 2 ? 0x50ffffff : 0x22ffffff);
        line (g, tickX, ty - k, tickX, ty, 0.6f, c);
        line (g, tickX, ty + t, tickX, ty + t + k, 0.6f, c);
    }

    FaderCapShape cap;
    const auto k0 = juce::jmax (0.65f * H, 12.0f);
    cap.length = slider.getComponentID() == "xoverFader" ? juce::jlimit (20.0f, 32.0f, 1.5f * k0)
                                                         : juce::jlimit (10.0f, 22.0f, k0);
    // The lower limit of 18 wins over H - 4: at H = 20 the length is 13 and the smaller candidate
    // 16, so the breadth becomes 18.
    cap.breadth = juce::jmax (juce::jmin (1.75f * cap.length, H - 4), 18.0f);
    cap.corner = juce::jmin (0.18f * cap.length, 4.0f);
    cap.indicatorThickness = cap.length > 60 ? 5.0f : cap.length > 45 ? 3.5f
                                                                      : 2.5f;
    cap.indicatorInset = cap.breadth > 60 ? 3.0f : 2.0f;
    cap.bandControlInset = cap.length > 16 ? 0.15f * cap.length : 4.0f;
    // Keeps the cap inside the bed: with X = 0, W = 100, a length of 22 and p = 98, left is 78
    // instead of 87. The inner jmax stops the upper limit falling below X when the cap is longer
    // than the bed.
    const auto left = juce::jlimit (X, juce::jmax (X, X + W - cap.length), p - cap.length / 2);
    const auto top = cy - cap.breadth / 2;
    // Across runs down the screen and along runs right: swap the frame's axes.
    drawFaderCap (g, { left, top, cap.length, cap.breadth }, cap,
                  juce::AffineTransform (0, 1, left, 1, 0, top));
}
