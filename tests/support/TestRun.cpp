// Sets up a test process: every test gets its own empty HOME and XDG folders, so
// nothing a test does can read or change the user's real settings, sessions or pads.

#include "support/TestRun.h"

#include "engine/JackWorker.h"
#include "support/HangWatchdog.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <filesystem>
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

}   // namespace

namespace test
{
std::string prepareTestRun (int& argc, char** argv)
{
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
    return root;
}

void finishTestRun (const std::string& root)
{
    // Not the framework's listing: it overruns a string on a name whose bytes
    // decode to nothing, and the tests make files of every name.
    std::error_code ignored;
    std::filesystem::remove_all (root, ignored);
    juce::Logger::setCurrentLogger (nullptr);
}
}   // namespace test
