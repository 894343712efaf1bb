#include "platform/FfmpegAudioReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
constexpr int ioBufferBytes = 32768;
constexpr int minRateHz = 8000;
constexpr int maxRateHz = 768000;
// Decoders whose frames overlap (AAC, WMA) rebuild a frame from the one before:
// a seek lands this far early and decodes its way to the target.
constexpr juce::int64 seekPrerollSamples = 8192;
// A read this far past the decoded audio seeks rather than decoding its way there.
constexpr juce::int64 maxDecodeAheadSamples = 65536;

// The containers this format claims; anything else FFmpeg recognises is left to
// the formats that own it, so random bytes never turn into a raw "audio" stream.
bool isKnownContainer (const char* name)
{
    const juce::String text (name);
    return text == "asf" || text.startsWith ("mov,mp4,m4a");
}

int readFromStream (void* opaque, uint8_t* buffer, int size)
{
    const auto got = static_cast<juce::InputStream*> (opaque)->read (buffer, size);
    return got > 0 ? got : AVERROR_EOF;
}

int64_t seekInStream (void* opaque, int64_t offset, int whence)
{
    auto* in = static_cast<juce::InputStream*> (opaque);
    const auto total = in->getTotalLength();
    if ((whence & AVSEEK_SIZE) != 0)
        return total >= 0 ? total : AVERROR (ENOSYS);

    juce::int64 target = -1;
    switch (whence & ~AVSEEK_FORCE)
    {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = in->getPosition() + offset; break;
        case SEEK_END: target = total >= 0 ? total + offset : -1; break;
        default: break;
    }
    if (target < 0 || ! in->setPosition (target))
        return AVERROR (EINVAL);
    return target;
}

void clearRange (int* const* destChannels, int numDestChannels, int destOffset, int count)
{
    for (int ch = 0; ch < numDestChannels; ++ch)
        if (destChannels[ch] != nullptr)
            std::memset (destChannels[ch] + destOffset, 0, sizeof (float) * static_cast<size_t> (count));
}
}   // namespace

FfmpegAudioReader::FfmpegAudioReader (juce::InputStream* source, const juce::String& name)
    : juce::AudioFormatReader (source, name)
{
}

FfmpegAudioReader::~FfmpegAudioReader() = default;

std::unique_ptr<FfmpegAudioReader> FfmpegAudioReader::open (juce::InputStream* source)
{
    if (source == nullptr)
        return {};
    ffmpeg::useQuietLog();
    std::unique_ptr<FfmpegAudioReader> reader (new FfmpegAudioReader (source, "FFmpeg file"));
    const ffmpeg::LogScope scope (reader->logBudget);
    if (reader->openContainer (nullptr) && reader->openAudioStream())
        return reader;
    reader->input = nullptr;   // the stream is still the caller's
    return {};
}

std::unique_ptr<FfmpegAudioReader> FfmpegAudioReader::openDeferred (juce::InputStream* source, const char* container,
                                                                    const Facts& facts, const juce::String& name)
{
    if (source == nullptr)
        return {};
    ffmpeg::useQuietLog();
    std::unique_ptr<FfmpegAudioReader> reader (new FfmpegAudioReader (source, name));
    reader->deferredContainer = av_find_input_format (container);
    reader->decodable = reader->deferredContainer != nullptr;
    reader->sampleRate = facts.sampleRate;
    reader->numChannels = facts.numChannels;
    reader->lengthInSamples = facts.lengthInSamples;
    reader->bitsPerSample = 32;
    reader->usesFloatingPointData = true;
    return reader;
}

std::unique_ptr<FfmpegAudioReader> FfmpegAudioReader::openMpegAudio (juce::InputStream* source, juce::int64 countedSamples,
                                                                     juce::int64 trailingPadding, const juce::String& name)
{
    if (source == nullptr)
        return {};
    ffmpeg::useQuietLog();
    std::unique_ptr<FfmpegAudioReader> reader (new FfmpegAudioReader (source, name));
    const ffmpeg::LogScope scope (reader->logBudget);
    if (source->setPosition (0) && reader->openContainer (av_find_input_format ("mp3")) && reader->openAudioStream())
    {
        reader->lengthInSamples = countedSamples >= 0 ? countedSamples : reader->findMpegAudioLength (trailingPadding);
        if (reader->lengthInSamples > 0)
            return reader;
    }
    reader->input = nullptr;   // the stream is still the caller's
    return {};
}

// The stream as the header described it: the same rate, and a decoder for it.
bool FfmpegAudioReader::openAtFirstRead()
{
    const auto* container = std::exchange (deferredContainer, nullptr);
    decodable = input->setPosition (0) && openContainer (container) && openDecoder()
                && format->streams[streamIndex]->codecpar->sample_rate == static_cast<int> (sampleRate);
    return decodable;
}

bool FfmpegAudioReader::openContainer (const AVInputFormat* container)
{
    auto* buffer = static_cast<unsigned char*> (av_malloc (ioBufferBytes));
    if (buffer == nullptr)
        return false;
    io.reset (avio_alloc_context (buffer, ioBufferBytes, 0, input, readFromStream, nullptr, seekInStream));
    if (io == nullptr)
    {
        av_free (buffer);
        return false;
    }

    auto* context = avformat_alloc_context();
    if (context == nullptr)
        return false;
    context->pb = io.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input (&context, nullptr, container, nullptr) < 0)
        return false;   // FFmpeg has freed the context
    format.reset (context);
    return (container != nullptr || isKnownContainer (format->iformat->name))
           && avformat_find_stream_info (format.get(), nullptr) >= 0;
}

bool FfmpegAudioReader::openAudioStream()
{
    if (! openDecoder())
        return false;
    const auto& parameters = *format->streams[streamIndex]->codecpar;
    sampleRate = parameters.sample_rate;
    numChannels = static_cast<unsigned int> (parameters.ch_layout.nb_channels);
    bitsPerSample = 32;
    usesFloatingPointData = true;
    lengthInSamples = findLength();
    return lengthInSamples > 0;
}

bool FfmpegAudioReader::openDecoder()
{
    streamIndex = av_find_best_stream (format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (streamIndex < 0)
        return false;
    const auto& stream = *format->streams[streamIndex];
    const auto rate = stream.codecpar->sample_rate;
    const auto channels = stream.codecpar->ch_layout.nb_channels;
    if (channels <= 0 || rate < minRateHz || rate > maxRateHz)
        return false;

    codec = ffmpeg::openDecoder (stream);
    packet.reset (av_packet_alloc());
    frame.reset (av_frame_alloc());
    if (codec == nullptr || packet == nullptr || frame == nullptr)
        return false;
    for (unsigned int i = 0; i < format->nb_streams; ++i)
        if (static_cast<int> (i) != streamIndex)
            format->streams[i]->discard = AVDISCARD_ALL;   // video, cover art: never demuxed
    return true;
}

juce::int64 FfmpegAudioReader::findLength() const
{
    const auto& stream = *format->streams[streamIndex];
    const auto rate = static_cast<int> (sampleRate);
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return av_rescale_q (stream.duration, stream.time_base, AVRational { 1, rate });
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return av_rescale (format->duration, rate, AV_TIME_BASE);
    return 0;
}

// A tag gives the duration of every frame, the encoder's delay included, and the
// delay as the start time. (Where FFmpeg has only guessed from the first bitrate,
// the caller has counted instead.)
juce::int64 FfmpegAudioReader::findMpegAudioLength (juce::int64 trailingPadding) const
{
    const auto& stream = *format->streams[streamIndex];
    const auto origin = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    if (stream.duration == AV_NOPTS_VALUE || stream.duration <= origin)
        return lengthInSamples;
    return av_rescale_q (stream.duration - origin, stream.time_base, AVRational { 1, static_cast<int> (sampleRate) })
           - trailingPadding;
}

juce::int64 FfmpegAudioReader::toSamples (juce::int64 timestamp) const
{
    const auto& stream = *format->streams[streamIndex];
    const auto origin = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    return av_rescale_q (timestamp - origin, stream.time_base, AVRational { 1, static_cast<int> (sampleRate) });
}

void FfmpegAudioReader::seekTo (juce::int64 sample)
{
    const auto& stream = *format->streams[streamIndex];
    const auto origin = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    // Not clamped at 0: near the start the seek must still land on the encoder's
    // priming packets (before time 0), which the first real frame is built from.
    const auto landing = sample - seekPrerollSamples;
    const auto timestamp = av_rescale_q (landing, AVRational { 1, static_cast<int> (sampleRate) }, stream.time_base);

    avcodec_flush_buffers (codec.get());
    decodedStart = sample;
    decodedCount = 0;
    continuing = false;
    inputEnded = false;
    // A demuxer that knows no packet before its first (MP3's) refuses a landing
    // before it: the first packet is then the place to decode from. Not the
    // start time, which an MP3 puts after the encoder's delay, a frame or two in.
    drained = av_seek_frame (format.get(), streamIndex, origin + timestamp, AVSEEK_FLAG_BACKWARD) < 0
              && (landing >= 0 || av_seek_frame (format.get(), streamIndex, std::min<int64_t> (origin, 0), AVSEEK_FLAG_BACKWARD) < 0);
}

bool FfmpegAudioReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                     juce::int64 startSampleInFile, int numSamples)
{
    const ffmpeg::LogScope scope (logBudget);
    if (deferredContainer != nullptr)
        openAtFirstRead();
    if (! decodable)
    {
        clearRange (destChannels, numDestChannels, startOffsetInDestBuffer, numSamples);
        return true;
    }

    auto start = startSampleInFile;
    auto offset = startOffsetInDestBuffer;
    auto left = numSamples;
    bool seeking = false;
    const auto take = [&] (int count, bool fromDecoded) {
        if (fromDecoded)
            copyDecoded (destChannels, numDestChannels, offset, start, count);
        else
            clearRange (destChannels, numDestChannels, offset, count);
        start += count;
        offset += count;
        left -= count;
    };

    while (left > 0)
    {
        const auto decodedEnd = decodedStart + decodedCount;
        if (start >= decodedStart && start < decodedEnd)
        {
            take (static_cast<int> (std::min<juce::int64> (left, decodedEnd - start)), true);
            continue;
        }
        if (start >= soundEnd)   // no seek finds more: a header that claims more than the file holds
        {
            take (left, false);
            break;
        }
        if (start < decodedStart || (! seeking && start - decodedEnd > maxDecodeAheadSamples))
        {
            seekTo (start);
            seeking = true;
        }
        if (! decodeNextFrame())
        {
            take (left, false);   // past the end or the damage
            break;
        }
        if (decodedStart > start)   // the stream skips ahead: a gap in the file
            take (static_cast<int> (std::min<juce::int64> (left, decodedStart - start)), false);
    }
    return true;
}

void FfmpegAudioReader::copyDecoded (int* const* destChannels, int numDestChannels, int destOffset,
                                     juce::int64 start, int count)
{
    const auto from = static_cast<int> (start - decodedStart);
    for (int ch = 0; ch < numDestChannels; ++ch)
    {
        if (destChannels[ch] == nullptr)
            continue;
        auto* out = reinterpret_cast<float*> (destChannels[ch]) + destOffset;
        if (ch < converterChannels)
            std::memcpy (out, decoded.getReadPointer (ch, from), sizeof (float) * static_cast<size_t> (count));
        else
            std::memset (out, 0, sizeof (float) * static_cast<size_t> (count));
    }
}

bool FfmpegAudioReader::decodeNextFrame()
{
    while (! drained)
    {
        const auto received = avcodec_receive_frame (codec.get(), frame.get());
        if (received >= 0)
        {
            if (convertFrame())
                return true;
            continue;
        }
        if (received != AVERROR (EAGAIN))
        {
            drained = true;   // the decoder is flushed or broken: nothing more comes
            if (inputEnded)
                soundEnd = juce::jmin (soundEnd, decodedStart + decodedCount);
            break;
        }
        if (const auto got = av_read_frame (format.get(), packet.get()); got < 0)
        {
            inputEnded = inputEnded || got == AVERROR_EOF;
            avcodec_send_packet (codec.get(), nullptr);   // hand out what the decoder holds, then end
            continue;
        }
        if (packet->stream_index == streamIndex)
            avcodec_send_packet (codec.get(), packet.get());   // a damaged packet is refused and skipped
        av_packet_unref (packet.get());
    }
    return false;
}

bool FfmpegAudioReader::convertFrame()
{
    const auto count = frame->nb_samples;
    const auto channels = frame->ch_layout.nb_channels;
    const bool usable = count > 0 && channels > 0 && (frame->sample_rate <= 0 || frame->sample_rate == static_cast<int> (sampleRate));
    if (usable && (converter == nullptr || frame->format != converterFormat || channels != converterChannels))
    {
        converterFormat = static_cast<AVSampleFormat> (frame->format);
        converterChannels = channels;
        converter = ffmpeg::makeFloatConverter (frame->ch_layout, converterFormat, static_cast<int> (sampleRate), false);
    }
    if (! usable || converter == nullptr)
    {
        av_frame_unref (frame.get());
        return false;
    }

    decoded.setSize (juce::jmax (channels, decoded.getNumChannels()), juce::jmax (count, decoded.getNumSamples()),
                     false, false, true);
    planes.resize (static_cast<size_t> (decoded.getNumChannels()));
    for (size_t ch = 0; ch < planes.size(); ++ch)
        planes[ch] = reinterpret_cast<uint8_t*> (decoded.getWritePointer (static_cast<int> (ch)));
    const auto made = swr_convert (converter.get(), planes.data(), count,
                                   const_cast<const uint8_t**> (frame->extended_data), count);

    const auto timestamp = frame->best_effort_timestamp;
    decodedStart = continuing || timestamp == AV_NOPTS_VALUE ? decodedStart + decodedCount : toSamples (timestamp);
    decodedCount = juce::jmax (0, made);
    continuing = decodedCount > 0;
    av_frame_unref (frame.get());
    return decodedCount > 0;
}
