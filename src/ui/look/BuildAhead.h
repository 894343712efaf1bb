#pragma once

#include "platform/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The controls of a folded section have no room until it opens, so the open
// would draw every one of them for the first time in one turn: their knob
// pictures, button faces and glyphs, which the look keeps and shares once
// drawn. This paints them ahead, off screen, at the places they take when
// their section opens: one section's places or one control a step, a step
// every other frame, after the window has settled; then it stops and costs
// nothing.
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
    // One section's controls and their open places, asked in a step of its
    // own once the window has its size (nothing when the section is open).
    using PlacesWhenOpen = std::function<std::vector<Place>()>;

    // Other work done ahead, a piece a step, after the sections: true while
    // some is left.
    using Chore = std::function<bool()>;

    static constexpr int firstStepMs = 1000, stepMs = 2 * FrameClock::frameMs;

    explicit BuildAhead (std::vector<PlacesWhenOpen> sections, std::vector<Chore> chores = {},
                         FrameClock& clock = FrameClock::shared());

    // One step: the next control still folded is painted at its open place,
    // or, when none is left, the next section's places are asked; after the
    // sections, the next chore does a piece.
    // Public so tests can step it; the frame clock calls it too.
    void timerCallback() override;

    bool isRunning() const noexcept { return isTimerRunning(); }
    // Controls painted ahead so far.
    int controlsPainted() const noexcept { return painted; }

    // Paints `control` at `open` into a scratch picture when it has no room
    // now, and puts it back where it was; false when it was left alone.
    static bool paintAtOpenPlace (juce::Component& control, juce::Rectangle<int> open);

    // The places a folded `panel`'s own layout gives its children at `open`,
    // for panels that lay out as they resize: it is hidden (so nothing it moves
    // reaches the window), opened there by `setOpen (true)` and resized, its
    // children's places taken, then folded back where it was and shown again.
    // Nothing while it holds the keyboard focus or the mouse is over it.
    static std::vector<Place> placesByLayingOut (juce::Component& panel, juce::Rectangle<int> open,
                                                 const std::function<void (bool open)>& setOpen);

    // The laying out above, with `whileOpen` in place of taking the places:
    // false, and nothing done, while the panel holds the keyboard focus or the
    // mouse is over it.
    static bool whileLaidOutOpen (juce::Component& panel, juce::Rectangle<int> open,
                                  const std::function<void (bool open)>& setOpen, const std::function<void()>& whileOpen);

    // Paints into a scratch picture of `width` x `height` at the pixel scale
    // the window draws `component` at, so the pictures the look keeps for it
    // are the ones the window copies later.
    static void paintAtWindowScale (const juce::Component& component, int width, int height,
                                    const std::function<void (juce::Graphics&)>& paint);

    // The items of the pop-up menus `menus` gives (asked at the first call),
    // submenus too, measured and drawn into a scratch picture with `look`, a
    // few a call, as their windows measure and draw them: the letters of the
    // menus' fonts are read from the font files here, not on the menu's first
    // open, which would read them all in one turn. True while items are left.
    static Chore menuItems (std::function<std::vector<juce::PopupMenu>()> menus, juce::Component& look);

private:
    std::vector<PlacesWhenOpen> sections;
    std::vector<Chore> chores;
    size_t nextChore = 0;
    size_t nextSection = 0;
    std::vector<Place> places;
    size_t next = 0;
    int painted = 0;
    bool stepping = false;   // past the first step
};
