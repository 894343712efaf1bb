#include "support/JackServer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace test
{
// The server answers before its driver has registered its ports, and refuses a
// client now and then while one of the same name is still closing; wait until
// it lists its own ports and nobody else's.
bool JackServer::waitUntilReady() const
{
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    do
    {
        std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
        if (jack == nullptr)
            return false;
        jack->scanForDevices();
        // Only the server's own ports: a client this process closed is gone too.
        if (jack->getDeviceNames (false) == juce::StringArray ("system"))
        {
            // The server finishes closing this look-up's client on its own time;
            // a client opened meanwhile can be refused.
            juce::Thread::sleep (250);
            return true;
        }
        juce::Thread::sleep (20);
    } while (juce::Time::getMillisecondCounter() < deadline);
    return false;
}

JackServer::JackServer (int sampleRate, int blockSize)
{
    static std::atomic<int> counter { 0 };
    name = "twh-own-" + std::to_string (getpid()) + "-" + std::to_string (++counter);

    server = std::make_unique<ChildProgram> (
        std::vector<std::string> { "jackd", "-n", name, "-d", "dummy", "-r", std::to_string (sampleRate), "-p",
                                   std::to_string (blockSize) },
        ChildProgram::Environment { { "JACK_NO_AUDIO_RESERVATION", "1" } });
    ChildProgram waiter ({ "jack_wait", "-w", "-s", name, "-t", "10" });
    if (! server->started())
        problem = "jackd could not be started";
    else if (waiter.waitForExit (15000) != 0)
        problem = "jackd did not come up as " + name;

    if (const char* previous = std::getenv ("JACK_DEFAULT_SERVER"))
    {
        hadPreviousServer = true;
        previousServer = previous;
    }
    setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
    if (problem.empty() && ! waitUntilReady())
        problem = "jackd " + name + " shows no system ports";
}

JackServer::~JackServer()
{
    if (hadPreviousServer)
        setenv ("JACK_DEFAULT_SERVER", previousServer.c_str(), 1);
    else
        unsetenv ("JACK_DEFAULT_SERVER");
    server.reset();
}
} // namespace test
