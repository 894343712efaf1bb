// The master and limiter panel's layout, meters and read-outs.
#include "ui/effects/MasterLimiterPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// Both ends of the output meters' scale, 54 dB apart. segmentPosition() and paintScale() share
// them, which keeps the printed marks in line with the lit segments.
constexpr float floorDb = -48.0f, ceilingDb = 6.0f;
// About -88 dB, well under the -48 dB floor. Levels are tested against it first, which keeps zero
// and negative values away from log10.
constexpr float silentLevel = 0.00004f;
constexpr int meterTop = 60;
// The left meter spans x 18 to 42 and the right one 71 to 95, leaving 29 pixels between them for
// the scale's ticks and numbers.
constexpr int leftMeterX = 18, rightMeterX = 71, outputMeterWidth = 24, grMeterX = 107, grMeterWidth = 20;
constexpr juce::uint32 limiterWellBlack = 0xff020604, unlitSegment = 0xff12100b;

// Widths and heights worked out by subtraction can turn negative on a small panel; they become
// zero here, while the position is kept.
juce::Rectangle<int> sized (int x, int y, int w, int h) { return { x, y, std::max (w, 0), std::max (h, 0) }; }

juce::Colour zoneColour (float f)
{
    if (f > 0.95f) return juce::Colour (0xffdd3030u);
    if (f > 0.88f) return juce::Colour (0xffd06028u);
    if (f > 0.72f) return juce::Colour (0xffcc9020u);
    return juce::Colour (0xff3cb43cu);
}

// Here f counts from the top of the meter, unlike in zoneColour(), so the red end is at the
// bottom, at the deepest reduction.
juce::Colour reductionColour (float f)
{
    return juce::Colour (f < 0.45f ? 0xffbb8010u : f < 0.78f ? 0xffcc5818u
                                                             : 0xffcc2020u);
}

// Runs from 0 for the first segment to 1 for the last, hence the n - 1. A single segment gets 0
// instead of a division by zero.
float zoneOf (int i, int n) { return n > 1 ? static_cast<float> (i) / static_cast<float> (n - 1) : 0.0f; }

// A gain of 0 gives minus infinity, which the floor turns into -100.0 dB.
juce::String dbReadout (float gain)
{
    return juce::String (std::max (-100.0f, 20.0f * std::log10 (gain)), 1) + " dB";
}
}   // namespace

MasterLimiterPanel::Layout MasterLimiterPanel::computeLayout (int w, int h)
{
    Layout l;
    l.limiter = { 156, 28, 110, 30 };
    l.reset = { w - 78, 28, 64, 30 };
    // 186 is the left edge at 156, two gaps of 8 and a right margin of 14. At width 480 c is 98:
    // the presets start at 156, 262 and 368, and the last ends at 466.
    const auto c = (w - 186) / 3;
    for (int j = 0; j < 3; ++j)
        l.presets[(size_t) j] = sized (156 + j * (8 + c), 76, c, 30);

    // At width 480 each column is 103 wide, so the 64 pixel knob is inset by 19 and the 72 pixel
    // value slot by 15.
    const auto d = (w - 170) / 3;
    const auto e = (d - 64) / 2;
    const auto s = std::min (d - 10, 72);
    const auto k = (d - s) / 2;
    for (int j = 0; j < 3; ++j)
    {
        const auto x = 156 + j * d;
        l.titles[(size_t) j] = sized (x, 132, d, 14);
        l.knobs[(size_t) j] = sized (x + e, 148, 64, 78);
        // Ends at y 226 like the knob above, so the slot lies under the knob's bottom 18 pixels.
        // Move one and the other must follow.
        l.valueSlots[(size_t) j] = sized (x + k, 208, s, 18);
    }

    // At height 600 a is 338, the knob gets its largest size of 169 and m is 65, which puts the
    // title at y 301 and the knob at 319. From height 412 down a stays at 150, so the master
    // section stops shrinking and can run past the bottom edge.
    const auto a = std::max (h - 262, 150);
    const auto o = juce::jlimit (108, 169, a - 64);
    const auto m = std::max (0, (a - o - 38) / 2);
    l.masterTitle = sized (156, m + 236, w - 170, 16);
    l.masterKnob = sized (156 + (w - 170 - o) / 2, m + 254, o, o + 20);
    // Halfway between the limiter knobs' bottom at 226 and the master title's top at m + 236; 263
    // at height 600.
    l.dividerY = (m + 462) / 2;
    return l;
}

void MasterLimiterPanel::resized()
{
    const auto l = computeLayout (getWidth(), getHeight());
    limiterButton.setBounds (l.limiter);
    resetButton.setBounds (l.reset);
    softButton.setBounds (l.presets[0]);
    mediumButton.setBounds (l.presets[1]);
    hardButton.setBounds (l.presets[2]);
    const std::array<juce::Label*, 3> titles { &ceilingLabel, &attackLabel, &releaseLabel };
    const std::array<juce::Slider*, 3> knobs { &ceilingKnob, &attackKnob, &releaseKnob };
    for (size_t j = 0; j < 3; ++j)
    {
        titles[j]->setBounds (l.titles[j]);
        knobs[j]->setBounds (l.knobs[j]);
    }
    // The slots and the divider are not components: paint() draws them from these members, so they
    // have to be refreshed together with the child bounds.
    ceilingValueSlot = l.valueSlots[0];
    attackValueSlot = l.valueSlots[1];
    releaseValueSlot = l.valueSlots[2];
    masterLabel.setBounds (l.masterTitle);
    masterKnob.setBounds (l.masterKnob);
    masterKnobArea = l.masterKnob;
    dividerY = l.dividerY;
}

MasterLimiterPanel::MeterScale MasterLimiterPanel::meterScale (int height)
{
    MeterScale scale;
    scale.bottom = height - 36;
    const auto span = scale.bottom - scale.top;
    // One segment for every 8 pixels, within 40 to 96. At height 600 the span is 504, giving 63
    // segments of 7 pixels, each with a 1 pixel gap, which fill the span exactly. When the
    // division leaves a remainder, those pixels stay empty at the far end of the meter.
    scale.segments = juce::jlimit (40, 96, static_cast<int> (span * 0.125));
    scale.segmentHeight = std::max (1, (span - scale.segments) / scale.segments);
    return scale;
}

float MasterLimiterPanel::segmentPosition (float level, int segments)
{
    if (! std::isfinite (level) || level < silentLevel)
        return 0.0f;
    const auto dB = juce::jlimit (floorDb, ceilingDb, 20.0f * std::log10 (level));
    // With 63 segments a level of 1.0 is 0 dB and lands on 63 * 48 / 54 = 56; +6 dB and above give
    // the full 63.
    return std::max (0.0f, static_cast<float> (segments) * (dB - floorDb) / (ceilingDb - floorDb));
}

//==============================================================================
void MasterLimiterPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const juce::Colour panel (Palette::getColour (Palette::panel));
    g.fillAll (panel);
    g.setColour (juce::Colour::fromRGBA (static_cast<juce::uint8> (panel.getRed() * 2 / 3),
                                         static_cast<juce::uint8> (panel.getGreen() * 2 / 3),
                                         static_cast<juce::uint8> (panel.getBlue() * 2 / 3), panel.getAlpha()));
    g.fillRect (0, 0, meterColumnWidth, h);
    g.setColour (juce::Colour (0xff3a3228u));
    g.fillRect (meterColumnWidth, 0, 1, h);
    // Still 0 until resized() has run, and then no line is drawn.
    if (dividerY > 0)
    {
        g.setColour (juce::Colour (0xff7b766fu));
        g.fillRect (160, dividerY, std::max (w - 174, 0), 1);
    }

    // JUCE paints children after their parent, so the slots end up behind the knobs that overlap
    // them.
    for (const auto& slot : { ceilingValueSlot, attackValueSlot, releaseValueSlot })
        paintRecessedSlot (g, slot.toFloat(), 0.08f * static_cast<float> (slot.getWidth()), 1.5f);
    const auto masterSlotWidth = std::min (masterKnobArea.getWidth(), 110);
    const juce::Rectangle<int> masterSlot (masterKnobArea.getCentreX() - masterSlotWidth / 2, masterKnobArea.getBottom() - 20,
                                           masterSlotWidth, 20);
    paintRecessedSlot (g, masterSlot.toFloat(), 0.06f * static_cast<float> (masterSlotWidth), 1.5f);

    const auto scale = meterScale (h);
    // Up to a height of 96 there is no room between the meters' top and bottom, and the whole
    // column is left out.
    if (scale.bottom > scale.top)
        paintMeterColumn (g, scale);
}

void MasterLimiterPanel::paintMeterColumn (juce::Graphics& g, const MeterScale& scale) const
{
    paintOutputMeter (g, scale, leftMeterX, meterLevelL, peakL);
    paintOutputMeter (g, scale, rightMeterX, meterLevelR, peakR);
    paintReductionMeter (g, scale);
    // Has to follow the output meters: the number boxes reach from x 40 to 74 and overlap the
    // inner edges of both wells.
    paintScale (g, scale);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::bold));
    g.drawText ("L", 16, 44, 28, 14, juce::Justification::centred, false);
    g.drawText ("R", 69, 44, 28, 14, juce::Justification::centred, false);
    g.drawText ("GR", 105, 44, 24, 14, juce::Justification::centred, false);
    paintReadouts (g, scale);
}

void MasterLimiterPanel::paintOutputMeter (juce::Graphics& g, const MeterScale& scale, int x, float level, float peak) const
{
    const auto n = scale.segments, h = scale.segmentHeight, b = scale.bottom;
    g.setColour (juce::Colour (limiterWellBlack));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, scale.top, outputMeterWidth, b - scale.top).toFloat(), 2.0f);
    const auto p = segmentPosition (level, n);
    for (int i = 0; i < n; ++i)
    {
        const juce::Rectangle<int> segment (x + 1, b - (h + 1) * (i + 1), outputMeterWidth - 2, h);
        // Segments count from the bottom, and one that is only partly reached is lit whole: a
        // position of 48.2 lights segments 0 to 48.
        if (static_cast<float> (i) < p)
        {
            paintMeterBar (g, segment.toFloat(), zoneColour (zoneOf (i, n)));
        }
        else
        {
            g.setColour (juce::Colour (unlitSegment));
            g.fillRect (segment);
        }
    }
    if (peak > 0.0001f)
    {
        // Full scale gives n, one past the last segment, hence the clamp. A peak between -80 and
        // -48 dB has position 0 and marks the lowest segment.
        const auto j = juce::jlimit (0, n - 1, static_cast<int> (segmentPosition (peak, n)));
        const auto f = zoneOf (j, n);
        const auto colour = f > 0.95f ? juce::Colour (0xffcc2020u) : f > 0.72f ? juce::Colour (0xffeebb44u)
                                                                               : juce::Colour (Palette::getColour (Palette::green));
        // The cast picks the 0 to 255 overload of withAlpha(); a plain int would be ambiguous
        // between that and the float one.
        g.setColour (colour.withAlpha (static_cast<juce::uint8> (0xd9)));
        g.fillRect (x + 1, b - (h + 1) * (j + 1), outputMeterWidth - 2, h);
    }
}

void MasterLimiterPanel::paintReductionMeter (juce::Graphics& g, const MeterScale& scale) const
{
    const auto n = scale.segments, h = scale.segmentHeight;
    g.setColour (juce::Colour (limiterWellBlack));
    g.fillRoundedRectangle (juce::Rectangle<int> (grMeterX, scale.top, grMeterWidth, scale.bottom - scale.top).toFloat(), 2.0f);
    // Fills from the top down. With 63 segments, 6 dB of the 18 dB scale is a grLevel of one third
    // and lights 21.
    const auto lit = juce::roundToInt (grLevel * static_cast<float> (n));
    for (int i = 0; i < n; ++i)
    {
        g.setColour (i < lit ? reductionColour (zoneOf (i, n)) : juce::Colour (0xff0e1208u));
        g.fillRect (grMeterX + 1, scale.top + (h + 1) * i, grMeterWidth - 2, h);
    }
}

void MasterLimiterPanel::paintScale (juce::Graphics& g, const MeterScale& scale) const
{
    static const int marks[] = { 0, -6, -12, -18, -24, -36, -48 };
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 8.0f, juce::Font::bold));
    for (const auto dB : marks)
    {
        // The same mapping as in segmentPosition(), but starting from dB. The 0 mark gets 56 of
        // 63, and y then falls near the middle of that segment, where a peak of 1.0 puts its
        // marker.
        const auto p = static_cast<float> (scale.segments) * (static_cast<float> (dB) - floorDb) / (ceilingDb - floorDb);
        const auto y = static_cast<float> (scale.bottom) - static_cast<float> (scale.segmentHeight + 1) * p
                       - static_cast<float> (scale.segmentHeight) / 2.0f;
        const auto tickY = std::floor (y);
        g.setColour (juce::Colour (0x8cbbbbbbu));
        g.fillRect (43.0f, tickY, 2.5f, 1.0f);
        g.fillRect (68.5f, tickY, 2.5f, 1.0f);
        g.setColour (juce::Colour (0xd1aaaaaau));
        g.drawText (juce::String (dB), juce::Rectangle<float> (40.0f, y - 5.0f, 34.0f, 11.0f), juce::Justification::centred, false);
    }
}

MasterLimiterPanel::Readout MasterLimiterPanel::peakReadout (float peak)
{
    // Written as a negated comparison so that NaN also takes this branch.
    if (! (peak >= silentLevel))
        return { "-inf dB", juce::Colour (Palette::getColour (Palette::green)) };
    const auto dB = std::max (-100.0f, 20.0f * std::log10 (peak));
    // Chosen from the unrounded value: a peak of 0.5 is -6.02 dB, which reads "-6.0 dB" but is
    // still green.
    const auto colour = dB >= -0.5f ? juce::Colour (0xffff4030u) : dB >= -6.0f ? juce::Colour (0xffeebb44u)
                                                                               : juce::Colour (Palette::getColour (Palette::green));
    return { dbReadout (peak), colour };
}

juce::String MasterLimiterPanel::reductionReadout (float reduction)
{
    if (! (reduction >= 0.0008f))
        return "0.0 dB";
    // The reduction is 1 - gain, so 0.5 reads "-6.0 dB". The lower limit keeps a full reduction of
    // 1 at -80.0 dB instead of taking the logarithm of zero.
    return dbReadout (std::max (0.0001f, 1.0f - reduction));
}

void MasterLimiterPanel::paintReadouts (juce::Graphics& g, const MeterScale& scale) const
{
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 11.0f, juce::Font::bold));

    const juce::Rectangle<float> peakSlot (16.0f, 6.0f, 81.0f, 16.0f);
    paintRecessedSlot (g, peakSlot, 4.05f, 1.5f);
    const auto peak = peakReadout (std::max (peakL, peakR));
    g.setColour (peak.colour);
    g.drawText (peak.text, peakSlot, juce::Justification::centred, false);

    const juce::Rectangle<float> grSlot (89.0f, static_cast<float> (scale.bottom + 4), 56.0f, 16.0f);
    paintRecessedSlot (g, grSlot, 3.36f, 1.5f);
    g.setColour (juce::Colour (0xffe0a030u));
    g.drawText (reductionReadout (grRaw), grSlot, juce::Justification::centred, false);
}
