#pragma once

#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Text on a well, slot or face that stays dark in every theme. The palette's
// text colour is dark in a light theme and would vanish there, so it reads in
// cream instead. Message thread only (the palette is read when called).
inline juce::Colour textOnDark()
{
    const juce::Colour text (Palette::getColour (Palette::text));
    return text.getPerceivedBrightness() < 0.5f ? juce::Colour (0xffe8dcc8u) : text;
}

// A value label, or a knob whose value box is one, drawn over such a dark slot
// says so with this property (true); the look then draws its value in
// textOnDark() rather than the palette's text colour.
inline const juce::Identifier readoutOnDarkProperty { "readoutOnDark" };

inline bool isReadoutOnDark (const juce::Label& label)
{
    if (label.getProperties()[readoutOnDarkProperty])
        return true;
    const auto* parent = label.getParentComponent();
    return parent != nullptr && (bool) parent->getProperties()[readoutOnDarkProperty];
}
