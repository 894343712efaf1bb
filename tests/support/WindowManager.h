#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

// The tests of what a window manager does to our windows run on the display
// openbox manages (scripts/services.sh, cmake/TestTurns.cmake). These read
// what the X server itself holds for a window, as a performer's screen shows it.
namespace test
{
// Empty when a window manager runs on DISPLAY; otherwise why not.
std::string missingWindowManager();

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
} // namespace test

#define TWH_REQUIRE_WINDOW_MANAGER() TWH_REQUIRE_SERVICE (test::missingWindowManager())
