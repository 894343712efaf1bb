// The program, and run.sh before it builds anything, started where no X display
// answers: one line saying what it needs and exit code 1, never a crash; and the
// check passes on a live display.

#include "app/DisplayCheck.h"

#include "support/ChildProgram.h"
#include "support/ProgramPath.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A display number no server on this machine listens on.
juce::String deadDisplay()
{
    for (int number = 4000;; ++number)
        if (! juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
            return ":" + juce::String (number);
}

// Runs `program` under `env` with the given environment changes.
test::FinishedProgram runUnder (const std::vector<std::string>& environment, const std::string& programPath)
{
    std::vector<std::string> command { "env" };
    command.insert (command.end(), environment.begin(), environment.end());
    command.push_back (programPath);
    return test::runToEnd (command);
}
}   // namespace

TEST (DisplayCheck, ProgramAndRunShWithoutADisplayExitWithTheMessage)
{
    const auto dead = deadDisplay();
    struct Case
    {
        const char* what;
        std::vector<std::string> environment;
        juce::String shownDisplay;
    };
    const Case cases[] = {
        { "DISPLAY not set", { "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY" }, "" },
        { "only WAYLAND_DISPLAY", { "-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-0" }, "" },
        { "DISPLAY set, no server", { "DISPLAY=" + dead.toStdString() }, dead },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto message = "Tarn Wick Hub needs an X11 display (DISPLAY=" + c.shownDisplay
                             + "): start it from an X session or XWayland";
        // run.sh asks before it installs or builds anything: its whole output is the message.
        for (const auto* program : { test::programPath(), TWH_TEST_SOURCE_DIR "/../run.sh" })
        {
            SCOPED_TRACE (program);
            const auto run = runUnder (c.environment, program);
            EXPECT_EQ (run.exitCode, 1);
            EXPECT_EQ (juce::String (run.standardError).trim(), message);
            EXPECT_EQ (run.standardOutput, "");
        }
    }
}

TEST (DisplayCheck, ALiveDisplayPasses)
{
    TWH_REQUIRE_DISPLAY();
    EXPECT_EQ (displayCheck::problemWith (std::getenv ("DISPLAY")), "");
    EXPECT_NE (displayCheck::problemWith (deadDisplay().toRawUTF8()), "");
}
