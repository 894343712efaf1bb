#include "engine/AudioEngine.h"
#include "engine/InputDeviceOffer.h"
#include "engine/RecordingFiles.h"

#include <cmath>
#include <thread>

namespace
{
// Device rates outside this range are refused: nothing we ship designs filters for them.
constexpr double maxSampleRate = 384000.0;
// Longer device blocks are rendered in pieces of this size, so a driver asking for
// an absurd block never makes us allocate an absurd buffer.
constexpr int maxPreparedBlock = 8192;
constexpr double rampSeconds = 0.02;
constexpr int masterChannels = 2;
constexpr float minHighPassHz = 40.0f, maxHighPassHz = 400.0f;

bool isUsableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 && rate <= maxSampleRate;
}
}   // namespace

AudioEngine::AudioEngine()
{
    inputCapture.onStateChanged = [this] (bool isRunning) { inputCaptureActive = isRunning; };
    inputCapture.onAccessDenied = [this] {
        if (onInputAccessDenied)
            onInputAccessDenied();
    };
    deviceWatch.onLost = [this] { restAfterDeviceLoss(); };
    deviceWatch.onBack = [this] {
        if (onDeviceBack)
            onDeviceBack();
    };
}

AudioEngine::~AudioEngine()
{
    deviceManager.removeChangeListener (this);
    sourcePlayer.setSource (nullptr);
    deviceManager.removeAudioCallback (&sourcePlayer);
    deviceManager.closeAudioDevice();
    stopStems();
}

//==============================================================================
void AudioEngine::prepareToPlay (int samplesPerBlockExpected, double newSampleRate)
{
    prepared = false;
    if (! isUsableRate (newSampleRate) || samplesPerBlockExpected <= 0)
    {
        preparedBlockSize = 0;
        return;
    }

    const auto blockSize = juce::jmin (samplesPerBlockExpected, maxPreparedBlock);
    sampleRate = newSampleRate;
    // A recording keeps its header's rate: at another rate it stops taking audio.
    recorder.noteDeviceRate (newSampleRate);
    for (auto& stem : stemRecorders)
        stem.noteDeviceRate (newSampleRate);
    // Both only note the rate and block size: their devices may be running.
    inputCapture.prepare (newSampleRate, blockSize);
    cueOutput.prepare (newSampleRate, blockSize);
    for (auto* player : { &deck1Player, &deck2Player, &playlistPlayer })
        player->prepareToPlay (blockSize, newSampleRate);
    masterEq.prepare ({ newSampleRate, (juce::uint32) blockSize, (juce::uint32) masterChannels });
    reverb.prepare ({ newSampleRate, (juce::uint32) blockSize, (juce::uint32) masterChannels });
    prepareEchoes (newSampleRate);   // all four, with the vinyl echo's fixed and the start-up settings
    samplePads.setSampleRate (newSampleRate);
    crossover.prepare (newSampleRate, blockSize);
    siren.prepare (newSampleRate);
    radio.setDeviceSampleRate (newSampleRate);
    if (! radio.decoderReady.load())
        radio.decoderReady = StreamDecoder::initialiseNetworking();   // a failure is retried at the next device start
    prepareDeckEffects (newSampleRate, blockSize);
    feedbackKiller.prepare (newSampleRate);
    installMicHighPass (newSampleRate);
    sizeBuffers (blockSize);
    limiter.prepare (newSampleRate);
    resetSmoothers (newSampleRate);

    gateEnvelope = 0.0f;
    blockPeakL = blockPeakR = 0.0f;
    preparedBlockSize = blockSize;
    prepared = true;
}

void AudioEngine::releaseResources()
{
    prepared = false;
    for (auto* player : { &deck1Player, &deck2Player, &playlistPlayer })
        player->releaseResources();
}

void AudioEngine::prepareDeckEffects (double rate, int blockSize)
{
    const juce::dsp::ProcessSpec spec { rate, static_cast<juce::uint32> (blockSize), masterChannels };
    for (auto* tapeStop : { &deck1TapeStop, &deck2TapeStop })
        tapeStop->prepare (spec);
    deck1Filter.prepare (spec);
    deck2Filter.prepare (spec);
    deck1Phaser.prepare (rate);
    deck2Phaser.prepare (rate);
    deck1Rewind.prepare (spec);
    deck2Rewind.prepare (spec);
}

void AudioEngine::sizeBuffers (int blockSize)
{
    for (auto* buffer : { &mixBuffer, &deck2Buffer, &sirenBuffer, &padBuffer, &sirenEchoBuffer, &micEchoBuffer,
                          &cueBuffer, &preCrossoverBuffer, &previewBuffer })
    {
        buffer->setSize (masterChannels, blockSize, false, false, true);
        buffer->clear();
    }
    for (auto* buffer : { &micBuffer, &micStemBuffer, &lineBuffer, &line2Buffer })
    {
        buffer->setSize (masterChannels, blockSize, false, false, true);
        buffer->clear();
    }
}

void AudioEngine::resetSmoothers (double rate)
{
    const auto reset = [rate] (juce::LinearSmoothedValue<float>& smoother, float value, float fallback) {
        smoother.reset (rate, rampSeconds);
        smoother.setCurrentAndTargetValue (std::isfinite (value) ? value : fallback);
    };
    reset (masterGainSmoother, juce::jlimit (0.0f, 1.0f, masterGain.load()), 1.0f);
    reset (micGainSmoother, juce::jlimit (0.0f, 4.0f, micGain.load()), 1.0f);
    reset (micDelaySendSmoother, juce::jlimit (0.0f, 1.0f, micDelaySend.load()), 0.0f);
    reset (micReverbSendSmoother, juce::jlimit (0.0f, 1.0f, micReverbSend.load()), 0.0f);
    reset (lineGainSmoother, juce::jlimit (0.0f, 4.0f, lineGain.load()), 1.0f);
    reset (line2GainSmoother, juce::jlimit (0.0f, 4.0f, line2Gain.load()), 1.0f);
}

//==============================================================================
// Microphone high-pass: designed here, adopted by the audio thread.

void AudioEngine::installMicHighPass (double rate)
{
    const auto corner = juce::jlimit (minHighPassHz, maxHighPassHz, hpfFreq.load());
    auto design = juce::dsp::IIR::Coefficients<float>::makeHighPass (rate, corner);
    {
        // A design staged for the old rate must not replace this one later.
        HandOverLock::ScopedWrite hold (hpfLock);
        hpfCoefficientsPending = false;
    }
    micHighPass.coefficients = design;
    micHighPass.reset();
}

void AudioEngine::setMicHighPassFrequency (float hz)
{
    if (std::isnan (hz))   // infinities are only far out of range: they are limited below
        return;
    const auto corner = juce::jlimit (minHighPassHz, maxHighPassHz, hz);
    hpfFreq = corner;

    const auto design = juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate.load(), corner);
    if (design == nullptr || design->coefficients.size() != static_cast<int> (hpfPendingCoefficients.size()))
        return;

    HandOverLock::ScopedWrite hold (hpfLock);
    std::copy (design->coefficients.begin(), design->coefficients.end(), hpfPendingCoefficients.begin());
    hpfCoefficientsPending = true;
}

void AudioEngine::processMicHighPass (float* samples, int numFrames) noexcept
{
    {
        HandOverLock::ScopedTryRead hold (hpfLock);
        auto& current = micHighPass.coefficients->coefficients;
        if (hold.isLocked() && hpfCoefficientsPending
            && current.size() == static_cast<int> (hpfPendingCoefficients.size()))
        {
            std::copy (hpfPendingCoefficients.begin(), hpfPendingCoefficients.end(), current.begin());
            hpfCoefficientsPending = false;
        }
    }
    if (! hpfEnabled.load() || samples == nullptr)
        return;
    // The framework's block run keeps the section's state in registers and snaps
    // it to zero at the end, with the same arithmetic per sample as processSample().
    juce::dsp::AudioBlock<float> block (&samples, 1, static_cast<size_t> (numFrames));
    micHighPass.process (juce::dsp::ProcessContextReplacing<float> (block));
}

//==============================================================================
// Device watch.

void AudioEngine::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &deviceManager || deviceManager.getCurrentAudioDevice() != nullptr || deviceWatch.isLost())
        return;

    // The engine may be gone by the time the call runs.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<AudioEngine> (this)] {
        if (auto* engine = weakThis.get())
            engine->reopenDefaultDeviceIfClosed();
    });
}

void AudioEngine::reopenDefaultDeviceIfClosed()
{
    if (deviceManager.getCurrentAudioDevice() == nullptr && ! deviceWatch.isLost())
        deviceManager.initialise (0, 2, nullptr, true, {}, nullptr);
}

// The device stopped by itself: nothing renders until it is back. What plays is
// brought to rest where it stands now, so that the device's return brings no
// sound the performer did not start again (a track resuming mid-phrase, a
// rewind's restart, a queued load, the rest of a pad); the echoes and the reverb
// start empty with the device anyway. The meters, which only the render moves,
// show the silence.
void AudioEngine::restAfterDeviceLoss()
{
    DeviceLoss loss { deviceWatch.getLostTypeName(), deviceWatch.getLostDeviceName() };
    for (int deck = 0; deck < 2; ++deck)
    {
        loss.deckWasPlaying[(size_t) deck] = isDeckPlaying (deck);
        restDeck (deck);
        loss.deckPositionSeconds[(size_t) deck] = deckPlayer (deck).getPositionSeconds();
    }
    playlistPlayer.stop();
    for (auto& pad : samplePads.pads)
        pad.playing = false;
    silenceMeters();
    if (onDeviceLost)
        onDeviceLost (loss);
}

// Message thread, no render running: the render's own meters, written as it
// would after a silent block.
void AudioEngine::silenceMeters() noexcept
{
    for (auto* meters : { &deck1Meters, &deck2Meters })
        meters->level = meters->left = meters->right = 0.0f;
    for (auto* player : { &deck1Player, &deck2Player, &playlistPlayer })
        player->peakLevel = player->peakLeft = player->peakRight = 0.0f;
    for (auto* level : { &outputLevelL, &outputLevelR, &delayLevel, &reverbLevel, &radioLevel, &micLevel, &lineLevel,
                         &lineLevelL, &lineLevelR, &line2Level, &line2LevelL, &line2LevelR, &delay.outputLevel,
                         &reverb.outputLevel, &limiter.gainReduction, &limiter.inputPeak, &limiter.outputPeak })
        level->store (0.0f);
    for (auto& band : crossover.bandLevel)
        band = 0.0f;
    for (auto& point : radioScope)
        point = 0.0f;
}

//==============================================================================
// Input arming.

bool AudioEngine::ensureInputCapture()
{
    if (inputCapture.isRunning())
    {
        inputCaptureActive = true;
        return true;
    }
    // On JACK no choice is needed: the server's capture ports are taken. A
    // chosen name may come from a scan of the main device's type, ahead of
    // the capture manager: it lists that type before it opens the name.
    if (inputDeviceName.isEmpty())
        inputDeviceOffer::offer (*this);
    else
        inputDeviceOffer::followMainType (*this);
    const auto name = inputDeviceName;
    if (name.isEmpty())
        return false;
    inputCapture.deviceName = name;
    const auto opened = inputCapture.open (name);
    if (inputCapture.onStateChanged)
        inputCapture.onStateChanged (opened);
    inputCaptureActive = opened && inputCapture.isRunning();
    return inputCaptureActive.load();
}

void AudioEngine::setMicEnabled (bool shouldBeOn) { setInputArmed (micEnabled, shouldBeOn); }
void AudioEngine::setLineEnabled (bool shouldBeOn) { setInputArmed (lineEnabled, shouldBeOn); }
void AudioEngine::setLine2Enabled (bool shouldBeOn) { setInputArmed (line2Enabled, shouldBeOn); }

void AudioEngine::setInputArmed (std::atomic<bool>& flag, bool shouldBeOn)
{
    if (shouldBeOn && ! ensureInputCapture())
        return;
    flag = shouldBeOn;
    if (! micEnabled.load() && ! lineEnabled.load() && ! line2Enabled.load())
    {
        inputCapture.stop();
        inputCaptureActive = false;
    }
}

//==============================================================================
// Stems.

bool AudioEngine::startStems (const juce::File& file, double rate)
{
    for (auto& stem : stemRecorders)
        if (stem.isRecording())
            return false;

    const auto files = recordingFiles::stemFiles (file);
    for (size_t i = 0; i < stemRecorders.size(); ++i)
    {
        if (! stemRecorders[i].start (files[i], rate, 0))
        {
            stopStems();
            return false;
        }
    }
    // Only now, so that a block rendered between two starts reaches none.
    stemsOpen = true;
    return true;
}

void AudioEngine::stopStems()
{
    // Closed first, and any feed still pushing let finish (it takes
    // microseconds), so a block rendered between two stops reaches none.
    stemsOpen = false;
    while (stemFeedsInProgress.load() != 0)
        std::this_thread::yield();
    for (auto& stem : stemRecorders)
        stem.stop();
}
