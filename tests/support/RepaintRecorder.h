#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A stand-in for a window that needs no display: the component is put on the
// desktop behind a peer of our own, which keeps the areas its components ask to
// repaint. paintPending() then paints exactly those areas, through the real
// component tree with the software renderer, into a picture kept from frame to
// frame, as the window system's repaint manager does with the window's pixels.
// So a test can count what a change repaints, and check that what it repainted
// is all that changed: the kept picture must equal a fresh paint of everything.
// Message thread only. The component must outlive the recorder.
namespace test
{
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& content);
    ~RepaintRecorder();

    // Paints the areas asked for since the last call (cleared to transparent
    // first, as the window system's painter does), forgets them and returns
    // how many pixels they cover.
    int paintPending();
    // Forgets the areas asked for since the last call without painting them.
    void discardPending();
    // The areas asked for since the last paintPending() or discardPending().
    const juce::RectangleList<int>& pending() const noexcept;

    // What the window shows: everything painted so far.
    const juce::Image& picture() const noexcept { return shown; }
    // The whole component painted afresh.
    juce::Image freshPicture() const;

private:
    class Host;
    class Peer;
    juce::Component& content;
    std::unique_ptr<Host> host;
    juce::Image shown;

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};

// Pixels that differ between two pictures of the same size by more than
// `tolerance` levels in any channel; -1 when the sizes differ.
int countDifferentPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0);

// A picture of random colours (the same for the same `seed`) at `alpha`: a
// ground on which a wrong blend or a pixel out of place shows.
juce::Image noisePicture (juce::Image::PixelFormat format, int width, int height, juce::uint8 alpha, int seed);
}   // namespace test
