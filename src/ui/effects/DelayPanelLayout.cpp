// The delay panel's layout pass and its fold box. A control a face does not
// show gets zero bounds and is never destroyed, so controller targets, presets
// and sessions still reach it.

#include "ui/effects/DelayPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
// Splits the panel into a title row, a second row and a knob row, working from the top down and
// giving out only the pixels that remain. resized() starts each pass: it places the ON button for
// either face, then either clears the bounds of the expanded controls or hands a row's position
// and remaining space to each layout method in turn. The order of those calls matters, since each
// row starts where the one before it ended. The bounds set here also steer painting, which reads
// the output caption area, the meter and the LOW band button. A press on the panel itself goes to
// the fold box.
constexpr int minLaidOutSize = 20;
constexpr int titleMaxHeight = 26, titleTop = 7, frameMargin = 12;
constexpr int expandCornerWidth = 28, onMaxWidth = 70;
constexpr int presetWidth = 120, arrowWidth = 18, titleGap = 6;
constexpr int bandPitch = 40, bandWidth = 38, tapeCharacterWidth = 120, tapeCharacterMinWidth = 80;
constexpr int meterWidth = 52, meterCaptionHeight = 14, knobMaxSize = 66, knobMinSize = 20;
constexpr int numKnobs = 5;
constexpr juce::uint32 presetScreenColour = 0xff020604, arrowColour = 0xff0f0b05;

// Takes up to `wanted` pixels from what is left (a negative rest counts as 0).
int take (int& rest, int wanted)
{
    // With 10 pixels left and 18 wanted it hands out 10 and leaves 0, so later callers get nothing
    // rather than a negative size.
    const auto taken = juce::jmax (0, juce::jmin (rest, wanted));
    rest -= taken;
    return taken;
}
}   // namespace

void DelayPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Returning here leaves all bounds as the last pass set them, and keeps the subtractions below
    // from going negative.
    if (w < minLaidOutSize || h < minLaidOutSize)
        return;
    setUpPresetBlock();
    // At a height of 300 the title row gets 26 and r starts at 262. After the gaps and the second
    // row, the knob row begins at y 64 with 234 left.
    const auto t = juce::jmin (h - frameMargin, titleMaxHeight);
    auto r = h - frameMargin - t;
    infButton.setBounds ({});

    const auto a = w - frameMargin;
    // b is the free width of the title row once the fold corner is kept clear. For a width of 700
    // it goes from 660 to 590 after the ON button and 586 after the gap.
    auto b = a - juce::jmin (a, expandCornerWidth);
    const auto onW = juce::jmin (b, onMaxWidth);
    onButton.setBounds (6, titleTop, onW, t - 2);
    b -= onW;
    const auto g = take (b, 4);
    // These stay without bounds on both faces, but the preset menu still calls their onClick
    // handlers.
    setZeroBounds ({ &saveButton, &loadButton, &initButton });
    if (! expanded)
    {
        hideExpandedControls();
        return;
    }
    layoutTitleRow (t, 6 + onW + g, b);
    const auto gap = take (r, 2);
    const auto y2 = t + 6 + gap;
    const auto rh = take (r, 22);
    layoutSecondRow (y2, rh);
    const auto knobGap = take (r, 4);
    layoutKnobRow (y2 + rh + knobGap + 4, r);
}

// Runs on every layout pass that gets past the size check. Repeating it is harmless: it sets the
// same values, and JUCE does not add a component twice to the same parent.
void DelayPanel::setUpPresetBlock()
{
    presetDisplay.setColour (juce::TextButton::buttonColourId, juce::Colour (presetScreenColour));
    presetDisplay.setColour (juce::TextButton::textColourOffId, juce::Colour (Palette::getColour (Palette::green)));
    presetDisplay.setComponentID ("preset_screen");
    presetDisplay.setTooltip ("Save, load or reset delay presets");
    presetDisplay.setTriggeredOnMouseDown (true);
    addAndMakeVisible (presetDisplay);
    for (auto* arrow : { &prevPresetArrow, &nextPresetArrow })
    {
        arrow->setColour (juce::TextButton::buttonColourId, juce::Colour (arrowColour));
        arrow->setColour (juce::TextButton::textColourOffId, juce::Colour (Palette::getColour (Palette::text)));
        arrow->setTriggeredOnMouseDown (true);
        addAndMakeVisible (*arrow);
    }
    prevPresetArrow.setTooltip ("Previous preset");
    nextPresetArrow.setTooltip ("Next preset");
    prevPresetArrow.getProperties().set ("midiParam", "delay_preset_prev");
    nextPresetArrow.getProperties().set ("midiParam", "delay_preset_next");
}

// Serves controls from left to right, so in a narrow panel the arrows lose their width first. With
// b at 106 the display gets 100 after the gap and both arrows get 0.
void DelayPanel::layoutTitleRow (int t, int x, int b)
{
    const auto h = juce::jmax (0, t - 2);
    x += take (b, titleGap);
    const auto displayWidth = take (b, presetWidth);
    presetDisplay.setBounds (x, titleTop, displayWidth, h);
    x += displayWidth + take (b, titleGap);
    const auto prevWidth = take (b, arrowWidth);
    prevPresetArrow.setBounds (x, titleTop, prevWidth, h);
    nextPresetArrow.setBounds (x + prevWidth, titleTop, take (b, arrowWidth), h);
}

void DelayPanel::layoutSecondRow (int y2, int rh)
{
    const auto bh = juce::jmax (0, rh - 2);
    tapButton.setBounds (12, y2 + 1, 34, bh);
    bpmLabel.setBounds (52, y2, 56, rh);
    setZeroBounds ({ &syncButton, &divisionSelector });

    // The 86 pixels between xb and the LOW button hold the INPUT FILTER caption. The floor of 110
    // keeps that caption clear of the BPM label, which ends at 108.
    const auto xb = juce::jmax ((getWidth() - 12) / 2 - 112, 110);
    auto x = xb + 86;
    for (auto* band : { &bandLowButton, &bandMidButton, &bandHighButton })
    {
        band->setBounds (x, y2 + 1, bandWidth, bh);
        x += bandPitch;
    }
    x = bandHighButton.getRight() + 12;
    const auto limit = getWidth() - 10;
    // In a panel 420 wide x is 326 and the limit 410, so the button shrinks to 84. It never goes
    // below 80, even where less room is left.
    const auto width = x + tapeCharacterWidth <= limit ? tapeCharacterWidth : juce::jmax (limit - x, tapeCharacterMinWidth);
    tapeCharacterButton.setBounds (x, y2 + 1, width, bh);
}

void DelayPanel::layoutKnobRow (int yk, int r)
{
    setZeroBounds ({ &sampleHoldButton, &send1Button, &send2Button, &dotButton });
    auto a = getWidth() - 12;
    a -= juce::jmin (a, 14);
    const auto mw = juce::jmin (a, meterWidth);
    const auto meterX = a - mw + 6;
    a -= mw;
    a -= juce::jmin (a, 4);

    const auto slot = a / numKnobs;
    // The knob is as large as both its slot and the height allow, within 20 to 66. The 32 pixels
    // held back from r return in kh.
    const auto k = juce::jlimit (knobMinSize, knobMaxSize, juce::jmin (slot - 12, r - 32));
    const auto kh = k + 32;
    // Knobs sit 48 apart if all five fit that way, otherwise they share the width evenly. At a
    // panel width of 700, a is 618 and five pitches of 114 need 570, so they fit; at 600, a is 518
    // and the pitch falls to the slot of 103.
    const auto pitch = numKnobs * (k + 48) <= a ? k + 48 : slot;
    const auto x0 = (a - numKnobs * pitch) / 2 + 22 + (pitch - k) / 2;
    int i = 0;
    for (auto* knob : { timeKnob.get(), feedbackKnob.get(), wetKnob.get(), toneKnob.get(), outputKnob.get() })
    {
        knob->getSlider().setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setBounds (x0 + i++ * pitch, yk, k, kh);
    }
    // paintExpandedCaptions() draws OUTPUT in this area, so it must move together with the meter
    // right below it.
    outputCaptionArea = { meterX, yk, meterWidth, meterCaptionHeight };
    levelMeter.setBounds (meterX, yk + meterCaptionHeight, meterWidth, kh - meterCaptionHeight);
    levelMeter.segmentHeight = 5.0f;
    levelMeter.repaint();
    timeModeSwitch.setBounds (32, yk, 29, juce::jlimit (62, 86, kh));
}

// Every control that the expanded rows place must be listed here, or it would keep its old bounds
// and show on the folded strip.
void DelayPanel::hideExpandedControls()
{
    setZeroBounds ({ &presetDisplay, &prevPresetArrow, &nextPresetArrow, &tapeCharacterButton, timeKnob.get(),
                     feedbackKnob.get(), wetKnob.get(), toneKnob.get(), outputKnob.get(), &sampleHoldButton, &send1Button,
                     &send2Button, &bandLowButton, &bandMidButton, &bandHighButton, &tapButton, &syncButton, &bpmLabel,
                     &divisionSelector, &dotButton, &timeModeSwitch, &levelMeter });
}

// Worked out afresh from the current size and fold state, so a press is tested against the face
// now showing.
juce::Rectangle<int> DelayPanel::expandBox() const
{
    return foldBoxArea (getWidth(), getHeight(), expanded);
}

void DelayPanel::mouseDown (const juce::MouseEvent& e)
{
    flipFoldOnPress (*this, expandBox(), e.getPosition(), expanded, onExpandToggled);
}
