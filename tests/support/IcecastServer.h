#pragma once

#include "support/Services.h"

#include <juce_core/juce_core.h>

#include <string>

// A private icecast2 on 127.0.0.1 for tests: its config, logs and (for https) a
// certificate made by openssl live in a temporary folder; mounts "/utf8.mp3"
// (titles sent as UTF-8) and "/latin.mp3" (icecast's default, Latin-1). The
// constructor starts it and waits for its status page (a safety net of a minute); the destructor
// stops it by its process id and removes the folder.
// The test's thread only.
namespace test
{
// Empty when icecast2, ffmpeg and openssl are installed; otherwise what is missing.
std::string missingIcecast();

class IcecastServer
{
public:
    explicit IcecastServer (bool withTls = false);
    ~IcecastServer();

    // Empty when the server answers; otherwise why not (with its error log).
    const std::string& whyNotRunning() const noexcept { return failure; }

    int port() const noexcept { return httpPort; }
    std::string url (const std::string& mount) const;
    std::string httpsUrl (const std::string& mount) const;   // by the name "localhost"
    juce::File certificate() const { return folder.getChildFile ("cert.pem"); }
    std::string sourceUrl (const std::string& mount) const;   // icecast://source:...@127.0.0.1:port/mount

    // True once the mount has a source.
    // The default allows for ffmpeg starting up on a machine busy with the whole
    // suite, where 5 s has been seen to fall short.
    bool waitForMount (const std::string& mount, int timeoutMs = 15000) const;

    // Sets the mount's song title through the admin interface (given as UTF-8);
    // false when the server has not confirmed it within the safety net.
    bool setTitle (const std::string& mount, const juce::String& title) const;

    // Ends the server at once (SIGKILL), as a crash would.
    void kill();

private:
    static constexpr const char* sourcePassword = "loopback-source";
    static constexpr const char* adminPassword = "loopback-admin";

    bool startOnFreePorts (bool withTls);
    bool writeConfig (bool withTls);
    bool makeCertificate();
    // An empty answer when none came within the time-out (whole seconds, for
    // connecting and for each second without data).
    juce::String fetch (const juce::String& path, bool asAdmin, int timeoutMs = 1000) const;
    // Fetches `path` again until the answer contains `wanted`; false once
    // `timeoutMs` passed or icecast2 is no longer running.
    bool answersWith (const juce::String& path, bool asAdmin, const juce::String& wanted,
                      int timeoutMs, int requestTimeoutMs = 1000) const;

    juce::File folder;
    juce::ChildProcess process;
    int httpPort = 0;
    int tlsPort = 0;
    std::string failure;
};

// ffmpeg sending a 1 kHz sine (44.1 kHz, 128 kb/s MP3, peak 1/8 on every channel)
// to a mount, in real time, named "Loopback FM". Stopped by its destructor.
class FfmpegSource
{
public:
    FfmpegSource (const IcecastServer& server, const std::string& mount, int channels = 2);
    ~FfmpegSource();

    // The source's peak level, in dBFS.
    static constexpr float levelDb = -18.06f;

    // Seconds of the stream ffmpeg has encoded and sent so far, from the progress
    // it reports about ten times a second (0 before its first report). A source
    // starved by a busy machine falls behind the clock; what a listener hears is
    // measured against this, not against the clock.
    double sentSeconds() const;

private:
    juce::File progress = juce::File::createTempFile (".progress");
    juce::ChildProcess process;
};
}   // namespace test

#define TWH_REQUIRE_ICECAST() TWH_REQUIRE_SERVICE (test::missingIcecast())
