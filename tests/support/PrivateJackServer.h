#pragma once

#include "support/ChildProgram.h"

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
    PrivateJackServer();
    ~PrivateJackServer();

    PrivateJackServer (const PrivateJackServer&) = delete;
    PrivateJackServer& operator= (const PrivateJackServer&) = delete;

    // Starts the server and waits until it accepts clients; false when it did not.
    bool start();
    // Ends it (SIGTERM) and waits for it to go.
    void stop();
    // Freezes it (SIGSTOP): clients' requests then wait for good; thaw() goes on.
    void freeze();
    void thaw();

private:
    void pointClientsHere();

    std::string name, previousName;
    bool hadPreviousName = false, pointing = false;
    std::unique_ptr<ChildProgram> server;
    bool frozen = false;
};
} // namespace test
