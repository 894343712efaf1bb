/*
 * Finds out whether the X display and the JACK server a test needs are there, and wraps the JACK
 * work that tests share. The checks return a reason as text, empty when the service is usable.
 * Device scans and opens go through untilJackAccepts(), which repeats a refused attempt until a
 * deadline, while jackPorts() runs an outside program and kills it if it hangs. Environment
 * variables tell whether services are mandatory and whether the test holds its turn on the server.
 */
#include "support/Services.h"

#include "support/TimeAllowance.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <cstdlib>
#include <memory>
#include <regex>

namespace test
{
std::string missingDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    // An empty value counts as unset. No connection is tried, so a display that is named but not
    // running passes here.
    if (display == nullptr || *display == '\0')
        return "no X display (DISPLAY is not set); ./test.sh starts Xvfb";
    return {};
}

std::string missingJack()
{
    // Enforced only where services are mandatory; a test run by hand needs no turn.
    if (servicesRequired() && ! holdsJackTurn())
        return "this test uses the suite's one JACK server without taking turns with the others: "
               "add its suite to cmake/TestTurns.cmake";

    // Never let a test spawn its own server: it would outlive the test.
    setenv ("JACK_NO_START_SERVER", "1", 1);

    std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (jack == nullptr)
        return "this build has no JACK back end";
    // Each attempt scans afresh, because the names come from the last scan. An output called
    // "system" is taken as the sign that the server answered.
    const auto listed = untilJackAccepts ([&] {
        jack->scanForDevices();
        return jack->getDeviceNames (false).contains ("system");
    });
    if (! listed)
        return "no JACK server is running; ./test.sh starts 'jackd -d dummy'";
    return {};
}

bool untilJackAccepts (const std::function<bool()>& attempt)
{
    constexpr int pauseMs = 100;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (safetyNetMs (10000));
    for (;;)
    {
        if (attempt())
            return true;
        // Checked after the attempt, so at least one is made even with a tiny allowance, and a
        // slow attempt may end past the deadline.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep (pauseMs);
    }
}

std::string openJackSystemOutput (juce::AudioDeviceManager& devices, double rate, int blockSize)
{
    juce::String error;
    const auto opened = untilJackAccepts ([&] {
        // Called for its side effect: it creates the list of device types, in which the next line
        // looks up "JACK".
        devices.getAvailableDeviceTypes();
        devices.setCurrentAudioDeviceType ("JACK", true);
        auto* type = devices.getCurrentDeviceTypeObject();
        if (type == nullptr || type->getTypeName() != "JACK")
        {
            error = "no JACK back end";
            return false;
        }
        // Scanned again on each attempt, since a refused one can leave the list without the
        // "system" output that the setup names.
        type->scanForDevices();
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = "system";
        setup.sampleRate = rate;
        setup.bufferSize = blockSize;
        error = devices.setAudioDeviceSetup (setup, true);
        return error.isEmpty() && devices.getCurrentAudioDevice() != nullptr;
    });
    // The error can be empty although no device is open, so a fixed text stands in: an empty
    // result would read as success.
    return opened ? std::string() : (error.isEmpty() ? std::string ("device did not open") : error.toStdString());
}

juce::StringArray jackPorts()
{
    for (;;)
    {
        // libjack can hang a client that connects while another one closes: a
        // listing that does not end is ended and asked again. Its few lines fit
        // the pipe, so it never waits on us.
        juce::ChildProcess listing;
        // A jack_lsp that cannot be started gives an empty list, the same as a server without
        // ports.
        if (! listing.start ("jack_lsp", juce::ChildProcess::wantStdOut))
            return {};
        if (listing.waitForProcessToFinish (safetyNetMs (5000)))
        {
            auto ports = juce::StringArray::fromLines (listing.readAllProcessOutput());
            ports.removeEmptyStrings();
            return ports;
        }
        listing.kill();
    }
}

bool isProgramOutputPort (const juce::String& port)
{
    // The whole name must match: "TarnWickHub-01:out_1" does, while "TarnWickHub:in_1" and
    // "system:playback_1" do not.
    return std::regex_match (port.toStdString(), std::regex ("TarnWickHub(-[0-9]+)?:out_[0-9]+"));
}

bool holdsJackTurn()
{
    const char* value = std::getenv ("TWH_JACK_TURN");
    return value != nullptr && std::string (value) == "1";
}

bool servicesRequired()
{
    const char* value = std::getenv ("TWH_SERVICES_REQUIRED");
    return value != nullptr && std::string (value) == "1";
}
}   // namespace test
