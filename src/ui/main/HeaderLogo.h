#pragma once

#include "ui/look/LogoOnGround.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The logo at the left of the full-control header: two regions of the logo
// image (the mark and the wordmark), each scaled into its own rectangle with its
// proportions kept. The two parts are scaled once, when the image is given, so
// painting only copies them (inked where the header is light, LogoOnGround).
// An invalid image draws nothing.
// Message thread only.
class HeaderLogo
{
public:
    struct Part
    {
        juce::Rectangle<int> source;     // in the image
        juce::Rectangle<float> target;   // in the header
    };

    // Where the two regions of a `width` x `height` logo image are drawn.
    static std::array<Part, 2> partsFor (int width, int height);

    void setImage (const juce::Image& logo);
    // On a header whose ground around the logo is `ground`.
    void draw (juce::Graphics& g, juce::Colour ground) const;
    bool isEmpty() const noexcept { return ! scaled[0].isValid(); }

private:
    std::array<LogoOnGround, 2> scaled;
    std::array<juce::Rectangle<float>, 2> placed;
};
