#include "support/WindowManager.h"

#include "support/Services.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace test
{
namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr openDisplay() { return DisplayPtr (XOpenDisplay (nullptr)); }

Window nativeWindow (const juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer != nullptr ? reinterpret_cast<Window> (peer->getNativeHandle()) : 0;
}

// The text of a window property, empty when it is missing.
std::string textProperty (Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                            &data) == Success
        && data != nullptr && format == 8)
        text.assign (reinterpret_cast<const char*> (data), count);
    if (data != nullptr)
        XFree (data);
    return text;
}
} // namespace

std::string missingWindowManager()
{
    if (auto why = missingDisplay(); ! why.empty())
        return why;
    const auto display = openDisplay();
    if (display == nullptr)
        return "the X display cannot be opened";
    // A window manager names its check window on the root (EWMH).
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const auto check = XInternAtom (display.get(), "_NET_SUPPORTING_WM_CHECK", False);
    const auto found = XGetWindowProperty (display.get(), DefaultRootWindow (display.get()), check, 0, 1, False, XA_WINDOW,
                                           &type, &format, &count, &after, &data)
                           == Success
                       && data != nullptr && count == 1;
    if (data != nullptr)
        XFree (data);
    if (! found)
        return "no window manager runs on this display: the suite runs this test on TWH_WM_DISPLAY "
               "(scripts/services.sh, cmake/TestTurns.cmake)";
    return {};
}

juce::Point<int> screenPositionOnDisplay (const juce::Component& window)
{
    const auto display = openDisplay();
    const auto handle = nativeWindow (window);
    if (display == nullptr || handle == 0)
        return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates (display.get(), handle, DefaultRootWindow (display.get()), 0, 0, &x, &y, &child);
    return { x, y };
}

std::string titleOnDisplay (const juce::Component& window)
{
    const auto display = openDisplay();
    const auto handle = nativeWindow (window);
    if (display == nullptr || handle == 0)
        return {};
    const auto netName = textProperty (display.get(), handle, XInternAtom (display.get(), "_NET_WM_NAME", False));
    return netName.empty() ? textProperty (display.get(), handle, XA_WM_NAME) : netName;
}

bool isFramedOnDisplay (const juce::Component& window)
{
    const auto display = openDisplay();
    const auto handle = nativeWindow (window);
    if (display == nullptr || handle == 0)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display.get(), handle, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        XFree (children);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const auto extents = XInternAtom (display.get(), "_NET_FRAME_EXTENTS", False);
    const auto told = XGetWindowProperty (display.get(), handle, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items,
                                          &after, &data)
                          == Success
                      && data != nullptr && items == 4;
    if (data != nullptr)
        XFree (data);
    return parent != root && told;
}

WindowManagerHold::WindowManagerHold()
{
    const auto* named = std::getenv ("TWH_WM_PID");
    const auto candidate = named != nullptr ? std::atoi (named) : 0;
    if (candidate > 0 && kill (candidate, SIGSTOP) == 0)
        pid = candidate;
}

WindowManagerHold::~WindowManagerHold()
{
    if (pid > 0)
        kill (pid, SIGCONT);
}
} // namespace test
