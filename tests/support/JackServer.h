#pragma once

#include <sys/types.h>

#include <string>

// A private JACK dummy server for a test that needs its own rate or block size
// (the server decides the block size; a client cannot change it). While it
// lives, JACK clients of this process connect to it; the server started by
// ./test.sh is used again afterwards.
namespace test
{
class JackServer
{
public:
    JackServer (int sampleRate, int blockSize);
    ~JackServer();   // stops the server (SIGTERM, then waits for it)

    JackServer (const JackServer&) = delete;
    JackServer& operator= (const JackServer&) = delete;

    // Empty when it runs; otherwise why not.
    const std::string& whyNotRunning() const noexcept { return problem; }

private:
    std::string name, previousServer, problem;
    bool hadPreviousServer = false;
    pid_t pid = -1;
};
} // namespace test
