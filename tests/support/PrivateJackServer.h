#pragma once

#include "support/ChildProgram.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <string>

// A JACK dummy server of a test's own, for the tests that stop, freeze or
// restart it: the suite's shared server must keep running for the others.
// From its first start until the object goes, this process's JACK clients
// connect to it (JACK_DEFAULT_SERVER), and to the previous server again after.
// Test thread only.
namespace test
{
class PrivateJackServer
{
public:
    // A dummy server at 48 kHz with blocks of `periodFrames`.
    explicit PrivateJackServer (int periodFrames = 512);
    ~PrivateJackServer();

    PrivateJackServer (const PrivateJackServer&) = delete;
    PrivateJackServer& operator= (const PrivateJackServer&) = delete;

    // Starts the server and waits until it accepts clients; false when it did not.
    bool start();
    // After a failed start(): true when the server kept ending at once while
    // libjack's table of eight servers per machine was full (other test runs on
    // a shared machine), which says nothing about the code under test.
    bool serverTableWasFull() const noexcept { return tableFull; }
    // After a failed start(): what the server said last.
    std::string whyNotStarted() const;
    // Ends it (SIGTERM) and waits for it to go.
    void stop();
    // Freezes it (SIGSTOP): clients' requests then wait for good; thaw() goes on.
    void freeze();
    void thaw();

private:
    void pointClientsHere();

    std::string name, previousName, period;
    juce::File log;
    juce::String lastWords;
    bool tableFull = false;
    bool hadPreviousName = false, pointing = false;
    std::unique_ptr<ChildProgram> server;
    bool frozen = false;
};
}   // namespace test

// Starts `server` or ends the test: skipped, saying why, when the machine's
// table of JACK servers stayed full; failed otherwise.
#define TWH_START_PRIVATE_JACK(server)                                                                      \
    do                                                                                                      \
    {                                                                                                       \
        if (! (server).start())                                                                             \
        {                                                                                                   \
            if ((server).serverTableWasFull())                                                              \
                GTEST_SKIP() << "libjack's table of eight JACK servers on this machine stayed full (other " \
                                "test runs); no private server could start";                                \
            FAIL() << "the private dummy server did not start: " << (server).whyNotStarted();               \
        }                                                                                                   \
    } while (false)
