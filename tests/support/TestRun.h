#pragma once

#include <string>

// What every test process does around its run, whichever framework modules it
// links. Main thread, before and after RUN_ALL_TESTS().
namespace test
{
// Gives each test a fresh home below a new temporary folder, limits how long a
// JACK call may wait, installs the crash report and the hang watchdog, and reads
// the test framework's arguments. Returns the temporary folder.
std::string prepareTestRun (int& argc, char** argv);
// Removes the temporary folder and the logger a test may have left.
void finishTestRun (const std::string& root);
}   // namespace test
