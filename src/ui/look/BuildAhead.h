#pragma once

#include "platform/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The controls of a folded section have no room until it opens, so the open
// would draw every one of them for the first time in one turn: their knob
// pictures, button faces and glyphs, which the look keeps and shares once
// drawn. This paints them ahead, off screen, at the places they take when
// their section opens: one control a step, a step every other frame, after the
// window has settled; then it stops and costs nothing.
// A step puts one control (folded: no room) at its open place, paints it into
// a scratch picture and puts it back, all within the step, so what the window
// shows and where a click lands never change. While a mouse button is down it
// waits: a step never stands in the way of the performer's gesture.
// Message thread only.
class BuildAhead final : private FrameTimer
{
public:
    // A control and the place its section's open layout gives it (in its
    // parent's coordinates).
    struct Place
    {
        juce::Component::SafePointer<juce::Component> control;
        juce::Rectangle<int> open;
    };
    // Asked at the first step, once the window has its size: the places of
    // the controls of every section folded then.
    using PlacesWhenOpen = std::function<std::vector<Place>()>;

    static constexpr int firstStepMs = 1000, stepMs = 2 * FrameClock::frameMs;

    explicit BuildAhead (PlacesWhenOpen placesWhenOpen, FrameClock& clock = FrameClock::shared());

    // One step: the next control still folded is painted at its open place.
    // Public so tests can step it; the frame clock calls it too.
    void timerCallback() override;

    bool isRunning() const noexcept { return isTimerRunning(); }
    // Controls painted ahead so far.
    int controlsPainted() const noexcept { return painted; }

    // Paints `control` at `open` into a scratch picture when it has no room
    // now, and puts it back where it was; false when it was left alone.
    static bool paintAtOpenPlace (juce::Component& control, juce::Rectangle<int> open);

private:
    PlacesWhenOpen placesWhenOpen;
    std::vector<Place> places;
    bool asked = false;
    size_t next = 0;
    int painted = 0;
};
