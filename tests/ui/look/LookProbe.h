#pragma once

#include "ui/look/LearnHighlight.h"
#include "ui/look/Palette.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Pixel probes for the look-and-feel's painters: paint into a software-rendered
// image with a margin around the painted area, so anything drawn outside it
// shows too, and read pixels back.
namespace test
{
// Every case starts from theme 0 with our look-and-feel as the default and the
// learn modes off, and leaves the process as it found it.
class LookTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    RudovEzezareLookAndFeel lookAndFeel;
};

constexpr int probeMargin = 10;

// An image (w + 2 margin) x (h + 2 margin), transparent, painted by `paint`
// with the origin moved to (margin, margin).
juce::Image paintProbe (int w, int h, const std::function<void (juce::Graphics&)>& paint);

// Pixel (x, y) in the painted area's own coordinates.
juce::Colour probeAt (const juce::Image& image, int x, int y);

// Number of pixels that are not fully transparent.
int paintedPixels (const juce::Image& image);

// Bounds of the pixels whose alpha exceeds `minAlpha`, in the painted area's coordinates.
juce::Rectangle<int> paintedBounds (const juce::Image& image, int minAlpha = 0);

// A component of the given size, painted whole (background and text) into a probe image.
juce::Image paintComponent (juce::Component& component);

}   // namespace test
