#pragma once

#include <juce_graphics/juce_graphics.h>

// The program's logo on a header of any theme. Its letters and rings are
// white, which a dark header shows and a light one (Cream White) loses: on a
// ground where white does not read, the logo's white is drawn in the ink that
// does (ReadableInk), each pixel keeping its coverage and the amber kept. The
// inked copy is made on the first paint on such a ground and again only when
// the ink changes.
// Message thread only.
class LogoOnGround
{
public:
    LogoOnGround() = default;
    explicit LogoOnGround (juce::Image logo);

    // What to draw on `ground`: the logo itself, or its inked copy.
    const juce::Image& on (juce::Colour ground) const;
    bool isValid() const noexcept { return original.isValid(); }

    // The colour the logo's white takes on `ground`: white itself where it reads.
    static juce::Colour inkOn (juce::Colour ground);
    // `logo` with its white and light greys moved towards `ink` (the lighter,
    // the further), alpha and coloured pixels as they were.
    static juce::Image inked (const juce::Image& logo, juce::Colour ink);

private:
    juce::Image original;
    mutable juce::Image inkedCopy;
    mutable juce::Colour inkedWith;
};
