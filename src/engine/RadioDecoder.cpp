/*
 * Forwards the radio streamer's calls to an opened StreamDecoder, and judges from repeated health
 * checks when a station should give way.
 */
#include "engine/RadioDecoder.h"

namespace
{
class StreamRadioDecoder final : public RadioDecoder
{
public:
    explicit StreamRadioDecoder (std::unique_ptr<StreamDecoder> opened) : decoder (std::move (opened)) {}

    StreamDecoder::Info info() const override { return decoder->info(); }
    int read (float* interleaved, int maxFrames) override { return decoder->read (interleaved, maxFrames); }
    juce::StringArray responseHeaders() const override { return decoder->responseHeaders(); }
    juce::String metadataText() const override { return decoder->metadataText(); }

private:
    std::unique_ptr<StreamDecoder> decoder;
};
}   // namespace

RadioDecoderFactory streamDecoderFactory()
{
    return [] (const StreamDecoder::Options& options, juce::String& whyNot) -> std::unique_ptr<RadioDecoder> {
        auto decoder = StreamDecoder::open (options, whyNot);
        if (decoder == nullptr)
            return nullptr;
        return std::make_unique<StreamRadioDecoder> (std::move (decoder));
    };
}

bool RadioFailoverRule::shouldFailOver (const RadioHealth& health, double nowMs) noexcept
{
    // Noted before the grace check returns, so a healthy moment during the grace period still
    // counts.
    if (health.connected && health.buffered)
        lastHealthyMs = nowMs;
    // Holds back every cause, even a failed connection, for the first 6 s.
    if (nowMs - startMs < graceMs)
        return false;

    // Last healthy at 40000 and checked at 60000 gives 20000, within the limit; past 65000 it
    // fails over.
    const auto unhealthyForMs = nowMs - juce::jmax (startMs, lastHealthyMs);
    // Judges this check alone: true even if an earlier check saw the stream buffered.
    const auto neverBuffered = health.connected && ! health.buffered;
    return health.connectFailed
           || ((! health.connected || neverBuffered) && unhealthyForMs > unhealthyLimitMs)
           || health.silenceSeconds >= silenceLimitSeconds;
}
