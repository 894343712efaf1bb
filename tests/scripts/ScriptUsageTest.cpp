// Every script of the checkout (a file that starts with "#!" at its root, in
// scripts/ or in bench/) says how to call it on --help and on an argument it
// does not take, before it starts anything: it runs beside stand-ins for the
// tools that build, install, serve or load the machine, which note every call,
// in an empty folder that is its working folder, HOME and TMPDIR.

#include "support/ChildProgram.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <unistd.h>

namespace
{
const juce::File checkout = juce::File (TWH_TEST_SOURCE_DIR).getParentDirectory();

juce::Array<juce::File> scriptsOfTheCheckout()
{
    juce::Array<juce::File> scripts;
    for (const auto* folder : { "", "scripts", "bench" })
        for (const auto& file : checkout.getChildFile (folder).findChildFiles (juce::File::findFiles, false))
            if (file.loadFileAsString().startsWith ("#!"))
                scripts.add (file);
    scripts.sort();
    return scripts;
}

// What starts work or changes the machine: each stand-in notes its call in the log and fails.
const char* const toolsStoodIn[] = { "cmake", "ninja", "ctest", "ccache", "make", "c++", "cc", "gcc", "g++", "clang",
                                     "clang++", "apt-get", "sudo", "dpkg", "dpkg-query", "stress-ng", "taskset",
                                     "unshare", "Xvfb", "openbox", "jackd", "jack_lsp", "xdotool", "ffmpeg",
                                     "valgrind", "mktemp" };

class StandIns
{
public:
    StandIns()
    {
        tools.createDirectory();
        work.createDirectory();
        for (const auto* tool : toolsStoodIn)
        {
            const auto standIn = tools.getChildFile (tool);
            const auto text = "#!/bin/sh\necho \"" + juce::String (tool) + " $*\" >>'" + log.getFullPathName() + "'\nexit 1\n";
            standIn.replaceWithText (text, false, false, "\n");
            chmod (standIn.getFullPathName().toRawUTF8(), 0755);
        }
    }

    ~StandIns() { root.deleteRecursively(); }

    test::FinishedProgram run (const juce::File& script, const std::string& argument) const
    {
        const auto path = tools.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        const auto workPath = work.getFullPathName().toStdString();
        return test::runToEnd ({ "env", "-C", workPath, "PATH=" + path.toStdString(), "HOME=" + workPath,
                                 "TMPDIR=" + workPath, script.getFullPathName().toStdString(), argument });
    }

    juce::String calls() const { return log.existsAsFile() ? log.loadFileAsString() : juce::String(); }
    // Hidden ones too.
    int filesMade() const { return work.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }

private:
    juce::File root = juce::File::createTempFile ("script-usage");
    juce::File tools = root.getChildFile ("tools"), work = root.getChildFile ("work"), log = root.getChildFile ("calls");
};
} // namespace

TEST (ScriptUsage, EveryScriptAnswersHelpAndRefusesAWrongArgumentBeforeStartingAnything)
{
    const auto scripts = scriptsOfTheCheckout();
    ASSERT_GE (scripts.size(), 2) << "no scripts found under " << checkout.getFullPathName();
    for (const auto& script : scripts)
    {
        SCOPED_TRACE (script.getRelativePathFrom (checkout));
        struct Case
        {
            std::string argument;
            int exitCode;
        };
        for (const auto& c : { Case { "--help", 0 }, Case { "--no-such-option", 2 } })
        {
            SCOPED_TRACE (c.argument);
            const StandIns standIns;
            const auto run = standIns.run (script, c.argument);
            EXPECT_EQ (run.exitCode, c.exitCode) << run.standardOutput << run.standardError;
            EXPECT_EQ (standIns.calls(), "");
            EXPECT_EQ (standIns.filesMade(), 0);
            // Help goes to standard output; a refusal to standard error, with the usage.
            const auto& said = c.exitCode == 0 ? run.standardOutput : run.standardError;
            const auto& quiet = c.exitCode == 0 ? run.standardError : run.standardOutput;
            EXPECT_TRUE (juce::String (said).containsIgnoreCase ("usage") || said.find (script.getFileName().toStdString()) != std::string::npos)
                << said;
            EXPECT_EQ (quiet, "");
        }
    }
}
