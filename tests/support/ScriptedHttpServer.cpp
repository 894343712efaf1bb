/*
 * Plays a scripted HTTP reply to clients on the loopback address, one connection at a time on a
 * background thread. The constructor binds and listens before it starts that thread, so the port
 * is settled by the time a test asks for url(). serve() accepts a connection, and answer() reads
 * up to the blank line, records the request, sends the scripted bytes and ends as scripted. Waits
 * are cut into short polls so that `stopping`, set by the destructor, is soon noticed. requestLock
 * guards the request text, which the test's thread reads while the server's thread writes it.
 */
#include "support/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace test
{
namespace
{
constexpr int pollMs = 20;
constexpr size_t icyBlockBytes = 16;
}   // namespace

ScriptedHttpServer::ScriptedHttpServer (Reply scripted) : reply (std::move (scripted))
{
    listener = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname() below reads the choice back into
    // `address`. If a step fails, boundPort stays 0.
    address.sin_port = 0;
    socklen_t length = sizeof (address);
    if (listener >= 0 && ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
        && ::listen (listener, 4) == 0
        && ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) == 0)
        boundPort = ntohs (address.sin_port);
    // Started last, because serve() reads `listener` without a lock. The thread is started even
    // when the socket failed: serve() then returns at once and the destructor still has a thread
    // to join.
    thread = std::thread ([this] { serve(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    // The order matters: the flag ends the loops, join() waits for them, and only then is the
    // listener closed, as the thread may be polling it until that moment.
    stopping = true;
    thread.join();
    if (listener >= 0)
        ::close (listener);
}

std::string ScriptedHttpServer::url (const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string (boundPort) + path;
}

std::string ScriptedHttpServer::lastRequest() const
{
    const std::lock_guard<std::mutex> hold (requestLock);
    return request;
}

bool ScriptedHttpServer::waitReadable (int fd, int timeoutMs) const
{
    // A hang-up or an error on the socket also counts as readable, so the caller's recv() or
    // accept() gets to see it. A timeout gives false.
    pollfd entry { fd, POLLIN, 0 };
    return ::poll (&entry, 1, timeoutMs) > 0;
}

void ScriptedHttpServer::serve()
{
    while (! stopping && listener >= 0)
    {
        if (! waitReadable (listener, pollMs))
            continue;
        const int connection = ::accept (listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        // Sends give up now and then to look at `stopping`, so a client that no
        // longer reads cannot hold the server (and the test's end) forever.
        const timeval sendWait { 0, 100000 };
        ::setsockopt (connection, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof (sendWait));
        // answer() never closes the connection itself: whichever way it returns, the close below
        // ends it, and a reset takes effect there too.
        answer (connection);
        ::close (connection);
    }
}

void ScriptedHttpServer::answer (int connection)
{
    std::string received;
    char chunk[1024];
    // The search covers the whole text so far, since the blank line may arrive split over two
    // chunks.
    while (! stopping && received.find ("\r\n\r\n") == std::string::npos)
    {
        if (! waitReadable (connection, pollMs))
            continue;
        const auto got = ::recv (connection, chunk, sizeof (chunk), 0);
        if (got <= 0)
            return;
        received.append (chunk, static_cast<size_t> (got));
    }
    // Numbers start at 1, so answeredConnections = 2 answers the first two and 0 answers none. A
    // client that left before its blank line has already returned above and is not counted.
    const auto number = ++requestCount;
    const bool answering = reply.answers && (reply.answeredConnections < 0 || number <= reply.answeredConnections);
    {
        const std::lock_guard<std::mutex> hold (requestLock);
        request = received;
    }

    if (answering)
        sendAll (connection, reply.head + "\r\n\r\n" + interleaveMetadata());
    if (reply.ending == Ending::reset)
    {
        const linger abortive { 1, 0 };   // close with RST instead of FIN
        ::setsockopt (connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof (abortive));
        return;
    }
    // A hanging server keeps the connection until the client gives up or the test ends.
    while (! stopping && (reply.ending == Ending::hang || ! answering))
        if (waitReadable (connection, pollMs) && ::recv (connection, chunk, sizeof (chunk), 0) <= 0)
            return;
}

bool ScriptedHttpServer::sendAll (int connection, const std::string& bytes) const
{
    size_t sent = 0;
    while (sent < bytes.size() && ! stopping)
    {
        // MSG_NOSIGNAL turns a write to a departed client into an error return; a SIGPIPE would
        // end the whole test process. One call may take only part of the bytes, hence the loop.
        const auto done = ::send (connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // The send timeout set in serve() shows up as EAGAIN: not a failure, only a chance to look
        // at `stopping` again.
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (done <= 0)
            return false;
        sent += static_cast<size_t> (done);
    }
    return true;
}

std::string ScriptedHttpServer::interleaveMetadata() const
{
    if (reply.metaInterval <= 0)
        return reply.body;
    const auto interval = static_cast<size_t> (reply.metaInterval);
    std::string out;
    bool first = true;
    for (size_t at = 0; at < reply.body.size(); at += interval)
    {
        out += reply.body.substr (at, interval);
        // With 10 body bytes and an interval of 4 the stream is 4 bytes, block, 4 bytes, block, 2
        // bytes. A body of exactly 8 still gets a block after its last byte.
        if (at + interval > reply.body.size())
            break;   // the stream ends inside this stretch: no block after it
        // Rounds up to whole 16-byte blocks: 20 bytes of metadata make (20 + 15) / 16 = 2 blocks,
        // sent as a count byte of 2 and 32 bytes padded with zeros. Later blocks are a lone zero
        // byte.
        const auto blocks = first ? (reply.metadata.size() + icyBlockBytes - 1) / icyBlockBytes : 0;
        std::string block = first ? reply.metadata : std::string();
        block.resize (blocks * icyBlockBytes, '\0');
        out += static_cast<char> (blocks);
        out += block;
        first = false;
    }
    return out;
}
}   // namespace test
