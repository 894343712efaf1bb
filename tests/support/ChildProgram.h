#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A program a test starts and always stops again: SIGTERM and a wait when the
// object goes while the program still runs. Its output goes to /dev/null.
namespace test
{
class ChildProgram
{
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // `extraEnvironment` is added to (or replaces in) the test's own. `passFd`, when
    // not negative, reaches the child as descriptor 3.
    explicit ChildProgram (std::vector<std::string> args, const Environment& extraEnvironment = {}, int passFd = -1);
    ~ChildProgram();

    ChildProgram (const ChildProgram&) = delete;
    ChildProgram& operator= (const ChildProgram&) = delete;

    bool started() const noexcept { return pid > 0; }
    pid_t processId() const noexcept { return pid; }

    // The exit code once it has ended within `timeoutMs`; -1 for a death by signal.
    std::optional<int> waitForExit (int timeoutMs);

private:
    pid_t pid = -1;
    bool reaped = false;
};

struct FinishedProgram
{
    int exitCode = -1;   // -1 for a death by signal or a program that did not start
    std::string standardOutput, standardError;
};

// Runs a program to its end and keeps what it printed on each stream. No time
// limit: a loaded machine may take long, and one that hangs is the watchdog's to end.
FinishedProgram runToEnd (std::vector<std::string> args, const ChildProgram::Environment& extraEnvironment = {});
}   // namespace test
