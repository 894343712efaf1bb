#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

// A window as the X server and the window manager on the test display see it,
// whatever the framework believes: what a performer sees of a tool window.
// The framework's own requests are sent to the server before each look.
// Message thread only.
namespace test
{
// Empty when a window manager runs on the display; otherwise why not
// (./test.sh runs openbox on a display of its own for the suites that ask).
std::string missingWindowManager();

enum class NativeWindow
{
    gone,       // destroyed: nothing can show it again
    unmapped,   // still there, hidden
    shown       // mapped and viewable
};

// The native window of `window` while it has one; 0 otherwise.
unsigned long nativeWindowOf (const juce::Component& window);

NativeWindow nativeWindowState (unsigned long id);
// The window manager lists it among the windows it manages (frames and stacks).
bool managedByWindowManager (unsigned long id);

// Runs the message loop until the framework has handled every event the X
// server sent it before the call; false if the safety net passed first. A look
// above can find a window shown and framed while the news of it still waits in
// the framework's queue, behind older news of our other windows: until the
// framework takes it, it stacks its windows as it last heard, and a press sent
// through a peer is refused where a window it wrongly believes in front covers
// the spot. A performer's press comes after that news, so a test that presses
// waits for this after looking.
bool frameworkHasHeardTheServer();

// A left click the window system delivers to `id` at its middle, as one it had
// already queued for the window when the window was hidden. Nothing happens
// to a window that is gone.
void clickFromWindowSystem (unsigned long id);
// Where the top-left of the window's content stands on the screen, and the title
// its title bar shows, as the X server has them (not as the framework believes).
juce::Point<int> screenPositionOnDisplay (const juce::Component& window);
std::string titleOnDisplay (const juce::Component& window);
// True once the window manager has taken the window in: put it into a frame of
// its own and told it the frame's size.
bool isFramedOnDisplay (const juce::Component& window);

// Holds the window manager of TWH_WM_PID back (SIGSTOP) while it lives, as a
// manager on a busy machine can be for seconds; lets it go when it goes.
// isHeld() is false where the suite has not said which process manages the
// display.
class WindowManagerHold
{
public:
    WindowManagerHold();
    ~WindowManagerHold();
    bool isHeld() const noexcept { return pid > 0; }

private:
    int pid = 0;
};
}   // namespace test

// Beside support/Services.h.
#define TWH_REQUIRE_WINDOW_MANAGER() TWH_REQUIRE_SERVICE (test::missingWindowManager())
