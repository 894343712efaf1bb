#pragma once

#include "platform/FfmpegHandles.h"
#include "platform/FfmpegLog.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// One internet radio stream, opened by FFmpeg: an http:// or https:// address
// asked for with "Icy-MetaData: 1", decoded to interleaved float at the stream's
// own rate and channel count. It never reconnects (the radio streamer does that)
// and never waits longer than its time-outs; setting the abort flag ends any wait
// (connecting, probing, reading) within about 100 ms.
// Threads: initialiseNetworking() on any thread. open() makes a decoder that
// belongs to the calling thread (the radio's decoder thread): info(), read(),
// responseHeaders(), metadataText() and the destructor run there. The abort flag
// may be set from any thread.
class StreamDecoder
{
public:
    struct Options
    {
        juce::String url;
        int connectTimeoutMs = 20000;   // connecting and probing the stream
        int readTimeoutMs = 10000;      // each read()
        const std::atomic<bool>* abortFlag = nullptr;
        // Certificates https:// trusts; the system's trust store when this is empty.
        juce::File caFile;
    };

    struct Info
    {
        int sampleRate = 0;
        int channels = 0;
    };

    // What read() returns when it has no frames to give.
    enum Status : int
    {
        noData = 0,           // nothing decoded this time (a damaged packet, a tag): call again
        end = -1,             // the server ended the stream cleanly
        error = -2,           // the connection broke or timed out; the stream is unusable
        formatChanged = -3,   // the next frames come at a new rate or channel count: see info()
        aborted = -4          // the abort flag is set
    };

    // Prepares FFmpeg's networking once per process; true when it is usable.
    static bool initialiseNetworking();

    // Connects, reads the response and probes the audio. On failure returns null and
    // puts the reason in whyNot: a bad address (no traffic is made), a failed
    // connection or certificate check, no audio, or "unsupported stream format"
    // (rates outside 8000..192000 Hz, channels outside 1..8).
    static std::unique_ptr<StreamDecoder> open (const Options& options, juce::String& whyNot);

    ~StreamDecoder();

    Info info() const noexcept { return current; }

    // Up to maxFrames interleaved frames (info().channels floats each), or a Status.
    // Frames decoded beyond maxFrames are kept for the next call. A null buffer or
    // maxFrames <= 0 gives 0. After end, error or aborted, every call returns it again.
    int read (float* interleaved, int maxFrames);

    // The server's ICY headers as "name: value" lines (e.g. "icy-name: Loopback FM").
    juce::StringArray responseHeaders() const;

    // The latest in-stream metadata text (e.g. "StreamTitle='...';"), empty when none.
    juce::String metadataText() const;

private:
    explicit StreamDecoder (const Options& options);

    static int interruptCallback (void* self);
    bool shouldInterrupt() const noexcept;
    void startWait (int timeoutMs) noexcept;

    juce::String connect();
    juce::String openAudio();
    juce::String describeFailure (const char* what, int code) const;
    bool adoptFormat (int rateHz, int channels, const AVChannelLayout& layout, AVSampleFormat sampleFormat);

    void decodeNext();
    bool receiveFrame();
    void feedPacket();
    void convertFrame();
    int failureStatus() const;
    int takePending (float* interleaved, int maxFrames);
    std::string readOption (const char* name) const;

    Options options;
    juce::int64 deadlineMs = 0;    // the current wait ends here
    ffmpeg::LogBudget logBudget;   // FFmpeg's one line for this stream, and its last complaint

    ffmpeg::Format format;
    ffmpeg::Codec codec;
    ffmpeg::Resampler converter;
    ffmpeg::Packet packet;
    ffmpeg::Frame frame;
    int streamIndex = -1;
    Info current;
    AVSampleFormat converterFormat = AV_SAMPLE_FMT_NONE;

    std::vector<float> pending;   // decoded, interleaved, not yet read
    size_t pendingFrom = 0;       // first unread frame
    size_t pendingFrames = 0;
    bool changeToReport = false;
    bool inputEnded = false;
    int finalStatus = noData;   // end, error or aborted once the stream is over

    JUCE_DECLARE_NON_COPYABLE (StreamDecoder)
};
