#include "engine/TapeDelay.h"

// Lifecycle, settings and filter designs. The per-sample loop is in TapeDelayRender.cpp.

namespace
{
using ArrayDesigns = juce::dsp::IIR::ArrayCoefficients<float>;

// The longest the heads ever read back: the longest echo time with the widest
// wow and flutter swing; the line holds that and the sample interpolation needs.
constexpr double longestReadMs = TapeDelay::delayMsRange.maximum + TapeDelay::wowDepthRange.maximum
                                 + TapeDelay::flutterDepthRange.maximum;
constexpr int interpolationFrames = 3;
constexpr double gateRampSeconds = 0.01;    // sends stop entering this fast under INF
constexpr double levelRampSeconds = 0.02;   // wet and output moves never click
constexpr float sendFilterQ = 0.707f;
constexpr float toneQ = 0.707f;
constexpr float tapeLowPassQ = 0.6f;
constexpr float tapeHighPassHz = 80.0f;
constexpr float tapeHighPassQ = 0.5f;
constexpr float noBandHighPassHz = 20000.0f;   // no band chosen: only the inaudible top passes
constexpr float lowestCornerHz = 20.0f;
constexpr double highestCornerShareOfRate = 0.49;   // a corner at or above Nyquist has no design
constexpr float toneOnAbove = 0.01f;

constexpr float resetDelayMs = 375.0f;
constexpr float resetFeedback = 0.31f;
constexpr float resetSaturation = 1.5f;
constexpr float resetTapeLowPassHz = 4500.0f;
constexpr float resetSandHRateHz = 0.1f;
constexpr float resetSandHDepthMs = 0.0f;
}   // namespace

TapeDelay::TapeDelay()
{
    resetFilters();   // every pair passes its input until a design arrives

    feedbackRamp.setCurrentAndTargetValue (feedback.load());
    gateRamp.setCurrentAndTargetValue (1.0f);
    mixRamp.setCurrentAndTargetValue (mix.load());
    outputRamp.setCurrentAndTargetValue (output.load());
}

void TapeDelay::prepare (double newSampleRate)
{
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
    {
        bufferLength = 1;   // unusable rate: stay silent rather than guess
        return;
    }

    sampleRate = newSampleRate;
    bufferLength = juce::jmax (2, static_cast<int> (std::ceil (longestReadMs * 0.001 * sampleRate)) + interpolationFrames);
    line.setSize (2, bufferLength);
    sendRing.setSize (2, bufferLength);
    tapeL = line.getWritePointer (0);
    tapeR = line.getWritePointer (1);
    ringL = sendRing.getWritePointer (0);
    ringR = sendRing.getWritePointer (1);
    clearTape();
    writePosition = 0;
    silence = {};
    loudSendThisBlock = false;
    loopPeak = 0.0f;
    sandHPhase = 0.0;
    sandHValue = 0.5f;
    wowPhase = flutterPhase = 0.0;
    resetFilters();

    updateDelayTime();
    smoothedDelay = delaySamples.load();
    heldSandHDelay = sandHDelaySamples.load();

    appliedRampSeconds = holdRampSeconds;
    feedbackRamp.reset (static_cast<int> (std::floor (holdRampSeconds * sampleRate)));
    feedbackRamp.setCurrentAndTargetValue (feedbackRange.sanitise (feedback.load()));
    gateRamp.reset (static_cast<int> (std::floor (gateRampSeconds * sampleRate)));
    gateRamp.setCurrentAndTargetValue (1.0f);
    mixRamp.reset (static_cast<int> (std::floor (levelRampSeconds * sampleRate)));
    mixRamp.setCurrentAndTargetValue (levelRange.sanitise (mix.load()));
    outputRamp.reset (static_cast<int> (std::floor (levelRampSeconds * sampleRate)));
    outputRamp.setCurrentAndTargetValue (levelRange.sanitise (output.load()));

    updateSendHighPass();
    updateSendLowPass();
    updateToneFilter();
    updateTapeFilters();
    adoptStagedDesigns();   // the audio is stopped: the first block starts with them
}

int TapeDelay::limitDelay (int samples) const noexcept
{
    return juce::jlimit (1, juce::jmax (1, bufferLength - 1), samples);
}

int TapeDelay::samplesForMs (double ms) const noexcept
{
    return limitDelay (static_cast<int> (ms * 0.001 * sampleRate));
}

void TapeDelay::updateDelayTime()
{
    const auto samples = samplesForMs (delayMsRange.sanitise (delayMs.load()));
    delaySamples.store (samples);
    sandHDelaySamples.store (samples);
}

void TapeDelay::setDelayMs (float ms)
{
    if (! std::isfinite (ms))
        return;
    delayMs.store (juce::jlimit (delayMsRange.minimum, delayMsRange.maximum, ms));
    updateDelayTime();
}

void TapeDelay::setFeedback (float newFeedback)
{
    setFeedbackWithRamp (newFeedback, holdRampSeconds);
}

void TapeDelay::setFeedbackWithRamp (float newFeedback, float seconds)
{
    if (! std::isfinite (newFeedback))
        return;
    constexpr float shortestRampSeconds = 0.01f;
    // The ramp length goes first so the block that sees the new value also sees its ramp.
    feedbackRampSeconds.store (std::isfinite (seconds) && seconds > shortestRampSeconds
                                   ? juce::jmin (seconds, feedbackRampRange.maximum)
                                   : shortestRampSeconds);
    feedback.store (juce::jlimit (feedbackRange.minimum, feedbackRange.maximum, newFeedback));
}

void TapeDelay::setHold (bool shouldHold)
{
    if (shouldHold)
    {
        feedbackRampSeconds.store (holdRampSeconds);
        hold.store (true);
    }
    else if (hold.load())
    {
        feedbackRampSeconds.store (releaseRampSeconds);
        hold.store (false);
    }
}

void TapeDelay::setHighPassFrequency (float hz)
{
    if (! std::isfinite (hz))
        return;
    hpFreq.store (juce::jlimit (highPassRange.minimum, highPassRange.maximum, hz));
    updateSendHighPass();
}

void TapeDelay::setHpOn (bool on) { hpOn.store (on); }

void TapeDelay::setDamp (float newDamp)
{
    if (! std::isfinite (newDamp))
        return;
    damp.store (juce::jlimit (dampRange.minimum, dampRange.maximum, newDamp));
    updateToneFilter();
}

void TapeDelay::setMix (float newMix)
{
    if (std::isfinite (newMix))
        mix.store (juce::jlimit (levelRange.minimum, levelRange.maximum, newMix));
}

void TapeDelay::setOutput (float newOutput)
{
    if (std::isfinite (newOutput))
        output.store (juce::jlimit (levelRange.minimum, levelRange.maximum, newOutput));
}

void TapeDelay::setSandHRate (float hz)
{
    if (std::isfinite (hz))
        sandHRate.store (juce::jlimit (sandHRateRange.minimum, sandHRateRange.maximum, hz));
}

void TapeDelay::setSandHDepth (float ms)
{
    if (std::isfinite (ms))
        sandHDepth.store (juce::jlimit (sandHDepthRange.minimum, sandHDepthRange.maximum, ms));
}

void TapeDelay::setSandHOn (bool on)
{
    sandHOn.store (on);
    if (! on)
        sandHDelaySamples.store (delaySamples.load());
}

void TapeDelay::updateBandRouting()
{
    const bool low = bandLow.load(), mid = bandMid.load(), top = bandTop.load();
    const auto lowHz = bandCornerLowRange.sanitise (bandCornerLow.load());
    const auto highHz = bandCornerHighRange.sanitise (bandCornerHigh.load());

    // The high-pass removes what lies below the lowest chosen band, the low-pass
    // what lies above the highest; LOW with HIGH but without MID passes everything.
    if (! low)
        hpFreq.store (mid ? lowHz : (top ? highHz : noBandHighPassHz));
    hpOn.store (! low);

    if (low && ! top)
        lpFreq.store (mid ? highHz : lowHz);
    else if (! low && mid && ! top)
        lpFreq.store (highHz);
    lpOn.store ((low && ! top) || (! low && mid && ! top));

    updateSendHighPass();
    updateSendLowPass();
}

void TapeDelay::resetToDefaults()
{
    delayMs.store (resetDelayMs);
    updateDelayTime();
    setFeedback (resetFeedback);
    mix.store (1.0f);
    damp.store (0.0f);
    updateToneFilter();
    output.store (1.0f);
    send1.store (false);
    send2.store (false);
    bandLow.store (false);
    bandMid.store (true);
    bandTop.store (true);
    updateBandRouting();
    setHold (false);
    setSandHOn (false);
    enabled.store (true);
    saturation.store (resetSaturation);
    tapeLPFreq.store (resetTapeLowPassHz);
    updateTapeFilters();
    sandHRate.store (resetSandHRateHz);
    sandHDepth.store (resetSandHDepthMs);
}

void TapeDelay::copySettingsFrom (const TapeDelay& source) noexcept
{
    mix.store (levelRange.sanitise (source.mix.load()));
    output.store (levelRange.sanitise (source.output.load()));
    damp.store (dampRange.sanitise (source.damp.load()));
    hpFreq.store (highPassRange.sanitise (source.hpFreq.load()));
    hpOn.store (source.hpOn.load());
    wowRate.store (wowRateRange.sanitise (source.wowRate.load()));
    wowDepth.store (wowDepthRange.sanitise (source.wowDepth.load()));
    flutterRate.store (flutterRateRange.sanitise (source.flutterRate.load()));
    flutterDepth.store (flutterDepthRange.sanitise (source.flutterDepth.load()));
    saturation.store (saturationRange.sanitise (source.saturation.load()));

    // This runs on the audio thread every block, so it only notes a change here;
    // the design is made under the block's single try of the hand-over lock.
    const bool toneOn = damp.load() > toneOnAbove;
    if (toneOn != copiedToneOn)
    {
        copiedToneOn = toneOn;
        toneDesignOwed = true;
    }
    const auto highPassHz = hpFreq.load();
    if (highPassHz != copiedHighPassHz)
    {
        copiedHighPassHz = highPassHz;
        highPassDesignOwed = true;
    }
}

float TapeDelay::designFrequency (float hz, float fallbackHz) const noexcept
{
    const auto highest = static_cast<float> (highestCornerShareOfRate * sampleRate);
    return juce::jlimit (lowestCornerHz, juce::jmax (lowestCornerHz, highest),
                         std::isfinite (hz) ? hz : fallbackHz);
}

TapeDelay::Design TapeDelay::sendHighPassDesign() const noexcept
{
    return ArrayDesigns::makeHighPass (sampleRate, designFrequency (hpFreq.load(), highPassRange.fallback), sendFilterQ);
}

TapeDelay::Design TapeDelay::toneDesign() const noexcept
{
    const auto hz = tapeLowPassRange.sanitise (tapeLPFreq.load());
    return ArrayDesigns::makeLowPass (sampleRate, designFrequency (hz, hz), toneQ);
}

void TapeDelay::updateSendHighPass() { stageDesign (sendHighPass, sendHighPassDesign()); }

void TapeDelay::updateSendLowPass()
{
    stageDesign (sendLowPass, ArrayDesigns::makeLowPass (sampleRate, designFrequency (lpFreq.load(), lowPassRange.fallback),
                                                         sendFilterQ));
}

void TapeDelay::updateToneFilter() { stageDesign (tone, toneDesign()); }

void TapeDelay::updateTapeFilters()
{
    const auto hz = tapeLowPassRange.sanitise (tapeLPFreq.load());
    stageDesign (tapeLowPass, ArrayDesigns::makeLowPass (sampleRate, designFrequency (hz, hz), tapeLowPassQ));
    stageDesign (tapeHighPass, ArrayDesigns::makeHighPass (sampleRate, designFrequency (tapeHighPassHz, tapeHighPassHz),
                                                           tapeHighPassQ));
}

void TapeDelay::stageDesign (Pair pair, const Design& design)
{
    const HandOverLock::ScopedWrite holdStage (designLock);
    stagedDesigns[pair] = design;
    designPending[pair] = true;
}

void TapeDelay::adoptStagedDesigns() noexcept
{
    const HandOverLock::ScopedTryRead attempt (designLock);
    if (! attempt.isLocked())
        return;   // a design is being written: keep the current sets (and what is owed) one more block

    // Designed now, from the settings as they stand, so they supersede any set
    // staged before; fixed arrays, so the audio thread allocates nothing.
    if (toneDesignOwed)
    {
        stagedDesigns[tone] = toneDesign();
        designPending[tone] = true;
        toneDesignOwed = false;
    }
    if (highPassDesignOwed)
    {
        stagedDesigns[sendHighPass] = sendHighPassDesign();
        designPending[sendHighPass] = true;
        highPassDesignOwed = false;
    }

    for (size_t p = 0; p < numPairs; ++p)
    {
        if (designPending[p])
        {
            filters[p].setCoefficients (normalisedDesign (stagedDesigns[p]));
            designPending[p] = false;
        }
    }
}

void TapeDelay::resetFilters() noexcept
{
    for (auto& pair : filters)
        pair.reset();
}

void TapeDelay::clearTape() noexcept
{
    if (! isPrepared())
        return;
    // Raw clears: the buffers are written through raw pointers, so their own
    // "already clear" flag cannot be trusted.
    for (auto* channel : { tapeL, tapeR, ringL, ringR })
        juce::FloatVectorOperations::clear (channel, bufferLength);
}
