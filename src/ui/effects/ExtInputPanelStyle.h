#pragma once

#include "ui/look/KnobComponent.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <optional>

// The looks and layout helpers the input panel's files share. Message thread only.
namespace extinput
{
inline juce::Colour palette (int index) { return juce::Colour (Palette::getColour (index)); }

inline void styleLabel (juce::Label& label, const juce::String& text, float height, bool bold, juce::Colour colour,
                        std::optional<juce::Justification> justification = {})
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (makeUiFont (height, bold));
    label.setColour (juce::Label::textColourId, colour);
    if (justification.has_value())
        label.setJustificationType (*justification);
}

// The LED-dot rotary of the panel, with an editable value box under it or none.
inline void styleDotsSlider (juce::Slider& slider, bool valueBox)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setComponentID ("dots");
    slider.setColour (juce::Slider::thumbColourId, palette (Palette::knobRing));
    if (! valueBox)
    {
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        return;
    }
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 14);
    // The value sits on a dark slot in every theme.
    slider.setColour (juce::Slider::textBoxTextColourId, textOnDarkSlot());
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            label->getProperties().set (ownTextColourProperty, true);
            label->setColour (juce::Label::textColourId, textOnDarkSlot());
        }
}

inline void styleChannelBox (juce::ComboBox& box, const juce::String& tooltip)
{
    box.setComponentID ("line_screen");
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffcfc8ba));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffaaaaaa));
    box.setTooltip (tooltip);
}

// A button on the near-black face: its text stays light in the light themes too.
inline void colourDarkButton (juce::TextButton& button, juce::Colour on)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0e0e0e));
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setColour (juce::TextButton::textColourOffId, textOnDarkSlot());
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff0a0a0a));
}

// A rotary set to a value the engine holds, silently, and only when it is a
// number, differs by more than the rotary's own rounding, and the rotary is
// not in the performer's hand.
inline void showSliderValue (juce::Slider& slider, double value, double tolerance)
{
    if (! std::isfinite (value) || slider.isMouseButtonDown() || std::abs (slider.getValue() - value) <= tolerance)
        return;
    slider.setValue (value, juce::dontSendNotification);
}

// A toggle set to what the engine holds, silently and only when it differs.
inline void showState (juce::Button& button, bool state)
{
    if (button.getToggleState() != state)
        button.setToggleState (state, juce::dontSendNotification);
}

inline void makeToggle (juce::TextButton& button, bool state, const juce::String& tooltip)
{
    button.setClickingTogglesState (true);
    button.setToggleState (state, juce::dontSendNotification);
    button.setTooltip (tooltip);
}
// Cuts nominal lengths from what is left: each takes min(n, left).
struct Cutter
{
    int position, left;
    int take (int n)
    {
        const auto got = juce::jlimit (0, juce::jmax (0, left), n);
        position += got;
        left -= got;
        return got;
    }
};

inline juce::Rectangle<int> centredIn (int x, int width, int y, int w, int h)
{
    return { x + (width - w) / 2, y, juce::jmax (0, w), juce::jmax (0, h) };
}

// The capture channels a session may name: 0..7.
constexpr int numInputChannels = 8;

inline bool isChannel (int channel, int count) { return channel >= 0 && channel < count && channel < numInputChannels; }

// A channel box listing `channels` inputs, showing `current` when it is one of them.
inline void fillChannelBox (juce::ComboBox& box, const juce::String& prefix, int channels, int current)
{
    box.clear (juce::dontSendNotification);
    for (int i = 1; i <= channels; ++i)
        box.addItem (prefix + juce::String (i), i);
    box.setEnabled (channels > 0);
    box.setSelectedId (isChannel (current, channels) ? current + 1 : 0, juce::dontSendNotification);
}

// A box set to `current` among `channels`, silently and only when it differs.
inline void showChannel (juce::ComboBox& box, int channels, int current)
{
    const auto id = isChannel (current, channels) ? current + 1 : 0;
    if (box.getSelectedId() != id)
        box.setSelectedId (id, juce::dontSendNotification);
}

// A rotary's ring dimmed or lit.
inline void setDimmed (juce::Component& component, bool dimmed)
{
    component.getProperties().set ("ringDimmed", dimmed);
    component.repaint();
}
}   // namespace extinput
