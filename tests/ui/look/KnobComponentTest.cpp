/*
 * Checks the knob as its user meets it: where its parts are laid out, what the readout says, and
 * what typing or double-clicking does to the value. Most tests build a fresh knob with makeKnob,
 * giving range, default and sometimes a unit, then act on its slider or label and read both back.
 * Values set with a synchronous notification reach the readout before the next line runs. The
 * colour test changes the shared palette and therefore restores it at both ends.
 */
#include "ui/look/KnobComponent.h"
#include "ui/look/Palette.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Types `text` into the readout the way a performer does: double-click opens the
// editor, the text is entered, the editor closes.
void typeInto (KnobComponent& knob, const juce::String& text)
{
    knob.valueLabel.showEditor();
    auto* editor = knob.valueLabel.getCurrentTextEditor();
    // A failed ASSERT returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_NE (editor, nullptr);
    // The false keeps the editor from sending a change message, so the text takes effect when the
    // editor closes.
    editor->setText (text, false);
    // Passing false keeps what was typed; true would throw it away.
    knob.valueLabel.hideEditor (false);
}
}   // namespace

TEST (KnobComponent, LayoutOfA60By100Knob)
{
    auto knob = makeKnob ("DRIVE", 0.0, 1.0, 0.5);
    knob->setBounds (0, 0, 60, 100);
    // The parts stack without a gap at the bottom: the readout covers 72 to 87 and the title 87 to
    // 100. The slider, a square as wide as the knob, ends at 65.
    EXPECT_EQ (knob->titleLabel.getBounds(), juce::Rectangle<int> (0, 87, 60, 13));
    EXPECT_EQ (knob->valueLabel.getHeight(), 15);
    EXPECT_EQ (knob->valueLabel.getY(), 72);
    EXPECT_EQ (knob->getSlider().getBounds(), juce::Rectangle<int> (0, 5, 60, 60));

    knob->titleOnTop = true;
    // The flag is a plain field and the size has not changed, so the layout must be asked for by
    // hand.
    knob->resized();
    EXPECT_EQ (knob->titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 60, 13));
    EXPECT_EQ (knob->valueLabel.getBottom(), 100);
}

TEST (KnobComponent, SliderSideStaysWithin8And72Pixels)
{
    struct Case
    {
        int w, h, side;
    };
    // At 400 x 400 there is room for far more than 72. At 12 x 30 the 13 pixel title and 15 pixel
    // readout leave only 2, and the side is held at 8.
    for (const auto c : { Case { 400, 400, 72 }, Case { 12, 30, 8 }, Case { 8, 8, 8 } })
    {
        auto knob = makeKnob ("Q", 0.0, 1.0, 0.5);
        knob->setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (knob->getSlider().getWidth(), c.side) << c.w << " x " << c.h;
        EXPECT_EQ (knob->getSlider().getHeight(), c.side);
    }
    // Too small to lay out: the children keep no size.
    auto tiny = makeKnob ("Q", 0.0, 1.0, 0.5);
    // One pixel less than the 8 x 8 case above, which still gets a slider.
    tiny->setBounds (0, 0, 60, 7);
    EXPECT_TRUE (tiny->getSlider().getBounds().isEmpty());
    EXPECT_TRUE (tiny->titleLabel.getBounds().isEmpty());
}

TEST (KnobComponent, ReadoutShowsValueWithUnit)
{
    struct Case
    {
        double value;
        const char* suffix;
        const char* text;
    };
    // The size of the value picks the format before any rounding. From 1000 up it is divided by
    // 1000 and shown with one decimal and a k. The larger values below that lose their fraction
    // towards zero, so 99.7 reads 99 and -12.9 reads -12. The single-digit ones get two decimals,
    // which is why 9.999 reads 10.00 and not 10. A unit follows after a space.
    const Case cases[] = {
        { 999.99, "", "999" },
        { 1000.0, "", "1.0k" },
        { 2500.0, "Hz", "2.5k Hz" },
        { 9.999, "", "10.00" },
        { 9.5, "", "9.50" },
        { 0.5, "", "0.50" },
        { 99.7, "", "99" },
        { -12.9, "", "-12" },
        { 440.0, "Hz", "440 Hz" },
    };
    for (const auto& c : cases)
    {
        auto knob = makeKnob ("F", -5000.0, 5000.0, 0.0, c.suffix);
        knob->getSlider().setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (knob->valueLabel.getText(), c.text) << c.value;
    }

    auto worded = makeKnob ("MODE", 0.0, 1.0, 0.0, "Hz");
    worded->setValueFormatter ([] (double v) { return v > 0.5 ? juce::String ("SYNC") : juce::String ("FREE"); });
    // Setting the formatter refreshes the readout at once, without a change of value, and its
    // words stand without the unit.
    EXPECT_EQ (worded->valueLabel.getText(), "FREE");
    worded->getSlider().setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (worded->valueLabel.getText(), "SYNC");
}

TEST (KnobComponent, TypedValuesAreClampedAndNonNumbersIgnored)
{
    struct Case
    {
        const char* typed;
        double expected;
    };
    // A leading number counts and the rest is dropped, so 2.5k means 2.5 and not 2500. Finite
    // numbers are clamped to the range 0 to 1000. Words and anything not finite leave the 250
    // alone, including 1e999, which overflows to infinity and must not be clamped to 1000. Empty
    // text is taken as 0, unlike abc.
    const Case cases[] = {
        { "abc", 250.0 },
        { "0", 0.0 },
        { "0.0", 0.0 },
        { "", 0.0 },
        { "2.5k", 2.5 },
        { "12 Hz", 12.0 },
        { "5000", 1000.0 },
        { "-40", 0.0 },
        { "nan", 250.0 },
        { "NaN", 250.0 },
        { "inf", 250.0 },
        { "-inf", 250.0 },
        { "1e999", 250.0 },
        { "-1e999", 250.0 },
        { "700", 700.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto knob = makeKnob ("TIME", 0.0, 1000.0, 250.0, "ms");
        int changes = 0;
        double seen = -1.0;
        // Assigning this replaces any handler already there, so it has to refresh the readout
        // itself.
        knob->getSlider().onValueChange = [&] {
            ++changes;
            seen = knob->getSlider().getValue();
            knob->updateValueLabel();
        };
        typeInto (*knob, c.typed);
        EXPECT_EQ (knob->getSlider().getValue(), c.expected);
        // Text that is ignored need not cause a change; a value that does reach the handler must
        // be finite.
        EXPECT_TRUE (std::isfinite (seen) || changes == 0);
        // The readout always shows the value, never the typed text.
        auto fresh = makeKnob ("TIME", 0.0, 1000.0, c.expected, "ms");
        // The reference text comes from a second knob that starts at the expected value, so the
        // format is not spelled out again here.
        EXPECT_EQ (knob->valueLabel.getText(), fresh->valueLabel.getText());
    }
}

TEST (KnobComponent, EditorOpensWithTheValueToFourDecimals)
{
    auto knob = makeKnob ("MIX", 0.0, 1.0, 0.75);
    knob->valueLabel.showEditor();
    auto* editor = knob->valueLabel.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "0.7500");
    // All six characters are selected, so the first key typed replaces the old value.
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), 6);
    knob->valueLabel.hideEditor (true);
}

TEST (KnobComponent, DoubleClickReturnsToTheDefault)
{
    auto knob = makeKnob ("GAIN", -12.0, 12.0, 3.0, "dB");
    knob->setBounds (0, 0, 60, 100);
    auto& slider = knob->getSlider();
    slider.setValue (-7.0, juce::sendNotificationSync);
    slider.mouseDoubleClick (test::mouseAt (slider, { 30.0f, 30.0f }, juce::ModifierKeys::leftButtonModifier, {}, 2));
    // The default is the 3.0 given to makeKnob, not the middle of the range, which would be 0.
    EXPECT_EQ (slider.getValue(), 3.0);
    EXPECT_EQ (knob->valueLabel.getText(), "3.00 dB");
}

TEST (KnobComponent, DotsStyleTakesTheRingColourOfThatMoment)
{
    Palette::restoreInitialState();
    auto knob = makeKnob ("RATE", 0.0, 1.0, 0.5);
    const auto ringThen = Palette::getColour (Palette::knobRing);
    // Zero means the palette's ring colour, looked up now and stored on the slider.
    knob->setDotsStyle (0);
    EXPECT_EQ (knob->getSlider().getComponentID(), "dots");
    EXPECT_EQ (knob->getSlider().findColour (juce::Slider::thumbColourId).getARGB(), ringThen);
    EXPECT_EQ (knob->titleLabel.findColour (juce::Label::textColourId).getARGB(), 0xffe8dcc8u);

    *Palette::slot (Palette::knobRing) = 0xff00ff00u;   // a later theme change
    // If the new colour equalled the old one, the next check would pass without showing that the
    // slider kept its own.
    ASSERT_NE (Palette::getColour (Palette::knobRing), ringThen);
    EXPECT_EQ (knob->getSlider().findColour (juce::Slider::thumbColourId).getARGB(), ringThen);

    // Any other number is used as the ARGB colour itself.
    knob->setDotsStyle (0xff123456u);
    EXPECT_EQ (knob->getSlider().findColour (juce::Slider::thumbColourId).getARGB(), 0xff123456u);
    Palette::restoreInitialState();
}

TEST (KnobComponent, InactiveLookDimsLabelsButStaysOperable)
{
    auto knob = makeKnob ("FB", 0.0, 1.0, 0.5);
    knob->setActiveLook (false);
    // The tolerance is needed because a component keeps its alpha in 8 bits: 0.45 comes back as
    // 115 / 255, about 0.451.
    EXPECT_NEAR (knob->titleLabel.getAlpha(), 0.45f, 0.01f);
    EXPECT_NEAR (knob->valueLabel.getAlpha(), 0.45f, 0.01f);
    // The slider is told through a property, and the dimming must not block input: the value typed
    // next still goes in.
    EXPECT_TRUE (static_cast<bool> (knob->getSlider().getProperties()["ringDimmed"]));
    typeInto (*knob, "0.8");
    EXPECT_DOUBLE_EQ (knob->getSlider().getValue(), 0.8);
    knob->setActiveLook (true);
    EXPECT_FLOAT_EQ (knob->valueLabel.getAlpha(), 1.0f);
    EXPECT_FALSE (static_cast<bool> (knob->getSlider().getProperties()["ringDimmed"]));
}
