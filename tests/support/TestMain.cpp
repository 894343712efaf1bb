// Test entry of the suite that builds windows: the framework's GUI runs as in the program.

#include "support/TestRun.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace
{
// The window system loads the X libraries at run time and unloads them at exit.
// Loading them once more, never to be unloaded, keeps their names on the stacks
// of the (harmless) allocations they keep for the life of the process, so leak
// checking can tell those apart from ours.
void pinWindowSystemLibraries()
{
    for (const auto* name : { "libX11.so.6", "libXext.so.6", "libXrandr.so.2", "libXinerama.so.1",
                              "libXcursor.so.1", "libXrender.so.1", "libfontconfig.so.1", "libfreetype.so.6" })
        dlopen (name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
}   // namespace

int main (int argc, char** argv)
{
    pinWindowSystemLibraries();
    const auto root = test::prepareTestRun (argc, argv);

    // Behave as the program does: the window system then installs its X error
    // handlers, which shrug off properties a bare Xvfb (no window manager) lacks.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    int result = 0;
    {
        // One message manager for the whole run: device managers, timers and
        // windows all need it. It opens no display by itself.
        juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }

    test::finishTestRun (root);
    return result;
}
