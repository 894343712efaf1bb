#include "platform/StreamDecoder.h"

#include "platform/FfmpegLog.h"
#include "platform/StreamText.h"


extern "C"
{
#include <libavutil/opt.h>
}

namespace
{
constexpr int minStreamRateHz = 8000;
constexpr int maxStreamRateHz = 192000;
constexpr int maxStreamChannels = 8;
// Enough for a few MP3 or AAC frames: the first sound comes quickly, and a radio
// stream holds one audio stream whose parameters the first frames tell.
constexpr int probeBytes = 32768;
constexpr int64_t probeMicroseconds = 1000000;
const char* const systemCaFile = "/etc/ssl/certs/ca-certificates.crt";

bool isStreamAddress (const juce::String& url)
{
    const auto lower = url.trim().toLowerCase();
    const auto scheme = lower.startsWith ("http://") ? 7 : lower.startsWith ("https://") ? 8
                                                                                         : -1;
    return scheme > 0 && lower.length() > scheme && ! lower.substring (scheme).startsWithChar ('/')
           && ! url.containsAnyOf ("\r\n");
}

struct Dictionary
{
    AVDictionary* entries = nullptr;
    ~Dictionary() { av_dict_free (&entries); }
    void set (const char* key, const juce::String& value) { av_dict_set (&entries, key, value.toRawUTF8(), 0); }
};

void fillConnectOptions (Dictionary& dictionary, const StreamDecoder::Options& options)
{
    dictionary.set ("icy", "1");
    // The radio streamer decides when to reconnect; FFmpeg must not retry on its own.
    for (const auto* key : { "reconnect", "reconnect_streamed", "reconnect_at_eof", "reconnect_on_network_error" })
        dictionary.set (key, "0");
    dictionary.set ("seekable", "0");                              // a live stream: never ask for a second range
    dictionary.set ("protocol_whitelist", "http,https,tcp,tls");   // no redirect to a local file
    dictionary.set ("tls_verify", "1");
    dictionary.set ("ca_file", options.caFile != juce::File() ? options.caFile.getFullPathName() : juce::String (systemCaFile));
}
}   // namespace

bool StreamDecoder::initialiseNetworking()
{
    static const bool ready = [] {
        ffmpeg::useQuietLog();
        return avformat_network_init() >= 0;
    }();
    return ready;
}

StreamDecoder::StreamDecoder (const Options& opened) : options (opened)
{
}

StreamDecoder::~StreamDecoder() = default;

std::unique_ptr<StreamDecoder> StreamDecoder::open (const Options& options, juce::String& whyNot)
{
    if (! isStreamAddress (options.url))
    {
        whyNot = "not an http:// or https:// address: \"" + options.url + "\"";
        return {};
    }
    if (! initialiseNetworking())
    {
        whyNot = "networking is not available";
        return {};
    }
    std::unique_ptr<StreamDecoder> decoder (new StreamDecoder (options));
    whyNot = decoder->connect();
    if (whyNot.isEmpty())
        whyNot = decoder->openAudio();
    if (whyNot.isNotEmpty())
        return {};
    return decoder;
}

int StreamDecoder::interruptCallback (void* self)
{
    return static_cast<const StreamDecoder*> (self)->shouldInterrupt() ? 1 : 0;
}

bool StreamDecoder::shouldInterrupt() const noexcept
{
    return (options.abortFlag != nullptr && options.abortFlag->load())
           || juce::Time::currentTimeMillis() >= deadlineMs;
}

void StreamDecoder::startWait (int timeoutMs) noexcept
{
    deadlineMs = juce::Time::currentTimeMillis() + juce::jmax (0, timeoutMs);
}

juce::String StreamDecoder::connect()
{
    auto* context = avformat_alloc_context();
    if (context == nullptr)
        return "out of memory";
    context->interrupt_callback = { interruptCallback, this };
    context->probesize = probeBytes;
    context->max_analyze_duration = probeMicroseconds;

    Dictionary dictionary;
    fillConnectOptions (dictionary, options);
    const ffmpeg::LogScope scope (logBudget);
    startWait (options.connectTimeoutMs);
    const auto opened = avformat_open_input (&context, options.url.trim().toRawUTF8(), nullptr, &dictionary.entries);
    if (opened < 0)
        return describeFailure ("cannot open the stream", opened);
    format.reset (context);
    const auto probed = avformat_find_stream_info (format.get(), nullptr);
    if (probed < 0)
        return describeFailure ("cannot read the stream", probed);
    return {};
}

juce::String StreamDecoder::describeFailure (const char* what, int code) const
{
    if (failureStatus() == aborted)
        return "aborted";
    if (juce::Time::currentTimeMillis() >= deadlineMs)
        return juce::String (what) + ": timed out";
    const auto detail = logBudget.lastError.isNotEmpty() ? " (" + logBudget.lastError + ")" : juce::String();
    return juce::String (what) + ": " + ffmpeg::errorText (code) + detail;
}

juce::String StreamDecoder::openAudio()
{
    streamIndex = av_find_best_stream (format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (streamIndex < 0)
        return "no audio in the stream";
    const auto& stream = *format->streams[streamIndex];
    for (unsigned int i = 0; i < format->nb_streams; ++i)
        if (static_cast<int> (i) != streamIndex)
            format->streams[i]->discard = AVDISCARD_ALL;

    codec = ffmpeg::openDecoder (stream);
    packet.reset (av_packet_alloc());
    frame.reset (av_frame_alloc());
    if (codec == nullptr || packet == nullptr || frame == nullptr)
        return "no decoder for the stream";
    const auto& parameters = *stream.codecpar;
    if (! adoptFormat (parameters.sample_rate, parameters.ch_layout.nb_channels, parameters.ch_layout,
                       static_cast<AVSampleFormat> (parameters.format)))
        return "unsupported stream format";
    return {};
}

bool StreamDecoder::adoptFormat (int rateHz, int channels, const AVChannelLayout& layout, AVSampleFormat sampleFormat)
{
    if (rateHz < minStreamRateHz || rateHz > maxStreamRateHz || channels < 1 || channels > maxStreamChannels)
        return false;
    converter = ffmpeg::makeFloatConverter (layout, sampleFormat, rateHz, true);
    if (converter == nullptr)
        return false;
    current = { rateHz, channels };
    converterFormat = sampleFormat;
    return true;
}

std::string StreamDecoder::readOption (const char* name) const
{
    uint8_t* value = nullptr;
    if (format == nullptr || format->pb == nullptr
        || av_opt_get (format->pb, name, AV_OPT_SEARCH_CHILDREN, &value) < 0 || value == nullptr)
        return {};
    std::string bytes (reinterpret_cast<const char*> (value));
    av_free (value);
    return bytes;
}

juce::StringArray StreamDecoder::responseHeaders() const
{
    // FFmpeg keeps the ICY headers as "name: value\n" lines, bytes as received.
    const auto raw = readOption ("icy_metadata_headers");
    juce::StringArray lines;
    size_t lineStart = 0;
    while (lineStart < raw.size())
    {
        auto lineEnd = raw.find ('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = raw.size();
        const auto colon = raw.find (':', lineStart);
        if (colon < lineEnd)
        {
            const auto name = streamtext::clean (raw.data() + lineStart, colon - lineStart, streamtext::maxHeaderValueBytes);
            const auto value = streamtext::clean (raw.data() + colon + 1, lineEnd - colon - 1, streamtext::maxHeaderValueBytes);
            if (name.trim().isNotEmpty())
                lines.add (name.trim() + ": " + value.trim());
        }
        lineStart = lineEnd + 1;
    }
    return lines;
}

juce::String StreamDecoder::metadataText() const
{
    const auto raw = readOption ("icy_metadata_packet");
    return streamtext::clean (raw.data(), raw.size(), streamtext::maxMetadataBytes);
}
