#include "ui/look/RudovEzezareLookAndFeel.h"

#include "ui/look/Palette.h"

namespace
{
juce::Colour paletteColour (int index) { return juce::Colour (Palette::getColour (index)); }

juce::Colour paletteColour (int index, juce::uint8 alpha) { return paletteColour (index).withAlpha (alpha); }
} // namespace

RudovEzezareLookAndFeel::RudovEzezareLookAndFeel()
{
    writeThemeColours();
    writeConstructorOnlyColours();
}

void RudovEzezareLookAndFeel::applyThemeColours()
{
    setColourScheme (getDarkColourScheme());
    writeThemeColours();
}

// The rows a theme change rewrites, in the order of the colour table.
void RudovEzezareLookAndFeel::writeThemeColours()
{
    using namespace Palette;
    setColour (juce::ResizableWindow::backgroundColourId, paletteColour (bg));
    setColour (juce::Label::textColourId, paletteColour (text));
    setColour (juce::ComboBox::backgroundColourId, paletteColour (panel2));
    setColour (juce::ComboBox::outlineColourId, paletteColour (border));
    setColour (juce::ComboBox::textColourId, paletteColour (text));
    setColour (juce::ComboBox::arrowColourId, paletteColour (accent));
    setColour (juce::PopupMenu::backgroundColourId, paletteColour (panel));
    setColour (juce::PopupMenu::textColourId, paletteColour (text));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x4c8a8a8au));
    setColour (juce::ScrollBar::thumbColourId, paletteColour (border));
    setColour (juce::Slider::thumbColourId, paletteColour (accent));
    setColour (juce::Slider::trackColourId, paletteColour (accent, 0x66));
    setColour (juce::TextButton::buttonColourId, paletteColour (panel2));
    setColour (juce::TextButton::buttonOnColourId, paletteColour (accent, 0x40));
    setColour (juce::TextButton::textColourOffId, paletteColour (text));
    setColour (juce::TextButton::textColourOnId, paletteColour (accent));
    setColour (juce::ListBox::backgroundColourId, paletteColour (bg));
    setColour (juce::ListBox::outlineColourId, paletteColour (border));
    setColour (juce::TableHeaderComponent::backgroundColourId, paletteColour (panel2));
    setColour (juce::TableHeaderComponent::textColourId, paletteColour (text));
    setColour (juce::TableHeaderComponent::outlineColourId, paletteColour (border));
    setColour (juce::ScrollBar::backgroundColourId, paletteColour (bg));
}

// Written once at construction; a theme change leaves these to the dark scheme.
void RudovEzezareLookAndFeel::writeConstructorOnlyColours()
{
    using namespace Palette;
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000u));
    setColour (juce::AlertWindow::backgroundColourId, paletteColour (panel));
    setColour (juce::AlertWindow::textColourId, paletteColour (text));
    setColour (juce::AlertWindow::outlineColourId, juce::Colour (0x8c888888u));
    setColour (juce::TextEditor::backgroundColourId, paletteColour (bg));
    setColour (juce::TextEditor::textColourId, paletteColour (accent));
    setColour (juce::TextEditor::highlightColourId, paletteColour (accent, 0x4c));
    setColour (juce::TextEditor::outlineColourId, paletteColour (border));
    setColour (juce::TextEditor::focusedOutlineColourId, paletteColour (accent, 0xb2));
}
