// The build's include check (cmake/IncludeCheck.cmake) must refuse a header
// that climbs out of its folder, and pass the tree as it is.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
const juce::File sourceRoot = juce::File (TWH_TEST_SOURCE_DIR).getParentDirectory();

struct CheckRun
{
    int exitCode;
    juce::String output;
};

CheckRun runCheck (const juce::String& roots, const juce::String& exclude = {})
{
    juce::StringArray args { "cmake", "-DROOTS=" + roots };
    if (exclude.isNotEmpty())
        args.add ("-DEXCLUDE=" + exclude);
    args.addArray ({ "-P", sourceRoot.getChildFile ("cmake/IncludeCheck.cmake").getFullPathName() });
    juce::ChildProcess check;
    if (! check.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "cmake did not start" };
    auto output = check.readAllProcessOutput();
    // readAllProcessOutput returns once the pipe closes, when cmake has ended.
    check.waitForProcessToFinish (-1);
    return { (int) check.getExitCode(), output };
}
}   // namespace

TEST (IncludeCheck, RefusesAHeaderThatClimbsOutOfItsFolder)
{
    const auto sample = sourceRoot.getChildFile ("tests/tools/include-check");
    const auto run = runCheck (sample.getFullPathName());
    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("ClimbsUp.h")) << run.output;
    EXPECT_TRUE (run.output.contains ("../ui/look/Palette.h")) << run.output;
}

TEST (IncludeCheck, PassesTheProgramItsTestsAndBenchmarks)
{
    const auto roots = juce::StringArray { "src", "tests", "bench" };
    juce::StringArray paths;
    for (const auto& folder : roots)
        paths.add (sourceRoot.getChildFile (folder).getFullPathName());
    const auto run = runCheck (paths.joinIntoString (","), "/tests/tools/include-check/");
    EXPECT_EQ (run.exitCode, 0) << run.output;
}
