/*
 * Draws the small repeated pieces of the compact player and does the arithmetic behind them. The
 * routines keep no state: the caller passes the level, the progress or the scroll offset. The
 * counting and shifting functions use the same formulas as the painters, so a result computed
 * without drawing matches what would be drawn. The title's measuring and drawing share one font,
 * and the widths hold only while they do.
 */
#include "ui/playlist/CompactPlayerPainters.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"
#include "ui/playlist/CompactPlayerComponent.h"

#include <cmath>

namespace CompactPlayerPainters
{
namespace
{
constexpr int ledSegments = 24;
constexpr float marqueeGap = 50.0f;

juce::Font titleFont() { return makeMonoFont (13.0f, true); }

juce::Colour segmentColour (int i)
{
    // The top segment, 23, is tested first because it would also pass the amber test, which is
    // meant for 21 and 22.
    if (i == ledSegments - 1)
        return juce::Colour (0xffdd3030);
    if (i >= ledSegments - 3)
        return juce::Colour (0xffcc9020);
    return juce::Colour (0xff3cb43c);
}
}   // namespace

juce::Colour readableOnBackground (juce::Colour ink)
{
    return readableOn (ink, juce::Colour (CompactPlayerComponent::compactBackgroundColour));
}

int litLeds (float value)
{
    // A value that is not finite lights nothing. Otherwise the count is rounded: 0.5 lights 12,
    // 0.03 lights 1 and 0.02 lights none.
    const float v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    return juce::roundToInt (v * ledSegments);
}

void paintLedColumn (juce::Graphics& g, juce::Rectangle<int> r, float value)
{
    const int lit = litLeds (value);
    for (int i = 0; i < ledSegments; ++i)
    {
        // Both edges come from the same formula, so one segment's top is exactly the next one's
        // bottom and rounding does not add up over the column. At 100 pixels high, segment 0 runs
        // from 95 to 100 and segment 1 from 91 to 95.
        const int top = r.getY() + (ledSegments - 1 - i) * r.getHeight() / ledSegments;
        const int bottom = r.getY() + (ledSegments - i) * r.getHeight() / ledSegments;
        const int span = bottom - top;
        // One pixel of the span is left as a gap, but a segment is at least 1 pixel high, so a
        // very short column still shows something.
        const int height = span < 3 ? 1 : span - 1;
        const auto colour = segmentColour (i);
        g.setColour (i < lit ? colour : colour.withAlpha (static_cast<juce::uint8> (26)));
        g.fillRect (r.getX(), top, r.getWidth(), height);
    }
}

// Expects `p` to be finite and within 0 to 1, as it is used unclamped. The knob is drawn even at
// 0, and reaches 4 pixels beyond the bar at either end.
void paintProgressBar (juce::Graphics& g, juce::Rectangle<int> r, float p)
{
    const auto rf = r.toFloat();
    g.setColour (juce::Colour (0xff051005));
    g.fillRoundedRectangle (rf, 2.5f);
    g.setColour (juce::Colour (0xff0a280a));
    g.drawRoundedRectangle (rf.reduced (0.5f), 2.5f, 0.8f);
    const float fill = rf.getWidth() * p;
    if (p > 0.001f)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1a6a1a), rf.getX(), 0.0f,
                                                 Palette::colour (Palette::green), rf.getX() + fill, 0.0f, false));
        g.fillRoundedRectangle (rf.withWidth (fill), 2.0f);
    }
    const float kx = rf.getX() + fill, cy = rf.getCentreY();
    g.setColour (juce::Colour (0xff55ff77));
    g.fillEllipse (kx - 4.0f, cy - 4.0f, 8.0f, 8.0f);
    g.setColour (juce::Colour (0xff001200));
    g.drawEllipse (kx - 3.5f, cy - 3.5f, 7.0f, 7.0f, 0.8f);
}

float marqueePeriod (const juce::String& text)
{
    return titleFont().getStringWidthFloat (text) + marqueeGap;
}

int marqueeShift (const juce::String& text, int width, float offset)
{
    // This must stay the same test as in paintMarquee, or the reported shift would differ from the
    // drawn one.
    if (text.isEmpty() || titleFont().getStringWidthFloat (text) <= float (width))
        return 0;
    // For a text 200 wide the period is 250, so an offset of 620 gives a shift of 120.
    return int (std::fmod (offset, marqueePeriod (text)));
}

void paintMarquee (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> row, float offset, juce::Colour colour)
{
    const auto font = titleFont();
    g.setColour (colour);
    g.setFont (font);
    if (text.isEmpty() || font.getStringWidthFloat (text) <= float (row.getWidth()))
    {
        g.drawText (text, row, juce::Justification::centredLeft, false);
        return;
    }
    const float period = marqueePeriod (text);
    const int off = int (std::fmod (offset, period));
    // Restores the clip on leaving, so later drawing is not confined to this row.
    const juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (row);
    const int baseline = row.getBottom() - 3;
    g.drawSingleLineText (text, row.getX() - off, baseline);
    // The second copy follows one period behind the first and reaches the first one's place as the
    // offset wraps, so the scroll has no visible jump. Two copies are enough because the text is
    // wider than the row.
    g.drawSingleLineText (text, row.getX() + int (period) - off, baseline);
}

void paintSectionHeader (juce::Graphics& g, const juce::String& text, int y)
{
    g.setColour (Palette::colour (Palette::accent).withAlpha (static_cast<juce::uint8> (217)));
    // The accent bar runs from y + 1.5 to y + 9.5, centred on the 11-pixel text box beside it.
    g.fillRect (12.0f, float (y) + 1.5f, 2.5f, 8.0f);
    g.setColour (readableOnBackground (Palette::colour (Palette::text).withAlpha (static_cast<juce::uint8> (224))));
    g.setFont (makeUiFont (9.0f, true).withExtraKerningFactor (0.14f));
    g.drawText (text, 19, y, 193, 11, juce::Justification::centredLeft, false);
}

void paintSwitchLabel (juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour (readableOnBackground (Palette::colour (Palette::text).withAlpha (static_cast<juce::uint8> (117))));
    g.setFont (makeUiFont (7.5f, true).withExtraKerningFactor (0.1f));
    g.drawText (text, x, y, 56, 12, juce::Justification::centredLeft, false);
}

void paintFadingDivider (juce::Graphics& g, int y, int width)
{
    const auto accent = Palette::colour (Palette::accent);
    // The gradient's ends match those of the rectangle below, so the line fades out fully at both
    // tips. At a width of 300 it runs from 10 to 290 and is strongest at 150, with an alpha of 56
    // out of 255.
    juce::ColourGradient fade (accent.withAlpha (0.0f), 10.0f, 0.0f, accent.withAlpha (0.0f), float (width - 10), 0.0f, false);
    fade.addColour (0.5, accent.withAlpha (static_cast<juce::uint8> (56)));
    g.setGradientFill (fade);
    g.fillRect (10, y, width - 20, 1);
}
}   // namespace CompactPlayerPainters
