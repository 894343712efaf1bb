#pragma once

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <juce_core/juce_core.h>

#include <memory>

// Owning handles for the FFmpeg objects the reader and the stream decoder use,
// so every early return frees what was made. Any thread; a handle belongs to one.
namespace ffmpeg
{
struct FormatCloser
{
    void operator() (AVFormatContext* c) const noexcept { avformat_close_input (&c); }
};
struct CodecFreer
{
    void operator() (AVCodecContext* c) const noexcept { avcodec_free_context (&c); }
};
struct PacketFreer
{
    void operator() (AVPacket* p) const noexcept { av_packet_free (&p); }
};
struct FrameFreer
{
    void operator() (AVFrame* f) const noexcept { av_frame_free (&f); }
};
struct ResamplerFreer
{
    void operator() (SwrContext* s) const noexcept { swr_free (&s); }
};
struct IoFreer
{
    void operator() (AVIOContext* io) const noexcept
    {
        if (io != nullptr)
            av_freep (&io->buffer);   // FFmpeg may have replaced the buffer we gave it
        avio_context_free (&io);
    }
};

using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;
using Io = std::unique_ptr<AVIOContext, IoFreer>;

// FFmpeg's text for an error code.
juce::String errorText (int code);

// A decoder opened for the stream's parameters, or null.
Codec openDecoder (const AVStream& stream);

// A converter from the decoder's frames to float at the same rate and layout,
// planar or interleaved as asked, or null.
Resampler makeFloatConverter (const AVChannelLayout& layout, AVSampleFormat from, int rateHz, bool interleaved);
}   // namespace ffmpeg
