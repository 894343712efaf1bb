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
// A server starts in well under a second. Waiting out a full server table ends
// here, inside the hang watchdog's allowance for a test that sleeps (60 s), so
// the test says why it could not start instead of being ended as hung.
constexpr int startLimitMs = 45000;

bool serverAnswers (const std::string& name)
{
    ChildProgram listing ({ "jack_lsp", "-s", name });
    const auto exitCode = listing.waitForExit (allowanceMs (10000));
    return exitCode.has_value() && *exitCode == 0;
}
}   // namespace

PrivateJackServer::PrivateJackServer (int periodFrames)
    : name ("twh-private-" + std::to_string (::getpid())), period (std::to_string (periodFrames)),
      log (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + ".log"))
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
    log.deleteFile();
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
    // again a moment later, until the net runs out. What the server said goes to
    // a file, so a failure can say why.
    tableFull = false;
    const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (allowanceMs (startLimitMs));
    while (juce::Time::getMillisecondCounter() < until)
    {
        if (server == nullptr || server->waitForExit (0).has_value())
        {
            if (server != nullptr)
            {
                lastWords = log.loadFileAsString().trim();
                tableFull = lastWords.contains ("Too many servers");
                juce::Thread::sleep (1000);
            }
            const auto command = "exec jackd -n " + name + " -d dummy -r 48000 -p " + period + " >"
                                 + log.getFullPathName().toStdString() + " 2>&1";
            server = std::make_unique<ChildProgram> (std::vector<std::string> { "sh", "-c", command },
                                                     ChildProgram::Environment { { "JACK_NO_AUDIO_RESERVATION", "1" } });
            if (! server->started())
                return false;
        }
        if (serverAnswers (name))
            return true;
        juce::Thread::sleep (100);
    }
    if (lastWords.isEmpty())
        lastWords = "it ran but never answered; it said: " + log.loadFileAsString().trim();
    return false;
}

std::string PrivateJackServer::whyNotStarted() const
{
    return lastWords.toStdString();
}

void PrivateJackServer::stop()
{
    thaw();
    // A server ended outright (SIGKILL, which the child's own end falls back to
    // after a few seconds) keeps its place in libjack's table of eight servers
    // for good, and eight such places stop every JACK server on the machine: so
    // it gets all the time a busy machine needs to leave by itself.
    if (server != nullptr && server->started())
    {
        ::kill (server->processId(), SIGTERM);
        server->waitForExit (allowanceMs (30000));
    }
    server.reset();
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
}   // namespace test
