// The program, and run.sh before it builds anything, started where no X display
// answers: one line saying what it needs and exit code 1, never a crash; and the
// check passes on a live display.

#include "app/DisplayCheck.h"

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

struct Run
{
    int exitCode = -1;
    juce::String output;
};

// Runs `program` under `env` with the given environment changes.
Run runUnder (const juce::StringArray& environment, const juce::String& programPath)
{
    juce::StringArray command { "env" };
    command.addArray (environment);
    command.add (programPath);
    juce::ChildProcess program;
    Run run;
    if (! program.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // No time limit: a loaded machine may take long to start it, and one that
    // hangs is the watchdog's to end.
    program.waitForProcessToFinish (-1);
    run.exitCode = static_cast<int> (program.getExitCode());
    run.output = program.readAllProcessOutput().trim();
    return run;
}
} // namespace

TEST (DisplayCheck, ProgramAndRunShWithoutADisplayExitWithTheMessage)
{
    const auto dead = deadDisplay();
    struct Case
    {
        const char* what;
        juce::StringArray environment;
        juce::String shownDisplay;
    };
    const Case cases[] = {
        { "DISPLAY not set", { "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY" }, "" },
        { "only WAYLAND_DISPLAY", { "-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-0" }, "" },
        { "DISPLAY set, no server", { "DISPLAY=" + dead }, dead },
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
            EXPECT_EQ (run.output, message);
        }
    }
}

TEST (DisplayCheck, ALiveDisplayPasses)
{
    TWH_REQUIRE_DISPLAY();
    EXPECT_EQ (displayCheck::problemWith (std::getenv ("DISPLAY")), "");
    EXPECT_NE (displayCheck::problemWith (deadDisplay().toRawUTF8()), "");
}
