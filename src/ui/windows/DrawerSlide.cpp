/*
 * Works out the motion and geometry of a sliding drawer and paints its background. step() advances
 * a position between 0 and 1, which leftEdge() turns into pixels. EdgeDrag keeps the width from
 * the press and has draggedWidth() derive each new width from it, so drag() does nothing until
 * press() has hit the grip.
 */
#include "ui/windows/DrawerSlide.h"

#include <cmath>

namespace DrawerSlide
{
bool step (float& position, bool opening) noexcept
{
    const auto target = opening ? 1.0f : 0.0f;
    position += (target - position) * stepShare;
    // Each step covers only a share of the distance, so the slide is cut short once it is within
    // 0.004. A position that is not finite also lands on its end.
    if (std::abs (target - position) < arrivalDistance || ! std::isfinite (position))
    {
        position = target;
        return true;
    }
    return false;
}

int leftEdge (int parentWidth, int width, float position) noexcept
{
    return parentWidth - juce::roundToInt (static_cast<float> (width) * position);
}

int draggedWidth (int startWidth, float dx, int parentWidth) noexcept
{
    // Moving left widens: from 400 px a `dx` of -100 gives 500, cut to 470 in a parent of 520.
    const auto width = startWidth - juce::roundToInt (dx);
    if (width < minimumWidth)
        return minimumWidth;
    return juce::jmax (0, juce::jmin (width, parentWidth - parentMargin));   // a parent of no width gives none
}

juce::MouseCursor cursorAt (float x)
{
    return onGrip (x) ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor;
}

void EdgeDrag::press (float x, int drawerWidth) noexcept
{
    if (onGrip (x))
    {
        dragStartWidth = drawerWidth;
        dragging = true;
    }
}

bool EdgeDrag::drag (float dx, const juce::Component* parent, int& drawerWidth) const noexcept
{
    if (! dragging || parent == nullptr)
        return false;
    drawerWidth = draggedWidth (dragStartWidth, dx, parent->getWidth());
    return true;
}

void paintBackground (juce::Graphics& g, int width, int height, int headerRuleY)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    g.fillAll (juce::Colour (0xff15110d));
    g.setColour (juce::Colour (0x73000000));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, juce::jmin (w, 6.0f), h));
    g.setColour (juce::Colour (0xb2aaaaaa));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 1.5f, h));
    if (headerRuleY >= 0)
    {
        g.setColour (juce::Colour (0x59aaaaaa));
        g.fillRect (0, headerRuleY, width, 1);
    }
}
}   // namespace DrawerSlide
