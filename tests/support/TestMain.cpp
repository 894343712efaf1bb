// Test entry: every test gets its own empty HOME and XDG folders, so nothing a
// test does can read or change the user's real settings, sessions or pads.

#include "engine/JackWorker.h"
#include "support/HangWatchdog.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace
{
std::string makeTempFolder()
{
    const char* base = std::getenv ("TMPDIR");
    std::string pattern = std::string (base != nullptr && *base != '\0' ? base : "/tmp") + "/twh-test-XXXXXX";
    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("mkdtemp");
        std::exit (2);
    }
    return pattern;
}

void pointHomeAt (const std::string& folder)
{
    const juce::File home (folder);
    home.createDirectory();
    setenv ("HOME", folder.c_str(), 1);
    for (const auto& [variable, sub] : { std::pair { "XDG_CONFIG_HOME", ".config" },
                                         std::pair { "XDG_DATA_HOME", ".local/share" },
                                         std::pair { "XDG_CACHE_HOME", ".cache" },
                                         std::pair { "XDG_STATE_HOME", ".local/state" } })
    {
        const auto dir = home.getChildFile (sub);
        dir.createDirectory();
        setenv (variable, dir.getFullPathName().toRawUTF8(), 1);
    }
}

// Gives each test a fresh home below the process's temporary folder.
class FreshHomePerTest final : public testing::EmptyTestEventListener
{
public:
    explicit FreshHomePerTest (std::string rootFolder) : root (std::move (rootFolder)) {}

    void OnTestStart (const testing::TestInfo&) override
    {
        pointHomeAt (root + "/home-" + std::to_string (++counter));
    }

private:
    std::string root;
    int counter = 0;
};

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
} // namespace

int main (int argc, char** argv)
{
    pinWindowSystemLibraries();
    const auto root = makeTempFolder();
    pointHomeAt (root + "/home-0");
    setenv ("JACK_NO_START_SERVER", "1", 1);
    // A healthy server answers long before this even on a machine busy with
    // other work; a stuck libjack then fails the test instead of hanging it.
    JackWorker::setAnswerLimitMs (test::safetyNetMs (JackWorker::getAnswerLimitMs()));

    test::installCrashReport();
    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new FreshHomePerTest (root));
    testing::UnitTest::GetInstance()->listeners().Append (new test::HangWatchdog (test::HangWatchdog::allowanceFromEnvironment()));

    // Behave as the program does: the window system then installs its X error
    // handlers, which shrug off properties a bare Xvfb (no window manager) lacks.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    int result = 0;
    {
        // One message manager for the whole run: device managers, timers and
        // windows all need it. It opens no display by itself.
        juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }

    juce::File (root).deleteRecursively();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
