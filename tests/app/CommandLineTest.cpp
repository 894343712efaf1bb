// The built program's command line, read before anything needs a display: the
// version and the usage are printed where no X display is, and an option the
// program does not know is refused rather than ignored.

#include "app/ProgramVersion.h"

#include "support/ChildProgram.h"
#include "support/ProgramPath.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
test::FinishedProgram runWithoutADisplay (const std::vector<std::string>& words)
{
    std::vector<std::string> command { "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", test::programPath() };
    command.insert (command.end(), words.begin(), words.end());
    return test::runToEnd (command);
}

const std::string displayProblem = "Tarn Wick Hub needs an X11 display (DISPLAY=): start it from an X session or XWayland\n";
}   // namespace

TEST (CommandLine, VersionIsTheBuildsOneVersionNumber)
{
    EXPECT_TRUE (std::regex_match (programVersion::text(), std::regex ("[0-9]+\\.[0-9]+\\.[0-9]+")))
        << programVersion::text();
    const auto run = runWithoutADisplay ({ "--version" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.standardOutput, std::string ("Tarn Wick Hub ") + programVersion::text() + "\n");
    EXPECT_EQ (run.standardError, "");
}

TEST (CommandLine, AnswersOrRefusesWithoutADisplay)
{
    struct Case
    {
        std::vector<std::string> words;
        int exitCode;
        const char* outputStart;   // what standard output starts with
        const char* errorPart;     // a part of standard error ("" when it must be empty)
    };
    const Case cases[] = {
        { { "--help" }, 0, "usage: TarnWickHub [--help | --version]\n", "" },
        { { "-h" }, 0, "usage: TarnWickHub [--help | --version]\n", "" },
        { { "--version", "--help" }, 0, "usage: TarnWickHub", "" },
        { { "--verbose" }, 2, "", "TarnWickHub: unknown option '--verbose'\nusage: TarnWickHub [--help | --version]\n" },
        { { "-v" }, 2, "", "unknown option '-v'" },
        // Every word is read: one it does not know is refused beside one it does.
        { { "--version", "--versoin" }, 2, "", "unknown option '--versoin'" },
        { { "session.twh", "--help=all" }, 2, "", "unknown option '--help=all'" },
        // Words that are not options start the program, which then asks for its display.
        { { "session.twh" }, 1, "", displayProblem.c_str() },
        { { "-" }, 1, "", displayProblem.c_str() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::PrintToString (c.words));
        const auto run = runWithoutADisplay (c.words);
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_EQ (run.standardOutput.rfind (c.outputStart, 0), 0u) << run.standardOutput;
        EXPECT_EQ (run.standardOutput.empty(), *c.outputStart == 0) << run.standardOutput;
        EXPECT_NE (run.standardError.find (c.errorPart), std::string::npos) << run.standardError;
        EXPECT_EQ (run.standardError.empty(), *c.errorPart == 0) << run.standardError;
    }
}
