// The audio thread's half of AudioFilePlayer: one block of the deck.

#include "engine/AudioFilePlayer.h"

namespace
{
constexpr float maxPitchPercent = 18.0f;
constexpr float maxTrimGain = 4.0f;
// The resampler may take up to ceil(frames x ratio) + 1 input frames; one more spare.
constexpr int resamplerHeadroomFrames = 2;

// Values from sessions, MIDI or panels can be anything: clamp, and replace NaN.
float sanitise (float value, float lowest, float highest, float ifNaN) noexcept
{
    return std::isnan (value) ? ifNaN : juce::jlimit (lowest, highest, value);
}
}   // namespace

// Marks the live stream as being read for the length of one block, so the message
// thread frees a replaced stream only after the render has let go of it.
class AudioFilePlayer::StreamUse
{
public:
    explicit StreamUse (AudioFilePlayer& owner) noexcept : player (owner)
    {
        auto* candidate = player.liveStream.load();
        for (;;)
        {
            player.streamInUse.store (candidate);
            auto* const confirmed = player.liveStream.load();
            if (confirmed == candidate)
                break;
            candidate = confirmed;
        }
        current = candidate;
    }

    ~StreamUse() { player.streamInUse.store (nullptr); }

    StreamUse (const StreamUse&) = delete;
    StreamUse& operator= (const StreamUse&) = delete;

    AudioFileStream* get() const noexcept { return current; }

private:
    AudioFilePlayer& player;
    AudioFileStream* current = nullptr;
};

void AudioFilePlayer::renderDeckBlock (const juce::AudioSourceChannelInfo& info) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    blocksRendered.fetch_add (1, std::memory_order_relaxed);
    takeRequests();
    if (info.numSamples <= 0)
        return;

    const StreamUse use (*this);
    auto* const source = use.get();
    if (source == nullptr || info.buffer == nullptr || ! loaded.load() || ! isAudible())
    {
        completeFadeActionSilently();
        return renderSilence (info);
    }

    // Not read ahead yet (just loaded or moved): stay quiet and keep the ramps
    // where they are, so the fade-in is heard when the sound arrives.
    if (! renderStream (*source, info))
        return renderSilence (info);

    applyGain (info);
    applyFadeOut (info);
    publishMeters (info);
}

void AudioFilePlayer::takeRequests() noexcept
{
    const auto requests = rampRequests.exchange (0);
    if ((requests & resetFadeOutRequest) != 0)
        fadeOutRamp.setCurrentAndTargetValue (1.0f);
    if ((requests & restartFadeInRequest) != 0)
    {
        fadeInRamp.setCurrentAndTargetValue (0.0f);
        fadeInRamp.setTargetValue (1.0f);
    }

    const auto action = fadeAction.load();
    if (action == activeFadeAction)
        return;
    if (action == fadeNone)
        fadeOutRamp.setCurrentAndTargetValue (1.0f);   // play() called the stop off
    else if (activeFadeAction == fadeNone)
        fadeOutRamp.setTargetValue (0.0f);   // a new fade-out, from where the ramp stands
    activeFadeAction = action;
}

void AudioFilePlayer::completeFadeAction() noexcept
{
    auto expected = activeFadeAction;
    if (! fadeAction.compare_exchange_strong (expected, fadeNone))
        return;   // the message thread changed its mind meanwhile; the next block follows it

    switch (activeFadeAction)
    {
        case fadePause:
            paused.store (true);
            fadeOutRamp.setCurrentAndTargetValue (1.0f);
            break;
        case fadeStopToStart:
            stopped.store (true);
            returnToStartPending.store (true);
            break;
        case fadeSeek:
            seekPending.store (true);
            break;
        default:
            break;
    }
    activeFadeAction = fadeNone;
}

// A deck that is already silent has nothing to fade: what the fade was for happens now.
void AudioFilePlayer::completeFadeActionSilently() noexcept
{
    if (activeFadeAction == fadeNone)
        return;
    fadeOutRamp.setCurrentAndTargetValue (0.0f);
    completeFadeAction();
}

bool AudioFilePlayer::renderStream (AudioFileStream& source, const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto deviceRate = deviceRateHz.load();
    if (deviceRate <= 0.0)
        return false;

    const auto pitch = sanitise (pitchPercent.load(), -maxPitchPercent, maxPitchPercent, 0.0f);
    const auto ratio = source.getSampleRate() / deviceRate * (1.0 + static_cast<double> (pitch) / 100.0);

    auto cursor = source.getCursor();
    if (source.getSerial() != lastStreamSerial || cursor.epoch != lastEpoch)
    {
        // Another file or a jump: the resampler's memory belongs to the old place.
        resampler.reset();
        lastStreamSerial = source.getSerial();
        lastEpoch = cursor.epoch;
    }
    if (source.hasFinished (cursor))
    {
        finishTransport();
        return false;
    }

    // Just loaded or moved, the read-ahead may hold the start of a long block but
    // not its end: wait for all of it rather than break off half way with a click.
    const auto blockSourceFrames = static_cast<int> (std::ceil (info.numSamples * ratio)) + resamplerHeadroomFrames;
    if (blockSourceFrames <= AudioFileStream::readAheadFrames && ! source.isReadAhead (blockSourceFrames))
        return false;

    const auto start = cursor;
    const auto done = resampleRegion (source, cursor, ratio, info);
    if (done == 0)
        return false;

    if (done < info.numSamples)
        for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
            info.buffer->clear (ch, info.startSample + done, info.numSamples - done);

    source.advance (start, static_cast<int> (cursor.frame - start.frame));
    if (source.hasFinished (cursor))
        finishTransport();
    return true;
}

// Resamples the region in passes that fit the work buffers; returns the frames done.
int AudioFilePlayer::resampleRegion (AudioFileStream& source, AudioFileStream::Cursor& cursor, double ratio,
                                     const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto sourceRoom = static_cast<double> (sourceScratch.getNumSamples() - resamplerHeadroomFrames - 1);
    const auto framesPerPass = juce::jmin (outputScratch.getNumSamples(), static_cast<int> (sourceRoom / ratio));
    int done = 0;
    while (framesPerPass > 0 && done < info.numSamples)
    {
        const auto numFrames = juce::jmin (framesPerPass, info.numSamples - done);
        if (! resampleInto (source, cursor, ratio, numFrames))
            break;
        writeOutput (info, done, numFrames);
        done += numFrames;
    }
    return done;
}

bool AudioFilePlayer::resampleInto (AudioFileStream& source, AudioFileStream::Cursor& cursor, double ratio,
                                    int numFrames) noexcept
{
    const auto needed = juce::jmin (sourceScratch.getNumSamples(),
                                    static_cast<int> (std::ceil (numFrames * ratio)) + resamplerHeadroomFrames);
    float* const sourceChannels[] = { sourceScratch.getWritePointer (0), sourceScratch.getWritePointer (1) };
    if (! source.peek (cursor, sourceChannels, needed))
        return false;

    const auto used = resampler.process (ratio, sourceChannels[0], sourceChannels[1], outputScratch.getWritePointer (0),
                                         outputScratch.getWritePointer (1), numFrames);
    cursor.frame += used;
    return true;
}

void AudioFilePlayer::writeOutput (const juce::AudioSourceChannelInfo& info, int offset, int numFrames) noexcept
{
    auto& buffer = *info.buffer;
    const auto start = info.startSample + offset;
    const auto numChannels = buffer.getNumChannels();
    if (numChannels == 1)
    {
        // One output channel hears both sides of the file.
        buffer.copyFrom (0, start, outputScratch.getReadPointer (0), numFrames, 0.5f);
        buffer.addFrom (0, start, outputScratch, 1, 0, numFrames, 0.5f);
        return;
    }
    for (int ch = 0; ch < numChannels; ++ch)
    {
        if (ch < 2)
            buffer.copyFrom (ch, start, outputScratch, ch, 0, numFrames);
        else
            buffer.clear (ch, start, numFrames);
    }
}

void AudioFilePlayer::applyGain (const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto trim = sanitise (trimGain.load(), 0.0f, maxTrimGain, 1.0f);
    volumeRamp.setTargetValue (sanitise (volume.load(), 0.0f, 1.0f, 1.0f));

    auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    if (volumeRamp.isSmoothing() || fadeInRamp.isSmoothing())
    {
        auto* const* channels = buffer.getArrayOfWritePointers();
        for (int i = info.startSample; i < info.startSample + info.numSamples; ++i)
        {
            const auto gain = trim * (volumeRamp.getNextValue() * fadeInRamp.getNextValue());
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] *= gain;
        }
        return;
    }

    const auto gain = volumeRamp.getCurrentValue() * trim;
    if (gain == 1.0f)
        return;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        if (gain == 0.0f)
            buffer.clear (ch, info.startSample, info.numSamples);
        else
            buffer.applyGain (ch, info.startSample, info.numSamples, gain);
    }
}

void AudioFilePlayer::applyFadeOut (const juce::AudioSourceChannelInfo& info) noexcept
{
    if (activeFadeAction != fadeNone || fadeOutRamp.getCurrentValue() < 1.0f)
    {
        auto* const* channels = info.buffer->getArrayOfWritePointers();
        const auto numChannels = info.buffer->getNumChannels();
        for (int i = info.startSample; i < info.startSample + info.numSamples; ++i)
        {
            const auto gain = fadeOutRamp.getNextValue();
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] *= gain;
        }
    }
    if (activeFadeAction != fadeNone && ! fadeOutRamp.isSmoothing())
        completeFadeAction();
}

void AudioFilePlayer::publishMeters (const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    const auto left = numChannels > 0 ? buffer.getMagnitude (0, info.startSample, info.numSamples) : 0.0f;
    const auto right = numChannels > 1 ? buffer.getMagnitude (1, info.startSample, info.numSamples) : left;
    peakLeft.store (left);
    peakRight.store (right);
    peakLevel.store (juce::jmax (left, right));
}

void AudioFilePlayer::renderSilence (const juce::AudioSourceChannelInfo& info) noexcept
{
    if (info.buffer != nullptr && info.numSamples > 0)
        info.clearActiveBufferRegion();
    peakLeft.store (0.0f);
    peakRight.store (0.0f);
    peakLevel.store (0.0f);
}

void AudioFilePlayer::finishTransport() noexcept
{
    transportRunning.store (false);
    // The end of a file already being stopped (faded out or wound down) is the
    // stop's doing, not the track's.
    const auto action = fadeAction.load();
    if (! stopUnderWay.load() && action != fadePause && action != fadeStopToStart)
        endsReached.fetch_add (1);
    endReachedPending.store (true);
}
