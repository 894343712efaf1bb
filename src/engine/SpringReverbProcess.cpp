// The audio-thread half of SpringReverb: one block's send, tank, stereo image,
// THROW colour and wet output.

#include "engine/SpringReverb.h"

#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

void SpringReverb::process (juce::dsp::AudioBlock<float> block) noexcept
{
    if (! tank.isPrepared() || maximumBlockSize <= 0)
        return;

    if (enabled.load (std::memory_order_relaxed) && block.getNumChannels() > 0)
    {
        const auto total = block.getNumSamples();
        const auto silentSend = sendIsSilent (block);
        if (silentSend && silence.isAsleep())
        {
            sleepThrough (static_cast<int> (total));
        }
        else
        {
            if (! silentSend)
                silence.wake();
            // A device may hand over more than it promised; the buffers hold one prepared block.
            heldPeak = 0.0f;
            const auto chunkSize = static_cast<size_t> (maximumBlockSize);
            for (size_t start = 0; start < total; start += chunkSize)
                processChunk (block.getSubBlock (start, std::min (chunkSize, total - start)), static_cast<int> (start));
            silence.noteBlock (silentSend && SilenceWatch::isQuiet (heldPeak), static_cast<int> (total),
                               tank.getTailSamples());
        }
    }
    else
    {
        // Switched off, the tank simply stands still and nothing of it is heard:
        // the meter says so at once.
        outputLevel.store (0.0f, std::memory_order_relaxed);
    }
    // This block's extra sends are dropped either way.
    discardSends();
}

bool SpringReverb::sendIsSilent (const juce::dsp::AudioBlock<float>& block) const noexcept
{
    const auto extra = juce::jmin (static_cast<int> (block.getNumSamples()), sendBuffer.getNumSamples());
    if (sendBufferPending.load (std::memory_order_relaxed)
        && ! (SilenceWatch::isSilent (sendBuffer.getReadPointer (0), extra)
              && SilenceWatch::isSilent (sendBuffer.getReadPointer (1), extra)))
        return false;
    if (deckSendGain() <= 0.0f && sendGainRamp.getCurrentValue() <= 0.0f)
        return true;   // the decks' send is shut: what the block holds never enters
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        if (! SilenceWatch::isSilent (block.getChannelPointer (ch), static_cast<int> (block.getNumSamples())))
            return false;
    return true;
}

// Asleep, the glides still move as if the block had run, so a wet level, send or
// THROW changed in the silence stands where it would have on waking.
void SpringReverb::sleepThrough (int numSamples) noexcept
{
    sendGainRamp.setTargetValue (deckSendGain());
    sendGainRamp.skip (numSamples);
    wetRamp.setTargetValue (sanitise (wetLevel.load (std::memory_order_relaxed), 0.0f, 1.0f, defaultWet));
    wetRamp.skip (numSamples);
    const auto throwing = throwActive.load (std::memory_order_relaxed);
    const auto blendTarget = throwing ? 1.0f : 0.0f;
    const auto blendStep = throwing ? throwRisePerSample : throwFallPerSample;
    blend = blendTarget + (blend - blendTarget) * std::pow (1.0f - blendStep, static_cast<float> (numSamples));
    throwBlend.store (blend, std::memory_order_relaxed);
    updateMeter (0.0f);
}

SpringReverb::BlockSettings SpringReverb::readSettings (int numChannels) noexcept
{
    BlockSettings s;
    s.sendGainPerChannel = 1.0f / static_cast<float> (std::max (1, numChannels));
    sendGainRamp.setTargetValue (deckSendGain());

    const auto twoPiOverRate = juce::MathConstants<float>::twoPi / static_cast<float> (sampleRate);
    s.throwing = throwActive.load (std::memory_order_relaxed);
    s.throwPole = 1.0f - throwHighPassHz * twoPiOverRate;
    s.sendSilent = noBandSelected.load (std::memory_order_relaxed);
    s.highPassOn = hpOn.load (std::memory_order_relaxed);
    s.lowPassOn = lpOn.load (std::memory_order_relaxed);
    const auto highPassHz = sanitise (hpFreq.load (std::memory_order_relaxed), 0.0f, 1.0e6f, bandSplitLowHz);
    const auto lowPassHz = sanitise (lpFreq.load (std::memory_order_relaxed), 0.0f, 1.0e6f, bandSplitHighHz);
    s.highPassPole = juce::jlimit (0.0f, maximumHighPassPole, 1.0f - highPassHz * twoPiOverRate);
    s.lowPassCoefficient = juce::jlimit (0.0f, 1.0f, lowPassHz * twoPiOverRate);

    s.width = sanitise (width.load (std::memory_order_relaxed), 0.0f, 1.0f, defaultWidth);
    wetRamp.setTargetValue (sanitise (wetLevel.load (std::memory_order_relaxed), 0.0f, 1.0f, defaultWet));

    tank.setDispersion (sanitise (dispersion.load (std::memory_order_relaxed), 0.0f, maximumDispersion,
                                  defaultDispersion));
    tank.setCombs (sanitise (combFeedback.load (std::memory_order_relaxed), minimumFeedback, freezeFeedback,
                             feedbackFor (defaultRoomSize)),
                   sanitise (combDampingCoefficient.load (std::memory_order_relaxed), minimumDampingCoefficient,
                             dampingCoefficientFor (0.0f), dampingCoefficientFor (defaultDamping)));
    return s;
}

void SpringReverb::processChunk (juce::dsp::AudioBlock<float> chunk, int offsetInBlock) noexcept
{
    const auto settings = readSettings (static_cast<int> (chunk.getNumChannels()));
    float tankCheck = 0.0f;
    renderWet (chunk, offsetInBlock, settings, tankCheck);
    addWet (chunk, tankCheck);
}

// Runs once a sample in renderWet(): inlined there, nothing is saved and reloaded round the call.
__attribute__ ((always_inline)) inline float SpringReverb::takeSend (const juce::dsp::AudioBlock<float>& chunk, int sample, int offsetInBlock,
                                                                     const BlockSettings& settings) noexcept
{
    auto x = 0.0f;
    const auto gain = sendGainRamp.getNextValue();
    if (gain > 0.0f)
    {
        auto sum = 0.0f;
        for (size_t ch = 0; ch < chunk.getNumChannels(); ++ch)
            sum += chunk.getSample (static_cast<int> (ch), sample);
        x = gain * settings.sendGainPerChannel * sum;
    }

    const auto sendIndex = offsetInBlock + sample;
    if (sendBufferPending.load (std::memory_order_relaxed) && sendIndex < sendBuffer.getNumSamples())
        x += 0.5f * (sendBuffer.getSample (0, sendIndex) + sendBuffer.getSample (1, sendIndex));

    // One bad sample would otherwise circulate in the combs for good.
    return std::isfinite (x) ? x : 0.0f;
}

float SpringReverb::filterSend (float x, const BlockSettings& settings) noexcept
{
    if (settings.throwing)
    {
        const auto s = x + settings.throwPole * throwHighPassState;
        x = s - throwHighPassState;
        throwHighPassState = s;
        return x;
    }
    if (settings.sendSilent)
        return 0.0f;
    if (settings.highPassOn)
    {
        const auto s = x + settings.highPassPole * sendHighPassState;
        x = s - sendHighPassState;
        sendHighPassState = s;
    }
    if (settings.lowPassOn)
    {
        sendLowPassState += settings.lowPassCoefficient * (x - sendLowPassState);
        x = sendLowPassState;
    }
    return x;
}

void SpringReverb::renderWet (const juce::dsp::AudioBlock<float>& chunk, int offsetInBlock,
                              const BlockSettings& settings, float& tankCheck) noexcept
{
    const auto n = static_cast<int> (chunk.getNumSamples());
    const auto stereo = chunk.getNumChannels() > 1;
    auto* outLeft = outputBuffer.getWritePointer (0);
    auto* outRight = outputBuffer.getWritePointer (1);
    const auto blendTarget = settings.throwing ? 1.0f : 0.0f;
    const auto blendStep = settings.throwing ? throwRisePerSample : throwFallPerSample;
    const auto saturate = FastMath::tanhForThisBlock();

    // The send, then the tank over the whole chunk, then the wet: the output
    // buffer holds the send and then the tank's two groups in between.
    for (int i = 0; i < n; ++i)
        outLeft[i] = filterSend (takeSend (chunk, i, offsetInBlock, settings), settings);
    tank.process (outLeft, outLeft, outRight, n);

    for (int i = 0; i < n; ++i)
    {
        const auto groupA = outLeft[i], groupB = outRight[i];
        tankCheck += groupA + groupB;
        heldPeak = std::max ({ heldPeak, std::abs (groupA), std::abs (groupB) });

        const auto mid = 0.5f * (groupA + groupB);
        const auto side = 0.5f * settings.width * (groupA - groupB);
        const auto sides = saturate.pair (FastMath::DoublePair { saturationDrive * (mid + side), saturationDrive * (mid - side) });
        auto left = static_cast<float> (sides[0]);
        auto right = static_cast<float> (sides[1]);

        // The equalisers run all the time so the colour fades in without a start-up
        // transient; their drive is only worked out while the colour is heard.
        blend += (blendTarget - blend) * blendStep;
        const auto thrownLeft = throwEqLeft.processSample (left);
        const auto thrownRight = throwEqRight.processSample (right);
        if (blend > 0.0f)
        {
            const auto thrown = saturate.pair (FastMath::DoublePair { thrownLeft, thrownRight });
            left += (static_cast<float> (thrown[0]) - left) * blend;
            right += (static_cast<float> (thrown[1]) - right) * blend;
        }

        const auto gain = wetOutputScale * wetRamp.getNextValue();
        if (stereo)
        {
            outLeft[i] = gain * left;
            outRight[i] = gain * right;
        }
        else
        {
            outLeft[i] = gain * 0.5f * (left + right);
        }
    }
    throwBlend.store (blend, std::memory_order_relaxed);
}

void SpringReverb::addWet (juce::dsp::AudioBlock<float> chunk, float tankCheck) noexcept
{
    // A non-finite tank (an absurd input overflowed it) is emptied before the output
    // filter could take the fault into its own state; nothing is added this block.
    if (! std::isfinite (tankCheck))
    {
        clearAfterFault();
        updateMeter (0.0f);
        return;
    }

    const auto n = chunk.getNumSamples();
    const auto numOut = std::min<size_t> (2, chunk.getNumChannels());
    auto wet = juce::dsp::AudioBlock<float> (outputBuffer).getSubsetChannelBlock (0, numOut).getSubBlock (0, n);
    outputFilter.process (wet);

    auto peak = 0.0f;
    auto probe = 0.0f;   // any NaN or infinity makes the sum non-finite
    for (size_t ch = 0; ch < numOut; ++ch)
    {
        const auto* samples = wet.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
        {
            peak = std::max (peak, std::abs (samples[i]));
            probe += samples[i];
        }
    }
    if (! std::isfinite (probe))
    {
        clearAfterFault();
        updateMeter (0.0f);
        return;
    }
    heldPeak = std::max (heldPeak, peak);   // a resonant output filter may still ring

    for (size_t ch = 0; ch < numOut; ++ch)
        juce::FloatVectorOperations::add (chunk.getChannelPointer (ch), wet.getChannelPointer (ch), static_cast<int> (n));
    updateMeter (peak);
}

void SpringReverb::updateMeter (float peak) noexcept
{
    outputLevel.store (meterKeep * outputLevel.load (std::memory_order_relaxed) + (1.0f - meterKeep) * peak,
                       std::memory_order_relaxed);
}

void SpringReverb::clearAfterFault() noexcept
{
    tank.clear();
    throwEqLeft.reset();
    throwEqRight.reset();
    throwHighPassState = sendHighPassState = sendLowPassState = 0.0f;
}

void SpringReverb::discardSends() noexcept
{
    if (sendBufferPending.exchange (false, std::memory_order_relaxed))
        sendBuffer.clear();
}
