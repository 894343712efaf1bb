// The "MS"/"SYNC" lever switch of the shared painters: labels, track, knob, lamps.

#include "ui/look/SharedPainters.h"

#include "ui/look/ReadableInk.h"

namespace
{
// Positions worked out once per paint and shared by the track, knob and lamps, so the parts cannot
// drift apart. Everything is in the coordinates the caller paints in.
struct LeverGeometry
{
    float labelHeight, trackX, trackY, trackWidth, trackHeight, half, centreY, knobX, knobRadius, lampRadius, lampGap;
};

// The slot, knob and lamps of a lever `length` long and `a` thick whose slot
// band starts at `top`.
LeverGeometry leverGeometry (float width, float a, float top, bool sync)
{
    // For a width of 100, a band of 28 and a top of 12, the track is about 20.2 high and 67.6 wide
    // from x = 16.2, and each lamp's outer edge ends 4.5 pixels from its side.
    LeverGeometry l {};
    l.labelHeight = top;
    l.trackHeight = 0.72f * a;
    l.half = l.trackHeight / 2.0f;
    // Leaves 2.5 pixels of slot showing above and below the knob, until the minimum radius of 3
    // takes over on thin levers.
    l.knobRadius = std::max (l.half - 2.5f, 3.0f);
    l.lampRadius = std::max (0.12f * l.trackHeight, 2.0f);
    l.lampGap = 0.34f * l.trackHeight;
    // Room kept on each side for a lamp's diameter, its gap to the track and 3 spare pixels.
    // Changing where paintLeverBody puts the lamps means changing this too.
    const auto margin = 2.0f * l.lampRadius + l.lampGap + 3.0f;
    // The further 3 pixels are split evenly by the 1.5 in trackX, which keeps the track centred.
    // When the minimum of 14 applies, the lever is wider than the width given.
    l.trackWidth = std::max (width - 2.0f * margin - 3.0f, 14.0f);
    l.trackX = margin + 1.5f;
    l.trackY = l.labelHeight + (a - l.trackHeight) / 2.0f;
    l.centreY = l.trackY + l.half;
    // The knob rests 3 pixels from the end of the track on either side.
    l.knobX = sync ? l.trackX + l.trackWidth - l.knobRadius - 3.0f : l.trackX + l.knobRadius + 3.0f;
    return l;
}

void paintLeverLabels (juce::Graphics& g, float width, float labelHeight, bool sync)
{
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), std::max (0.82f * labelHeight, 7.0f),
                           juce::Font::bold));
    // Each label is centred in its half of the full width, not over the lamp or the knob's resting
    // place.
    const auto halfWidth = static_cast<int> (width / 2.0f);
    const auto lh = static_cast<int> (labelHeight);
    // The lever stands on the dark fills of the echo strips; the quiet side still reads there.
    const auto quiet = readableOn (juce::Colour (0x59a09682u), juce::Colour (0xff1a1612u));
    g.setColour (sync ? quiet : juce::Colours::white);
    g.drawText ("MS", 0, 0, halfWidth, lh, juce::Justification::centred, true);
    g.setColour (sync ? juce::Colours::white : quiet);
    g.drawText ("SYNC", halfWidth, 0, halfWidth, lh, juce::Justification::centred, true);
}

// Builds the slot in layers: a shadow offset downwards, the body, then an inner shadow and a warm
// glow that are both clipped to the rounded outline.
void paintLeverTrack (juce::Graphics& g, const LeverGeometry& l, bool sync)
{
    const juce::Rectangle<float> track (l.trackX, l.trackY, l.trackWidth, l.trackHeight);
    g.setColour (juce::Colour (0x8c000000u));
    g.fillRoundedRectangle (l.trackX - 1.0f, l.trackY + 2.0f, l.trackWidth + 2.0f, l.trackHeight, l.half + 1.0f);
    juce::ColourGradient body (juce::Colour (0xff141210u), 0.0f, track.getY(), juce::Colour (0xff181614u), 0.0f,
                               track.getBottom(), false);
    body.addColour (0.45, juce::Colour (0xff0c0b09u));
    g.setGradientFill (body);
    g.fillRoundedRectangle (track, l.half);

    // Restores the clip when the function returns. Without it the outline clip would stay on and
    // cut off the lamps, which paintLeverBody draws outside the track.
    juce::Graphics::ScopedSaveState saved (g);
    juce::Path outline;
    outline.addRoundedRectangle (track, l.half);
    g.reduceClipRegion (outline);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xb3000000u), 0.0f, track.getY(), juce::Colours::transparentBlack,
                                             0.0f, track.getY() + 0.45f * l.trackHeight, false));
    g.fillRect (track);
    const auto mid = l.trackX + l.trackWidth / 2.0f;
    // The glow is strongest at the end where the knob rests and fades out at the middle, so just
    // that half is filled.
    const auto glowEdge = sync ? track.getRight() : l.trackX;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x2e782803u), glowEdge, 0.0f, juce::Colour (0x00782803u), mid,
                                             0.0f, false));
    g.fillRect (sync ? track.withLeft (mid) : track.withRight (mid));
}

void paintLeverKnob (juce::Graphics& g, const LeverGeometry& l)
{
    const auto kx = l.knobX, cy = l.centreY, kr = l.knobRadius;
    // These values are matched to ThumbFace by position; reordering its fields would silently
    // change the look here.
    paintSwitchThumb (g, kx, cy, kr, { 0xfff0eeeau, 0xffaeacaau, 0xffdddbd6u, 0xffc8c6c0u, 1.0f, 0.1f, false, true });
    juce::Path arc;
    // JUCE measures these angles clockwise from twelve o'clock, so the arc runs from just past the
    // bottom, up the left side, to just before the top.
    arc.addCentredArc (kx, cy, kr - 0.5f, kr - 0.5f, 0.0f, 1.1f * juce::MathConstants<float>::pi,
                       1.9f * juce::MathConstants<float>::pi, true);
    g.setColour (juce::Colour (0x4dffffffu));
    g.strokePath (arc, juce::PathStrokeType (0.6f));
}

// The order matters: the knob has to cover the outline and the faint top line, and the lamps come
// last.
void paintLeverBody (juce::Graphics& g, const LeverGeometry& l, bool sync)
{
    paintLeverTrack (g, l, sync);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (l.trackX + 0.5f, l.trackY + 0.5f, l.trackWidth - 1.0f, l.trackHeight - 1.0f, l.half - 0.5f, 1.0f);
    g.setColour (juce::Colour (0x09ffffffu));
    g.drawLine (l.trackX + l.half, l.trackY + 0.75f, l.trackX + l.trackWidth - l.half, l.trackY + 0.75f, 0.6f);
    paintLeverKnob (g, l);
    // The two lamps get opposite states, so exactly one is lit: left for MS, right for SYNC.
    paintSwitchLamp (g, l.trackX - l.lampGap - l.lampRadius, l.centreY, l.lampRadius, ! sync);
    paintSwitchLamp (g, l.trackX + l.trackWidth + l.lampGap + l.lampRadius, l.centreY, l.lampRadius, sync);
}
}   // namespace

void paintMsSyncSwitch (juce::Graphics& g, float width, float height, bool sync)
{
    // Written as a negated range so that NaN, which fails every comparison, is turned away too.
    // The upper bounds also stop infinity.
    if (! (width > 0.0f && height > 0.0f && width < 10000.0f && height < 10000.0f))
        return;
    // Labels take 30% of the height, up to 12 pixels: a height of 30 gives 9 for labels and 21 for
    // the lever's band.
    const auto labelHeight = std::min (0.3f * height, 12.0f);
    paintLeverLabels (g, width, labelHeight, sync);
    paintLeverBody (g, leverGeometry (width, std::max (height - labelHeight, 12.0f), labelHeight, sync), sync);
}

void paintMsSyncLever (juce::Graphics& g, float length, float thickness, bool sync)
{
    if (! (length > 0.0f && thickness > 0.0f && length < 10000.0f && thickness < 10000.0f))
        return;
    // A top of zero puts the slot band at the upper edge, with no row kept for labels.
    paintLeverBody (g, leverGeometry (length, thickness, 0.0f, sync), sync);
}

void paintSwitchThumb (juce::Graphics& g, float kx, float cy, float kr, const ThumbFace& face)
{
    const juce::Rectangle<float> thumb (kx - kr, cy - kr, 2.0f * kr, 2.0f * kr);
    g.setColour (juce::Colour (0x66000000u));
    // Drawn first and shifted 1.5 down, so just its lower edge shows from under the thumb.
    g.fillEllipse (thumb.translated (0.0f, 1.5f).expanded (face.shadowGrow));
    // The gradient spans only about 0.38 of the radius, from the rim colour at a point up and left
    // to the centre colour at the middle. Farther out the centre colour simply continues.
    juce::ColourGradient body (juce::Colour (face.rim), kx - 0.25f * kr, cy - 0.28f * kr, juce::Colour (face.centre), kx, cy,
                               true);
    body.addColour (0.45, juce::Colour (face.band45));
    body.addColour (0.78, juce::Colour (face.band78));
    g.setGradientFill (body);
    g.fillEllipse (thumb);
    {
        // The inner block limits the circular clip to the gloss and shade. The outline after it
        // straddles the thumb's edge, and its outer half would otherwise be cut away.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path circle;
        circle.addEllipse (thumb);
        g.reduceClipRegion (circle);
        // The end point sets the gloss's size: at the default glossReach of 0.1 it fades out about
        // 0.3 radii from its own centre, and a larger reach shrinks it towards the middle.
        juce::ColourGradient gloss (juce::Colour (0x8cffffffu), kx - 0.3f * kr, cy - 0.32f * kr, juce::Colour (0x00ffffffu),
                                    kx - face.glossReach * kr, cy - face.glossReach * kr, true);
        gloss.addColour (0.4, juce::Colour (0x1effffffu));
        g.setGradientFill (gloss);
        if (face.glossAsEllipse)
            g.fillEllipse (thumb);
        else
            g.fillRect (thumb);
        if (face.lowerShade)
        {
            // Stays transparent until 0.4 radii below the centre, then darkens to the bottom edge.
            g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, cy + 0.4f * kr,
                                                     juce::Colour (0x24000000u), 0.0f, cy + kr, false));
            g.fillRect (kx - kr, cy, 2.0f * kr, kr);
        }
    }
    g.setColour (juce::Colour (0x59000000u));
    g.drawEllipse (thumb, 1.0f);
}
