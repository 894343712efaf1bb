/*
 * Runs other programs through posix_spawnp and reports how they ended. Both entry points build
 * argument and environment arrays that point into their own local strings, which have to stay put
 * until the spawn call returns. A ChildProgram runs beside the test: waitForExit polls for its
 * end, and the destructor stops it if it has not been reaped. runToEnd instead blocks until the
 * program ends, then reads back the two files that served as its output streams.
 */
#include "support/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace test
{
namespace
{
std::vector<std::string> mergedEnvironment (const ChildProgram::Environment& extra)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        bool replaced = false;
        // The "=" is part of the match, so an extra FOO replaces FOO=1 but leaves FOOBAR=1 alone.
        for (const auto& [name, value] : extra)
            replaced = replaced || text.rfind (name + "=", 0) == 0;
        if (! replaced)
            entries.push_back (text);
    }
    for (const auto& [name, value] : extra)
        entries.push_back (name + "=" + value);
    return entries;
}

// The pointers lead into `texts` itself, so it must outlive them and not be changed meanwhile. The
// closing null marks the end of the list for exec.
std::vector<char*> pointersTo (std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back (text.data());
    pointers.push_back (nullptr);
    return pointers;
}

// A file with no name that a program's stream is written into; -1 when none could be made.
int anonymousFile()
{
    char name[] = "/tmp/twh-output-XXXXXX";
    // Unlinked at once, the file lasts until its last descriptor closes and leaves nothing in
    // /tmp. O_CLOEXEC keeps this descriptor out of the child, which gets only the dup2 copies.
    const auto fd = mkostemp (name, O_CLOEXEC);
    if (fd >= 0)
        unlink (name);
    return fd;
}

std::string wholeFile (int fd)
{
    std::string text;
    char chunk[4096];
    // The child wrote through a duplicate that shares this offset, so it stands at the end of the
    // output; without the rewind the first read would find nothing.
    lseek (fd, 0, SEEK_SET);
    for (ssize_t got; (got = read (fd, chunk, sizeof (chunk))) > 0;)
        text.append (chunk, static_cast<size_t> (got));
    return text;
}
}   // namespace

ChildProgram::ChildProgram (std::vector<std::string> args, const Environment& extraEnvironment, int passFd)
{
    auto environment = mergedEnvironment (extraEnvironment);
    auto argv = pointersTo (args);
    auto envp = pointersTo (environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (passFd >= 0)
        posix_spawn_file_actions_adddup2 (&actions, passFd, 3);
    // A failed spawn leaves pid unspecified; -1 is what the other methods take for no child.
    if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
}

ChildProgram::~ChildProgram()
{
    // Once reaped, the pid may be given to another process, so it must not be signalled.
    if (pid <= 0 || reaped)
        return;
    kill (pid, SIGTERM);
    if (! waitForExit (5000))
    {
        kill (pid, SIGKILL);
        waitForExit (5000);
    }
}

// Empty on a timeout, a waitpid error, no child, or an exit already collected by an earlier call.
// The deadline is checked after waitpid, so a timeout of 0 still polls once.
std::optional<int> ChildProgram::waitForExit (int timeoutMs)
{
    if (pid <= 0 || reaped)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        int status = 0;
        const auto done = waitpid (pid, &status, WNOHANG);
        if (done == pid)
        {
            reaped = true;
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

FinishedProgram runToEnd (std::vector<std::string> args, const ChildProgram::Environment& extraEnvironment)
{
    auto environment = mergedEnvironment (extraEnvironment);
    auto argv = pointersTo (args);
    auto envp = pointersTo (environment);
    // Files rather than pipes: the child cannot block on a full pipe while nobody reads.
    const int output = anonymousFile(), errors = anonymousFile();
    FinishedProgram finished;
    if (output >= 0 && errors >= 0)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, errors, STDERR_FILENO);
        pid_t pid = -1;
        if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        {
            int status = 0;
            pid_t done = -1;
            do
                done = waitpid (pid, &status, 0);
            while (done < 0 && errno == EINTR);
            finished.exitCode = done == pid && WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            finished.standardOutput = wholeFile (output);
            finished.standardError = wholeFile (errors);
        }
        posix_spawn_file_actions_destroy (&actions);
    }
    for (const auto fd : { output, errors })
        if (fd >= 0)
            close (fd);
    return finished;
}
}   // namespace test
