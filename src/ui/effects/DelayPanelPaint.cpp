// What the delay panel draws itself: the frame with its accent stripe, the fold
// indicator, the OUTPUT and INPUT FILTER captions of the expanded face, and the
// folded strip's pulsing level bar and summary, drawn straight from the echo's
// live values on every repaint.

#include "ui/effects/DelayPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// Paints one of two faces over a common frame, chosen by the fold state. The expanded face takes
// its caption positions from bounds the layout pass stored, so it draws a caption only once the
// matching control has a size. The folded face works from the panel's size alone: a level bar near
// the right edge, then the summary text on top. The lit segment count comes from the strip's
// repaint state, while the summary loads the echo's values directly.
constexpr int minPaintedSize = 8;
constexpr juce::uint32 frameAccent = 0xffefa403, captionColour = 0xffaaaaaa, trackColour = 0xff030403;
constexpr float unlitSegmentAlpha = 0.25f;

PanelFrameStyle frameStyle (bool expanded, bool lit)
{
    return { {}, expanded, lit, frameAccent, expanded };
}

// Maps the first segment to 0 and the last to 1, so the last is always red. The thresholds must be
// tested from the highest down, and the division needs at least two segments.
juce::Colour segmentColour (int i)
{
    const auto position = static_cast<float> (i) / static_cast<float> (DelayPanel::numLevelSegments - 1);
    if (position > 0.95f)
        return juce::Colour (0xffdd3030);
    if (position > 0.88f)
        return juce::Colour (0xffd06028);
    if (position > 0.72f)
        return juce::Colour (0xffcc9020);
    return juce::Colour (0xff3cb43c);
}
}   // namespace

void DelayPanel::paint (juce::Graphics& g)
{
    if (getWidth() < minPaintedSize || getHeight() < minPaintedSize)
        return;
    // One style serves both calls, so the frame and the fold indicator agree on the fold state and
    // the light.
    const auto style = frameStyle (expanded, stripeLit());
    paintPanelFrame (g, *this, style);
    paintExpandIndicator (g, *this, style);
    if (expanded)
        paintExpandedCaptions (g);
    else
    {
        paintLevelBar (g);
        paintSummary (g);
    }
}

void DelayPanel::paintExpandedCaptions (juce::Graphics& g)
{
    // Panels from 8 to 19 pixels are painted although resized() skips them, so the meter may not
    // have been placed yet.
    if (levelMeter.getWidth() > 4 && levelMeter.getHeight() > 8)
    {
        auto font = makeMonoFont (7.5f, true);
        font.setExtraKerningFactor (0.14f);
        g.setFont (font);
        g.setColour (readableOn (juce::Colour (captionColour).withAlpha (0.8f), juce::Colour (Palette::getColour (Palette::panel))));
        g.drawText ("OUTPUT", outputCaptionArea, juce::Justification::centred, false);
    }
    if (bandLowButton.getWidth() > 0)
    {
        const auto band = bandLowButton.getBounds();
        g.setFont (makeMonoFont (10.0f, true));
        g.setColour (readableOn (juce::Colour (captionColour).withAlpha (0.75f), juce::Colour (Palette::getColour (Palette::panel))));
        // The box ends 6 pixels left of the LOW button: with LOW at x 318 it runs from 232 to 312.
        // The 86 matches the space layoutSecondRow() reserves.
        g.drawText ("INPUT FILTER", juce::Rectangle<int> (band.getX() - 86, band.getY(), 80, band.getHeight()),
                    juce::Justification::centredRight, true);
    }
}

// Covers the track that paintLevelBar() draws, so the offsets in both must change together.
// Rounding outwards keeps half pixels inside: at 600 by 40 the track spans y 17.5 to 22.5 and the
// area is x 432, y 17, 112 by 6.
juce::Rectangle<int> DelayPanel::levelBarArea() const
{
    return juce::Rectangle<float> (static_cast<float> (getWidth()) - 168.0f, static_cast<float> (getHeight()) / 2.0f - 2.5f,
                                   112.0f, 5.0f)
        .getSmallestIntegerContainer();
}

// Runs from x 110 to 70 pixels short of the right edge, so 110 to 530 in a strip 600 wide. Below a
// width of 180 it is empty instead of negative.
juce::Rectangle<int> DelayPanel::summaryArea() const { return { 110, 0, juce::jmax (0, getWidth() - 180), getHeight() }; }

void DelayPanel::paintLevelBar (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto midY = static_cast<float> (getHeight()) / 2.0f;
    g.setColour (juce::Colour (trackColour));
    g.fillRoundedRectangle (w - 168.0f, midY - 2.5f, 112.0f, 5.0f, 2.0f);

    // One pulse cycle in about 785 ms keeps a sounding echo visibly alive.
    const auto pulse = 0.7f + 0.3f * static_cast<float> (std::sin (0.008 * juce::Time::getMillisecondCounterHiRes()));
    // As the last tick saw it: the tick repaints the bar when that changes.
    const auto lit = stripRepaint.litSegments();
    for (int i = 0; i < numLevelSegments; ++i)
    {
        g.setColour (segmentColour (i).withAlpha (i < lit ? pulse : unlitSegmentAlpha));
        // Segments are 7 wide at a pitch of 9, inset by one pixel in the track. In a strip 600
        // wide they start at x 433, 442, 451 and so on.
        g.fillRoundedRectangle (w - 167.0f + 9.0f * static_cast<float> (i), midY - 1.5f, 7.0f, 3.0f, 0.8f);
    }
}

// The three values are loaded one by one, so a repaint during a change can pair a new time with an
// old feedback.
void DelayPanel::paintSummary (juce::Graphics& g)
{
    g.setFont (makeMonoFont (12.0f, false));
    g.setColour (juce::Colour (Palette::getColour (Palette::text)).withAlpha (0.85f));
    g.drawText (collapsedSummary (delay.delayMs.load(), delay.feedback.load(), delay.mix.load()), summaryArea(),
                juce::Justification::centred, true);
}
