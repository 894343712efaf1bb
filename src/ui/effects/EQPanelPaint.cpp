// What the equaliser panel draws itself: the frame, the mode captions, the
// graphic face's grid and scales, the parametric face's pair groups and value
// wells, and the folded summary. Paint reads the members; only the summary reads
// the engine (plain fields, message thread).

#include "ui/effects/EQPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr int eqMinPaintedSize = 4;
constexpr juce::uint32 eqFrameAccent = 0xffefa403;
constexpr juce::uint32 dimCaption = 0xff4a4035, columnLine = 0xff2a2520, zeroLine = 0xff6060ff, zeroScale = 0xffff9800;
constexpr juce::uint32 wellTop = 0xff050402;
constexpr float summaryThresholdDb = 0.1f;

juce::Colour paletteText()
{
    return juce::Colour (Palette::getColour (Palette::text));
}

PanelFrameStyle frameStyle (bool expanded)
{
    return { {}, expanded, false, eqFrameAccent, true };
}
}   // namespace

// Depends only on the bands passed in. A switched-off band is skipped whatever its gain, so "FLAT"
// also appears when every band is off. The font drops from 12 to 10 at the fifth entry to fit the
// longer line.
EQPanel::Summary EQPanel::summarise (const std::array<ParametricEqualiser::Band, numBands>& bands)
{
    juce::StringArray entries;
    for (int n = 0; n < numBands; ++n)
    {
        const auto& band = bands[(size_t) n];
        if (band.enabled && std::abs (band.gainDb) >= summaryThresholdDb)
            entries.add (juce::String (bandTable[(size_t) n].title) + " " + signedGainText (band.gainDb));
    }
    if (entries.isEmpty())
        return { "FLAT", 12.0f, 0.75f };
    return { entries.joinIntoString ("   "), entries.size() > 4 ? 10.0f : 12.0f, 0.85f };
}

// Fractions are cut off except between 1000 and 10000 Hz, where one decimal is kept unless the
// value is a whole thousand: 31.5 gives "31", 1600 "1.6K", 2000 "2K" and 12500 "12K".
juce::String EQPanel::graphicFrequencyText (float hz)
{
    if (hz >= 10000.0f)
        return juce::String ((int) (hz / 1000.0f)) + "K";
    if (hz >= 1000.0f)
    {
        const auto wholeThousands = std::fmod (hz, 1000.0f) < 1.0f;
        return (wholeThousands ? juce::String ((int) (hz / 1000.0f)) : juce::String (hz / 1000.0f, 1)) + "K";
    }
    return juce::String ((int) hz);
}

void EQPanel::paint (juce::Graphics& g)
{
    if (getWidth() < eqMinPaintedSize || getHeight() < eqMinPaintedSize)
        return;
    paintPanelFrame (g, *this, frameStyle (expanded));
    // Zero width means the switch has not been laid out yet, and the captions would have no place.
    // The first fader's width serves the grid in the same way.
    if (expanded && modeSwitch.getWidth() > 0)
        paintModeCaptions (g);
    if (expanded && graphicMode && graphicSliders[0].getWidth() > 0)
        paintGraphicGrid (g);
    paintExpandIndicator (g, *this, frameStyle (expanded));
    if (! expanded)
        paintSummary (g);
    else if (! graphicMode)
    {
        // The groups come before the wells, so a well is painted over the group lines and not
        // under them.
        paintPairGroups (g);
        paintValueWells (g);
    }
}

void EQPanel::paintModeCaptions (juce::Graphics& g)
{
    const auto lever = modeSwitch.getBounds();
    g.setFont (makeMonoFont (11.0f, true));
    // The inactive caption is adjusted against the panel colour, so it is dim but can still be
    // read when the theme changes.
    const auto dim = readableOn (juce::Colour (dimCaption), juce::Colour (Palette::getColour (Palette::panel)));
    g.setColour (graphicMode ? dim : paletteText());
    // The box ends 4 pixels left of the switch, matching the 4 pixel gap before the other caption.
    g.drawText ("PARAMETRIC", lever.getX() - 100, lever.getY(), 96, lever.getHeight(), juce::Justification::centredRight);
    g.setColour (graphicMode ? paletteText() : dim);
    g.drawText ("GRAPHIC", lever.getRight() + 4, lever.getY(), 90, lever.getHeight(), juce::Justification::centredLeft);
}

void EQPanel::paintGraphicGrid (juce::Graphics& g)
{
    // The faders share one y and one height, so the first gives the vertical measure for the whole
    // grid.
    const auto first = graphicSliders.front().getBounds().toFloat();
    const auto half = first.getHeight() / 2.0f, centre = first.getY() + half;
    const auto right = (float) graphicSliders.back().getRight();

    g.setColour (juce::Colour (columnLine));
    for (const auto& slider : graphicSliders)
        g.drawVerticalLine (slider.getX() - 1, first.getY(), first.getBottom());   // the line at x - 0.5
    g.drawVerticalLine ((int) right, first.getY(), first.getBottom());

    for (int d = -12; d <= 12; d += 2)
    {
        // The fader's full height stands for -12 to +12 dB. With a top of 60 and a height of 200,
        // centre is 160 and half 100, so +6 dB lies at 110 and -12 dB at 260.
        const auto y = centre - (float) d / 12.0f * half;
        if (d == 0)
        {
            g.setColour (juce::Colour (zeroLine).withAlpha (0.7f));
            // The zero line runs unbroken across the faders and 2 pixels past each end; the other
            // levels are separate ticks, one per fader.
            g.fillRect (first.getX() - 2.0f, y - 0.5f, right - first.getX() + 4.0f, 1.5f);
            continue;
        }
        const auto major = d % 4 == 0;
        g.setColour (juce::Colours::white.withAlpha (major ? 0.5f : 0.22f));
        for (const auto& slider : graphicSliders)
        {
            const auto w = slider.getWidth();
            // Centres a tick 3 pixels narrower than the fader: at a width of 18 it starts 9 - 7 =
            // 2 pixels in and is 15 wide.
            const auto x = (float) (slider.getX() + w / 2 - (w - 3) / 2);
            g.fillRect (x, y, (float) (w - 3), major ? 0.7f : 0.5f);
        }
    }

    paintGraphicScales (g, centre, half);
}

// dB figures left and right of the faders, frequencies above them.
void EQPanel::paintGraphicScales (juce::Graphics& g, float centre, float half)
{
    g.setFont (makeMonoFont (11.0f, true));
    for (int d = -12; d <= 12; d += 4)
    {
        // Same mapping as the ticks in paintGraphicGrid, and steps of 4 match its major ones;
        // change both together or the figures leave their lines. The text box is 14 high, so y - 7
        // centres it.
        const auto y = (int) (centre - (float) d / 12.0f * half);
        // Only positive figures need a sign added, as negative ones bring their own minus.
        const auto text = d == 0 ? juce::String ("0") : (d > 0 ? "+" : "") + juce::String (d);
        g.setColour (d == 0 ? juce::Colour (zeroScale).withAlpha (0.9f) : paletteText().withAlpha (0.55f));
        g.drawText (text, 1, y - 7, 30, 14, juce::Justification::centredRight, true);
        g.drawText (text, getWidth() - 32, y - 7, 30, 14, juce::Justification::centredLeft, true);
    }

    g.setFont (makeMonoFont (10.0f, true));
    g.setColour (paletteText());
    for (int k = 0; k < numGraphicBands; ++k)
    {
        const auto& slider = graphicSliders[(size_t) k];
        // Five pixels wider than the fader on each side, since a caption can be wider than its
        // column. It ends 2 pixels above the fader, within the captionHeight that the layout keeps
        // free.
        g.drawText (graphicFrequencyText (ParametricEqualiser::graphicFrequencyHz (k)), slider.getX() - 5,
                    slider.getY() - 17, slider.getWidth() + 10, 15, juce::Justification::centred);
    }
}

void EQPanel::paintSummary (juce::Graphics& g)
{
    const auto summary = summarise (eq.bands);
    g.setFont (makeMonoFont (summary.fontHeight, false));
    g.setColour (paletteText().withAlpha (summary.alpha));
    // Keeps 68 pixels free at the left, past the power button, and 80 at the right, towards the
    // fold box. A panel 700 wide leaves 552 for the text.
    g.drawText (summary.text, 68, 8, std::max (0, getWidth() - 148), std::max (0, getHeight() - 16),
                juce::Justification::centred, true);
}

// Takes the vertical extent from the first strip, as the strips share their heights. Knobs without
// height, or a frame of 20 pixels or less, draw nothing.
void EQPanel::paintPairGroups (juce::Graphics& g)
{
    const auto& knob = strips[0].gainKnob;
    const auto top = (float) knob.getY() - 4.0f;
    const auto bottom = (float) strips[0].freqValueLabel.getBottom() + 4.0f;
    if (knob.getHeight() <= 0 || bottom - top <= 20.0f)
        return;
    const auto w = getWidth() - 12;
    for (int group = 0; group < numPairs; ++group)
    {
        // Inner edges stand 2 pixels back from the shared boundary, while the outer ones keep the
        // panel inset. With w 688 the first boundary is 172 + 6 = 178, so group 0 ends at 176 and
        // group 1 starts at 180.
        const auto left = (float) (group == 0 ? 6 : 2 * group * w / 8 + 6 + 2);
        const auto right = (float) (group == numPairs - 1 ? getWidth() - 6 : (2 * group + 2) * w / 8 + 6 - 2);
        const juce::Colour colour (pairColours[(size_t) group]);
        g.setColour (colour.withAlpha (0.35f));
        g.drawRoundedRectangle (left, top, right - left, bottom - top, 5.0f, 1.0f);

        // The tab straddles the frame's top edge by 7 pixels each way and is filled with the panel
        // colour, so it must follow the frame to interrupt its line behind the name. The casts
        // keep it on whole pixels.
        const juce::Rectangle<float> tab ((float) (int) (left + (right - left) / 2.0f - 18.0f), (float) (int) top - 7.0f,
                                          36.0f, 14.0f);
        g.setColour (juce::Colour (Palette::getColour (Palette::panel)));
        g.fillRoundedRectangle (tab, 3.0f);
        g.setColour (colour.withAlpha (0.5f));
        g.drawRoundedRectangle (tab, 3.0f, 0.8f);
        g.setColour (readableOn (colour, juce::Colour (Palette::getColour (Palette::panel))));
        g.setFont (makeUiFont (10.0f, true));
        g.drawText (pairNames[(size_t) group], tab, juce::Justification::centred);
    }
}

// The labels are child components and draw after this, so their text lands on top of the wells.
void EQPanel::paintValueWells (juce::Graphics& g)
{
    for (int band = 0; band < numBands; ++band)
        for (const auto* label : { &strips[(size_t) band].gainValueLabel, &strips[(size_t) band].freqValueLabel })
        {
            if (label->getWidth() <= 0)
                continue;
            const auto b = label->getBounds().toFloat();
            // The middle 70 percent of the label, 1 pixel in at top and bottom: a label of 84 by
            // 14 gets a well of 58.8 by 12, starting 12.6 pixels in.
            const juce::Rectangle<float> well (b.getX() + 0.15f * b.getWidth(), b.getY() + 1.0f,
                                               std::max (0.0f, 0.7f * b.getWidth()), std::max (0.0f, b.getHeight() - 2.0f));
            const auto corner = 0.35f * well.getHeight();
            // The gradient ends in readoutWell, the colour against which layoutParametric chose
            // the label text; change it in both places.
            g.setGradientFill (juce::ColourGradient (juce::Colour (wellTop), 0.0f, well.getY(), juce::Colour (readoutWell),
                                                     0.0f, well.getBottom(), false));
            g.fillRoundedRectangle (well, corner);
            g.setColour (bandColour (band).withAlpha (0.4f));
            // Drawn 0.4 pixels in, so that half the 0.7 stroke still falls inside the fill.
            g.drawRoundedRectangle (well.reduced (0.4f), corner, 0.7f);
        }
}
