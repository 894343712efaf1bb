/*
 * Supplies hand-built mouse events and pixel counts, so a test can call a widget's handlers
 * directly and then measure what it painted. The counting functions only read their images.
 */
#include "ui/look/WidgetTestSupport.h"

namespace test
{
juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                          juce::Point<float> downPosition, int clicks, bool dragged)
{
    // One time serves as both press and event time, so the press has no duration. Positions are
    // relative to the target: with the default downPosition, an event at (30, 40) lies 50 from its
    // press.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now, clicks,
                             dragged);
}

juce::Image paintToImage (juce::Component& component)
{
    // An image needs at least one pixel each way, even for an unsized component. It starts out
    // transparent.
    juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true);
    juce::Graphics g (image);
    // True ignores the component's own alpha.
    component.paintEntireComponent (g, true);
    return image;
}

int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    // Parts of the area outside the image count nothing.
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // The limits are inclusive: with tolerance 12, a red of 100 accepts 88 to 112.
            if (std::abs (p.getRed() - colour.getRed()) <= tolerance && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (p.getBlue() - colour.getBlue()) <= tolerance && p.getAlpha() > 0)
                ++count;
        }
    return count;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight();
    // Exact comparison: one step in one channel counts.
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return differing;
}
}   // namespace test
