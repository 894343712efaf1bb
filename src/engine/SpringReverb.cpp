/*
 * Sets up the reverb and turns its controls into derived values held in atomics. The room, damping
 * and freeze setters store the raw value and then have updateCombs() recompute the comb
 * coefficients; the band switches need updateSendBandFilter() after them in the same way.
 * addToSend() sums source audio into sendBuffer and marks it pending. prepare() has to size that
 * buffer first, because a block longer than it is dropped whole.
 */
#include "engine/SpringReverb.h"

#include <algorithm>
#include <cmath>

SpringReverb::SpringReverb()
{
    updateCombs();
    updateSendBandFilter();
    wetRamp.setCurrentAndTargetValue (wetLevel.load (std::memory_order_relaxed));
}

void SpringReverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    maximumBlockSize = static_cast<int> (spec.maximumBlockSize);

    outputBuffer.setSize (2, maximumBlockSize);
    outputBuffer.clear();

    const auto peak = normalisedDesign (juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (
        sampleRate, throwEqHz, throwEqQ, juce::Decibels::decibelsToGain (throwEqGainDb)));
    throwEqLeft.setCoefficients (peak);
    throwEqRight.setCoefficients (peak);
    throwEqLeft.reset();
    throwEqRight.reset();
    blend = 0.0f;
    silence = {};
    throwBlend.store (0.0f, std::memory_order_relaxed);

    sendBuffer.setSize (2, maximumBlockSize);
    sendBuffer.clear();
    sendBufferPending.store (false, std::memory_order_relaxed);

    tank.prepare (sampleRate);

    // Setting current and target together starts each ramp at its final level, so playback does
    // not open with a glide from an old value.
    wetRamp.reset (sampleRate, wetRampSeconds);
    wetRamp.setCurrentAndTargetValue (sanitise (wetLevel.load (std::memory_order_relaxed), 0.0f, 1.0f, defaultWet));
    sendGainRamp.reset (sampleRate, sendRampSeconds);
    sendGainRamp.setCurrentAndTargetValue (deckSendGain());

    outputFilter.prepare ({ sampleRate, spec.maximumBlockSize, 2 });
    updateCombs();
}

void SpringReverb::addToSend (const juce::AudioBuffer<float>& source, int startSample, int numSamples,
                              float gain) noexcept
{
    // A NaN gain would pass the comparison alone, hence the separate finite test.
    if (! std::isfinite (gain) || gain < minimumSendGain)
        return;
    // Subtracting keeps startSample + numSamples from overflowing. For 64 samples from a
    // 512-sample source the last valid start is 448; a longer request than the source makes the
    // limit negative and is refused too.
    if (numSamples <= 0 || numSamples > sendBuffer.getNumSamples() || source.getNumChannels() == 0
        || startSample < 0 || startSample > source.getNumSamples() - numSamples)
        return;

    // A one-channel source feeds both sides, so it enters at its own level.
    for (int ch = 0; ch < sendBuffer.getNumChannels(); ++ch)
        sendBuffer.addFrom (ch, 0, source, std::min (ch, source.getNumChannels() - 1), startSample, numSamples, gain);
    // Audio is added from sample 0 of the send whatever startSample was, so several sources sent
    // for one block mix together.
    sendBufferPending.store (true, std::memory_order_relaxed);
}

void SpringReverb::setRoomSize (float size) noexcept
{
    roomSize.store (size, std::memory_order_relaxed);
    updateCombs();
}

void SpringReverb::setDamping (float amount) noexcept
{
    damping.store (amount, std::memory_order_relaxed);
    updateCombs();
}

void SpringReverb::setFreeze (bool shouldFreeze) noexcept
{
    freeze.store (shouldFreeze, std::memory_order_relaxed);
    updateCombs();
}

void SpringReverb::setWetLevel (float level) noexcept { wetLevel.store (level, std::memory_order_relaxed); }

void SpringReverb::setWidth (float amount) noexcept { width.store (amount, std::memory_order_relaxed); }

void SpringReverb::updateCombs() noexcept
{
    const auto room = sanitise (roomSize.load (std::memory_order_relaxed), 0.0f, 1.0f, defaultRoomSize);
    const auto damp = sanitise (damping.load (std::memory_order_relaxed), 0.0f, 1.0f, defaultDamping);
    // Freeze overrides the feedback without touching roomSize, so releasing it brings back the
    // feedback of the current room setting.
    combFeedback.store (freeze.load (std::memory_order_relaxed) ? freezeFeedback : feedbackFor (room),
                        std::memory_order_relaxed);
    combDampingCoefficient.store (dampingCoefficientFor (damp), std::memory_order_relaxed);
}

void SpringReverb::updateSendBandFilter() noexcept
{
    const auto low = bandLow.load (std::memory_order_relaxed);
    const auto mid = bandMid.load (std::memory_order_relaxed);
    const auto top = bandTop.load (std::memory_order_relaxed);

    // Which corners frame the chosen bands; LOW with HIGH (with or without MID) is the full range.
    auto highPass = false, lowPass = false;
    // A corner that the chosen bands do not need keeps its previous frequency; only its on flag is
    // cleared.
    auto highPassHz = hpFreq.load (std::memory_order_relaxed), lowPassHz = lpFreq.load (std::memory_order_relaxed);
    // MID alone is framed by both splits, HIGH alone is high-passed at the upper split and LOW
    // alone low-passed at the lower one. With no band chosen both filters are off, as in full
    // range, so noBandSelected tells the two apart.
    if (! low && (mid || top))
    {
        highPass = true;
        highPassHz = mid ? bandSplitLowHz : bandSplitHighHz;
    }
    if (! top && (low || mid))
    {
        lowPass = true;
        lowPassHz = mid ? bandSplitHighHz : bandSplitLowHz;
    }

    hpFreq.store (highPassHz, std::memory_order_relaxed);
    lpFreq.store (lowPassHz, std::memory_order_relaxed);
    hpOn.store (highPass, std::memory_order_relaxed);
    lpOn.store (lowPass, std::memory_order_relaxed);
    noBandSelected.store (! low && ! mid && ! top, std::memory_order_relaxed);
}

void SpringReverb::resetToDefaults() noexcept
{
    setRoomSize (resetRoomSize);
    setDamping (resetDamping);
    setWetLevel (resetWet);
    setWidth (resetWidth);
    send1.store (false, std::memory_order_relaxed);
    send2.store (false, std::memory_order_relaxed);
    // The last update sees MID and HIGH on with LOW off, which leaves a high-pass at
    // bandSplitLowHz and no low-pass.
    bandLow.store (false, std::memory_order_relaxed);
    updateSendBandFilter();
    bandMid.store (true, std::memory_order_relaxed);
    updateSendBandFilter();
    bandTop.store (true, std::memory_order_relaxed);
    updateSendBandFilter();
}

float SpringReverb::deckSendGain() const noexcept
{
    // Both decks share the one send; the louder enabled send level wins.
    const auto level = [] (const std::atomic<bool>& on, const std::atomic<float>& sendLevel) {
        return on.load (std::memory_order_relaxed) ? sanitise (sendLevel.load (std::memory_order_relaxed), 0.0f, 1.0f, 0.0f)
                                                   : 0.0f;
    };
    // Levels of 0.4 and 0.7 with both sends on give 0.7, not 1.1, so a second deck cannot push the
    // gain past 1.
    return std::max (level (send1, deck1SendLevel), level (send2, deck2SendLevel));
}
