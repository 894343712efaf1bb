#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The application-wide look-and-feel, installed as the framework default by the
// main component. Its framework colour ids come from the Palette; its painters
// (added with the widgets that need them) read the Palette at every paint.
// Message thread only.
class RudovEzezareLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Writes the whole colour table from the palette as it is now.
    RudovEzezareLookAndFeel();

    // After a theme change: back to the framework's dark scheme, then the theme
    // colours again. Label backgrounds, alert windows and text editors keep the
    // dark scheme's colours from then on.
    void applyThemeColours();

private:
    void writeThemeColours();
    void writeConstructorOnlyColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RudovEzezareLookAndFeel)
};
