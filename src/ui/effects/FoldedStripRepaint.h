#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// What the echo's and the reverb's panels show that moves while they are left
// alone: the frame's stripe (lit while a send is on), and on the folded strip
// the level bar, which pulses while any segment is lit, and the summary of three
// engine values. Each timer tick hands in the values as they are now; the parts
// that changed are repainted, the rest of the panel is left alone. The folded
// bar is drawn with the lit count of the last tick, so what a repaint shows is
// what the tick compared.
// Message thread only.
class FoldedStripRepaint
{
public:
    struct Face
    {
        bool stripeLit = false;
        int litSegments = 0;
        std::array<float, 3> summaryValues {};
    };

    // `levelBar` and `summary` are the panel's areas for them (used when folded).
    void update (juce::Component& panel, bool expanded, const Face& now, juce::Rectangle<int> levelBar,
                 juce::Rectangle<int> summary);
    int litSegments() const noexcept { return shown.litSegments; }

private:
    Face shown;
    bool shownOnce = false;
};
