#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The rules both slide-in drawers share: the eased slide of their 33 ms timer,
// where a drawer stands for a slide position, the width a left-edge drag gives
// and the dark background with its shadowed left edge.
// Pure functions; the painter runs on the message thread.
namespace DrawerSlide
{
constexpr int tickMs = 33;
constexpr float stepShare = 0.28f;   // of the remaining distance per tick: 99.6 % in 17 ticks
constexpr float arrivalDistance = 0.004f;
constexpr int gripWidth = 10;   // a press this close to the left edge starts a width drag
constexpr int minimumWidth = 300, parentMargin = 50;

// Moves `position` one tick towards 1 (open) or 0; true when it has arrived,
// and then it stands exactly at its end.
bool step (float& position, bool opening) noexcept;

// x of a drawer `width` px wide that has slid `position` of the way into a
// parent `parentWidth` px wide.
int leftEdge (int parentWidth, int width, float position) noexcept;

// The width after the left edge moved `dx` px (left is negative) from a press
// made at `startWidth`: never below 300, and from there at most the parent's
// width less 50 (which may be narrower still in a small parent, never negative).
int draggedWidth (int startWidth, float dx, int parentWidth) noexcept;

inline bool onGrip (float x) noexcept { return x <= static_cast<float> (gripWidth); }

// The cursor over a point `x` px from the drawer's left edge.
juce::MouseCursor cursorAt (float x);

// A width drag on a drawer's left edge, from press to release.
struct EdgeDrag
{
    bool dragging = false;
    int dragStartWidth = 0;

    // A press `x` px from the drawer's left edge starts a drag on the grip.
    void press (float x, int drawerWidth) noexcept;
    // With a drag under way and a parent, sets `drawerWidth` for an edge moved
    // `dx` px since the press and returns true.
    bool drag (float dx, const juce::Component* parent, int& drawerWidth) const noexcept;
    void release() noexcept { dragging = false; }
};

// The dark fill, the shadow strip and light line along the left edge and, when
// `headerRuleY` is not negative, the 1 px rule under the header.
void paintBackground (juce::Graphics& g, int width, int height, int headerRuleY);
}   // namespace DrawerSlide
