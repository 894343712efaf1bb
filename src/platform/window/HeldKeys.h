#pragma once

#include <functional>
#include <set>

// Tells a key's own press from the auto-repeat of a key held down. The window
// system repeats a held key's press at its repeat rate, and the framework takes
// a repeat's release for a real one when the repeat's press has not arrived
// yet; the X server's keymap knows. A key is held from its press event until
// the server shows it up while no key event waits to be heard (a repeat's press
// among those would count as a new press). Asked at each release event, and
// by the owner whenever a release may have gone to another window (the window
// made anew by a face switch, say) or to none.
// Message thread only.
class HeldKeys
{
public:
    HeldKeys();

    // A press event of the key (A..Z and a..z are one key): true when it starts
    // a press, false while the key is held.
    bool pressed (int keyCode);
    // The held keys the X server shows up are let go, unless key events wait
    // to be heard. A round trip to the server; nothing while no key is held.
    void letGoOfKeysUp();
    bool anyHeld() const noexcept { return ! held.empty(); }

    // What is read; tests script them. By default the X server's keymap and
    // whether key events wait in Xlib's queue.
    std::function<bool (int keyCode)> serverShowsDown;
    std::function<bool()> keyEventsWait;

private:
    std::set<int> held;
};
