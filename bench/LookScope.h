#pragma once

#include "ui/look/RudovEzezareLookAndFeel.h"

// Our look-and-feel as the default while a panel benchmark runs, as in the program.
struct LookScope
{
    LookScope() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~LookScope() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    RudovEzezareLookAndFeel lookAndFeel;
};
