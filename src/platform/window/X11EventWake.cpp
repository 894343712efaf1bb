// The framework's X11 declarations (its window system, its Xlib bindings and the
// Xlib headers) come only where this is set before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/window/X11EventWake.h"

X11EventWake::X11EventWake (int pollMs)
{
    if (pollMs > 0)
        startTimer (pollMs);
}

X11EventWake::~X11EventWake() { stopTimer(); }

bool X11EventWake::wakeIfEventsWait()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    auto* peer = juce::ComponentPeer::getNumPeers() > 0 ? juce::ComponentPeer::getPeer (0) : nullptr;
    if (display == nullptr || peer == nullptr)
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // QueuedAlready counts what Xlib has already read, without touching the socket; events still
    // in the socket will wake the framework by themselves.
    if (x.xEventsQueued (display, QueuedAlready) == 0)
        return false;

    // Interning is a round trip, so the atom is kept for this object's later wake-ups; a temporary
    // object interns it again.
    if (wakeAtom == 0)
        wakeAtom = x.xInternAtom (display, "TWH_EVENT_WAKE", False);
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) peer->getNativeHandle();
    wake.xclient.message_type = wakeAtom;
    wake.xclient.format = 32;
    // With an empty event mask the server sends the event to the client that created the window,
    // which is this program.
    x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    // Without the flush the request could stay in Xlib's output buffer, and nothing would come
    // back to wake the socket.
    x.xFlush (display);
    return true;
}
