#pragma once

#include "platform/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Paces a frame clock by the refresh of the display a window shows on. The
// framework (JUCE 7.0.5 on Linux) runs a timer of its own for each window at
// the display's rate (100 Hz where the display tells none) and paints what
// was marked since in that tick; a frame clock on another timer of 16 ms woke
// the framework's timer thread at moments of its own besides, and its repaints
// waited for the window's next tick anyway. Here each of the window's ticks
// ticks the clock first, and what it marks is painted in the same tick.
// Follows the window onto each new native window it gets; without one, the
// clock goes back to its own timer (see FrameClock).
// Message thread only; it must go before its window and its clock.
class DisplayFrames final : private juce::ComponentPeer::VBlankListener, private juce::ComponentListener
{
public:
    explicit DisplayFrames (juce::Component& window, FrameClock& clock = FrameClock::shared());
    ~DisplayFrames() override;

    // The native window whose refresh paces the clock now (none: the clock's own timer).
    juce::ComponentPeer* pacingPeer() const noexcept { return peer; }

private:
    void onVBlank() override { clock.displayFrame(); }
    void componentParentHierarchyChanged (juce::Component&) override { follow(); }
    void follow();
    void leavePeer();

    juce::Component& window;
    FrameClock& clock;
    juce::ComponentPeer* peer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DisplayFrames)
};
