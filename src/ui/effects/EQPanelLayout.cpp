// The equaliser panel's layout and its fold box. Controls a layout does not
// show get zero bounds, never destroyed, so MIDI, presets and sessions still
// reach them and a change of mode or fold state is one pass.

#include "ui/effects/EQPanel.h"

#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

namespace
{
// Below this size in either direction resized() returns before touching a child, so the controls
// keep the bounds of the last pass.
constexpr int eqMinLaidOutSize = 20;
constexpr int eqInset = 6;
constexpr int headerHeight = 28;
constexpr int expandBoxWidth = 28;

// Graphic face: dB scales left and right, frequency captions above, value labels below.
constexpr int scaleWidth = 34, captionHeight = 18, bottomGap = 16, labelHeight = 11;

// Zero bounds and visibility are set separately: an expanded panel holds these buttons visible but
// with no area, so they take no clicks. Raising passes false so that the keyboard focus stays
// where it is.
void placeFront (juce::Component& c, bool visible)
{
    c.setBounds ({});
    c.setVisible (visible);
    if (visible)
        c.toFront (false);
}
}   // namespace

void EQPanel::resized()
{
    if (getWidth() < eqMinLaidOutSize || getHeight() < eqMinLaidOutSize)
        return;
    auto area = juce::Rectangle<int> (eqInset, eqInset, std::max (0, getWidth() - 2 * eqInset),
                                      std::max (0, getHeight() - 2 * eqInset));
    // The header is cut off the top of area by reference, so what remains here is the body. In the
    // folded state layoutHeader has also cleared the body controls, which is why returning next
    // leaves nothing behind.
    layoutHeader (area);
    if (! expanded)
        return;
    area.removeFromTop (4);
    if (graphicMode)
        layoutGraphic (area);
    else
        layoutParametric (area);
}

void EQPanel::layoutHeader (juce::Rectangle<int>& area)
{
    auto header = area.removeFromTop (headerHeight);
    // Less than headerHeight in a short panel, because the cut stops at the area's end. At the
    // smallest height, 20, the area is 8 high, so hh is 8 and the power button 6; at full height
    // hh is 28 and the button 22, at y 9.
    const auto hh = header.getHeight();
    header.removeFromRight (expandBoxWidth);
    header.removeFromLeft (40);
    const auto b = std::min (22, hh - 2);
    powerButton.setBounds (eqInset, eqInset + (hh - b) / 2, 40, b);
    header.removeFromLeft (4);

    for (auto* button : { &parametricButton, &graphicButton, &initButton, &saveButton, &loadButton })
        placeFront (*button, expanded);
    if (! expanded)
    {
        setZeroBounds ({ &presetButton, &prevPresetButton, &nextPresetButton, &modeSwitch });
        for (auto& knob : trimKnobs)
            knob->setBounds ({});
        hideBody();
        return;
    }

    header.removeFromLeft (6);
    // Only x comes from the slice; the width stays 120 even where the header has run out. With the
    // steps above, x is 6 + 40 + 4 + 6 = 56.
    presetButton.setBounds (header.removeFromLeft (120).getX(), 7, 120, std::max (0, hh - 2));
    header.removeFromLeft (6);
    prevPresetButton.setBounds (header.removeFromLeft (18).getX(), 7, 18, std::max (0, hh - 2));
    nextPresetButton.setBounds (header.removeFromLeft (18).getX(), 7, 18, std::max (0, hh - 2));
    header.removeFromLeft (6);
    // Centres a 196 pixel block in what is left and puts the 72 pixel switch at its start.
    // paintModeCaptions places its texts from these bounds, so moving the switch moves them too.
    modeSwitch.setBounds (header.getX() + (header.getWidth() - 196) / 2, 8, 72, std::max (0, hh - 4));
}

// Clears both faces, so each layout starts from nothing and gives bounds only to what it shows.
// The trim knobs are not included: the folded header and the graphic layout clear them themselves.
void EQPanel::hideBody()
{
    for (auto& s : strips)
        setZeroBounds ({ &s.gainKnob, &s.freqKnob, &s.qKnob, &s.titleLabel, &s.gainValueLabel, &s.freqValueLabel,
                         &s.qValueLabel, &s.freqCaption, &s.qCaption, &s.enableButton });
    for (int k = 0; k < numGraphicBands; ++k)
        setZeroBounds ({ &graphicSliders[(size_t) k], &graphicLabels[(size_t) k] });
}

void EQPanel::layoutGraphic (juce::Rectangle<int> body)
{
    hideBody();
    for (auto& knob : trimKnobs)
        knob->setBounds ({});
    body.removeFromLeft (scaleWidth);
    body.removeFromRight (scaleWidth);
    body.removeFromTop (captionHeight);
    body.removeFromBottom (bottomGap);
    // Whole pixels, so the faders have equal widths and the remainder stays empty at the right:
    // 630 pixels over 31 bands give 20 each and leave 10.
    const auto column = body.getWidth() / numGraphicBands;
    // The 13 pixels hold a 1 pixel gap, the 11 pixel label and 1 spare.
    const auto sliderHeight = std::max (0, body.getHeight() - 13);
    for (int k = 0; k < numGraphicBands; ++k)
    {
        const auto slot = body.removeFromLeft (column);
        graphicSliders[(size_t) k].setBounds (slot.getX() + 1, body.getY(), std::max (0, slot.getWidth() - 2), sliderHeight);
        graphicLabels[(size_t) k].setBounds (slot.getX(), body.getY() + sliderHeight + 1, slot.getWidth(), labelHeight);
    }
}

void EQPanel::layoutParametric (juce::Rectangle<int> body)
{
    hideBody();
    // Room for the pair-name tabs, which paintPairGroups draws from 5 pixels above top.
    body.removeFromTop (10);
    const auto top = body.getY(), bw = body.getWidth(), bh = body.getHeight();
    const auto column = bw / numBands;
    // The knob side is limited by the column width and by two knobs stacked with their labels.
    // With bh 150 and a column of 86 it is min (60, 78, 49) = 49, and the lower label ends at 36 +
    // 98 + 14 = 148, inside the body.
    const auto a = std::min ({ 60, std::max (0, column - 8), std::max (0, (bh - 52) / 2) });
    const auto valueFont = makeMonoFont (11.0f, true);

    for (int i = 0; i < numBands; ++i)
    {
        auto& s = strips[(size_t) i];
        // Multiplying before dividing lets each strip start exactly where the one before ends, and
        // the last one reach the full width, without rounding errors adding up.
        const auto left = i * bw / numBands + eqInset;
        const auto width = (i + 1) * bw / numBands + eqInset - left;
        const auto knobX = left + (width - a) / 2;
        const auto colour = bandColour (i);
        for (auto* knob : { &s.gainKnob, &s.freqKnob })
        {
            if (knob->getSliderStyle() != juce::Slider::RotaryHorizontalVerticalDrag)
                knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob->setComponentID ("dots");
            knob->setColour (juce::Slider::thumbColourId, colour);
        }
        s.gainKnob.setBounds (knobX, top + 6, a, a);
        s.freqKnob.setBounds (knobX, top + 36 + a, a, a);
        for (auto [label, y, alpha] : { std::tuple (&s.gainValueLabel, top + 14 + a, 0.9f),
                                        std::tuple (&s.freqValueLabel, top + 36 + 2 * a, 0.8f) })
        {
            label->setBounds (left + 1, y, std::max (0, width - 2), 14);
            label->setFont (valueFont);
            label->setColour (juce::Label::textColourId, readableOn (readoutColour (i).withAlpha (alpha), juce::Colour (readoutWell)));
        }
        if (i % 2 == 0)
        {
            const auto r = std::max (0, std::min (54, column - 2));
            // Each even strip places the trim of its pair, centred on the edge it shares with the
            // next strip. With strips of 86 the first is 54 wide and starts at 86 - 27 + 6 = 65.
            trimKnobs[(size_t) (i / 2)]->setBounds ((i + 1) * bw / numBands - r / 2 + eqInset, top + 6 + a / 4, r, a);
        }
    }
}

void EQPanel::mouseDown (const juce::MouseEvent& e)
{
    // The box's place is worked out from the current size and fold state at the press, so there is
    // no stored rectangle to keep in step.
    flipFoldOnPress (*this, foldBoxArea (getWidth(), getHeight(), expanded), e.getPosition(), expanded, onExpandToggled);
}
