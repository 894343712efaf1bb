#pragma once

#include <array>

// Which keys are down right now, from the X server itself. The framework's own
// key test reads a table fed by the program's key events, so a key released
// while another window had the focus would stay down for it; the server's
// keymap knows. refresh() asks the server once; isDown() then reads that answer,
// so a poll of many keys costs one round trip.
// Message thread only (the framework's X display is shared with its windows).
// Without an X display every key is up and the program counts as in front.
class KeyboardState
{
public:
    // One XQueryKeymap through the framework's display; all keys up without one.
    void refresh();

    // The framework key code's key was down at the last refresh(). Codes that
    // name no key (0, negatives, unknown values from a file) are never down.
    bool isDown (int keyCode) const;

    // The X keysym the framework's own key test looks for: extended codes and
    // Tab, Return, Escape and Backspace carry the 0xff00 function-key page.
    // 0 for a code that can name no keysym.
    static unsigned long keysymFor (int keyCode) noexcept;

    // The X input focus is on a window of this program (or one inside it), or
    // nowhere in particular (None or PointerRoot, as under a bare X server).
    static bool isProgramInFront();

    // Key events the X server sent before the last answer wait in Xlib's queue,
    // not yet handed to the windows. A keymap read then is newer than what the
    // windows have heard: a press it shows may still be on its way to a window
    // that acts on it. The framework is woken to take them (see X11EventWake).
    // False without an X display.
    static bool keyEventsWait();

private:
    std::array<unsigned char, 32> keymap {};
};
