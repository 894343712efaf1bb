#include "support/IcecastServer.h"

#include "support/TimeAllowance.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace test
{
namespace
{
// icecast answers within a second; a machine busy with the whole suite and
// stress-ng (or a sanitised build) has taken over 20 s, and this is only the net.
const int startTimeoutMs = safetyNetMs (15000);
// A port found free may be taken by another test's process before icecast binds
// it; icecast then ends at once and the start is tried on other ports.
constexpr int portAttempts = 3;

bool onPath (const char* program)
{
    return juce::File::createFileWithoutCheckingPath ("/usr/bin").getChildFile (program).existsAsFile()
           || juce::File::createFileWithoutCheckingPath ("/usr/local/bin").getChildFile (program).existsAsFile();
}

// A port no one listens on now: the kernel's pick for port 0.
int freePort()
{
    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);
    int port = 0;
    if (fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
        && ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) == 0)
        port = ntohs (address.sin_port);
    if (fd >= 0)
        ::close (fd);
    return port;
}

// Outside the per-test HOME (mode 0700), so icecast can still reach it after
// dropping to the user nobody.
juce::File makeOpenFolder()
{
    std::string pattern = "/tmp/twh-icecast-XXXXXX";
    if (mkdtemp (pattern.data()) == nullptr)
        return {};
    ::chmod (pattern.c_str(), 0755);
    return juce::File (pattern);
}
}   // namespace

std::string missingIcecast()
{
    for (const auto* program : { "icecast2", "ffmpeg", "openssl" })
        if (! onPath (program))
            return std::string (program) + " is not installed (scripts/packages.txt lists it)";
    return {};
}

IcecastServer::IcecastServer (bool withTls)
{
    folder = makeOpenFolder();
    for (int attempt = 0; attempt < portAttempts; ++attempt)
        if (startOnFreePorts (withTls))
            return;
}

bool IcecastServer::startOnFreePorts (bool withTls)
{
    httpPort = freePort();
    tlsPort = withTls ? freePort() : 0;
    if (folder == juce::File() || httpPort == 0 || (withTls && ! makeCertificate()) || ! writeConfig (withTls))
    {
        failure = "could not prepare icecast's folder, ports or certificate";
        return false;
    }
    // Not niced, unlike the encoders: it costs next to nothing, and a niced
    // server beside stress-ng starved for longer than any net allows.
    if (! process.start (juce::StringArray { "icecast2", "-c", folder.getChildFile ("icecast.xml").getFullPathName() }, 0))
    {
        failure = "could not start icecast2";
        return false;
    }
    // The status names this server's own folder as its location: a server of
    // another test that took the port first answers too, until ours gives up.
    if (answersWith ("/status-json.xsl", false, "\"" + folder.getFileName() + "\"", startTimeoutMs))
    {
        failure.clear();
        return true;
    }
    failure = "icecast2 did not answer within " + std::to_string (startTimeoutMs / 1000) + " s: "
              + folder.getChildFile ("log/error.log").loadFileAsString().getLastCharacters (2000).toStdString();
    kill();
    return false;
}

IcecastServer::~IcecastServer()
{
    kill();
    folder.deleteRecursively();
}

void IcecastServer::kill()
{
    if (process.isRunning())
    {
        process.kill();
        process.waitForProcessToFinish (2000);
    }
}

std::string IcecastServer::url (const std::string& mount) const
{
    return "http://127.0.0.1:" + std::to_string (httpPort) + mount;
}

std::string IcecastServer::httpsUrl (const std::string& mount) const
{
    return "https://localhost:" + std::to_string (tlsPort) + mount;
}

std::string IcecastServer::sourceUrl (const std::string& mount) const
{
    return std::string ("icecast://source:") + sourcePassword + "@127.0.0.1:" + std::to_string (httpPort) + mount;
}

bool IcecastServer::waitForMount (const std::string& mount, int timeoutMs) const
{
    // ffmpeg starts slowly on a busy machine: the limit is only a net.
    return answersWith ("/status-json.xsl", false, juce::String (mount) + "\"", safetyNetMs (timeoutMs));
}

bool IcecastServer::setTitle (const std::string& mount, const juce::String& title) const
{
    const auto path = "/admin/metadata?mount=" + juce::URL::addEscapeChars (mount, true)
                      + "&mode=updinfo&song=" + juce::URL::addEscapeChars (title, true) + "&charset=UTF-8";
    // A machine busy with the whole suite can keep icecast from answering within
    // one request's time-out; setting the same title twice is harmless, so the
    // request is made again until the server confirms it or the safety net ends.
    return answersWith (path, true, "successful", safetyNetMs (5000), 5000);
}

bool IcecastServer::answersWith (const juce::String& path, bool asAdmin, const juce::String& wanted,
                                 int timeoutMs, int requestTimeoutMs) const
{
    const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    for (;;)
    {
        if (fetch (path, asAdmin, requestTimeoutMs).contains (wanted))
            return true;
        if (juce::Time::getMillisecondCounter() >= until || ! process.isRunning())
            return false;
        juce::Thread::sleep (50);
    }
}

juce::String IcecastServer::fetch (const juce::String& path, bool asAdmin, int timeoutMs) const
{
    juce::String headers;
    if (asAdmin)
        headers = "Authorization: Basic "
                  + juce::Base64::toBase64 (juce::String ("admin:") + adminPassword) + "\r\n";
    const juce::URL address ("http://127.0.0.1:" + juce::String (httpPort) + path);
    auto stream = address.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                 .withExtraHeaders (headers)
                                                 .withConnectionTimeoutMs (timeoutMs));
    return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
}
}   // namespace test
