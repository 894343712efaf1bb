#include "engine/RadioStreamer.h"

namespace
{
constexpr int framesPerPull = 4096;
constexpr int maxStreamChannels = 8;
constexpr int minStreamRate = 8000, maxStreamRate = 192000;
// Device rates outside this range are taken as not yet known: the decoder waits.
constexpr double minDeviceRate = 8000.0, maxDeviceRate = 384000.0;
// Each pull makes at most this many output frames (the lowest stream rate on the
// highest device rate), plus room for the fractional carry.
constexpr int maxFramesPerPass = 16 + framesPerPull * static_cast<int> (maxDeviceRate / minStreamRate);
constexpr double keepFreeSeconds = 2.0;
constexpr int retryPauseMs = 3000;
constexpr int waitForDecoderMs = 500;
constexpr int ringFullPauseMs = 10, noDataPauseMs = 5;
constexpr int metadataEveryPasses = 201;

bool isUsableDeviceRate (double rate) noexcept
{
    return std::isfinite (rate) && rate >= minDeviceRate && rate <= maxDeviceRate;
}

// Catmull-Rom between p[1] and p[2].
float interpolate (const float* p, float t) noexcept
{
    return ((((p[3] - p[0]) * 0.5f + (p[1] - p[2]) * 1.5f) * t + (p[0] - 2.5f * p[1] + 2.0f * p[2] - 0.5f * p[3])) * t
            + (p[2] - p[0]) * 0.5f)
               * t
           + p[1];
}

void push (float* history, float sample) noexcept
{
    history[0] = history[1];
    history[1] = history[2];
    history[2] = history[3];
    history[3] = sample;
}
}   // namespace

void RadioStreamer::run()
{
    decodeBuffer.assign (static_cast<size_t> (framesPerPull * maxStreamChannels), 0.0f);
    scratchLeft.assign (static_cast<size_t> (maxFramesPerPass), 0.0f);
    scratchRight.assign (static_cast<size_t> (maxFramesPerPass), 0.0f);

    while (! mustEnd())
    {
        if (! waitForDecoder())
            continue;
        if (auto decoder = connect())
        {
            playConnection (*decoder);
            continue;
        }
        if (mustEnd())
            break;   // the open was aborted, not failed
        connectFailed = true;
        setDisplayText ("Retrying...");
        pause (retryPauseMs);
    }
    connected = false;
    buffered = false;
}

bool RadioStreamer::waitForDecoder()
{
    if (decoderReady.load())
        return true;
    pause (waitForDecoderMs);
    return false;
}

// A new attempt: the ring restarts empty. Null when the stream cannot be opened
// or its format is unusable.
std::unique_ptr<RadioDecoder> RadioStreamer::connect()
{
    connected = false;
    buffered = false;   // before the flush: a reader that sees the flush sees this too
    requestFlush();
    setDisplayText ("Connecting...");

    StreamDecoder::Options options;
    {
        const juce::ScopedLock hold (textLock);
        options.url = streamUrl;
    }
    if (options.url.isEmpty())
        return nullptr;
    options.abortFlag = &stopRequested;

    juce::String whyNot;
    auto decoder = decoderFactory (options, whyNot);
    if (decoder == nullptr || ! adoptFormat (*decoder))
        return nullptr;
    return decoder;
}

bool RadioStreamer::adoptFormat (const RadioDecoder& decoder)
{
    const auto format = decoder.info();
    if (format.sampleRate < minStreamRate || format.sampleRate > maxStreamRate
        || format.channels < 1 || format.channels > maxStreamChannels)
        return false;
    streamRate = format.sampleRate;
    streamChannels = format.channels;
    usedDeviceRate = 0.0;   // the next pass sets the step, restarts the resampler and flushes
    return true;
}

// Decodes until the stream ends, breaks or changes to an unusable format, or the
// thread must end; the caller then reconnects.
void RadioStreamer::playConnection (RadioDecoder& decoder)
{
    connected = true;
    setDisplayText ("Buffering...");
    readIcyHeaders (decoder);

    int passes = 0;
    while (! mustEnd())
    {
        const auto result = decodePass (decoder);
        if (result == StreamDecoder::end || result == StreamDecoder::error || result == StreamDecoder::aborted)
            return;
        if (result == StreamDecoder::formatChanged && ! adoptFormat (decoder))
        {
            connected = false;
            connectFailed = true;
            setDisplayText ("Retrying...");
            pause (retryPauseMs);
            return;
        }
        if (result > 0 && ++passes % metadataEveryPasses == 0)
            parseStreamTitle (decoder.metadataText());
    }
}

// One pull, resampled into the ring. Frames pulled, or a status (noData when it
// only waited).
int RadioStreamer::decodePass (RadioDecoder& decoder)
{
    const auto deviceRate = deviceSampleRate.load (std::memory_order_relaxed);
    if (! isUsableDeviceRate (deviceRate))
        return pause (ringFullPauseMs), StreamDecoder::noData;
    if (deviceRate != usedDeviceRate)
    {
        // A new device rate or stream format: what is buffered plays at the wrong pitch.
        usedDeviceRate = deviceRate;
        step = streamRate / deviceRate;
        position = 0.0;
        historyPrimed = false;
        buffered = false;
        requestFlush();
    }
    if (framesFree() < static_cast<int> (keepFreeSeconds * deviceRate))
        return pause (ringFullPauseMs), StreamDecoder::noData;

    const auto got = decoder.read (decodeBuffer.data(), framesPerPull);
    if (got < 0)
        return got;
    if (got == 0)
        return pause (noDataPauseMs), StreamDecoder::noData;

    writeFrames (resample (decodeBuffer.data(), juce::jmin (got, framesPerPull), streamChannels));
    if (! buffered.load() && framesBuffered() >= static_cast<int> (startBufferSeconds * deviceRate))
    {
        buffered = true;
        bufferedSinceStart = true;
        showNameIfWaiting (false);
    }
    return got;
}

// Left is channel 0, right channel 1 (channel 0 again for a mono stream). The
// history starts filled with the first frame, so every input frame counts and the
// output length is exactly the input's duration at the device rate.
int RadioStreamer::resample (const float* interleaved, int numFrames, int numChannels) noexcept
{
    int produced = 0;
    for (int frame = 0; frame < numFrames; ++frame)
    {
        const auto* in = interleaved + frame * numChannels;
        const auto left = in[0];
        const auto right = numChannels > 1 ? in[1] : in[0];
        if (! historyPrimed)
        {
            std::fill (historyLeft, historyLeft + 4, left);
            std::fill (historyRight, historyRight + 4, right);
            historyPrimed = true;
        }
        push (historyLeft, left);
        push (historyRight, right);
        for (; position < 1.0 && produced < maxFramesPerPass; position += step, ++produced)
        {
            const auto t = static_cast<float> (position);
            scratchLeft[static_cast<size_t> (produced)] = interpolate (historyLeft, t);
            scratchRight[static_cast<size_t> (produced)] = interpolate (historyRight, t);
        }
        position -= 1.0;
    }
    return produced;
}
