#pragma once

#include "ui/look/Palette.h"

#include <array>

namespace test
{
using PaletteColours = std::array<juce::uint32, Palette::numColours>;

// The thirteen live palette colours, in palette order.
inline PaletteColours livePalette()
{
    PaletteColours colours {};
    for (int i = 0; i < Palette::numColours; ++i)
        colours[static_cast<size_t> (i)] = Palette::getColour (i);
    return colours;
}
}   // namespace test
