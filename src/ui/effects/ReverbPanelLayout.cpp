// The reverb panel's layout and its fold box. Controls a face does not show get
// zero bounds, never destroyed, so MIDI, presets and sessions still reach them.

#include "ui/effects/ReverbPanel.h"

#include "ui/look/SharedPainters.h"

namespace
{
// Turns the panel's size and `expanded` into bounds. resized() places ON, then either empties the
// rest for the folded line or runs layoutHeader() and layoutBody(). The body works out one column
// width, row top and knob size and hands them to layoutFilterColumn(), so the filter lines up with
// the sound knobs. The meter caption and the separator are no components, so their rectangles are
// kept in members.
constexpr int reverbMinLaidOutSize = 20;
constexpr int reverbInset = 6;
constexpr int foldBoxWidth = 28;
constexpr int onButtonWidth = 80;
constexpr int presetX = 96, reverbPresetWidth = 120, reverbArrowWidth = 18, arrowGap = 6;
constexpr int bodyTop = 34, bandRowHeight = 22, bandButtonWidth = 38, bandButtonHeight = 18, reverbBandPitch = 40;
constexpr int meterMargin = 14, reverbMeterWidth = 52, meterGap = 6, reverbMeterCaptionHeight = 14;
constexpr int knobColumns = 6, knobExtraHeight = 32, largestKnob = 66, smallestKnob = 20;
constexpr int qKnobSize = 28, qLabelWidth = 40;
}   // namespace

void ReverbPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Below 20 pixels either way the earlier bounds stay as they are.
    if (w < reverbMinLaidOutSize || h < reverbMinLaidOutSize)
        return;
    const auto headerHeight = std::min (26, h - 2 * reverbInset);
    // Gives way to the fold box on narrow panels: at a width of 100 it gets 100 - 12 - 28 = 60
    // pixels, and from 120 on the full 80.
    onButton.setBounds (reverbInset, 7, std::min (onButtonWidth, std::max (0, w - 2 * reverbInset - foldBoxWidth)),
                        std::max (0, headerHeight - 2));
    // These get no room in either face, so this comes before the fold check.
    setZeroBounds ({ &send1Button, &send2Button, &saveButton, &loadButton, &initButton, &morphButton, &lpButton, &hpButton });
    if (! expanded)
    {
        setZeroBounds ({ &presetButton, &prevPresetButton, &nextPresetButton, &bandLowButton, &bandMidButton, &bandHighButton,
                         decayKnob.get(), dampKnob.get(), wetKnob.get(), widthKnob.get(), chirpKnob.get(), filterKnob.get(),
                         qKnob.get(), &stepButton, &cutoffLabel, &outputFilterLabel, &qLabel, &qValueLabel, &levelMeter });
        // Emptied too, so no rectangle of the expanded face is left over.
        meterCaptionArea = separatorArea = {};
        return;
    }
    layoutHeader (headerHeight);
    layoutBody();
}

void ReverbPanel::layoutHeader (int headerHeight)
{
    const auto buttonHeight = std::max (0, headerHeight - 2);
    presetButton.setBounds (presetX, 7, reverbPresetWidth, buttonHeight);
    const auto arrowX = presetX + reverbPresetWidth + arrowGap;
    prevPresetButton.setBounds (arrowX, 7, reverbArrowWidth, buttonHeight);
    nextPresetButton.setBounds (arrowX + reverbArrowWidth, 7, reverbArrowWidth, buttonHeight);
}

void ReverbPanel::layoutBody()
{
    const auto w = getWidth(), h = getHeight();
    const auto meterX = w - reverbInset - meterMargin - reverbMeterWidth;
    const auto knobArea = std::max (0, meterX - meterGap - reverbInset);

    // 118 is the width of the three band buttons: two pitches of 40 plus one button of 38. A 600
    // wide panel has a knobArea of 516, which puts LOW at 199 + 6 = 205.
    const auto bandX = (knobArea - 118) / 2 + reverbInset;
    const auto bandY = bodyTop + (bandRowHeight - bandButtonHeight) / 2;
    bandLowButton.setBounds (bandX, bandY, bandButtonWidth, bandButtonHeight);
    bandMidButton.setBounds (bandX + reverbBandPitch, bandY, bandButtonWidth, bandButtonHeight);
    bandHighButton.setBounds (bandX + 2 * reverbBandPitch, bandY, bandButtonWidth, bandButtonHeight);

    const auto rowTop = bodyTop + bandRowHeight + 4;
    const auto knobRowY = rowTop + std::min (4, std::max (0, h - reverbInset - rowTop));
    // The 40 pixels held back leave room for Q to the right of the sixth column. At a width of 600
    // this gives (516 - 40) / 6 = 79.
    const auto columnWidth = std::max (0, (knobArea - 40) / knobColumns);
    const auto heightLeft = h - knobRowY - 2;
    // The smallest of the size cap, the column and the height left decides, but never below 20. At
    // 600 by 180 that is the least of 66, 67 and 82, so 66; at a height of 140 it is 42.
    const auto knobSize = std::max (smallestKnob, std::min ({ largestKnob, columnWidth - 12, heightLeft - knobExtraHeight }));
    KnobComponent* knobs[] = { decayKnob.get(), dampKnob.get(), wetKnob.get(), widthKnob.get(), chirpKnob.get() };
    for (int i = 0; i < 5; ++i)
        knobs[i]->setBounds ((columnWidth - knobSize) / 2 + reverbInset + i * columnWidth, knobRowY, knobSize,
                             knobSize + knobExtraHeight);

    layoutFilterColumn (columnWidth, knobRowY, knobSize);
    meterCaptionArea = { meterX, knobRowY, reverbMeterWidth, reverbMeterCaptionHeight };
    // Ends level with the knobs: caption 14 plus knobSize + 18 equals knobSize + knobExtraHeight.
    levelMeter.setBounds (meterX, knobRowY + reverbMeterCaptionHeight, reverbMeterWidth, knobSize + 18);
}

void ReverbPanel::layoutFilterColumn (int columnWidth, int knobRowY, int knobSize)
{
    const auto x0 = 5 * columnWidth + reverbInset;
    const auto bottom = knobRowY + knobSize + knobExtraHeight;
    outputFilterLabel.setBounds (x0 - 15, bodyTop + (bandRowHeight - 20) / 2, columnWidth + 70, 20);

    const auto stepWidth = buttonWidthForText ("STEP", 20) + 16;
    stepButton.setBounds (x0 + (columnWidth - stepWidth) / 2, knobRowY - 3, stepWidth, 20);
    // Brought to the front without taking the keyboard focus.
    stepButton.toFront (false);

    const auto side = std::max (smallestKnob, std::min (columnWidth - 4, knobSize - 7));
    // The span between STEP and the cutoff readout works out as knobSize - 7, the same as `side`
    // when neither the column nor the minimum size decides. A 66 pixel row gives 59 for both.
    const auto top = knobRowY + 22, span = (bottom - 17) - top;
    filterKnob->setBounds (x0 + (columnWidth - side) / 2, top + (span - side) / 2, side, side);
    cutoffLabel.setBounds (x0, bottom - 15, columnWidth, 15);

    const auto qX = knobColumns * columnWidth;
    // Knob and labels share one centre line, qX + 8, and stack upwards from the bottom: value
    // text, a 4 pixel gap, knob, then the "Q" caption.
    qKnob->setBounds (qX - 6, bottom - 47, qKnobSize, qKnobSize);
    qLabel.setBounds (qX - 12, bottom - 67, qLabelWidth, 20);
    qValueLabel.setBounds (qX - 12, bottom - 15, qLabelWidth, 15);
    separatorArea = { x0 - 3, knobRowY, 1, knobSize + knobExtraHeight };
}

void ReverbPanel::mouseDown (const juce::MouseEvent& e)
{
    // The box is worked out from `expanded` as it stands before the flip, so the press is tested
    // against the face on screen.
    flipFoldOnPress (*this, foldBoxArea (getWidth(), getHeight(), expanded), e.getPosition(), expanded, onExpandToggled);
}
