#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework (JUCE 7.0.5 on X11) lets go of a window's back buffer after 3 s
// without a paint, and the first paint after that makes a new one and asks the
// window system to put the window where it already stands. Under a window
// manager that request comes back as a configure event, which the framework
// takes, for a window with a title bar, as the title bar being dragged: it
// closes the popup menu that is open. A menu button clicked after 3 s of rest
// repaints as it opens its menu, and the menu closed again at once.
// This repaints one pixel of every window with a title bar each second, so no
// back buffer is ever let go and no window is put anew by a paint.
// Message thread only.
class BackBufferKeeper final : private juce::Timer
{
public:
    static constexpr int intervalMs = 1000;

    BackBufferKeeper() { startTimer (intervalMs); }
    ~BackBufferKeeper() override { stopTimer(); }

    // One round: a pixel of each titled window marked for the next paint.
    static void touchTitledWindows();

private:
    void timerCallback() override { touchTitledWindows(); }

    JUCE_DECLARE_NON_COPYABLE (BackBufferKeeper)
};
