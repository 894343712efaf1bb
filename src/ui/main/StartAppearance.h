#pragma once

#include <juce_core/juce_core.h>

// The theme and display settings the program starts with, taken from the
// settings file's root (nullptr when the file is missing, unreadable or foreign:
// theme 0, display settings left as they are). Theme names are matched exactly;
// anything unknown is theme 0.
// Message thread, while the main component is being built.
void applyStartAppearance (const juce::XmlElement* settings);

namespace juce
{
class LookAndFeel;
}

// The window's first step: `look` made the framework's default and the start
// appearance read from the settings file, before any panel is built.
// Message thread only.
struct StartLook
{
    explicit StartLook (juce::LookAndFeel& look);
};
