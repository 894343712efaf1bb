// What the reverb panel draws itself: the frame with its send-lit stripe, the
// fold box, the meter caption, separator, readout slots and band caption of the
// full panel, and the folded strip's segments and summary.

#include "ui/effects/ReverbPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr int reverbMinPaintedSize = 4;
constexpr juce::uint32 meterCaptionColour = 0xcc999999, separatorColour = 0xfff0e6d0, bandCaptionColour = 0xbfaaaaaa;
constexpr juce::uint8 separatorPeakAlpha = 0x4c, summaryAlpha = 0xd9;
constexpr juce::uint32 stripBackground = 0xff030403;
constexpr juce::uint32 segmentGreen = 0xff3cb43c, segmentAmber = 0xffcc9020, segmentOrange = 0xffd06028;
constexpr float foldedLevelScale = 2.5f;
constexpr float unlitAlpha = 0.25f;

// Whole percent of a 0..1 value; what is not finite reads 0.
int percent (float value)
{
    return std::isfinite (value) ? (int) std::floor (100.0f * juce::jlimit (0.0f, 1.0f, value)) : 0;
}

juce::Colour reverbSegmentColour (int index)
{
    return juce::Colour (index < 9 ? segmentGreen : index < 11 ? segmentAmber
                                                               : segmentOrange);
}
}   // namespace

int ReverbPanel::litFoldedSegments (float level)
{
    if (! std::isfinite (level))
        return 0;
    const auto share = juce::jlimit (0.0f, 1.0f, foldedLevelScale * level);
    return (int) std::nearbyint (share * (float) foldedSegments);
}

juce::String ReverbPanel::summaryText() const
{
    const juce::String bullet (juce::CharPointer_UTF8 ("%  \xe2\x80\xa2  "));
    return "DECAY " + juce::String (percent (reverb.roomSize.load())) + bullet + "DAMP "
           + juce::String (percent (reverb.damping.load())) + bullet + "WET " + juce::String (percent (reverb.wetLevel.load()))
           + "%";
}

void ReverbPanel::paint (juce::Graphics& g)
{
    if (getWidth() < reverbMinPaintedSize || getHeight() < reverbMinPaintedSize)
        return;
    const auto sending = send1Button.getToggleState() || send2Button.getToggleState();
    const auto accent = juce::Colour (Palette::getColour (Palette::accent));
    const PanelFrameStyle style { {}, expanded, sending, sending ? accent.getARGB() : accent.withAlpha (0.6f).getARGB(), true };
    paintPanelFrame (g, *this, style);
    paintExpandIndicator (g, *this, style);
    if (expanded)
        paintExpandedDetails (g);
    else
        paintFoldedStrip (g);
}

void ReverbPanel::paintExpandedDetails (juce::Graphics& g)
{
    if (levelMeter.getWidth() > 4 && levelMeter.getHeight() > 8)
    {
        g.setFont (makeMonoFont (7.5f, true).withExtraKerningFactor (0.14f));
        g.setColour (readableOn (juce::Colour (meterCaptionColour), juce::Colour (Palette::getColour (Palette::panel))));
        g.drawText ("OUTPUT", meterCaptionArea, juce::Justification::centred, false);
    }
    const auto line = separatorArea.toFloat();
    if (! line.isEmpty())
    {
        juce::ColourGradient fade (juce::Colour (separatorColour).withAlpha ((juce::uint8) 0), 0.0f, line.getY(),
                                   juce::Colour (separatorColour).withAlpha ((juce::uint8) 0), 0.0f, line.getBottom(), false);
        fade.addColour (0.5, juce::Colour (separatorColour).withAlpha (separatorPeakAlpha));
        g.setGradientFill (fade);
        g.fillRect (line);
    }
    for (auto* readout : { &cutoffLabel, &qValueLabel })
        if (readout->getWidth() > 0)
            paintRecessedSlot (g, readout->getBounds().toFloat(), 0.08f * (float) readout->getWidth(), 1.5f);

    const auto low = bandLowButton.getBounds();
    g.setFont (makeMonoFont (10.0f, true));
    g.setColour (readableOn (juce::Colour (bandCaptionColour), juce::Colour (Palette::getColour (Palette::panel))));
    g.drawText ("INPUT FILTER", low.getX() - 4 - 88, low.getY(), 88, low.getHeight(), juce::Justification::centredRight,
                false);
}

juce::Rectangle<int> ReverbPanel::levelBarArea() const
{
    return juce::Rectangle<float> ((float) getWidth() - 168.0f, (float) getHeight() / 2.0f - 2.5f, 112.0f, 5.0f)
        .getSmallestIntegerContainer();
}

juce::Rectangle<int> ReverbPanel::summaryArea() const { return { 110, 0, std::max (0, getWidth() - 140), getHeight() }; }

void ReverbPanel::paintFoldedStrip (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (stripBackground));
    g.fillRoundedRectangle (w - 168.0f, h / 2.0f - 2.5f, 112.0f, 5.0f, 2.0f);

    // As the last tick saw it: the tick repaints the bar when that changes.
    const auto lit = stripRepaint.litSegments();
    const auto pulse = 0.7f + 0.3f * (float) std::sin (0.008 * juce::Time::getMillisecondCounterHiRes());
    for (int i = 0; i < foldedSegments; ++i)
    {
        g.setColour (reverbSegmentColour (i).withAlpha (i < lit ? pulse : unlitAlpha));
        g.fillRoundedRectangle (w - 167.0f + 9.0f * (float) i, h / 2.0f - 1.5f, 7.0f, 3.0f, 0.8f);
    }

    g.setFont (makeMonoFont (12.0f, false));
    g.setColour (juce::Colour (Palette::getColour (Palette::text)).withAlpha (summaryAlpha));
    g.drawText (summaryText(), summaryArea(), juce::Justification::centred, true);
}
