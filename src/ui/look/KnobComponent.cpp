/*
 * Builds a titled rotary control whose slider holds the value and whose readout label is text
 * derived from it. Drags, typed numbers and outside values each end in a slider value followed by
 * updateValueLabel(), which writes the label silently so that it starts no further change. Typed
 * text goes from the label's editor through parseTypedKnobValue() and a clamp into the slider,
 * with a notification; values from outside go in without one. Layout measures the readout text,
 * and paint() draws the slot behind the label from the bounds that layout gave it.
 */
#include "ui/look/KnobComponent.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr int titleHeight = 13;
constexpr int readoutHeight = 15;
constexpr int smallestKnob = 8;
constexpr int largestKnob = 72;
// Dimmed, but its cream readout still reads at 3:1 on the dark slot.
constexpr float dimmedLabelAlpha = 0.45f;
constexpr juce::uint32 dotsLabelColour = 0xffe8dcc8;

juce::Font readoutFont() { return makeMonoFont (11.0f, true); }
}   // namespace

KnobComponent::KnobComponent (const juce::String& title, double minimum, double maximum, double defaultValue,
                              const juce::String& unitSuffix)
    : suffix (unitSuffix)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)).withAlpha (static_cast<juce::uint8> (0xd9)));
    titleLabel.setFont (makeUiFont (10.0f, true));
    addAndMakeVisible (titleLabel);

    valueLabel.setComponentID ("valueLabel");
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    valueLabel.setFont (readoutFont());
    // No edit on a single click, edit on a double click, and losing focus keeps the typed text
    // instead of discarding it.
    valueLabel.setEditable (false, true, false);
    addAndMakeVisible (valueLabel);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The range comes before the value because the slider clamps each value to the range it has at
    // that moment. An interval of 0 leaves the travel continuous.
    slider.setRange (minimum, maximum, 0.0);
    slider.setValue (defaultValue, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, defaultValue);
    addAndMakeVisible (slider);

    slider.onValueChange = [this] { updateValueLabel(); };
    valueLabel.onEditorShow = [this] { styleValueEditor(); };
    valueLabel.onTextChange = [this] {
        resized();
        repaint();
    };
    valueLabel.addListener (this);
    // The default was set silently and before the handler existed, so the first readout has to be
    // written here.
    updateValueLabel();
}

std::unique_ptr<KnobComponent> makeKnob (const juce::String& title, double minimum, double maximum, double defaultValue)
{
    return makeKnob (title, minimum, maximum, defaultValue, {});
}

std::unique_ptr<KnobComponent> makeKnob (const juce::String& title, double minimum, double maximum, double defaultValue,
                                         const juce::String& unitSuffix)
{
    return std::make_unique<KnobComponent> (title, minimum, maximum, defaultValue, unitSuffix);
}

void KnobComponent::showOutsideValue (double value, double tolerance)
{
    if (! std::isfinite (value) || slider.isMouseButtonDown())
        return;
    // Clamping comes before the comparison: with a travel of 0 to 1 and the knob at 1, an outside
    // 1.2 becomes 1, differs by 0 and causes no repaint.
    const auto shown = juce::jlimit (slider.getMinimum(), slider.getMaximum(), value);
    if (std::abs (slider.getValue() - shown) <= tolerance)
        return;
    // A silent set does not run onValueChange, so the value is not sent back to where it came
    // from, and the readout has to be refreshed by hand.
    slider.setValue (shown, juce::dontSendNotification);
    updateValueLabel();
    repaint();
}

void KnobComponent::updateValueLabel()
{
    const auto v = slider.getValue();
    juce::String text;
    if (valueFormatter)
    {
        text = valueFormatter (v);
    }
    else
    {
        // With a unit of Hz, 1500 reads "1.5k Hz", 440.7 reads "440 Hz" because the cast drops the
        // fraction, and 0.5 reads "0.50 Hz". The size test uses the absolute value, so negative
        // values take the same forms. A formatter bypasses all of this, the unit included.
        if (std::abs (v) >= 1000.0)
            text = juce::String (v / 1000.0, 1) + "k";
        else if (std::abs (v) >= 10.0)
            text = juce::String (static_cast<long long> (v));
        else
            text = juce::String (v, 2);
        if (suffix.isNotEmpty())
            text << " " << suffix;
    }
    valueLabel.setText (text, juce::dontSendNotification);
}

// An empty function brings back the built-in format. The readout changes at once, without waiting
// for the next value.
void KnobComponent::setValueFormatter (std::function<juce::String (double)> formatter)
{
    valueFormatter = std::move (formatter);
    updateValueLabel();
}

void KnobComponent::setActiveLook (bool active)
{
    setAlpha (1.0f);
    // Setting a property repaints nothing by itself, hence the explicit slider repaint below. The
    // component's own alpha stays at 1, so the readout slot keeps its full strength while the
    // labels fade.
    slider.getProperties().set ("ringDimmed", ! active);
    const auto labelAlpha = active ? 1.0f : dimmedLabelAlpha;
    titleLabel.setAlpha (labelAlpha);
    valueLabel.setAlpha (labelAlpha);
    slider.repaint();
    repaint();
}

// setDotsStyle() writes the same two label colours, so whichever of the two runs last decides
// them. Only this method marks the readout as having its owner's colour.
void KnobComponent::setLabelColours (juce::Colour titleColour, juce::Colour valueColour)
{
    titleLabel.setColour (juce::Label::textColourId, titleColour);
    valueLabel.setColour (juce::Label::textColourId, valueColour);
    valueLabel.getProperties().set (ownTextColourProperty, true);
    repaint();
}

void KnobComponent::setDotsStyle (juce::uint32 ringColour)
{
    slider.setComponentID ("dots");
    slider.setColour (juce::Slider::thumbColourId,
                      juce::Colour (ringColour != 0 ? ringColour : Palette::getColour (Palette::knobRing)));
    // The readout still follows the theme; only an owner's own colours hold it.
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (dotsLabelColour));
    valueLabel.setColour (juce::Label::textColourId, juce::Colour (dotsLabelColour));
    repaint();
}

// Title and readout take their heights first and the knob gets the rest. At 60 by 90 with the
// title below, the title sits at y 77 and the readout at y 62, which leaves 62, less a gap of 2,
// for a knob of 60. With the title on top, the content starts at y 17 and the knob shrinks to 56.
void KnobComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    if (w < 8 || h < 8)
        return;
    const auto t = std::min (h, titleHeight);
    titleLabel.setBounds (0, titleOnTop ? 0 : h - t, w, t);
    auto a = h - t;
    auto y0 = 0;
    if (titleOnTop)
    {
        const auto gap = std::min (a, 4);
        y0 = t + gap;
        a -= gap;
    }

    const auto text = valueLabel.getText();
    auto f = std::min (w, 50);
    if (text.isNotEmpty())
    {
        const auto s = static_cast<int> (std::ceil (readoutFont().getStringWidthFloat (text)));
        f = s < 2 ? 20 : std::min (w, s + 18);
    }
    const auto r = std::min (a, readoutHeight);
    valueLabel.setBounds ((w - f) / 2, y0 + a - r, f, r);

    auto g = a - r;
    g -= std::min (g, 2);
    const auto k = juce::jlimit (smallestKnob, largestKnob, std::min (g, w));
    slider.setBounds ((w - k) / 2, y0 + (g - k) / 2, k, k);
}

void KnobComponent::paint (juce::Graphics& g)
{
    if (valueLabel.isVisible() && valueLabel.getWidth() > 0)
        paintRecessedSlot (g, valueLabel.getBounds().toFloat(), 0.08f * static_cast<float> (valueLabel.getWidth()), 1.5f);
}

// Runs each time the label opens its editor, which is a new object every time. It swaps the
// rounded readout for the slider's own value: at 1234.5 an unchanged edit commits 1234.5000,
// whereas the readout "1.2k" would be parsed as 1.2.
void KnobComponent::styleValueEditor()
{
    auto* editor = valueLabel.getCurrentTextEditor();
    if (editor == nullptr)
        return;
    editor->setFont (makeMonoFont (12.0f, false));
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff020604u));
    editor->setColour (juce::TextEditor::textColourId, juce::Colour (0xffff9800u));
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff3a2d14u));
    editor->setText (juce::String (slider.getValue(), 4), false);
    editor->selectAll();
}

std::optional<double> parseTypedKnobValue (const juce::String& text)
{
    const auto number = text.getDoubleValue();
    if (! std::isfinite (number))
        return std::nullopt;
    // getDoubleValue() also gives 0 for text without a leading number, so a zero counts only when
    // the text holds nothing but zeros and dots: "0.00" passes, "abc" does not.
    if (number == 0.0 && ! text.removeCharacters ("0.").isEmpty())
        return std::nullopt;
    return number;
}

void KnobComponent::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    commitTypedValue (editor.getText());
    // What the label takes from the editor next is the refreshed readout.
    editor.setText (valueLabel.getText(), false);
}

void KnobComponent::commitTypedValue (const juce::String& typed)
{
    const auto number = parseTypedKnobValue (typed);
    if (number.has_value())
        slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), *number), juce::sendNotificationSync);
    // Needed even after a set: the slider stays quiet when the value is unchanged, and rejected
    // text must give way to the current readout.
    updateValueLabel();
}
