/*
 * Draws two small line pictures, a compact player and a full-control screen, from simple shapes in
 * one accent colour, apart from four coloured bars. Each public function builds an Inks from the
 * accent and the opacity, cuts its area into rows from top to bottom and hands them to the
 * painters above it. The rows scale with the area while gaps and small marks keep fixed sizes, so
 * box() and the early returns deal with areas too small for them. Some painters set their own
 * colour and others draw in the current one, so the order of setColour calls matters.
 */
#include "ui/windows/WelcomeLineArt.h"

#include <cmath>

namespace
{
// Lines and fills share two alphas that rise with the picture's opacity.
struct Inks
{
    juce::Colour line, fill;
    float lineAlpha, fillAlpha;
    juce::Colour accent;

    // As the opacity goes from 0 to 1, lines rise from 0.82 to 1 and fills from 0.16 to 0.30.
    // `line` and `fill` are set in the body because they are declared before the alphas and the
    // accent they are made from.
    Inks (juce::Colour accentColour, float pictureOpacity)
        : lineAlpha (0.82f + 0.18f * pictureOpacity), fillAlpha (0.16f + 0.14f * pictureOpacity), accent (accentColour)
    {
        line = accent.withAlpha (lineAlpha);
        fill = accent.withAlpha (fillAlpha);
    }
    // Held to 0 to 1, the range withAlpha expects, since callers add to or scale the alphas.
    juce::Colour at (float alpha) const { return accent.withAlpha (juce::jlimit (0.0f, 1.0f, alpha)); }
};

juce::Rectangle<float> box (float x, float y, float w, float h)
{
    // Negative sizes become 0, so callers may subtract margins without checking.
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    g.fillPath (p);
}

// Back to start, play, to the end: one row centred at height yt.
void paintTransport (juce::Graphics& g, float ix, float iw, float yt)
{
    // Only the spacing scales: a 100 px row has its signs at 20, 50 and 80, each at a fixed size.
    // They take the current colour, which the caller must set.
    const auto bx = ix + 0.2f * iw, cx = ix + 0.5f * iw, ex = ix + 0.8f * iw;
    fillTriangle (g, { bx + 2.8f, yt - 3.0f }, { bx + 2.8f, yt + 3.0f }, { bx - 1.8f, yt });
    g.fillRect (box (bx - 3.4f, yt - 3.0f, 1.3f, 6.0f));
    fillTriangle (g, { cx - 3.2f, yt - 4.3f }, { cx - 3.2f, yt + 4.3f }, { cx + 4.6f, yt });
    fillTriangle (g, { ex - 2.8f, yt - 3.0f }, { ex - 2.8f, yt + 3.0f }, { ex + 1.8f, yt });
    g.fillRect (box (ex + 2.1f, yt - 3.0f, 1.3f, 6.0f));
}

// The display: a framed box with a wave through it and the playhead.
void paintDisplay (juce::Graphics& g, const Inks& ink, juce::Rectangle<float> display)
{
    g.setColour (ink.fill);
    g.fillRoundedRectangle (display, 1.6f);
    g.setColour (ink.line);
    g.drawRoundedRectangle (display, 1.6f, 1.0f);

    const auto bw = juce::jmax (display.getWidth() - 5.0f, 0.0f);
    const auto v = display.getHeight();
    const auto yc = display.getY() + 2.5f + juce::jmax (v - 5.0f, 0.0f) / 2.0f;
    const auto left = display.getX() + 2.5f;
    juce::Path wave;
    for (int k = 0; k <= 12; ++k)
    {
        // Steps of 1.5 radians give about four points a cycle, so the sine shows as a zigzag of
        // nearly three cycles, swinging 0.26 of the height to each side.
        const juce::Point<float> p (left + static_cast<float> (k) * bw / 12.0f, yc + 0.26f * v * std::sin (1.5f * static_cast<float> (k)));
        if (k == 0)
            wave.startNewSubPath (p);
        else
            wave.lineTo (p);
    }
    g.strokePath (wave, juce::PathStrokeType (1.0f));
    g.fillEllipse (left + 0.48f * bw - 1.6f, yc - 1.6f, 3.2f, 3.2f);
}

void paintPads (juce::Graphics& g, const Inks& ink, float ix, float iw, float bandTop, float bandHeight)
{
    // Four pads and three gaps of 2 px fill the width: 86 px gives pads of 20. At 6 px or less
    // nothing is left for them.
    const auto padWidth = (iw - 6.0f) / 4.0f;
    if (padWidth <= 0.0f)
        return;
    const auto padHeight = juce::jmin (5.0f, bandHeight);
    for (int j = 0; j < 4; ++j)
    {
        const auto pad = box (ix + static_cast<float> (j) * (padWidth + 2.0f), bandTop + (bandHeight - padHeight) / 2.0f,
                              padWidth, padHeight);
        g.setColour (ink.at (ink.fillAlpha + 0.05f));
        g.fillRoundedRectangle (pad, 1.0f);
        g.setColour (ink.at (0.85f * ink.lineAlpha));
        g.drawRoundedRectangle (pad, 1.0f, 0.8f);
    }
}

// A deck strip: framed, with two wave halves split by a divider or one triangle wave.
void paintDeckStrip (juce::Graphics& g, const Inks& ink, juce::Rectangle<float> strip, bool split)
{
    g.setColour (ink.fill);
    g.fillRect (strip);
    g.setColour (ink.line);
    g.drawRect (strip, 0.9f);
    const auto inner = strip.reduced (2.0f, 1.5f);
    if (inner.isEmpty())
        return;
    // The wave reaches 0.42 of the inner height each way, so it fills 84 percent of it.
    const auto mid = inner.getCentreY(), amp = inner.getHeight() * 0.42f;
    juce::Path wave;
    constexpr int steps = 24;
    for (int k = 0; k <= steps; ++k)
    {
        const auto t = static_cast<float> (k) / steps;
        const auto x = inner.getX() + t * inner.getWidth();
        // The split wave is a fast sine under a slow envelope. The other folds t * 12 into 1, 0, 1
        // and stretches that to 1, -1, 1: six triangles, with four of the 24 steps to each, so
        // every peak is hit exactly.
        const auto y = split ? mid + amp * std::sin (t * 25.0f) * std::abs (std::sin (t * 3.1f + 0.4f))
                             : mid + amp * (std::abs (std::fmod (t * 12.0f, 2.0f) - 1.0f) * 2.0f - 1.0f);
        // Starting anew at step 13 leaves out the stretch after the middle, step 12, where the
        // divider stands.
        if (k == 0 || (split && k == steps / 2 + 1))
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }
    g.strokePath (wave, juce::PathStrokeType (0.9f));
    if (split)
        g.fillRect (box (inner.getCentreX() - 0.35f, strip.getY(), 0.7f, strip.getHeight()));
}

void paintFadersAndBands (juce::Graphics& g, const Inks& ink, juce::Rectangle<float> row)
{
    const auto faderWidth = 0.55f * row.getWidth();
    g.setColour (ink.line);
    for (int j = 0; j < 7; ++j)
    {
        const auto x = row.getX() + (static_cast<float> (j) + 0.5f) * faderWidth / 7.0f;
        g.fillRect (box (x - 0.5f, row.getY(), 1.0f, row.getHeight()));
        // The sine merely scatters the caps; taking the cap's 3.2 px off the height first keeps
        // each cap inside the row.
        const auto capY = row.getY() + std::abs (std::sin (1.7f * static_cast<float> (j))) * juce::jmax (row.getHeight() - 3.2f, 0.0f);
        g.fillRect (box (x - 3.0f, capY, 6.0f, 3.2f));
    }
    const juce::uint32 bandColours[] = { 0xffe0492e, 0xffef8c20, 0xff49b36b, 0xff3e8ede };
    const auto bandsLeft = row.getX() + 0.6f * row.getWidth();
    // The bars take the right 40 percent, less three gaps of 2 px: a 100 px row gives 8.5 px each.
    // The faders end at 55 percent, so 5 percent stays free between.
    const auto barWidth = (0.4f * row.getWidth() - 6.0f) / 4.0f;
    for (int j = 0; j < 4; ++j)
    {
        const auto level = 0.45f + 0.55f * std::abs (std::sin (0.9f * static_cast<float> (j) + 0.4f));
        g.setColour (juce::Colour (bandColours[j]).withAlpha (ink.lineAlpha));
        // Bars grow up from the row's bottom, and a level lies between 0.45 and 1, so none
        // vanishes or overshoots.
        g.fillRect (box (bandsLeft + static_cast<float> (j) * (barWidth + 2.0f), row.getBottom() - level * row.getHeight(),
                         barWidth, level * row.getHeight()));
    }
}

void paintKnobs (juce::Graphics& g, const Inks& ink, juce::Rectangle<float> row)
{
    // Half the row's height or half of a fifth of its width, whichever leaves less, minus room for
    // the ticks, which reach 2.2 px past the rim. A row of 150 x 30 gives the smaller of 12.5 and
    // 12.
    const auto radius = juce::jmin (row.getHeight() / 2.0f - 2.5f, row.getWidth() / 10.0f - 3.0f);
    if (radius <= 1.0f)
        return;
    g.setColour (ink.line);
    for (int j = 0; j < 5; ++j)
    {
        const juce::Point<float> centre (row.getX() + (static_cast<float> (j) + 0.5f) * row.getWidth() / 5.0f, row.getCentreY());
        g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 0.9f);
        for (int tick = 0; tick < 7; ++tick)
        {
            // Angles run clockwise from straight up, as y grows downwards: seven ticks from -2.4
            // to 2.4 radians, open at the bottom. The pointers, from -2.0 to 1.6, stay within
            // them.
            const auto angle = -2.4f + 0.8f * static_cast<float> (tick);
            const auto dir = juce::Point<float> (std::sin (angle), -std::cos (angle));
            g.drawLine ({ centre + dir * (radius + 0.8f), centre + dir * (radius + 2.2f) }, 0.7f);
        }
        const auto pointer = -2.0f + 0.9f * static_cast<float> (j);
        g.drawLine ({ centre, centre + juce::Point<float> (std::sin (pointer), -std::cos (pointer)) * (0.8f * radius) }, 1.0f);
    }
}
}   // namespace

namespace WelcomeLineArt
{
void paintCompactPlayer (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float pictureOpacity)
{
    const Inks ink (accent, pictureOpacity);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // The device takes the middle 70 percent: from 15 to 85 in an area 100 px wide.
    const auto device = box (x + 0.5f * w - 0.35f * w, y, 0.7f * w, h);
    g.setColour (ink.at (0.6f * ink.fillAlpha));
    g.fillRoundedRectangle (device, 3.0f);
    g.setColour (ink.line);
    g.drawRoundedRectangle (device, 3.0f, 1.2f);

    const auto iw = juce::jmax (device.getWidth() - 9.0f, 0.0f), ix = device.getX() + 4.5f;
    g.fillRect (box (ix, y + 4.5f, iw / 2.0f, 2.0f));

    // An 89 px height leaves t = 80; the title row takes 4 and the display 0.4 * 76 = 30.4. Of the
    // 45.6 below, the pads get 13.68 and the transport is centred in the rest.
    const auto t = juce::jmax (h - 9.0f, 0.0f), u = juce::jmin (t, 4.0f), v = 0.4f * (t - u);
    const auto wy = y + 4.5f + u;
    paintDisplay (g, ink, box (ix, wy, iw, v));

    const auto below = t - u - v;
    // The band wants at least 4 px, but the outer limit keeps it from exceeding what is left.
    const auto band = juce::jmin (below, juce::jmax (0.3f * below, 4.0f));
    paintPads (g, ink, ix, iw, wy + v + below - band, band);
    // paintPads() leaves its fainter ink set, so the line colour must be put back for the
    // transport.
    g.setColour (ink.line);
    paintTransport (g, ix, iw, wy + v + (below - band) / 2.0f);
}

void paintFullControl (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float pictureOpacity)
{
    const Inks ink (accent, pictureOpacity);
    g.setColour (ink.line);
    g.drawRoundedRectangle (area, 3.0f, 1.2f);
    const auto inner = area.reduced (6.0f);
    if (inner.isEmpty())
        return;

    constexpr float rowGap = 2.5f;
    const auto ih = inner.getHeight(), iw = inner.getWidth();
    auto y = inner.getY();
    const auto header = juce::jmin (3.0f, ih);
    g.fillRect (box (inner.getX(), y, 0.45f * iw, header));
    y += header + rowGap;

    const auto deckHeight = 0.2f * ih;
    paintDeckStrip (g, ink, box (inner.getX(), y, iw, deckHeight), true);
    y += deckHeight + rowGap;
    paintDeckStrip (g, ink, box (inner.getX(), y, iw, deckHeight), false);
    y += deckHeight + rowGap;

    const auto faderHeight = 0.3f * ih;
    paintFadersAndBands (g, ink, box (inner.getX(), y, iw, faderHeight));
    y += faderHeight + rowGap;
    // The knobs get what remains: 0.3 of the height less 13 px for header and gaps, so 17 px of
    // 100. At 40 px that is negative, box() makes it 0 and paintKnobs() draws nothing.
    paintKnobs (g, ink, box (inner.getX(), y, iw, inner.getBottom() - y));
}
}   // namespace WelcomeLineArt
