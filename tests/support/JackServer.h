#pragma once

#include "support/ChildProgram.h"

#include <memory>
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
    ~JackServer();   // stops the server

    JackServer (const JackServer&) = delete;
    JackServer& operator= (const JackServer&) = delete;

    // Waits (up to 10 s) until a client sees the server's "system" ports and no
    // client of an earlier start.
    bool waitUntilReady() const;

    // Empty when it runs; otherwise why not.
    const std::string& whyNotRunning() const noexcept { return problem; }

private:
    std::string name, previousServer, problem;
    bool hadPreviousServer = false;
    std::unique_ptr<ChildProgram> server;
};
} // namespace test
