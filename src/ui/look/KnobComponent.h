#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

// Set on a readout label whose text colour its owner chose; the look draws it
// in that colour instead of the theme's text.
inline constexpr const char* ownTextColourProperty = "ownTextColour";

// The titled rotary control of the panels: a rotary slider drawn by the
// look-and-feel, a title under it (or on top) and a readout that shows the value
// with its unit and takes a typed value on double-click. Double-clicking the
// knob returns it to its default.
// Panels that replace the slider's onValueChange end their handler with
// updateValueLabel() to keep the readout current.
// Message thread only.
class KnobComponent : public juce::Component, private juce::Label::Listener
{
public:
    KnobComponent (const juce::String& title, double minimum, double maximum, double defaultValue,
                   const juce::String& unitSuffix);

    juce::Slider& getSlider() noexcept { return slider; }

    // Readout from the slider's value, without a change notification.
    void updateValueLabel();
    // Shows a value held elsewhere (an engine's), without a change notification:
    // clamped to the knob's travel, and only when it differs by more than
    // `tolerance` (the knob's own rounding) and the knob is not in the
    // performer's hand. A value that is not a number changes nothing.
    void showOutsideValue (double value, double tolerance);
    // The tolerances the knobs that follow an engine share: half a step of their
    // readouts, the rounding of a knob's own value rather than a change. Shares
    // (feedback, levels) show three decimals, echo times whole milliseconds.
    static constexpr double followsAboveShare = 0.0005;
    static constexpr double followsAboveMs = 0.5;
    void setValueFormatter (std::function<juce::String (double)> formatter);
    // Inactive knobs dim their ring and labels but stay operable.
    void setActiveLook (bool active);
    // Colours of the owner's choosing, kept through theme changes: for knobs on
    // fills that stay dark in every theme, where the theme's text would vanish.
    void setLabelColours (juce::Colour titleColour, juce::Colour valueColour);
    // The LED-tick face; a ring colour of 0 takes the palette's ring colour as it is now.
    void setDotsStyle (juce::uint32 ringColour);

    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::Label titleLabel;
    juce::Label valueLabel;
    bool titleOnTop = false;

private:
    void labelTextChanged (juce::Label*) override {}
    // The framework tells listeners before it copies the editor's text into the
    // label, so the typed text is taken from the editor itself.
    void editorHidden (juce::Label*, juce::TextEditor& editor) override;
    void styleValueEditor();
    void commitTypedValue (const juce::String& typed);

    juce::Slider slider;
    juce::String suffix;
    std::function<juce::String (double)> valueFormatter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobComponent)
};

std::unique_ptr<KnobComponent> makeKnob (const juce::String& title, double minimum, double maximum, double defaultValue);
std::unique_ptr<KnobComponent> makeKnob (const juce::String& title, double minimum, double maximum, double defaultValue,
                                         const juce::String& unitSuffix);

// What a typed readout text means: the number to set, or nothing when the text is
// not a number (letters only, or a value that is not finite such as "nan" or "1e999").
std::optional<double> parseTypedKnobValue (const juce::String& text);
