#pragma once

#include "platform/StreamDecoder.h"

#include <functional>
#include <memory>

// The radio streamer's view of an open stream: the stream decoder in the program,
// scripted streams in tests and benchmarks. Read() returns frames or a
// StreamDecoder::Status. Decoder thread only (the one that opened it).
class RadioDecoder
{
public:
    virtual ~RadioDecoder() = default;
    virtual StreamDecoder::Info info() const = 0;
    virtual int read (float* interleaved, int maxFrames) = 0;
    virtual juce::StringArray responseHeaders() const = 0;
    virtual juce::String metadataText() const = 0;
};

// Opens a stream (null and a reason on failure). Called on the decoder thread;
// must return soon after options.abortFlag is set.
using RadioDecoderFactory =
    std::function<std::unique_ptr<RadioDecoder> (const StreamDecoder::Options& options, juce::String& whyNot)>;

// Opens through the stream decoder.
RadioDecoderFactory streamDecoderFactory();

// What the failover check reads from the streamer.
struct RadioHealth
{
    bool connected = false, buffered = false, connectFailed = false;
    float silenceSeconds = 0.0f;
};

// When a station has to give way to the next one, checked on the main
// component's timer with its millisecond clock (message thread).
// "Not connected" and "connected but never buffered" both count from the later
// of the station's start and the last check that saw it connected and buffered,
// so a short reconnect late in a session does not fail over. Silence counts from
// the station's last sound whatever the connection does meanwhile, so a server
// that stalls (its reads time out, its reconnects hang) gives way 15 s after
// its last sound.
class RadioFailoverRule
{
public:
    static constexpr double graceMs = 6000.0;
    static constexpr double unhealthyLimitMs = 25000.0;
    static constexpr float silenceLimitSeconds = 15.0f;

    void restart (double nowMs) noexcept { startMs = lastHealthyMs = nowMs; }
    bool shouldFailOver (const RadioHealth& health, double nowMs) noexcept;

private:
    double startMs = 0.0, lastHealthyMs = 0.0;
};
