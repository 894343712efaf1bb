#include "platform/StreamDecoder.h"

#include <algorithm>

int StreamDecoder::read (float* interleaved, int maxFrames)
{
    if (interleaved == nullptr || maxFrames <= 0)
        return 0;
    if (options.abortFlag != nullptr && options.abortFlag->load())
        finalStatus = aborted;
    if (finalStatus != noData)
        return finalStatus;

    const ffmpeg::LogScope scope (logBudget);
    if (pendingFrames == 0 && ! changeToReport)
        decodeNext();
    if (changeToReport)
    {
        changeToReport = false;
        return formatChanged;
    }
    if (pendingFrames > 0)
        return takePending (interleaved, maxFrames);
    return finalStatus;
}

// One step: a frame the decoder still holds, else one packet from the network.
void StreamDecoder::decodeNext()
{
    startWait (options.readTimeoutMs);
    if (receiveFrame() || finalStatus != noData)
        return;
    feedPacket();
    if (finalStatus == noData)
        receiveFrame();
}

bool StreamDecoder::receiveFrame()
{
    const auto received = avcodec_receive_frame (codec.get(), frame.get());
    if (received == AVERROR_EOF)
        finalStatus = end;   // the decoder gave out its last frame after the stream ended
    if (received < 0)
        return false;   // it needs more input, or dropped a damaged frame
    convertFrame();
    av_frame_unref (frame.get());
    return true;
}

void StreamDecoder::feedPacket()
{
    const auto got = av_read_frame (format.get(), packet.get());
    if (got == AVERROR_EOF && ! inputEnded)
    {
        inputEnded = true;
        avcodec_send_packet (codec.get(), nullptr);   // hand out what the decoder still holds
        return;
    }
    if (got < 0)
    {
        // FFmpeg's http reports a server closing a stream of no declared length as an
        // I/O error ("ends prematurely"); resets, time-outs and aborts have codes of their own.
        const bool closedByServer = got == AVERROR_EOF || got == AVERROR (EIO);
        finalStatus = closedByServer && failureStatus() != aborted ? static_cast<int> (end) : failureStatus();
        return;
    }
    if (packet->stream_index == streamIndex)
        avcodec_send_packet (codec.get(), packet.get());   // a damaged packet is refused: no data this time
    av_packet_unref (packet.get());
}

void StreamDecoder::convertFrame()
{
    const auto count = frame->nb_samples;
    const auto channels = frame->ch_layout.nb_channels;
    const auto rateHz = frame->sample_rate;
    if (count <= 0)
        return;
    if (rateHz != current.sampleRate || channels != current.channels || frame->format != converterFormat)
    {
        const auto before = current;
        if (! adoptFormat (rateHz, channels, frame->ch_layout, static_cast<AVSampleFormat> (frame->format)))
        {
            finalStatus = error;   // the stream changed to something nobody can play
            return;
        }
        changeToReport = before.sampleRate != current.sampleRate || before.channels != current.channels;
    }

    const auto needed = static_cast<size_t> (count) * static_cast<size_t> (channels);
    if (pending.size() < needed)
        pending.resize (needed);
    uint8_t* out[] = { reinterpret_cast<uint8_t*> (pending.data()) };
    const auto made = swr_convert (converter.get(), out, count, const_cast<const uint8_t**> (frame->extended_data), count);
    pendingFrom = 0;
    pendingFrames = static_cast<size_t> (std::max (0, made));
}

int StreamDecoder::failureStatus() const
{
    return options.abortFlag != nullptr && options.abortFlag->load() ? aborted : error;
}

int StreamDecoder::takePending (float* interleaved, int maxFrames)
{
    const auto frames = std::min (pendingFrames, static_cast<size_t> (maxFrames));
    const auto channels = static_cast<size_t> (current.channels);
    std::copy_n (pending.data() + pendingFrom * channels, frames * channels, interleaved);
    pendingFrom += frames;
    pendingFrames -= frames;
    return static_cast<int> (frames);
}
