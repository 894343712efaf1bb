#pragma once

#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <string>

// Tests that need an outside service (an X display, a JACK server) ask for it
// here. Run by hand without the service they skip with the reason; under
// ./test.sh (TWH_SERVICES_REQUIRED=1) a missing service is a failure, so the
// suite can never pass by skipping.
namespace test
{
// Empty when usable; otherwise why not.
std::string missingDisplay();
std::string missingJack();

bool servicesRequired();
// True in a test that CTest runs in the JACK server's turn (cmake/TestTurns.cmake).
bool holdsJackTurn();

// The dummy JACK server turns new clients away for a moment while it tidies up
// after one that has just gone (another test's process), and a machine busy with
// other work stretches that moment to many seconds, each refused attempt taking
// as long as libjack waits for the server: asks again until the server accepts,
// giving up only as a safety net (ten seconds on a quiet machine, stretched for
// a busy one and the build's slowdown), not after a number of attempts.
bool untilJackAccepts (const std::function<bool()>& attempt);

// The ports on the test's JACK server ("client:port"), as jack_lsp lists them.
juce::StringArray jackPorts();
// Whether `port` is an output port of the program's: its JACK client carries the
// program's name, "TarnWickHub", numbered ("TarnWickHub-01") while one of that
// name is already on the server.
bool isProgramOutputPort (const juce::String& port);

// Switches `devices` to JACK and opens the server's "system" output at the given
// rate and block size. Empty when open; otherwise the last error.
std::string openJackSystemOutput (juce::AudioDeviceManager& devices, double rate, int blockSize);
}   // namespace test

#define TWH_REQUIRE_SERVICE(whyMissing)                           \
    do                                                            \
    {                                                             \
        const auto twhWhy = (whyMissing);                         \
        if (! twhWhy.empty())                                     \
        {                                                         \
            if (test::servicesRequired())                         \
                FAIL() << "required service missing: " << twhWhy; \
            else                                                  \
                GTEST_SKIP() << twhWhy;                           \
        }                                                         \
    } while (false)

#define TWH_REQUIRE_DISPLAY() TWH_REQUIRE_SERVICE (test::missingDisplay())
#define TWH_REQUIRE_JACK() TWH_REQUIRE_SERVICE (test::missingJack())
