#include "support/PrivateJackServer.h"

#include "support/TimeAllowance.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace test
{
namespace
{
// A server starts in well under a second; this only bounds a broken machine.
constexpr int startLimitMs = 20000;

// libjack keeps at most this many servers on a machine.
constexpr int tableSize = 8;

// JACK servers running on this machine, whoever started them.
int runningServers()
{
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        if (entry.getFile().getChildFile ("comm").loadFileAsString().trim() == "jackd")
            ++count;
    return count;
}

bool serverAnswers (const std::string& name)
{
    ChildProgram listing ({ "jack_lsp", "-s", name });
    const auto exitCode = listing.waitForExit (allowanceMs (10000));
    return exitCode.has_value() && *exitCode == 0;
}
} // namespace

PrivateJackServer::PrivateJackServer (int periodFrames)
    : name ("twh-private-" + std::to_string (::getpid())), period (std::to_string (periodFrames))
{
}

void PrivateJackServer::pointClientsHere()
{
    if (pointing)
        return;
    pointing = true;
    if (const char* previous = std::getenv ("JACK_DEFAULT_SERVER"))
    {
        previousName = previous;
        hadPreviousName = true;
    }
    setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv ("JACK_NO_START_SERVER", "1", 1);
}

PrivateJackServer::~PrivateJackServer()
{
    stop();
    if (! pointing)
        return;
    if (hadPreviousName)
        setenv ("JACK_DEFAULT_SERVER", previousName.c_str(), 1);
    else
        unsetenv ("JACK_DEFAULT_SERVER");
}

bool PrivateJackServer::start()
{
    stop();
    pointClientsHere();
    // libjack keeps at most eight servers on a machine. A server that finds the
    // table full (other runs on a shared machine) ends at once: it is started
    // again a moment later, until the net runs out.
    tableFull = false;
    const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (safetyNetMs (startLimitMs));
    while (juce::Time::getMillisecondCounter() < until)
    {
        if (server == nullptr || server->waitForExit (0).has_value())
        {
            if (server != nullptr)
            {
                tableFull = runningServers() >= tableSize;
                juce::Thread::sleep (1000);
            }
            server = std::make_unique<ChildProgram> (
                std::vector<std::string> { "jackd", "-n", name, "-d", "dummy", "-r", "48000", "-p", period },
                ChildProgram::Environment { { "JACK_NO_AUDIO_RESERVATION", "1" } });
            if (! server->started())
                return false;
        }
        if (serverAnswers (name))
            return true;
        juce::Thread::sleep (100);
    }
    return false;
}

void PrivateJackServer::stop()
{
    thaw();
    server.reset();   // SIGTERM and a wait
}

void PrivateJackServer::freeze()
{
    if (server != nullptr && server->started() && ! frozen)
        frozen = ::kill (server->processId(), SIGSTOP) == 0;
}

void PrivateJackServer::thaw()
{
    if (server != nullptr && frozen)
        ::kill (server->processId(), SIGCONT);
    frozen = false;
}
} // namespace test
