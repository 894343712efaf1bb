#include "platform/FfmpegHandles.h"

namespace ffmpeg
{
juce::String errorText (int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror (code, text, sizeof (text));
    return juce::String (text);
}

Codec openDecoder (const AVStream& stream)
{
    const auto* codec = avcodec_find_decoder (stream.codecpar->codec_id);
    if (codec == nullptr)
        return {};
    Codec context (avcodec_alloc_context3 (codec));
    if (context == nullptr || avcodec_parameters_to_context (context.get(), stream.codecpar) < 0)
        return {};
    context->pkt_timebase = stream.time_base;
    // One thread per decoder: readers and streams run side by side, and frame
    // threading would delay every frame.
    context->thread_count = 1;
    if (avcodec_open2 (context.get(), codec, nullptr) < 0)
        return {};
    return context;
}

Resampler makeFloatConverter (const AVChannelLayout& layout, AVSampleFormat from, int rateHz, bool interleaved)
{
    // Channels of no named order are converted one to one, by count.
    AVChannelLayout plain {};
    if (layout.order == AV_CHANNEL_ORDER_NATIVE)
        av_channel_layout_copy (&plain, &layout);
    else
        av_channel_layout_default (&plain, layout.nb_channels);

    SwrContext* raw = nullptr;
    const auto to = interleaved ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_FLTP;
    const auto made = swr_alloc_set_opts2 (&raw, &plain, to, rateHz, &plain, from, rateHz, 0, nullptr);
    av_channel_layout_uninit (&plain);
    if (made < 0)
        return {};
    Resampler converter (raw);
    if (swr_init (converter.get()) < 0)
        return {};
    return converter;
}
}   // namespace ffmpeg
