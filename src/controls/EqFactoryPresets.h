#pragma once

#include <array>

// The equaliser's factory presets, compiled in: sixteen graphic rows (31 gains,
// band 0 at 20 Hz to band 30 at 20 kHz) and fourteen parametric rows (eight
// bands of frequency, gain and Q), in menu order. Plain constant data, read by
// the equaliser's controls and the compact player; any thread.
namespace EqFactoryPresets
{
constexpr int numGraphicRows = 16;
constexpr int numParametricRows = 14;
constexpr int numGraphicBands = 31;
constexpr int numParametricBands = 8;

struct GraphicRow
{
    const char* name;
    std::array<float, numGraphicBands> gainsDb;
};

struct ParametricBand
{
    float frequencyHz, gainDb, q;
};

struct ParametricRow
{
    const char* name;
    std::array<ParametricBand, numParametricBands> bands;
};

extern const std::array<GraphicRow, numGraphicRows> graphicRows;
extern const std::array<ParametricRow, numParametricRows> parametricRows;
}   // namespace EqFactoryPresets
