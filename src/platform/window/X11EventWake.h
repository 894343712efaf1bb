#pragma once

#include "platform/FrameClock.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The framework (JUCE 7.0.5) hands X events to its windows only when the X
// connection's socket becomes readable. A round trip made on the message thread
// (asking where the pointer is, as tooltips and global mouse listeners do ten
// times a second) reads whatever events have just arrived into Xlib's own queue,
// where they then wait, the socket empty, for some later traffic: a close
// request, a key press or a click could sit there until the mouse next moves.
// This looks at Xlib's queue every few milliseconds and, when events wait there,
// sends one of our windows a message of a type nobody handles, so the socket
// wakes and the framework drains the queue.
// Message thread only. Does nothing without an X display or a window.
class X11EventWake final : private FrameTimer
{
public:
    static constexpr int defaultPollMs = 20;

    // Polls every `pollMs` (0: never; wakeIfEventsWait() then runs only when called).
    explicit X11EventWake (int pollMs = defaultPollMs);
    ~X11EventWake() override;

    // True when events were waiting and a wake-up was sent.
    bool wakeIfEventsWait();

private:
    void timerCallback() override { wakeIfEventsWait(); }

    unsigned long wakeAtom = 0;   // interned on the first wake-up

    JUCE_DECLARE_NON_COPYABLE (X11EventWake)
};
