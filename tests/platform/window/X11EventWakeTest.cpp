// An X event read into Xlib's queue by a round trip on the message thread must
// still reach its window, without waiting for other traffic.

#include <gtest/gtest.h>   // before Xlib, whose macros (None) it would not survive

// The framework's X11 declarations come only where this is set before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/window/X11EventWake.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
struct PointerWatcher final : juce::Component
{
    int moves = 0;
    void mouseEnter (const juce::MouseEvent&) override { ++moves; }
    void mouseMove (const juce::MouseEvent&) override { ++moves; }
};

struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

// Another client moves the pointer over `window` (as the server would report
// it), then the message thread makes a round trip on the framework's own
// connection: the event now waits in Xlib's queue with the socket empty.
bool leaveMotionInXlibQueue (::Window window, int x)
{
    std::unique_ptr<Display, DisplayCloser> other (XOpenDisplay (nullptr));
    if (other == nullptr)
        return false;
    XEvent motion {};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.window = window;
    motion.xmotion.x = x;
    motion.xmotion.y = 20;
    motion.xmotion.same_screen = True;
    XSendEvent (other.get(), window, False, NoEventMask, &motion);
    XSync (other.get(), False);   // the server has written it to our connection

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xSync (display, False);   // the round trip reads it into the queue
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0;
}
}   // namespace

TEST (X11EventWake, EventLeftInXlibsQueueReachesItsWindow)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    // The real pointer away from the window, so each event below is a move the window has not seen.
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    PointerWatcher watcher;
    watcher.setBounds (40, 40, 200, 100);
    watcher.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    watcher.setVisible (true);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return watcher.isShowing(); }, 3000));
    test::runMessageLoopFor (200);   // mapping and first paint settle

    const auto window = (::Window) watcher.getPeer()->getNativeHandle();
    watcher.moves = 0;
    ASSERT_TRUE (leaveMotionInXlibQueue (window, 20));
    X11EventWake check (0);
    EXPECT_TRUE (check.wakeIfEventsWait());   // events wait: a wake-up goes out

    // A single wake-up can itself be read away by the next round trip (a repaint
    // makes one); polling sends another until the queue has been drained.
    X11EventWake polling;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return watcher.moves > 0; }, 3000));
    watcher.removeFromDesktop();
}
