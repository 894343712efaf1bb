// The checkout's scripts, run beside stand-ins for the tools that build, install,
// serve or load the machine (each notes its call in a log), in an empty folder
// that is their working folder, HOME and TMPDIR.

#include "support/ChildProgram.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <map>

namespace
{
const juce::File checkout = juce::File (TWH_TEST_SOURCE_DIR).getParentDirectory();

// What starts work or changes the machine: unless a test gives it something to
// do, each stand-in notes its call and fails.
const char* const toolsStoodIn[] = { "cmake", "ninja", "ctest", "ccache", "make", "c++", "cc", "gcc", "g++", "clang",
                                     "clang++", "apt-get", "sudo", "dpkg", "dpkg-query", "stress-ng", "taskset",
                                     "unshare", "Xvfb", "openbox", "jackd", "jack_lsp", "xdotool", "ffmpeg",
                                     "valgrind", "mktemp" };

class StandIns
{
public:
    // `behaviour`: for a tool, the shell lines it runs after noting its call (instead of "exit 1").
    explicit StandIns (const std::map<juce::String, juce::String>& behaviour = {})
    {
        tools.createDirectory();
        work.createDirectory();
        for (const auto* tool : toolsStoodIn)
        {
            const auto found = behaviour.find (tool);
            const auto body = found != behaviour.end() ? found->second : juce::String ("exit 1");
            const auto standIn = tools.getChildFile (tool);
            const auto text = "#!/bin/sh\nprintf '%s\\n' \"" + juce::String (tool) + " $*\" >>'" + log.getFullPathName()
                              + "'\n" + body + "\n";
            standIn.replaceWithText (text, false, false, "\n");
            chmod (standIn.getFullPathName().toRawUTF8(), 0755);
        }
    }

    ~StandIns() { root.deleteRecursively(); }

    test::FinishedProgram run (const juce::File& script, const std::vector<std::string>& arguments) const
    {
        const auto path = tools.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        const auto workPath = work.getFullPathName().toStdString();
        std::vector<std::string> command { "env", "-C", workPath, "PATH=" + path.toStdString(), "HOME=" + workPath,
                                           "TMPDIR=" + workPath, script.getFullPathName().toStdString() };
        command.insert (command.end(), arguments.begin(), arguments.end());
        return test::runToEnd (command);
    }

    // The calls noted since the last time this was asked.
    juce::StringArray takeCalls() const
    {
        auto calls = juce::StringArray::fromLines (log.existsAsFile() ? log.loadFileAsString() : juce::String());
        calls.removeEmptyStrings();
        log.deleteFile();
        return calls;
    }

    const juce::File& workFolder() const { return work; }

private:
    juce::File root = juce::File::createTempFile ("scripts-test");
    juce::File work = root.getChildFile ("work"), tools = root.getChildFile ("tools"), log = root.getChildFile ("calls");
};

// Every file that starts with "#!" at the checkout's root, in scripts/ or in bench/.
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
}   // namespace

TEST (Scripts, EveryScriptAnswersHelpAndRefusesAWrongArgumentBeforeStartingAnything)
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
            const auto run = standIns.run (script, { c.argument });
            EXPECT_EQ (run.exitCode, c.exitCode) << run.standardOutput << run.standardError;
            EXPECT_EQ (standIns.takeCalls(), juce::StringArray());
            // Hidden files too.
            EXPECT_EQ (standIns.workFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
            // Help goes to standard output; a refusal to standard error, with the usage.
            const auto& said = c.exitCode == 0 ? run.standardOutput : run.standardError;
            const auto& quiet = c.exitCode == 0 ? run.standardError : run.standardOutput;
            EXPECT_TRUE (juce::String (said).containsIgnoreCase ("usage")
                         || said.find (script.getFileName().toStdString()) != std::string::npos)
                << said;
            EXPECT_EQ (quiet, "");
        }
    }
}

TEST (Scripts, BuildConfiguresAFolderOnlyWhenItIsNewOrGivenOtherArguments)
{
    // cmake makes the folder's build.ninja as a configure does; ninja builds nothing.
    const StandIns standIns ({ { "cmake", "mkdir -p \"$4\" && touch \"$4/build.ninja\"" }, { "ninja", "exit 0" } });
    const auto folder = standIns.workFolder().getChildFile ("build").getFullPathName().toStdString();
    struct Step
    {
        const char* what;
        std::vector<std::string> arguments;
        bool configures;
    };
    const Step steps[] = {
        { "a new folder", { folder }, true },
        { "the same again", { folder }, false },
        { "an option added", { folder, "-DTWH_UNITY=OFF" }, true },
        { "the same option again", { folder, "-DTWH_UNITY=OFF" }, false },
        { "the option left out", { folder }, true },
        { "nothing asked", { folder }, false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto run = standIns.run (checkout.getChildFile ("scripts/build.sh"), step.arguments);
        EXPECT_EQ (run.exitCode, 0) << run.standardError;
        const auto calls = standIns.takeCalls();
        EXPECT_EQ (calls.size(), step.configures ? 2 : 1) << calls.joinIntoString ("\n");
        EXPECT_EQ (calls[0].startsWith ("cmake -S " + checkout.getFullPathName() + " -B " + folder), step.configures);
        EXPECT_TRUE (calls[calls.size() - 1].startsWith ("ninja -C " + folder));
    }
    // A folder whose build files are gone is configured again.
    juce::File (folder).getChildFile ("build.ninja").deleteFile();
    standIns.run (checkout.getChildFile ("scripts/build.sh"), { folder });
    EXPECT_TRUE (standIns.takeCalls()[0].startsWith ("cmake "));
}

TEST (Scripts, EnsurePackagesInstallsWhatDpkgHasNotInstalled)
{
    // The stand-in for dpkg-query (asked -W -f FORMAT NAMES...) answers for every
    // listed package: installed ("ii"), removed with its configuration left ("rc")
    // or not known at all (no line).
    const auto answerFor = [] (const juce::String& cases) {
        return "shift 3\nfor p; do case \"$p\" in " + cases + " *) echo \"ii  $p\" ;; esac; done\nexit 0";
    };
    struct Case
    {
        const char* what;
        juce::String dpkgAnswers;
        juce::StringArray expectedCalls;
    };
    const juce::String install = "apt-get install -y -qq --no-install-recommends ";
    const Case cases[] = {
        { "every one installed", "", {} },
        { "one unknown, one removed", "gdb) ;; xvfb) echo \"rc  $p\" ;;", { "apt-get update -qq", install + "gdb xvfb" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // As root or through sudo, as the machine allows.
        const StandIns standIns ({ { "dpkg-query", answerFor (c.dpkgAnswers) }, { "apt-get", "exit 0" }, { "sudo", "exec \"$@\"" } });
        const auto run = standIns.run (checkout.getChildFile ("scripts/ensure-packages.sh"), {});
        EXPECT_EQ (run.exitCode, 0) << run.standardError;
        auto calls = standIns.takeCalls();
        calls.strings.removeIf ([] (const juce::String& call) { return call.startsWith ("dpkg-query ") || call.startsWith ("sudo "); });
        EXPECT_EQ (calls, c.expectedCalls) << calls.joinIntoString ("\n");
    }
}

TEST (SourceFormat, TheCheckNamesAFileOffTheHouseFormatAndTheTreeFollowsIt)
{
    const auto check = checkout.getChildFile ("scripts/check-format.sh").getFullPathName().toStdString();
    const auto folder = juce::File::createTempFile ("format-check");
    ASSERT_TRUE (folder.createDirectory());
    struct Case
    {
        const char* text;
        int exitCode;
    };
    for (const auto& c : { Case { "int twice (int x) { return x * 2; }\n", 0 }, Case { "int twice(int x){return x*2;}\n", 1 } })
    {
        SCOPED_TRACE (c.text);
        const auto file = folder.getChildFile ("Sample.cpp");
        ASSERT_TRUE (file.replaceWithText (c.text));
        const auto run = test::runToEnd ({ check, file.getFullPathName().toStdString() });
        EXPECT_EQ (run.exitCode, c.exitCode) << run.standardOutput << run.standardError;
        EXPECT_EQ (run.standardOutput.find ("Sample.cpp") != std::string::npos, c.exitCode != 0) << run.standardOutput;
    }
    folder.deleteRecursively();

    // Every C and C++ file of the checkout.
    const auto tree = test::runToEnd ({ check });
    EXPECT_EQ (tree.exitCode, 0) << tree.standardOutput << tree.standardError;
}
