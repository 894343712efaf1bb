#include "support/Services.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <cstdlib>
#include <memory>

namespace test
{
std::string missingDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
        return "no X display (DISPLAY is not set); ./test.sh starts Xvfb";
    return {};
}

std::string missingJack()
{
    // Never let a test spawn its own server: it would outlive the test.
    setenv ("JACK_NO_START_SERVER", "1", 1);

    std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (jack == nullptr)
        return "this build has no JACK back end";
    // The server refuses a client now and then while other test processes open
    // theirs under the same look-up name; a running server answers on a retry.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        jack->scanForDevices();
        if (jack->getDeviceNames (false).contains ("system"))
            return {};
        juce::Thread::sleep (100);
    }
    return "no JACK server is running; ./test.sh starts 'jackd -d dummy'";
}

bool servicesRequired()
{
    const char* value = std::getenv ("TWH_SERVICES_REQUIRED");
    return value != nullptr && std::string (value) == "1";
}
} // namespace test
