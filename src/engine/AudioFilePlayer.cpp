#include "engine/AudioFilePlayer.h"

#include "engine/AudioFormats.h"

#include <algorithm>

namespace
{
constexpr double volumeRampSeconds = 0.02;
constexpr double fadeSeconds = 0.008;
constexpr int fadeTimerMs = 5;        // completes deferred fade actions promptly
constexpr int endWatchTimerMs = 50;   // notices the end of the file while playing
// A fade that no render has advanced for this long is not being heard (no device,
// or deck 1 plays the radio): it completes without the audio thread. Longer than
// a few device blocks, so a device with long blocks still plays the fade.
constexpr double minUnheardFadeMs = 200.0;
constexpr double maxUnheardFadeMs = 5000.0;
constexpr double unheardFadeBlocks = 3.0;
// Fixed work room for the render: it resamples a long block in several passes.
constexpr int sourceScratchFrames = 4096;
constexpr int outputScratchFrames = 1024;
constexpr int scratchChannels = 2;

juce::uint32 unheardFadeMsFor (int samplesPerBlock, double sampleRate)
{
    const auto blocksMs = sampleRate > 0.0 ? unheardFadeBlocks * 1000.0 * samplesPerBlock / sampleRate : 0.0;
    return static_cast<juce::uint32> (juce::jlimit (minUnheardFadeMs, maxUnheardFadeMs, blocksMs));
}
}   // namespace

AudioFilePlayer::AudioFilePlayer (FrameClock& frameClock)
    : formatManager (std::make_shared<juce::AudioFormatManager>()),
      aliveToken (std::make_shared<AudioFilePlayer*> (this)),
      endWatch (frameClock, *this),
      unheardFadeMs (unheardFadeMsFor (0, 0.0)),
      sourceScratch (scratchChannels, sourceScratchFrames),
      outputScratch (scratchChannels, outputScratchFrames)
{
    registerAudioFormats (*formatManager);
    readAheadThread.startThread();
}

AudioFilePlayer::~AudioFilePlayer()
{
    stopTimer();
    endWatch.stopTimer();
    aliveToken.reset();   // background loads still running find the player gone
    liveStream.store (nullptr);
    stream.reset();
    retiredStreams.clear();
    // Wait for the read-ahead to finish its chunk, however busy the machine:
    // past a time limit the framework kills the thread, which aborts the program.
    readAheadThread.stopThread (-1);
}

void AudioFilePlayer::prepareToPlay (int samplesPerBlock, double sampleRate)
{
    const bool validRate = std::isfinite (sampleRate) && sampleRate > 0.0;
    deviceRateHz.store (validRate ? sampleRate : 0.0);
    unheardFadeMs = unheardFadeMsFor (samplesPerBlock, validRate ? sampleRate : 0.0);
    if (validRate)
    {
        volumeRamp.reset (sampleRate, volumeRampSeconds);
        fadeInRamp.reset (sampleRate, fadeSeconds);
        fadeOutRamp.reset (sampleRate, fadeSeconds);
    }
    volumeRamp.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, volume.load()));
    fadeInRamp.setCurrentAndTargetValue (1.0f);
    fadeOutRamp.setCurrentAndTargetValue (1.0f);
    rampRequests.store (0);

    // A fade cut short by the device restart still does what the user asked for.
    switch (fadeAction.exchange (fadeNone))
    {
        case fadePause: paused.store (true); break;
        case fadeStopToStart:
            stopped.store (true);
            returnToStartPending.store (true);
            break;
        case fadeSeek: seekPending.store (true); break;
        default: break;
    }
    activeFadeAction = fadeNone;
    resampler.reset();
    lastStreamSerial = 0;
    updateTimer();
}

void AudioFilePlayer::releaseResources()
{
    resampler.reset();
}

bool AudioFilePlayer::loadFile (const juce::File& file)
{
    auto reader = openAudioFileReader (*formatManager, file, loadProblem);
    if (reader == nullptr)
        return false;
    install (std::move (reader), file);
    return true;
}

// What a background probe hands back to the message thread.
struct AudioFilePlayer::ProbeResult
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::String whyNot;
};

void AudioFilePlayer::loadFileAsync (const juce::File& file, std::function<void (bool)> completion)
{
    const int generation = ++loadGeneration;
    auto manager = formatManager;   // the player's destructor waits for the probe
    std::weak_ptr<AudioFilePlayer*> alive = aliveToken;

    const bool posted = loadThread.post ([manager, file, generation, alive, completion] {
        auto result = std::make_shared<ProbeResult>();
        result->reader = openAudioFileReader (*manager, file, result->whyNot);
        juce::MessageManager::callAsync ([alive, result, file, generation, completion] {
            // A result whose player is gone is dropped; the reader dies with it.
            if (const auto player = alive.lock())
                (*player)->finishAsyncLoad (generation, std::move (result->reader), result->whyNot, file, completion);
        });
    });
    if (! posted)
        finishAsyncLoad (generation, nullptr, "it cannot be opened now: the loading thread is not running", file, completion);
}

void AudioFilePlayer::finishAsyncLoad (int generation, std::unique_ptr<juce::AudioFormatReader> reader,
                                       const juce::String& whyNot, const juce::File& file,
                                       const std::function<void (bool)>& completion)
{
    if (loadGeneration.load() != generation)
        return;   // a later load is under way: stale, dropped without a word

    loadProblem = whyNot;
    const bool found = reader != nullptr;
    if (found)
        install (std::move (reader), file);
    if (completion)
        completion (found);
}

void AudioFilePlayer::install (std::unique_ptr<juce::AudioFormatReader> reader, const juce::File& file)
{
    transportRunning.store (false);
    clearFadeState();
    detachStream();

    stream = std::make_unique<AudioFileStream> (std::move (reader), readAheadThread);
    liveStream.store (stream.get());
    currentPath = file.getFullPathName();

    paused.store (false);
    stopped.store (false);
    loaded.store (true);
    notifyStateChanged();
}

void AudioFilePlayer::unload()
{
    loaded.store (false);
    transportRunning.store (false);
    clearFadeState();
    stopped.store (true);
    paused.store (true);
    peakLevel.store (0.0f);
    peakLeft.store (0.0f);
    peakRight.store (0.0f);
    detachStream();
    currentPath = {};
    notifyStateChanged();
}

// Pending fades and deferred jumps belong to the file being replaced.
void AudioFilePlayer::clearFadeState()
{
    fadeAction.store (fadeNone);
    returnToStartPending.store (false);
    seekPending.store (false);
    requestRamps (resetFadeOutRequest);
}

void AudioFilePlayer::detachStream()
{
    liveStream.store (nullptr);
    if (stream != nullptr)
        retire (std::move (stream));
}

// The audio thread may still be reading the old stream in this very block; it is
// freed once the render has let go of it.
void AudioFilePlayer::retire (std::unique_ptr<AudioFileStream> old)
{
    if (streamInUse.load() != old.get())
        return;   // nobody reads it: freed here
    retiredStreams.push_back (std::move (old));
    updateTimer();
}

void AudioFilePlayer::freeRetiredStreams()
{
    const auto* inUse = streamInUse.load();
    retiredStreams.erase (std::remove_if (retiredStreams.begin(), retiredStreams.end(),
                                          [inUse] (const auto& s) { return s.get() != inUse; }),
                          retiredStreams.end());
}

bool AudioFilePlayer::isAudible() const noexcept
{
    return transportRunning.load() && ! paused.load() && ! stopped.load() && ! rewindHold.load();
}

void AudioFilePlayer::play()
{
    // A stop still fading out is called off; the deck never went quiet, so it
    // returns to full level at once rather than fading in again.
    int expected = fadePause;
    bool cancelledStop = fadeAction.compare_exchange_strong (expected, fadeNone);
    if (! cancelledStop)
    {
        expected = fadeStopToStart;
        cancelledStop = fadeAction.compare_exchange_strong (expected, fadeNone);
    }
    if (! cancelledStop && ! isAudible())
        requestRamps (restartFadeInRequest);

    paused.store (false);
    stopped.store (false);
    stopUnderWay.store (false);
    if (loaded.load() && ! transportRunning.load())
    {
        // PLAY at the end would end the track again at once, silent and unseen:
        // it plays the track again instead. The transport is still, so the
        // render reads nothing while the position moves.
        if (hasPlayedToTheEnd())
            stream->setPositionFrames (0);
        transportRunning.store (true);
        notifyStateChanged();
    }
    updateTimer();
}

bool AudioFilePlayer::hasPlayedToTheEnd() const noexcept
{
    return stream != nullptr && ! stream->isLooping() && stream->getPositionFrames() >= stream->getLengthFrames();
}

void AudioFilePlayer::stop()
{
    if (isAudible())
        startFadeOut (fadePause);
    else
        paused.store (true);
}

void AudioFilePlayer::stopAndReturnToStart()
{
    if (isAudible())
        return startFadeOut (fadeStopToStart);
    stopped.store (true);
    if (stream != nullptr)
        stream->setPositionFrames (0);
}

void AudioFilePlayer::seek (double seconds)
{
    if (! std::isfinite (seconds) || stream == nullptr)
        return;
    if (! isAudible())
        return stream->setPositionFrames (secondsToFrames (seconds));
    seekTarget.store (seconds);
    startFadeOut (fadeSeek);
}

void AudioFilePlayer::restartFadeIn()
{
    requestRamps (restartFadeInRequest);
}

void AudioFilePlayer::startFadeOut (FadeAction action)
{
    fadeStartedMs = juce::Time::getMillisecondCounter();
    blocksAtFadeStart = blocksRendered.load();
    fadeAction.store (action);
    updateTimer();
}

// Without a render pulling the deck a fade would wait forever and the deck would
// never stop: what the fade was for happens here instead.
void AudioFilePlayer::completeUnheardFade()
{
    const auto action = fadeAction.load();
    if (action == fadeNone || blocksRendered.load() != blocksAtFadeStart
        || juce::Time::getMillisecondCounter() - fadeStartedMs < unheardFadeMs)
        return;

    auto expected = action;
    if (! fadeAction.compare_exchange_strong (expected, fadeNone))
        return;
    if (action == fadePause)
        paused.store (true);
    if (action == fadeStopToStart)
    {
        stopped.store (true);
        returnToStartPending.store (true);
    }
    if (action == fadeSeek)
        seekPending.store (true);
}

void AudioFilePlayer::requestRamps (int bits) noexcept
{
    rampRequests.fetch_or (bits);
}

juce::int64 AudioFilePlayer::secondsToFrames (double seconds) const noexcept
{
    if (stream == nullptr)
        return 0;
    const auto frames = juce::jlimit (0.0, static_cast<double> (stream->getLengthFrames()),
                                      seconds * stream->getSampleRate());
    return static_cast<juce::int64> (frames);
}

void AudioFilePlayer::timerCallback()
{
    completeUnheardFade();
    if (returnToStartPending.exchange (false))
    {
        if (stream != nullptr)
            stream->setPositionFrames (0);
        requestRamps (resetFadeOutRequest | restartFadeInRequest);
        notifyStateChanged();
    }
    if (seekPending.exchange (false))
    {
        if (stream != nullptr)
            stream->setPositionFrames (secondsToFrames (seekTarget.load()));
        requestRamps (resetFadeOutRequest | restartFadeInRequest);
        notifyStateChanged();
    }
    if (endReachedPending.exchange (false))
        notifyStateChanged();
    freeRetiredStreams();
    updateTimer();
}

// A paused or stopped deck cannot reach its end (play() looks again), so only
// a moving transport is watched.
void AudioFilePlayer::updateTimer()
{
    const auto fading = fadeAction.load() != fadeNone || returnToStartPending.load() || seekPending.load()
                        || ! retiredStreams.empty();
    if (fading)
        startTimer (fadeTimerMs);
    else
        stopTimer();

    if (fading || ! (isPlaying() || endReachedPending.load()))
        endWatch.stopTimer();
    else if (! endWatch.isTimerRunning())
        endWatch.startTimer (endWatchTimerMs);
}

void AudioFilePlayer::notifyStateChanged()
{
    if (onStateChanged)
        onStateChanged();
}

bool AudioFilePlayer::waitForReadAhead (int timeoutMs, int numFrames) const
{
    if (stream == nullptr)
        return false;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! stream->isReadAhead (numFrames))
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

bool AudioFilePlayer::isPlaying() const noexcept
{
    return ! paused.load() && ! stopped.load() && transportRunning.load();
}

double AudioFilePlayer::getPositionSeconds() const noexcept
{
    return stream != nullptr ? static_cast<double> (stream->getPositionFrames()) / stream->getSampleRate() : 0.0;
}

double AudioFilePlayer::getLengthSeconds() const noexcept
{
    return stream != nullptr ? static_cast<double> (stream->getLengthFrames()) / stream->getSampleRate() : 0.0;
}

double AudioFilePlayer::getFileSampleRate() const noexcept
{
    return stream != nullptr ? stream->getSampleRate() : 0.0;
}

void AudioFilePlayer::setVolume (float newVolume)
{
    if (std::isfinite (newVolume))
        volume.store (juce::jlimit (0.0f, 1.0f, newVolume));
}

bool AudioFilePlayer::isLooping() const noexcept
{
    return stream != nullptr && stream->isLooping();
}

void AudioFilePlayer::setLooping (bool shouldLoop)
{
    if (stream != nullptr)
        stream->setLooping (shouldLoop);
}
