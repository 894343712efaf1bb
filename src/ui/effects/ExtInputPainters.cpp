/*
 * Draws boxes, value cells, level readouts, meters and a notice plate from the rectangles and
 * values handed in, and keeps no state between calls. An area that is empty or too small draws
 * nothing, so a control laid out with zero bounds leaves no trace. Levels are linear, with 1.0 at
 * 0 dB, and a non-finite one counts as silence. paintMeterPair passes each level through
 * paintSegmentMeter to litMeterSegments, while paintReadout takes text and colour from two
 * separate functions, so the bar and the figure have their own floors.
 */
#include "ui/effects/ExtInputPainters.h"

#include "ui/effects/ExtInputPanelStyle.h"
#include "ui/look/ReadableInk.h"

#include <cmath>

namespace extinput
{
namespace
{
constexpr int meterSegments = 24;
// The 54 dB range over 24 segments makes each one 2.25 dB.
constexpr float meterFloorDb = -48.0f, meterTopDb = 6.0f;
}   // namespace

void paintGroupBox (juce::Graphics& g, float x0, float x1, int top, int bottom, const juce::String& title)
{
    if (top <= 0 || top >= bottom)
        return;
    // The cast selects the overload that counts alpha from 0 to 255, so 0x99 is 60 percent; a
    // plain int would be ambiguous with the float one.
    g.setColour (palette (Palette::border).withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle ({ x0, (float) top, x1 - x0, (float) (bottom - top) }, 5.0f, 1.0f);
    const auto font = makeUiFont (9.5f, true);
    // Leaves 6 pixels on each side of the title: a text 40.3 wide gets a tab of 41 + 12 = 53.
    const auto tabWidth = std::ceil (font.getStringWidthFloat (title)) + 12.0f;
    const juce::Rectangle<float> tab { x0 + 12.0f, (float) top - 6.0f, tabWidth, 12.0f };
    g.setColour (palette (Palette::panel));
    // Filled after the border, so the line is interrupted behind the title, which sits centred on
    // it.
    g.fillRect (tab);
    g.setColour (juce::Colour (0xffaaaaaa));
    g.setFont (font);
    g.drawText (title, tab, juce::Justification::centred, false);
}

void paintValueCell (juce::Graphics& g, juce::Rectangle<float> caption, juce::Rectangle<float> value,
                     const juce::String& title, const juce::String& text, bool on)
{
    // The value's area decides for the caption too, so a hidden cell leaves no stray title.
    if (value.isEmpty())
        return;
    g.setColour (palette (Palette::textdim));
    g.setFont (makeUiFont (9.0f, true));
    g.drawText (title, caption, juce::Justification::centred, false);
    paintRecessedSlot (g, value, 0.3f * value.getHeight(), 1.0f);
    g.setColour (on ? textOnDarkSlot() : juce::Colour (0xff6a6258));
    g.setFont (makeMonoFont (10.0f, true));
    g.drawText (text, value, juce::Justification::centred, false);
}

void paintReadout (juce::Graphics& g, juce::Rectangle<float> area, float level, bool active, bool mic)
{
    if (area.isEmpty())
        return;
    g.setFont (makeUiFont (10.0f, true));
    g.setColour (levelReadoutColour (level, active, mic));
    // Squeezed rather than cut when the meter column is narrower than "-12.3 dB".
    g.drawFittedText (levelReadoutText (level), area.toNearestInt(), juce::Justification::centred, 1, 0.8f);
}

void paintMeterPair (juce::Graphics& g, juce::Rectangle<float> left, juce::Rectangle<float> right, float levelL,
                     float levelR, bool available)
{
    g.setFont (makeUiFont (9.5f, true));
    g.setColour (juce::Colour (0xffaaaaaa).withAlpha (available ? 0.75f : 0.35f));
    for (auto [area, name] : { std::pair { left, "L" }, std::pair { right, "R" } })
        if (! area.isEmpty())
            g.drawText (name, area.getX() - 2.0f, area.getY() - 12.0f, area.getWidth() + 4.0f, 10.0f,
                        juce::Justification::centred, false);
    for (auto [area, level] : { std::pair { left, levelL }, std::pair { right, levelR } })
    {
        if (area.isEmpty())
            continue;
        g.setColour (juce::Colour (0xff020604));
        g.fillRoundedRectangle (area, 3.0f);
        // An unavailable meter is still drawn, with its segments unlit, so the panel keeps its
        // shape.
        paintSegmentMeter (g, area, available ? level : 0.0f);
    }
}

void paintNotice (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, const juce::String& text)
{
    auto box = juce::Rectangle<float> (area.getX() + 18.0f, area.getY() + 14.0f, area.getWidth() - 36.0f,
                                       area.getHeight() - 28.0f);
    if (box.getWidth() <= 0.0f || box.getHeight() <= 0.0f)
        return;
    // The plate is at most 90 high and stays centred: an area 200 high leaves 172, so the plate
    // starts 14 + 41 = 55 below its top.
    box = box.withSizeKeepingCentre (box.getWidth(), juce::jmin (90.0f, box.getHeight()));
    g.setColour (palette (Palette::panel2));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (palette (Palette::border));
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);
    const juce::Rectangle<float> titleArea { box.getX() + 14.0f, box.getY() + 10.0f, box.getWidth() - 28.0f, 18.0f };
    // The plate is the theme's: its orange title and grey text darken on a light one.
    g.setColour (readableOn (juce::Colour (0xffff9800), palette (Palette::panel2)));
    g.setFont (makeUiFont (12.5f, true));
    // Narrowed rather than cut when the drawer is narrow: the whole title reads.
    g.drawFittedText (title, titleArea.toNearestInt(), juce::Justification::centred, 1, 0.7f);
    g.setColour (readableOn (juce::Colour (0xffaaaaaa), palette (Palette::panel2)));
    g.setFont (makeUiFont (11.0f, false));
    // The second line starts 22 pixels below the title's top and ends 46 below the plate's.
    g.drawFittedText (text, titleArea.translated (0.0f, 22.0f).withHeight (14.0f).toNearestInt(),
                      juce::Justification::centred, 1, 0.7f);
}

void paintGainSlot (juce::Graphics& g, const juce::Slider& slider)
{
    // These bounds are relative to the slider's parent, so g must be the parent's context. The
    // slot then lies under the bottom 14 pixels of the slider, centred.
    const auto bounds = slider.getBounds().toFloat();
    if (bounds.isEmpty())
        return;
    const juce::Rectangle<float> slot { bounds.getCentreX() - 25.0f, bounds.getBottom() - 14.0f, 50.0f, 14.0f };
    paintRecessedSlot (g, slot, 4.0f, 1.0f);
}
void paintSectionBox (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (area.getWidth() < 4.0f || area.getHeight() < 4.0f)
        return;
    g.setColour (palette (Palette::panel));
    g.fillRoundedRectangle (area, 6.0f);
}

// Rounds down, so a segment lights only when its whole step is reached: level 1.0 is 0 dB, 48 / 54
// * 24 = 21.3, and lights 21. The first needs -45.75 dB, and anything above +6 dB stays at 24. The
// early return also keeps zero and negative levels away from the logarithm.
int litMeterSegments (float level)
{
    if (! std::isfinite (level) || level < 0.00004f)
        return 0;
    const auto db = juce::jlimit (meterFloorDb, meterTopDb, juce::jmax (-100.0f, 20.0f * std::log10 (level)));
    return (int) ((db - meterFloorDb) / (meterTopDb - meterFloorDb) * (float) meterSegments);
}

void paintSegmentMeter (juce::Graphics& g, juce::Rectangle<float> area, float level)
{
    const auto lit = litMeterSegments (level);
    // The 34.5 is the 23 gaps of 1.5 between 24 segments. An area 150 high gives segments of
    // 4.8125; one of 34.5 or less has no room and draws nothing.
    const auto segmentHeight = (area.getHeight() - 34.5f) / (float) meterSegments;
    if (segmentHeight <= 0.0f || area.getWidth() <= 4.0f)
        return;
    for (int k = meterSegments; k >= 1; --k)
    {
        // Segment 1 is the lowest, so the index is turned round to measure from the top.
        const auto fromTop = (float) (meterSegments - k);
        const juce::Rectangle<float> segment { area.getX() + 2.0f, area.getY() + fromTop * (segmentHeight + 1.5f),
                                               area.getWidth() - 4.0f, segmentHeight };
        if (lit < k)
        {
            g.setColour (juce::Colour (0xff12100b));
            g.fillRect (segment);
            continue;
        }
        // The colour follows the segment's position and not the level, so a loud signal keeps its
        // green lower part. With f as (k - 1) / 23, segments 1 to 17 are green, 18 to 21 amber, 22
        // orange and 23 to 24 red; red therefore starts at +3.75 dB.
        const auto f = (float) (k - 1) / (float) (meterSegments - 1);
        const auto colour = f > 0.95f ? 0xffdd3030 : f > 0.88f ? 0xffd06028
                                                 : f > 0.72f   ? 0xffcc9020
                                                               : 0xff3cb43c;
        paintMeterBar (g, segment, juce::Colour (colour));
    }
}

juce::String levelReadoutText (float level)
{
    // The floor is -60 dB, lower than the meter's -48, so a quiet signal can show a figure while
    // no segment is lit. Level 0.5 reads "-6.0 dB"; levels above 1.0 read positive, without a plus
    // sign.
    if (! std::isfinite (level) || level < 0.001f)
        return "-- dB";
    return juce::String (20.0 * std::log10 ((double) level), 1) + " dB";
}

// The tests run in order of priority: inactive is grey whatever the level, then red above 0.9,
// about -0.9 dB, for either kind of input. Only a microphone has the orange step above 0.6 and
// green below. A non-finite level takes the quiet colour, in keeping with its "-- dB" text.
juce::Colour levelReadoutColour (float level, bool active, bool mic)
{
    if (! active)
        return juce::Colour (0xff666666);
    const auto l = std::isfinite (level) ? level : 0.0f;
    if (l > 0.9f)
        return juce::Colour (0xffcc2020);
    if (! mic)
        return juce::Colour (0xffaaaaaa);
    return l > 0.6f ? juce::Colour (0xffff9800) : palette (Palette::green);
}
}   // namespace extinput
