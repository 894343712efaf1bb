// The framework's X declarations come only where this is set before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/WindowManager.h"

#include "support/MessageLoop.h"

#include "platform/window/X11EventWake.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

namespace test
{
namespace
{
struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};
using OwnDisplay = std::unique_ptr<Display, DisplayCloser>;

// Asking about a window that is gone is an error the server reports; here
// that is an answer, not a fault.
int ignoreErrors (Display*, XErrorEvent*) { return 0; }

class ErrorsIgnored
{
public:
    ErrorsIgnored() : previous (XSetErrorHandler (ignoreErrors)) {}
    ~ErrorsIgnored() { XSetErrorHandler (previous); }

private:
    XErrorHandler previous;
};

// The framework's queued requests (maps, unmaps, destroys) reach the server
// before we ask it anything on our own connection. The round trip reads in the
// events that came first (the manager's news of where it put a window), and the
// framework would not look at them until more traffic came: as the program's
// own waker does, the framework is woken to take them.
void sendFrameworkRequests()
{
    if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = system->getDisplay())
        {
            {
                const juce::XWindowSystemUtilities::ScopedXLock lock;
                juce::X11Symbols::getInstance()->xSync (display, False);
            }
            X11EventWake (0).wakeIfEventsWait();
        }
}

OwnDisplay openDisplay()
{
    sendFrameworkRequests();
    return OwnDisplay (XOpenDisplay (nullptr));
}

// The windows a root property lists (a window manager's check window, its clients).
std::vector<Window> windowsListed (Display* display, const char* property)
{
    const auto atom = XInternAtom (display, property, True);
    if (atom == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> windows;
    if (XGetWindowProperty (display, DefaultRootWindow (display), atom, 0, 4096, False, XA_WINDOW, &type, &format,
                            &count, &after, &data)
            == Success
        && data != nullptr)
    {
        if (type == XA_WINDOW && format == 32)
            for (unsigned long i = 0; i < count; ++i)
                windows.push_back (reinterpret_cast<const Window*> (data)[i]);
        XFree (data);
    }
    return windows;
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
                            &data)
            == Success
        && data != nullptr && format == 8)
        text.assign (reinterpret_cast<const char*> (data), count);
    if (data != nullptr)
        XFree (data);
    return text;
}
}   // namespace

std::string missingWindowManager()
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return "no X display (DISPLAY is not set)";
    const OwnDisplay display (XOpenDisplay (nullptr));
    if (display == nullptr)
        return "the X display does not answer";
    if (windowsListed (display.get(), "_NET_SUPPORTING_WM_CHECK").empty())
        return "no window manager runs on this display; ./test.sh runs openbox on a display of its own "
               "for the suites named in cmake/TestTurns.cmake";
    return {};
}

bool frameworkHasHeardTheServer()
{
    sendFrameworkRequests();
    // Done once no event waits in Xlib's queue; while some do, the framework
    // is woken again, as another round trip may have read the last wake-up.
    return runMessageLoopUntil ([] { return ! X11EventWake (0).wakeIfEventsWait(); });
}

unsigned long nativeWindowOf (const juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

NativeWindow nativeWindowState (unsigned long id)
{
    const auto display = openDisplay();
    if (display == nullptr || id == 0)
        return NativeWindow::gone;
    const ErrorsIgnored ignored;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display.get(), (Window) id, &attributes) == 0)
        return NativeWindow::gone;
    return attributes.map_state == IsViewable ? NativeWindow::shown : NativeWindow::unmapped;
}

bool managedByWindowManager (unsigned long id)
{
    const auto display = openDisplay();
    if (display == nullptr)
        return false;
    const auto clients = windowsListed (display.get(), "_NET_CLIENT_LIST");
    return std::find (clients.begin(), clients.end(), (Window) id) != clients.end();
}

void clickFromWindowSystem (unsigned long id)
{
    const auto display = openDisplay();
    if (display == nullptr)
        return;
    const ErrorsIgnored ignored;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display.get(), (Window) id, &attributes) == 0)
        return;
    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = type;
        button.display = display.get();
        button.window = (Window) id;
        button.root = DefaultRootWindow (display.get());
        button.x = attributes.width / 2;
        button.y = attributes.height / 2;
        button.state = type == ButtonRelease ? Button1Mask : 0;
        button.button = Button1;
        button.same_screen = True;
        XSendEvent (display.get(), (Window) id, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XSync (display.get(), False);
}
juce::Point<int> screenPositionOnDisplay (const juce::Component& window)
{
    const auto display = openDisplay();
    const auto handle = (Window) nativeWindowOf (window);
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
    const auto handle = (Window) nativeWindowOf (window);
    if (display == nullptr || handle == 0)
        return {};
    const auto netName = textProperty (display.get(), handle, XInternAtom (display.get(), "_NET_WM_NAME", False));
    return netName.empty() ? textProperty (display.get(), handle, XA_WM_NAME) : netName;
}

bool isFramedOnDisplay (const juce::Component& window)
{
    const auto display = openDisplay();
    const auto handle = (Window) nativeWindowOf (window);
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
}   // namespace test
