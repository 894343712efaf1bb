#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Where a top-level window of this program stands, as the X server itself has
// it rather than as the framework last heard: a window manager frames and moves
// a window in its own time, and tells the window afterwards.
// Message thread only (the framework's X display is shared with its windows).
namespace WindowOnScreen
{
// The logical screen position of the window's content once the window shows
// (mapped, by the window manager where one runs); nothing while it is not
// shown yet or without an X display. Asking is a round trip; the events it
// reads on the way into Xlib's queue are handed on to the framework (see
// X11EventWake).
std::optional<juce::Point<int>> shownPosition (const juce::ComponentPeer& peer);

// `content` moved, never resized, as little as it takes for the window, its
// `frame` included, to lie within `area`. A window larger than the area keeps
// its frame's top-left corner (the title bar and its buttons) inside it.
juce::Rectangle<int> keptWithin (juce::Rectangle<int> content, juce::BorderSize<int> frame, juce::Rectangle<int> area);
}   // namespace WindowOnScreen
