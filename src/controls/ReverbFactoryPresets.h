#pragma once

#include <array>

// The reverb's built-in presets: five sound values per row, stepped through by
// the preset arrows and picked from the preset menu. Row 1 is the start sound
// and the engine's reset sound. Plain data; any thread.
struct FactoryReverbPreset
{
    const char* name;
    float room, damp, wet, width, dispersion;
};

namespace ReverbFactoryPresets
{
inline constexpr int numRows = 14;
extern const std::array<FactoryReverbPreset, numRows> rows;
}   // namespace ReverbFactoryPresets
