/*
 * Paints rotary sliders in two layers: a kept still picture, and live parts drawn over it on each
 * paint. drawRotarySlider gathers geometry, colour and range into one Knob, which the helpers read
 * but do not change. stillOf turns it into a key and stillArea into a whole-pixel square, and the
 * shelf paints from these, with drawStill to draw the picture. The value arc, pointer, learn glow
 * and disabled veil follow in that order, each over what came before. Whatever drawStill depends
 * on has to show in the key, or knobs that differ would share a picture.
 */
#include "ui/look/RudovEzezareLookAndFeel.h"

#include "ui/look/KeptPictures.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/LookAndFeelDrawing.h"

#include <array>
#include <cmath>
#include <tuple>

using namespace lookdraw;

namespace
{
constexpr juce::uint32 amberRing = 0xffd49a1e;
constexpr juce::uint32 dimmedRing = 0xff1a2a10;
// A hostile "numTicks" must not stall the paint.
constexpr int maxTicks = 1000;

// Angles are radians clockwise from twelve o'clock. `v` is the slider's proportional position, and
// `angle` is where it falls between `start` and `end`. `R` is the radius of the body, from which
// the other sizes are scaled.
struct Knob
{
    float cx, cy, R, start, end, angle, v;
    juce::Colour ring;
    bool bipolar, dimmed, paletteRing;
    float zero;   // proportional position of 0 on a bipolar range
};

// Cosine is subtracted because y grows downwards: angle 0 points up and a quarter turn points
// right. addCentredArc counts angles the same way, so arcs, ticks and pointer agree.
juce::Point<float> polar (const Knob& k, float angle, float radius)
{
    return { k.cx + radius * std::sin (angle), k.cy - radius * std::cos (angle) };
}

void radialLine (juce::Graphics& g, const Knob& k, float angle, float r1, float r2, float width, juce::Colour c)
{
    g.setColour (c);
    g.drawLine ({ polar (k, angle, r1), polar (k, angle, r2) }, width);
}

void strokeArc (juce::Graphics& g, const Knob& k, float radius, float from, float to, float width, juce::Colour c)
{
    juce::Path arc;
    arc.addCentredArc (k.cx, k.cy, radius, radius, 0, from, to, true);
    g.setColour (c);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The order matters. A thumb colour of all zero bits counts as unset and takes the palette's ring
// colour; "ringDimmed" then overrides even a colour of the slider's own; the amber swap comes last
// and applies just where the palette's colour is still in place.
juce::Colour ringColour (juce::Slider& slider)
{
    auto c = slider.findColour (juce::Slider::thumbColourId);
    const auto paletteRing = palette (Palette::knobRing);
    if (c.getARGB() == 0)
        c = paletteRing;
    if ((bool) slider.getProperties().getWithDefault ("ringDimmed", false))
        c = argb (dimmedRing);
    if (knobRingAmber && c == paletteRing)
        c = argb (amberRing);
    return c;
}

// A knob paints on every value change and a panel holds a dozen, so its many
// grooves and rings are filled one shade at a time: a groove of the knurled edge
// takes one of 19 greys and a ring of the face one of 10, while there are up to
// 160 grooves and 38 rings. None of them overlap, so the picture is the same.
void drawKnurling (juce::Graphics& g, const Knob& k)
{
    constexpr int darkest = 26, shades = 19;
    std::array<juce::Path, shades> grooves;
    const auto R = k.R;
    // R = 40 gives 68 grooves; below about 28 the count stays at 48, and above about 94 at 160.
    const auto n = 1.7f * R < 48 ? 48 : (int) juce::jmin (160.0f, 1.7f * R);
    for (int i = 0; i < n; ++i)
    {
        const auto b = juce::MathConstants<float>::twoPi * (float) i / (float) n;
        // |sin 5b| peaks ten times in a turn, so the rim shows ten lighter bands. The grey runs
        // from 26 to 44, the 19 values `shades` allows for; a change to the 18 here needs a
        // matching change there.
        const auto grey = (int) (18 * std::abs (std::sin (5 * b)) + darkest);
        grooves[(size_t) juce::jlimit (0, shades - 1, grey - darkest)].addLineSegment (
            { polar (k, b, 0.905f * R), polar (k, b, 0.992f * R) }, 0.6f);
    }
    for (int shade = 0; shade < shades; ++shade)
    {
        if (grooves[(size_t) shade].isEmpty())
            continue;
        const auto grey = (juce::uint8) (darkest + shade);
        g.setColour (juce::Colour (grey, grey, grey));
        g.fillPath (grooves[(size_t) shade]);
    }
}

void drawFaceRings (juce::Graphics& g, const Knob& k, float f)
{
    constexpr int darkest = 24, shades = 10;
    std::array<juce::Path, shades> rings;
    const auto m = f / 2 < 12 ? 12 : (int) juce::jmin (38.0f, f / 2);
    for (int j = 1; j <= m; ++j)
    {
        // The bracketed sine lies between 0 and 1, so the grey runs from 24 to 33, ten values. For
        // j = 1, sin 0.72 is about 0.66, which gives 15 + 16 = 31 and so slot 7.
        const auto grey = (int) (9 * (0.5f * std::sin (0.72f * (float) j) + 0.5f) + 8) + 16;
        // The last ring lies on the radius `f` itself, where drawFace's clip cuts off the outer
        // half of its stroke.
        const auto r = f * (float) j / (float) m;
        rings[(size_t) juce::jlimit (0, shades - 1, grey - darkest)].addEllipse (k.cx - r, k.cy - r, 2 * r, 2 * r);
    }
    for (int shade = 0; shade < shades; ++shade)
    {
        if (rings[(size_t) shade].isEmpty())
            continue;
        const auto grey = (juce::uint8) (darkest + shade);
        g.setColour (juce::Colour (grey, grey, grey).withAlpha ((juce::uint8) 0x70));
        g.strokePath (rings[(size_t) shade], juce::PathStrokeType (0.42f));
    }
}

void drawBody (juce::Graphics& g, const Knob& k)
{
    // The shadow is clear at the centre and at `s`, and darkest 2 pixels inside the body's edge,
    // so the body drawn next hides the peak and leaves the outer fade. With R = 40, `s` is 44.4
    // and the peak sits at 38 / 44.4, about 0.86.
    const auto R = k.R, s = R + juce::jmax (0.11f * R, 4.0f);
    auto shadow = radial ({}, k.cx, k.cy, {}, k.cx + s, k.cy);
    shadow.addColour (juce::jlimit (0.01, 0.99, (double) ((R - 2) / s)), argb (0xf0000000));
    g.setGradientFill (shadow);
    g.fillEllipse (k.cx - s, k.cy - s, 2 * s, 2 * s);

    auto body = linear (argb (0xff464646), k.cx - R, k.cy - R, argb (0xff323232), k.cx + R, k.cy + R);
    body.addColour (0.35, argb (0xff222222));
    body.addColour (0.65, argb (0xff181818));
    g.setGradientFill (body);
    g.fillEllipse (k.cx - R, k.cy - R, 2 * R, 2 * R);

    drawKnurling (g, k);
    const auto rim = 0.882f * R;
    g.setColour (argb (0xff020604));
    g.drawEllipse (k.cx - rim, k.cy - rim, 2 * rim, 2 * rim, 2.2f);
    g.setColour (argb (0x405a5a5a));
    g.drawEllipse (k.cx - rim, k.cy - rim, 2 * rim, 2 * rim, 0.4f);
}

void drawFace (juce::Graphics& g, const Knob& k)
{
    const auto f = 0.82f * k.R;
    // The saved state drops the clip on return; otherwise the ring that drawStill adds next would
    // be cut off at the face's edge.
    const juce::Graphics::ScopedSaveState saved (g);
    juce::Path clip;
    clip.addEllipse (k.cx - f, k.cy - f, 2 * f, 2 * f);
    g.reduceClipRegion (clip);
    g.setColour (argb (0xff1e1e1e));
    g.fillPath (clip);
    drawFaceRings (g, k, f);
    auto gloss = radial (argb (0x0dffffff), k.cx - 0.3f * f, k.cy - 0.32f * f, juce::Colours::white.withAlpha (0.0f),
                         k.cx - 0.3f * f + 1.1f * f, k.cy - 0.32f * f);
    gloss.addColour (0.6, juce::Colours::white.withAlpha (0.0f));
    g.setGradientFill (gloss);
    g.fillPath (clip);
}

void drawNoRingMarks (juce::Graphics& g, const Knob& k)
{
    const auto r = 1.06f * k.R;
    g.setColour (argb (0x1affffff));
    g.drawEllipse (k.cx - r, k.cy - r, 2 * r, 2 * r, 1);
    for (const auto a : { k.start, k.end })
        radialLine (g, k, a, r + 1.5f, r + juce::jmax (0.16f * k.R, 3.0f), 1.2f, argb (0x66b08830));
}

// Both ends of the travel get a tick, so 33 ticks make 32 gaps and tick 8 sits at 0.25. A lone
// tick goes to the start, which avoids dividing by zero.
float tickPosition (int i, int n)
{
    return n == 1 ? 0.0f : (float) i / (float) (n - 1);
}

// The slack of 0.01 keeps rounding from leaving a tick dark when the value has reached it. With 33
// ticks and v = 0.5, a one-sided knob lights ticks 0 to 16; a bipolar one lights those between
// zero and the value, on either side. Drawing and key both ask here, so they agree on what is lit.
bool tickLit (const Knob& k, float u)
{
    return ! k.bipolar     ? u <= k.v + 0.01f
           : k.v >= k.zero ? (u >= k.zero - 0.01f && u <= k.v + 0.01f)
                           : (u >= k.v - 0.01f && u <= k.zero + 0.01f);
}

void drawLedTicks (juce::Graphics& g, const Knob& k, int n)
{
    const auto C = k.ring;
    const auto R = k.R;
    const auto dim = k.paletteRing ? argb (0x1c328c28) : C.withAlpha ((juce::uint8) 0x1c);
    const auto glow = k.paletteRing ? argb (0x4c55b437) : C.withAlpha ((juce::uint8) 0x4c);
    const auto core = k.paletteRing ? argb (0x9ebeeba5) : C.brighter (0.6f).withAlpha ((juce::uint8) 0x9e);
    const auto off = k.paletteRing ? argb (0xff2c461c)
                                   : juce::Colour (C.getHue(), juce::jmin (1.0f, C.getSaturation() * 0.9f),
                                                   juce::jmin (1.0f, C.getBrightness() * 0.34f), (juce::uint8) 0xe6);
    for (int i = 0; i < n; ++i)
    {
        const auto u = tickPosition (i, n);
        const auto angle = k.start + u * (k.end - k.start);
        const auto major = i % 4 == 0;
        const auto outer = major ? 1.511f * R : 1.255f * R;
        const auto t = major ? juce::jmax (0.0383f * R, 1.6f) : juce::jmax (0.0213f * R, 1.0f);
        // A dimmed knob skips this branch: all its ticks are drawn the lit way, whatever the
        // value.
        if (! tickLit (k, u) && ! k.dimmed)
        {
            radialLine (g, k, angle, 1.149f * R, outer, t, off);
            continue;
        }
        // Widest first, since each later stroke is laid along the middle of the earlier ones: two
        // faint halos, the ring colour, then a thin core.
        radialLine (g, k, angle, 1.149f * R, outer, t + 0.106f * R, dim);
        radialLine (g, k, angle, 1.149f * R, outer, t + 0.043f * R, glow);
        radialLine (g, k, angle, 1.149f * R, outer, t, C);
        radialLine (g, k, angle, 1.149f * R, outer, 0.36f * t, core);
    }
    // The zero mark is drawn lit at any value, and at 1.571 R it reaches past the long ticks,
    // which end at 1.511 R.
    if (k.bipolar)
    {
        const auto a = k.start + k.zero * (k.end - k.start);
        const auto t0 = juce::jmax (0.045f * R, 1.8f);
        radialLine (g, k, a, 1.149f * R, 1.571f * R, t0 + 0.05f * R, glow);
        radialLine (g, k, a, 1.149f * R, 1.571f * R, t0, C);
        radialLine (g, k, a, 1.149f * R, 1.571f * R, 0.4f * t0, core);
    }
}

// The kept groove and the live value arc both take their radius from here, which keeps the arc
// centred in its groove.
float arcRadius (const Knob& k)
{
    return k.R + juce::jmax (0.06f * k.R, 2.0f);
}

void drawArcGroove (juce::Graphics& g, const Knob& k)
{
    strokeArc (g, k, arcRadius (k), k.start, k.end, 4, argb (0xff0a0806));
}

void drawValueArc (juce::Graphics& g, const Knob& k, const juce::String& id)
{
    const auto q = arcRadius (k);
    auto valueArc = [&] (float from, float to) {
        // The halo is 6 wide and spills a pixel over each side of the 4 wide groove, while the 3
        // wide stroke stays inside it.
        strokeArc (g, k, q, from, to, 6, k.ring.withAlpha ((juce::uint8) 0x2e));
        strokeArc (g, k, q, from, to, 3, k.ring.withAlpha ((juce::uint8) 0xf2));
    };
    // These two ids are tested before the range, so they keep their own direction even if bipolar.
    // The arc is left out near its resting end, where strokeArc's rounded ends would still show a
    // dot.
    if (id == "filtLP")
    {
        if (k.v < 0.99f)
            valueArc (k.angle, k.end);
    }
    else if (id == "filtHP")
    {
        if (k.v > 0.01f)
            valueArc (k.start, k.angle);
    }
    else if (k.bipolar)
    {
        if (std::abs (k.v - 0.5f) > 0.015f)
            valueArc ((k.start + k.end) / 2, k.angle);
    }
    else if (k.v > 0.012f)
    {
        valueArc (k.start, k.angle);
    }
}

void drawKnobPointer (juce::Graphics& g, const Knob& k)
{
    // The face's radius is 0.82 R, so the pointer stops one percent short of its edge.
    const auto R = k.R, tip = 0.99f * 0.82f * R;
    radialLine (g, k, k.angle, 0, tip, juce::jmax (0.128f * R, 3.0f), argb (0x17fff8b9));
    radialLine (g, k, k.angle, 0, tip, juce::jmax (0.064f * R, 2.0f), argb (0x33faeeb9));
    radialLine (g, k, k.angle, 0, tip, juce::jmax (0.04f * R, 1.6f), argb (0xf7f4ecc8));
    radialLine (g, k, k.angle, 1, tip - 1, juce::jmax (0.0138f * R, 1.0f), argb (0x7afffff0));
}

void drawKnobLearnGlow (juce::Graphics& g, const Knob& k, bool noRing)
{
    const auto v = learnPulse();
    const juce::Colour blue (0xff00aaffu);
    auto circle = [&] (float r, float width, float opacity) {
        g.setColour (blue.withAlpha (opacity));
        g.drawEllipse (k.cx - r, k.cy - r, 2 * r, 2 * r, width);
    };
    if (noRing)
    {
        circle (k.R + 1.5f, 2, 0.8f * v);
        return;
    }
    // The circles clear the long ticks by 4 and 7 pixels. One pulse reading scales both, so they
    // brighten and fade together.
    circle (1.511f * k.R + 4, 2.5f, 0.55f * v);
    circle (1.511f * k.R + 7, 1.5f, 0.18f * v);
}

// What a knob shows apart from its pointer, its value arc and its learn glow:
// everything that stays while the knob turns, or, for a ring of ticks, until
// the value crosses a tick.
struct KnobStill
{
    enum class Ring
    {
        arc,
        ticks,
        none
    };

    float radius, fractionX, fractionY, start, end, zero;
    Ring ring;
    juce::uint32 ringColour;
    bool dimmed, bipolar;
    // The value itself is not in the key. It reaches the picture through the lit ticks alone, and
    // these form one unbroken run, so its two ends describe it.
    int ticks, firstLit, lastLit;

    // A field missing from this tuple would be ignored when pictures are looked up. The tuple
    // holds references into this object and must not outlive it.
    auto tied() const
    {
        return std::tie (radius, fractionX, fractionY, start, end, zero, ring, ringColour, dimmed, bipolar, ticks,
                         firstLit, lastLit);
    }
    bool operator<(const KnobStill& other) const { return tied() < other.tied(); }
};

KnobStill stillOf (const Knob& k, KnobStill::Ring ring, int ticks)
{
    // The centre enters as a fraction of a pixel: knobs at 40.5 and 140.5 can share a picture, but
    // one at 40.0 cannot, because its edges are smoothed differently. The initialisers follow the
    // order of the fields; -1 stands for no lit tick.
    KnobStill still { k.R, k.cx - std::floor (k.cx), k.cy - std::floor (k.cy), k.start, k.end, k.zero, ring,
                      k.ring.getARGB(), k.dimmed, k.bipolar, ticks, -1, -1 };
    for (int i = 0; i < ticks; ++i)
    {
        if (! tickLit (k, tickPosition (i, ticks)))
            continue;
        still.firstLit = still.firstLit < 0 ? i : still.firstLit;
        still.lastLit = i;
    }
    return still;
}

// The square around the knob's centre that its still parts can touch: the
// body's shadow, a ring of ticks, or the marks of a knob without a ring.
juce::Rectangle<int> stillArea (const Knob& k)
{
    // With R = 40 the reach is 70 + 3 = 73 and the square 147 pixels wide. A still part drawn
    // further out needs a larger reach here.
    const auto reach = (int) std::ceil (juce::jmax (1.75f * k.R, k.R + 4.0f, 1.06f * k.R + 3.0f)) + 3;
    // Floored as in stillOf, so the key's fractions fix where the centre lies within the square.
    const auto x = (int) std::floor (k.cx), y = (int) std::floor (k.cy);
    return { x - reach, y - reach, 2 * reach + 1, 2 * reach + 1 };
}

void drawStill (juce::Graphics& g, const Knob& k, KnobStill::Ring ring, int ticks)
{
    // The body goes first because its shadow and fill would cover the rest. `angle` must stay
    // unused in here, as the key does not hold it.
    drawBody (g, k);
    drawFace (g, k);
    if (ring == KnobStill::Ring::none)
        drawNoRingMarks (g, k);
    else if (ring == KnobStill::Ring::ticks)
        drawLedTicks (g, k, ticks);
    else
        drawArcGroove (g, k);
}
}   // namespace

// Knobs of one size and kind share a picture, but each ring of ticks shows its
// own value: room for every knob of the full-control face with all its drawers
// open (about 1.5 MB at most).
struct RudovEzezareLookAndFeel::KnobStills
{
    PictureShelf<KnobStill> shelf { 96 };
};

// KnobStills is a complete type here, so the delete runs the shelf's destructor.
void RudovEzezareLookAndFeel::KnobStillsDeleter::operator() (KnobStills* stills) const noexcept { delete stills; }

RudovEzezareLookAndFeel::~RudovEzezareLookAndFeel() = default;

std::uint64_t RudovEzezareLookAndFeel::knobPicturesDrawn() const noexcept
{
    return knobStills == nullptr ? 0 : knobStills->shelf.picturesDrawn();
}

void RudovEzezareLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float startAngle, float endAngle,
                                                juce::Slider& slider)
{
    if (width < 3 || height < 3 || width > 4000 || height > 4000)
        return;
    const auto id = slider.getComponentID();
    const auto noRing = id == "noring" || id.startsWith ("xover_trim_");
    const auto r = (float) juce::jmin (width, height) / 2;
    if (r <= 4)
        return;

    Knob k {};
    k.cx = (float) x + (float) width / 2;
    k.cy = (float) y + (float) height / 2;
    // In a box of 100 by 120, r is 50 and R is 31.5, so the zero mark ends at about 49.5, just
    // inside. A knob without a ring can use more of the box.
    k.R = (noRing ? 0.86f : 0.63f) * r;
    k.start = startAngle;
    k.end = endAngle;
    k.v = sliderPos;
    k.angle = startAngle + sliderPos * (endAngle - startAngle);
    k.ring = ringColour (slider);
    k.paletteRing = k.ring == palette (Palette::knobRing);
    k.dimmed = (bool) slider.getProperties().getWithDefault ("ringDimmed", false);
    k.bipolar = slider.getMinimum() < 0 && slider.getMaximum() > 0;
    // A range of -12 to 24 puts zero at 12 / 36, a third of the way. The strict tests above rule
    // out an empty range, so the divisor is above zero.
    k.zero = k.bipolar ? (float) ((0 - slider.getMinimum()) / (slider.getMaximum() - slider.getMinimum())) : 0.0f;

    // A body, a face and a ring of ticks cost about a hundred path fills, and a
    // panel's knobs share a few sizes: they are drawn once and copied.
    const auto ring = noRing ? KnobStill::Ring::none : id == "dots" ? KnobStill::Ring::ticks
                                                                    : KnobStill::Ring::arc;
    // A negative "numTicks" becomes 0. Other kinds of ring get 0 as well, so the property cannot
    // split their pictures.
    const auto ticks = ring == KnobStill::Ring::ticks
                           ? juce::jlimit (0, maxTicks, (int) slider.getProperties().getWithDefault ("numTicks", 33))
                           : 0;
    if (knobStills == nullptr)
        knobStills.reset (new KnobStills());
    knobStills->shelf.paint (g, stillOf (k, ring, ticks), stillArea (k),
                             [&] (juce::Graphics& layer) { drawStill (layer, k, ring, ticks); });
    if (ring == KnobStill::Ring::arc)
        drawValueArc (g, k, id);
    drawKnobPointer (g, k);

    if (isLearnHighlightTarget (slider, true))
        drawKnobLearnGlow (g, k, noRing);
    if (! slider.isEnabled())
    {
        // Wide enough to cover the zero mark at 1.571 R, and filled last so that it dims the live
        // parts too.
        const auto veil = 1.611f * k.R;
        g.setColour (palette (Palette::bg, 0x8c));
        g.fillEllipse (k.cx - veil, k.cy - veil, 2 * veil, 2 * veil);
    }
}
