#pragma once

#include <juce_core/juce_core.h>

// Whether an X display answers, asked before anything of the framework starts:
// without one the framework's windowing dies with no message (a set but dead
// DISPLAY, or only WAYLAND_DISPLAY). libX11 is loaded at run time, as the
// framework loads it; without it no display can answer either.
// Program entry (main), before the framework starts; tests on any thread.
namespace displayCheck
{
// What to print when no X display answers at `displayName` (the value of
// DISPLAY; null when it is not set), or an empty string when one does.
juce::String problemWith (const char* displayName);
}   // namespace displayCheck
