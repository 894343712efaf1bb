#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A value label, or a knob whose value box is one, drawn over such a dark slot
// says so with this property (true); the look then draws its value in
// textOnDarkSlot() (SharedPainters.h) rather than the palette's text colour.
inline const juce::Identifier readoutOnDarkProperty { "readoutOnDark" };

inline bool isReadoutOnDark (const juce::Label& label)
{
    if (label.getProperties()[readoutOnDarkProperty])
        return true;
    const auto* parent = label.getParentComponent();
    return parent != nullptr && (bool) parent->getProperties()[readoutOnDarkProperty];
}

// A value label standing straight on the panel, with no slot behind it, says so
// with this property (true): the look keeps its readout style but draws it in
// the palette's text colour, which reads on the panel in every theme.
inline const juce::Identifier readoutOnPanelProperty { "readoutOnPanel" };
