#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// A tiny HTTP server on 127.0.0.1 (a free port) that answers every request with
// the same scripted reply, byte for byte: for testing how a client copes with
// what real servers send, including what they should not. Connections are served
// one after another on the server's own thread; the destructor stops it.
namespace test
{
class ScriptedHttpServer
{
public:
    enum class Ending
    {
        close,
        reset,
        hang
    };

    struct Reply
    {
        bool answers = true;   // false: read the request, then say nothing
        std::string head;      // status line and headers, without the blank line
        std::string body;
        int metaInterval = 0;   // > 0: an ICY metadata block after every this many body bytes
        std::string metadata;   // sent in the first block; later blocks are empty
        Ending ending = Ending::close;
        int answeredConnections = -1;   // >= 0: later connections are read and never answered
    };

    explicit ScriptedHttpServer (Reply reply);
    ~ScriptedHttpServer();

    int port() const noexcept { return boundPort; }
    std::string url (const std::string& path = "/stream") const;
    int requests() const noexcept { return requestCount.load(); }
    std::string lastRequest() const;

private:
    void serve();
    void answer (int connection);
    bool waitReadable (int fd, int timeoutMs) const;
    bool sendAll (int connection, const std::string& bytes) const;
    std::string interleaveMetadata() const;

    Reply reply;
    int listener = -1;
    int boundPort = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> requestCount { 0 };
    mutable std::mutex requestLock;
    std::string request;
    std::thread thread;
};
}   // namespace test
