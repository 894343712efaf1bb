#include "support/JackServer.h"

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace test
{
namespace
{
pid_t spawn (std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back (arg.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
    return pid;
}

int waitFor (pid_t pid)
{
    int status = 0;
    while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}
} // namespace

JackServer::JackServer (int sampleRate, int blockSize)
{
    static std::atomic<int> counter { 0 };
    name = "twh-own-" + std::to_string (getpid()) + "-" + std::to_string (++counter);

    setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
    pid = spawn ({ "jackd", "-n", name, "-d", "dummy", "-r", std::to_string (sampleRate), "-p", std::to_string (blockSize) });
    if (pid < 0)
    {
        problem = "jackd could not be started";
        return;
    }
    const auto waiter = spawn ({ "jack_wait", "-w", "-s", name, "-t", "10" });
    if (waiter < 0 || waitFor (waiter) != 0)
        problem = "jackd did not come up as " + name;

    if (const char* previous = std::getenv ("JACK_DEFAULT_SERVER"))
    {
        hadPreviousServer = true;
        previousServer = previous;
    }
    setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
}

JackServer::~JackServer()
{
    if (hadPreviousServer)
        setenv ("JACK_DEFAULT_SERVER", previousServer.c_str(), 1);
    else
        unsetenv ("JACK_DEFAULT_SERVER");
    if (pid > 0)
    {
        kill (pid, SIGTERM);
        waitFor (pid);
    }
}
} // namespace test
