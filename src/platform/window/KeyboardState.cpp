// The framework's X11 declarations come only where this is set before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/window/KeyboardState.h"
#include "platform/window/X11EventWake.h"

namespace
{
::Display* frameworkDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

// Xlib's event types; the framework's headers take away Xlib's name for the
// first, which is the name of one of its own classes.
constexpr int xKeyPressEvent = 2, xKeyReleaseEvent = KeyRelease;

// Looks at each queued event and takes none: Xlib has no other way to read
// its queue without removing from it.
Bool markKeyEvent (::Display*, XEvent* event, XPointer found)
{
    if (event->type == xKeyPressEvent || event->type == xKeyReleaseEvent)
        *reinterpret_cast<bool*> (found) = true;
    return False;
}

bool isOurWindow (::Window window)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if ((::Window) juce::ComponentPeer::getPeer (i)->getNativeHandle() == window)
            return true;
    return false;
}

// Focus often sits on a child of a top-level window; a few steps up find it.
bool isInsideOurWindow (::Display* display, ::Window window)
{
    constexpr int maxSteps = 8;
    auto& x = *juce::X11Symbols::getInstance();
    for (int step = 0; step < maxSteps && window != None; ++step)
    {
        if (isOurWindow (window))
            return true;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x.xFree (children);
        if (parent == root)
            return false;
        window = parent;
    }
    return false;
}
}   // namespace

void KeyboardState::refresh()
{
    keymap.fill (0);
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;
    char keys[32] = {};
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XQueryKeymap (display, keys);
    }
    for (size_t i = 0; i < keymap.size(); ++i)
        keymap[i] = (unsigned char) keys[i];
}

unsigned long KeyboardState::keysymFor (int keyCode) noexcept
{
    // The framework's key codes: function keys carry this flag over the low
    // byte of their keysym; every other code is its keysym, except four
    // control characters whose keysyms live on the function-key page.
    constexpr int extendedKeyFlag = 0x10000000;
    constexpr unsigned long functionPage = 0xff00;
    if (keyCode <= 0)
        return 0;
    if ((keyCode & extendedKeyFlag) != 0)
        return functionPage | (unsigned long) (keyCode & 0xff);
    if (keyCode == (XK_Tab & 0xff) || keyCode == (XK_Return & 0xff) || keyCode == (XK_Escape & 0xff)
        || keyCode == (XK_BackSpace & 0xff))
        return functionPage | (unsigned long) keyCode;
    return (unsigned long) keyCode;
}

bool KeyboardState::isDown (int keyCode) const
{
    const auto keysym = keysymFor (keyCode);
    auto* display = frameworkDisplay();
    if (keysym == 0 || display == nullptr)
        return false;
    KeyCode code = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        code = juce::X11Symbols::getInstance()->xKeysymToKeycode (display, (KeySym) keysym);
    }
    // Keycode 0 is "no key on this keyboard"; X keycodes run 8..255.
    return code != 0 && (keymap[(size_t) (code >> 3)] & (1u << (code & 7))) != 0;
}

bool KeyboardState::isProgramInFront()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return true;
    ::Window focus = None;
    int revert = 0;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return true;
    return isInsideOurWindow (display, focus);
}

bool KeyboardState::keyEventsWait()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return false;
    bool found = false;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        if (XEventsQueued (display, QueuedAlready) > 0)
        {
            XEvent event;
            XCheckIfEvent (display, &event, markKeyEvent, reinterpret_cast<XPointer> (&found));
        }
    }
    if (found)
        X11EventWake (0).wakeIfEventsWait();
    return found;
}
