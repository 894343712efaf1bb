// The block render: the whole mix, once per device block, on the device thread.
// Every step works on the first n frames of two-channel buffers sized in
// prepareToPlay(); nothing here allocates, waits or logs.

#include "engine/AudioEngine.h"

#include <cmath>

namespace
{
constexpr int workChannels = 2;
// Radio levelling: the block peak follower releases slowly, the gain moves slowly
// toward the gain that brings the followed peak to the target; quiet streams are
// raised at most maxRadioBoost times, loud ones are never lowered.
constexpr float radioFollowerRelease = 0.0008f;
constexpr float radioGainRate = 0.0015f;
constexpr float radioTargetPeak = 0.7f;
constexpr float radioQuietFloor = 0.02f;
constexpr float maxRadioBoost = 3.0f;
constexpr float unityTolerance = 0.001f;
// The scope keeps about this many points of each block.
constexpr int radioScopePointsPerBlock = 32;
// Sends at or below this are treated as off.
constexpr float sendThreshold = 0.01f;

// A parameter as the render may use it: finite and in range, the default when
// not a number at all.
float sanitised (const std::atomic<float>& parameter, float lowest, float highest, float fallback) noexcept
{
    const auto value = parameter.load (std::memory_order_relaxed);
    if (std::isnan (value))
        return fallback;
    return juce::jlimit (lowest, highest, value);
}

// Adds the first n frames of source into destination with a gain; a gain of 0 adds nothing.
void addBus (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source, int numFrames,
             float gain = 1.0f) noexcept
{
    if (gain == 0.0f)
        return;
    const auto channels = juce::jmin (workChannels, destination.getNumChannels(), source.getNumChannels());
    for (int ch = 0; ch < channels; ++ch)
        destination.addFrom (ch, 0, source, ch, 0, numFrames, gain);
}

// A NaN or infinity from any block would poison the limiter and the cue device for good.
void zeroNonFinite (juce::AudioBuffer<float>& buffer, int numFrames) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < numFrames; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

// One deck's effects and the bus they work on.
struct DeckEffects
{
    DeckRewind& rewind;
    DeckFilter& filter;
    Phaser& phaser;
    TapeStop& tapeStop;
    juce::dsp::AudioBlock<float> block;
};

// Each deck's effects in their fixed order. The rewind records the deck before the
// others and, while it plays, replaces the block after them, so a backspin is
// heard without the filter, the phaser and the vinyl stop. Nothing passes between
// the decks, so the two phasers run side by side.
void processDeckEffects (DeckEffects deck1, DeckEffects deck2) noexcept
{
    for (auto* deck : { &deck1, &deck2 })
    {
        deck->rewind.writeHistory (deck->block);
        deck->filter.process (deck->block);
    }
    Phaser::processPair (deck1.phaser, deck1.block, deck2.phaser, deck2.block);
    for (auto* deck : { &deck1, &deck2 })
    {
        deck->tapeStop.process (deck->block);
        deck->rewind.process (deck->block);
    }
}

float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int numFrames) noexcept
{
    return buffer.getMagnitude (channel, 0, numFrames);
}
}   // namespace

void AudioEngine::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    juce::ScopedNoDenormals noDenormals;

    auto* output = info.buffer;
    if (output == nullptr || info.numSamples <= 0 || output->getNumChannels() <= 0 || info.startSample < 0
        || info.startSample >= output->getNumSamples())
        return;
    const auto numFrames = juce::jmin (info.numSamples, output->getNumSamples() - info.startSample);

    const auto chunkSize = preparedBlockSize.load();
    if (! prepared.load() || chunkSize <= 0)
    {
        output->clear (info.startSample, numFrames);
        return;
    }

    // The mix is stereo; further device channels carry nothing.
    const auto numOutputChannels = juce::jmin (workChannels, output->getNumChannels());
    for (int ch = numOutputChannels; ch < output->getNumChannels(); ++ch)
        output->clear (ch, info.startSample, numFrames);

    // A device block longer than the buffers is rendered in pieces, each exactly as
    // long as the frames it covers, so timing and every buffer stay right.
    blockPeakL = blockPeakR = 0.0f;
    for (int offset = 0; offset < numFrames; offset += chunkSize)
    {
        const auto n = juce::jmin (chunkSize, numFrames - offset);
        renderChunk (n, numOutputChannels);
        copyMixToOutput (info, offset, n, numOutputChannels);
    }
    outputLevelL = blockPeakL;
    outputLevelR = blockPeakR;
}

void AudioEngine::renderChunk (int n, int numOutputChannels) noexcept
{
    const auto inputs = readInputFlags();
    captureInputs (inputs, n);

    mixBuffer.clear (0, n);
    if (radioMode.load())
    {
        renderRadioBus (n, numOutputChannels);
    }
    else
    {
        radioLevel = 0.0f;
        renderDeck1Source (mixBuffer, n);
    }
    addLineInputs (inputs, n);
    renderDeck2 (n);
    const auto frames = static_cast<size_t> (n);
    processDeckEffects ({ deck1Rewind, deck1Filter, deck1Phaser, deck1TapeStop,
                          juce::dsp::AudioBlock<float> (mixBuffer).getSubBlock (0, frames) },
                        { deck2Rewind, deck2Filter, deck2Phaser, deck2TapeStop,
                          juce::dsp::AudioBlock<float> (deck2Buffer).getSubBlock (0, frames) });
    const auto cueActive = buildCueBus (n);
    addBus (mixBuffer, deck2Buffer, n);

    const auto preCrossoverActive = runCrossover (n);   // the deck sends below read it
    sendDecksToEchoes (n, preCrossoverActive);
    renderSamplePads (n);
    renderSiren (n);
    masterEq.process (juce::dsp::AudioBlock<float> (mixBuffer).getSubBlock (0, (size_t) n));
    mixMicrophone (inputs, n);
    runEchoes (n);
    runReverb (n, preCrossoverActive);
    endGestures (n);
    applyMasterGain (n);
    zeroNonFinite (mixBuffer, n);
    limiter.process (mixBuffer.getWritePointer (0), numOutputChannels > 1 ? mixBuffer.getWritePointer (1) : nullptr, n);
    feedRecorders (n, numOutputChannels);
    handOverCue (cueActive, n, numOutputChannels);
}

// The deck mix through the crossover. While a band is killed or soloed the echo
// and reverb sends take the mix from before it, so a killed band still echoes;
// returns whether that copy was made. All four killed silences the deck mix.
bool AudioEngine::runCrossover (int n) noexcept
{
    bool killOrSolo = false, allKilled = true;
    for (size_t band = 0; band < BandCrossover::numBands; ++band)
    {
        const auto killed = crossover.bandKill[band].load();
        killOrSolo = killOrSolo || killed || crossover.bandSolo[band].load();
        allKilled = allKilled && killed;
    }

    if (killOrSolo)
        for (int ch = 0; ch < workChannels; ++ch)
            preCrossoverBuffer.copyFrom (ch, 0, mixBuffer, ch, 0, n);   // a clear mix gives a clear copy

    crossover.process (juce::dsp::AudioBlock<float> (mixBuffer).getSubBlock (0, static_cast<size_t> (n)));
    if (allKilled)
        mixBuffer.clear (0, n);
    return killOrSolo;
}

void AudioEngine::renderRadioBus (int n, int numOutputChannels) noexcept
{
    renderRadioSource (mixBuffer, n);
    applyRadioGain (n, numOutputChannels);
    writeRadioScope (n);
}

void AudioEngine::applyRadioGain (int n, int numOutputChannels) noexcept
{
    if (radioLoudnessResetRequested.exchange (false))
    {
        radioPeakFollower = 0.0f;
        radioAgcGain = 1.0f;
    }
    float peak = 0.0f;
    for (int ch = 0; ch < numOutputChannels; ++ch)
        peak = juce::jmax (peak, peakOf (mixBuffer, ch, n));
    radioPeakFollower = peak > radioPeakFollower ? peak : radioPeakFollower + radioFollowerRelease * (peak - radioPeakFollower);

    const auto target = radioPeakFollower > radioQuietFloor
                            ? juce::jlimit (1.0f, maxRadioBoost, radioTargetPeak / radioPeakFollower)
                            : 1.0f;
    radioAgcGain += radioGainRate * (target - radioAgcGain);
    const auto gain = sanitised (radioVolume, 0.0f, 1.0f, 1.0f) * radioAgcGain;
    if (std::abs (gain - 1.0f) > unityTolerance)
        mixBuffer.applyGain (0, n, gain);
    radioLevel = radio.level.load (std::memory_order_relaxed) * gain;
}

void AudioEngine::writeRadioScope (int n) noexcept
{
    const auto step = juce::jmax (1, n / radioScopePointsPerBlock);
    const auto* left = mixBuffer.getReadPointer (0);
    auto write = radioScopeWrite.load();
    for (int i = 0; i < n; i += step)
    {
        radioScope[static_cast<size_t> (write)].store (left[i], std::memory_order_relaxed);
        write = (write + 1) % radioScopeSize;
    }
    radioScopeWrite = write;
}

void AudioEngine::addLineInputs (InputFlags inputs, int n) noexcept
{
    // Line inputs ride on deck 1's bus, through its effects.
    if (inputs.line)
        addBus (mixBuffer, lineBuffer, n);
    if (inputs.line2)
        addBus (mixBuffer, line2Buffer, n);
}

void AudioEngine::renderDeck2 (int n) noexcept
{
    deck2Buffer.clear (0, n);
    renderDeck2Source (deck2Buffer, n);
}

bool AudioEngine::buildCueBus (int n) noexcept
{
    cueBuffer.clear (0, n);
    const auto deck1 = cueDeck1.load();
    const auto deck2 = cueDeck2.load();
    const auto preview = cueDeckPL.load() && isPreviewLoaded();
    if (cueMode.load() == CueMode::off || ! (deck1 || deck2 || preview))
        return false;

    const auto gain = sanitised (cueVolume, 0.0f, 1.0f, 0.8f);
    if (deck1)
        addBus (cueBuffer, mixBuffer, n, gain);
    if (deck2)
        addBus (cueBuffer, deck2Buffer, n, gain);
    if (preview)
    {
        // The preview player is heard here only, never on the main output.
        previewBuffer.clear (0, n);
        renderPreviewSource (previewBuffer, n);
        addBus (cueBuffer, previewBuffer, n, gain);
    }
    return true;
}

void AudioEngine::renderSamplePads (int n) noexcept
{
    // Silent pads cost nothing.
    if (! samplePads.isAnyPadPlaying())
        return;

    padBuffer.clear (0, n);
    samplePads.render (juce::dsp::AudioBlock<float> (padBuffer).getSubBlock (0, static_cast<size_t> (n)));
    sendPadsToEcho (n);
    addBus (mixBuffer, padBuffer, n);
}

void AudioEngine::renderSiren (int n) noexcept
{
    // An untriggered, silent siren costs nothing.
    if (! siren.trigger.load() && siren.envelope.load() <= SirenGenerator::silenceThreshold)
        return;

    sirenBuffer.clear (0, n);
    siren.render (juce::dsp::AudioBlock<float> (sirenBuffer).getSubBlock (0, static_cast<size_t> (n)));
    const auto reverbSend = sanitised (sirenReverbSend, 0.0f, 1.0f, 0.0f);
    if (reverbSend > sendThreshold)
        reverb.addToSend (sirenBuffer, 0, n, reverbSend);
    addBus (mixBuffer, sirenBuffer, n);
    sendSirenToEcho (n);
}

void AudioEngine::mixMicrophone (InputFlags inputs, int n) noexcept
{
    // The send ramps move every block, so switching a send or the microphone on
    // later never jumps.
    micDelaySendSmoother.setTargetValue (micDelaySendOn.load() ? sanitised (micDelaySend, 0.0f, 1.0f, 0.0f) : 0.0f);
    micReverbSendSmoother.setTargetValue (micReverbSendOn.load() ? sanitised (micReverbSend, 0.0f, 1.0f, 0.0f) : 0.0f);
    const auto echoSend = micDelaySendSmoother.getNextValue();
    const auto reverbSend = micReverbSendSmoother.getNextValue();
    micDelaySendSmoother.skip (n - 1);
    micReverbSendSmoother.skip (n - 1);

    if (! inputs.mic || micMuted.load())
        return;

    // The reverb hears the microphone before its gate and drive.
    if (reverbSend > sendThreshold)
        reverb.addToSend (micBuffer, 0, n, reverbSend);
    shapeMicrophone (n);
    addBus (mixBuffer, micBuffer, n);
    mixMicEcho (n, echoSend);
}

// The reverb rings the mix it runs on (its deck sends read that mix). While a
// crossover band is killed or soloed the decks also reach it from before the
// crossover, at the larger enabled deck send, so a killed band still rings.
void AudioEngine::runReverb (int n, bool preCrossoverActive) noexcept
{
    if (preCrossoverActive)
    {
        const auto sendLevel = [] (const std::atomic<bool>& on, const std::atomic<float>& level) noexcept {
            return on.load() ? sanitised (level, 0.0f, 1.0f, 0.0f) : 0.0f;
        };
        const auto deckSend = juce::jmax (sendLevel (reverb.send1, reverb.deck1SendLevel),
                                          sendLevel (reverb.send2, reverb.deck2SendLevel));
        if (deckSend > 0.0f)
            reverb.addToSend (preCrossoverBuffer, 0, n, deckSend);
    }
    reverb.process (juce::dsp::AudioBlock<float> (mixBuffer).getSubBlock (0, static_cast<size_t> (n)));
    reverbLevel = sanitised (reverb.outputLevel, 0.0f, 1.0f, 0.0f);
}

void AudioEngine::applyMasterGain (int n) noexcept
{
    const auto target = sanitised (masterGain, 0.0f, 1.0f, 1.0f);
    if (target != masterGainSmoother.getTargetValue())
        masterGainSmoother.setTargetValue (target);

    if (masterGainSmoother.isSmoothing())
    {
        auto* left = mixBuffer.getWritePointer (0);
        auto* right = mixBuffer.getWritePointer (1);
        for (int i = 0; i < n; ++i)
        {
            const auto gain = masterGainSmoother.getNextValue();
            left[i] *= gain;
            right[i] *= gain;
        }
    }
    else
    {
        mixBuffer.applyGain (0, n, target);
    }
    const auto gain = masterGainSmoother.getCurrentValue();
    for (auto [meters, player] : { std::pair { &deck1Meters, &deck1Player }, std::pair { &deck2Meters, &deck2Player } })
    {
        meters->level = player->peakLevel.load() * gain;
        meters->left = player->peakLeft.load() * gain;
        meters->right = player->peakRight.load() * gain;
    }
}

// The recorders hear the master after the limiter and before the cue split.
void AudioEngine::feedRecorders (int n, int numOutputChannels) noexcept
{
    const float* master[] = { mixBuffer.getReadPointer (0),
                              mixBuffer.getReadPointer (numOutputChannels > 1 ? 1 : 0) };   // left twice on one channel
    recorder.push (master, n);
    feedStems (master, n);
}

// All three stems or none, the same frames to each (see startStems()).
void AudioEngine::feedStems (const float* const* master, int n) noexcept
{
    // Marked before the gate is read (both sequentially consistent): stopStems()
    // either sees this feed in progress or this feed sees the gate closed.
    stemFeedsInProgress.fetch_add (1);
    if (stemsOpen.load())
    {
        auto room = n;
        for (const auto& stem : stemRecorders)
            room = juce::jmin (room, stem.freeFrames());
        stemRecorders[0].push (master, n, room);
        stemRecorders[1].push (micStemBuffer.getArrayOfReadPointers(), n, room);
        stemRecorders[2].push (lineBuffer.getArrayOfReadPointers(), n, room);
    }
    stemFeedsInProgress.fetch_sub (1);
}

void AudioEngine::handOverCue (bool cueActive, int n, int numOutputChannels) noexcept
{
    if (cueActive)
        zeroNonFinite (cueBuffer, n);

    const auto mode = cueMode.load();
    if (mode == CueMode::externalDevice)
    {
        // With no cue source the device hears silence, never an old block.
        if (cueOutput.isRunning())
        {
            if (cueActive)
                cueOutput.pushCue (cueBuffer, n);
            else
                cueOutput.pushSilence (n);
        }
        return;
    }
    if (mode != CueMode::split || ! cueActive || numOutputChannels < 2)
        return;

    // Split: the master in mono on the left, the cue in mono on the right.
    auto* left = mixBuffer.getWritePointer (0);
    auto* right = mixBuffer.getWritePointer (1);
    const auto* cueLeft = cueBuffer.getReadPointer (0);
    const auto* cueRight = cueBuffer.getReadPointer (1);
    for (int i = 0; i < n; ++i)
    {
        left[i] = (left[i] + right[i]) * 0.5f;
        right[i] = (cueLeft[i] + cueRight[i]) * 0.5f;
    }
}

void AudioEngine::copyMixToOutput (const juce::AudioSourceChannelInfo& info, int offset, int n,
                                   int numOutputChannels) noexcept
{
    for (int ch = 0; ch < numOutputChannels; ++ch)
        info.buffer->copyFrom (ch, info.startSample + offset, mixBuffer, ch, 0, n);

    const auto left = peakOf (mixBuffer, 0, n);
    const auto right = numOutputChannels > 1 ? peakOf (mixBuffer, 1, n) : left;
    blockPeakL = juce::jmax (blockPeakL, left);
    blockPeakR = juce::jmax (blockPeakR, right);
}
