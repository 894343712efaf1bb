#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Effect panels as the display shows them, against their stored references.
// Message thread only; the caller holds a DisplayTurn.
namespace test
{
// Puts `component` on the display (by default in the top-right corner), compares
// its pixels with ui/effects/references/<reference> and takes it off again. A
// shot another test's window covered for a moment is taken again. Hold the
// panel's meters still (steady levels, no pulsing parts) while it is shown.
::testing::AssertionResult looksAsStored (juce::Component& component, const juce::String& reference,
                                          std::optional<juce::Point<int>> position = {});
}   // namespace test
