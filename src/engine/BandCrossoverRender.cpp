// The audio-thread half of BandCrossover: the two paths, the gain ramps and the meters.

#include "engine/BandCrossover.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double settledGainTolerance = 1.0e-7;
constexpr float alteredGainDb = 0.05f;   // standard mode wakes beyond this
constexpr float silentBandDb = -23.5f;   // the fader's bottom is silence
constexpr float maxBandGainDb = 12.0f;   // the equaliser trims reach +12 dB
constexpr float meterFallPerBlock = 0.85f;
constexpr float meterSilentGain = 0.001f;

size_t index (int i) noexcept { return static_cast<size_t> (i); }

void zeroNonFinite (float* samples, size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;
}
constexpr size_t kernelCount = BandCrossover::numSplits;
}   // namespace

void BandCrossover::process (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), static_cast<size_t> (SharedInputConvolver::maxChannels));
    const auto numSamples = block.getNumSamples();
    if (numChannels == 0 || numSamples == 0)
        return;

    // Channels beyond two are left as they are.
    auto stereo = block.getSubsetChannelBlock (0, numChannels);
    const auto chunkSize = static_cast<size_t> (juce::jmax (1, maxBlockSize));

    if (! enabled.load (std::memory_order_relaxed))
    {
        // The block passes untouched, but the input history keeps moving so that
        // switching back on continues from the present.
        if (prepared)
            for (size_t start = 0; start < numSamples; start += chunkSize)
                writeRing (stereo.getSubBlock (start, juce::jmin (chunkSize, numSamples - start)));
        currentPath = Path::none;
        return;
    }

    // Judged before a NaN or infinity is silenced below: neither counts as silence.
    const auto silentInput = isSilent (stereo);
    if (! silentInput)
        silence.wake();

    // A NaN or infinity would stay in the filter states and the convolution history.
    for (size_t ch = 0; ch < numChannels; ++ch)
        zeroNonFinite (stereo.getChannelPointer (ch), numSamples);

    if (resetRequested.exchange (false, std::memory_order_acquire))
        tree.reset();
    applyPendingCoefficients();

    bool anyBandAltered = false;
    const auto targets = readTargetGains (anyBandAltered);
    if (! prepared)
    {
        updateMeters (stereo, true);
        return;
    }

    const auto path = firMode.load (std::memory_order_relaxed) ? Path::linearPhase : Path::standard;
    if (path == Path::linearPhase && currentPath == path && silence.isAsleep())
    {
        sleepThrough (stereo, targets);
        return;
    }
    for (size_t start = 0; start < numSamples; start += chunkSize)
        processChunk (stereo.getSubBlock (start, juce::jmin (chunkSize, numSamples - start)), path, targets, anyBandAltered);

    updateMeters (stereo, path == Path::standard && ! treeRunning);
    if (path == Path::linearPhase)
        silence.noteBlock (silentInput && isSilent (stereo), static_cast<int> (numSamples), kernelLength + maxBlockSize);
}

bool BandCrossover::isSilent (const juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        if (! SilenceWatch::isSilent (block.getChannelPointer (ch), static_cast<int> (block.getNumSamples())))
            return false;
    return true;
}

// Asleep in linear-phase mode: the kernels' whole length has passed in silence,
// so the output is the silence as it came. The input history keeps moving for a
// mode switch, and the gains stand where their short glide would have taken them.
void BandCrossover::sleepThrough (const juce::dsp::AudioBlock<float>& block, const Gains& targets) noexcept
{
    const auto chunkSize = static_cast<size_t> (juce::jmax (1, maxBlockSize));
    for (size_t start = 0; start < block.getNumSamples(); start += chunkSize)
        writeRing (block.getSubBlock (start, juce::jmin (chunkSize, block.getNumSamples() - start)));
    for (size_t k = 0; k < numBands; ++k)
        smoothedGain[k] = targets[k];
    updateMeters (block, true);
}

void BandCrossover::processChunk (juce::dsp::AudioBlock<float> chunk, Path path, const Gains& targets, bool wantTree) noexcept
{
    const auto chunkStart = ringWrite;
    writeRing (chunk);
    if (path != currentPath)
        enterPath (path, chunkStart);

    if (path == Path::linearPhase)
        processLinearPhase (chunk, targets, chunkStart);
    else
        processStandard (chunk, targets, wantTree, chunkStart);
}

void BandCrossover::writeRing (const juce::dsp::AudioBlock<float>& chunk) noexcept
{
    const auto n = static_cast<int> (chunk.getNumSamples());
    const auto mask = ringLength - 1;
    for (size_t ch = 0; ch < chunk.getNumChannels(); ++ch)
    {
        const auto* in = chunk.getChannelPointer (ch);
        auto& r = ring[ch];
        for (int i = 0; i < n; ++i)
            r[index ((ringWrite + i) & mask)] = std::isfinite (in[i]) ? in[i] : 0.0f;
    }
    ringWrite = (ringWrite + n) & mask;
}

void BandCrossover::enterPath (Path path, int chunkStart) noexcept
{
    currentPath = path;
    if (path == Path::linearPhase)
    {
        refillConvolverFromRing (chunkStart);
    }
    else
    {
        treeRunning = false;
        treeMix = 0.0f;
    }
}

void BandCrossover::refillConvolverFromRing (int chunkStart) noexcept
{
    // The convolution's state is recent input only, so replaying the history from
    // the ring makes the first block after a mode switch exact.
    convolver.clear();
    const auto historyFrames = convolver.getNumPartitions() * convolver.getPartitionSize();
    const auto mask = ringLength - 1;
    for (int done = 0; done < historyFrames;)
    {
        const auto n = juce::jmin (historyFrames - done, convolver.samplesUntilBoundary(), maxBlockSize);
        const auto from = chunkStart - historyFrames + done;
        for (int ch = 0; ch < SharedInputConvolver::maxChannels; ++ch)
        {
            for (int i = 0; i < n; ++i)
                scratch[index (i)] = ring[index (ch)][index ((from + i) & mask)];
            convolver.beginStep (ch, scratch.data(), n);
        }
        convolver.endStep();
        done += n;
    }
}

void BandCrossover::processLinearPhase (juce::dsp::AudioBlock<float> chunk, const Gains& targets, int chunkStart) noexcept
{
    const auto n = static_cast<int> (chunk.getNumSamples());
    const bool steady = gainsSettled (targets);
    if (steady)
        combineKernels (targets);
    else
        rampGains (targets, n);

    convolveChunk (chunk, steady);

    for (size_t ch = 0; ch < chunk.getNumChannels(); ++ch)
    {
        auto* out = chunk.getChannelPointer (ch);
        const auto* low0 = lowPassed[0][ch].data();
        if (steady)
            std::copy (low0, low0 + n, out);
        else
            mixBands (ch, out, n, chunkStart);
    }
}

void BandCrossover::combineKernels (const Gains& targets) noexcept
{
    // Steady gains: one kernel, the bands' low-passes and the delay weighted by
    // their gains, gives the same output as adding the bands.
    if (combinedCurrent && targets == combinedGains)
        return;
    combinedGains = targets;
    combinedCurrent = true;
    const auto spectraSize = static_cast<size_t> (convolver.getKernelSpectraSize());
    const float weights[] = { targets[0] - targets[1], targets[1] - targets[2], targets[2] - targets[3] };
    for (size_t i = 0; i < spectraSize; ++i)
        combinedSpectra[i] = targets[3] * delaySpectra[i] + weights[0] * kernelSpectra[i]
                             + weights[1] * kernelSpectra[spectraSize + i] + weights[2] * kernelSpectra[2 * spectraSize + i];
}

void BandCrossover::convolveChunk (const juce::dsp::AudioBlock<float>& chunk, bool combined) noexcept
{
    // With one combined kernel its result lands in lowPassed[0]; otherwise each
    // split's low-pass lands in its own buffer.
    const auto n = static_cast<int> (chunk.getNumSamples());
    const auto spectraSize = static_cast<size_t> (convolver.getKernelSpectraSize());
    const auto stereo = chunk.getNumChannels() > 1;
    for (int done = 0; done < n;)
    {
        const auto step = juce::jmin (n - done, convolver.samplesUntilBoundary());
        for (size_t ch = 0; ch < chunk.getNumChannels(); ++ch)
            convolver.beginStep (static_cast<int> (ch), chunk.getChannelPointer (ch) + done, step);
        const auto convolveInto = [&] (const float* spectra, std::array<std::vector<float>, SharedInputConvolver::maxChannels>& out) {
            convolver.convolveStep (spectra, out[0].data() + done, stereo ? out[1].data() + done : nullptr);
        };
        if (combined)
            convolveInto (combinedSpectra.data(), lowPassed[0]);
        else
            for (size_t k = 0; k < kernelCount; ++k)
                convolveInto (kernelSpectra.data() + k * spectraSize, lowPassed[k]);
        convolver.endStep();
        done += step;
    }
}

void BandCrossover::mixBands (size_t ch, float* out, int numSamples, int chunkStart) const noexcept
{
    // Each band is the difference of neighbouring low-passes; HIGH is the delayed
    // input less the top one, so at equal gains they add up to the delayed input.
    const auto* low0 = lowPassed[0][ch].data();
    const auto* low1 = lowPassed[1][ch].data();
    const auto* low2 = lowPassed[2][ch].data();
    const auto& r = ring[ch];
    const auto mask = ringLength - 1;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto j = index (i);
        const auto dry = r[index ((chunkStart + i - linearPhaseLatency) & mask)];
        out[i] = gainRamp[0][j] * low0[i] + gainRamp[1][j] * (low1[i] - low0[i]) + gainRamp[2][j] * (low2[i] - low1[i])
                 + gainRamp[3][j] * (dry - low2[i]);
    }
}

void BandCrossover::processStandard (juce::dsp::AudioBlock<float> chunk, const Gains& targets, bool wantTree, int chunkStart) noexcept
{
    if (! treeRunning)
    {
        if (! wantTree)
            return;   // nothing altered: the block passes untouched

        // Resting passed every band at unity; the tree starts from there, with
        // states as if it had run all along, and fades in from the dry block.
        smoothedGain = { 1.0, 1.0, 1.0, 1.0 };
        warmTreeFromRing (chunkStart);
        treeMix = 0.0f;
        treeRunning = true;
    }

    const auto n = static_cast<int> (chunk.getNumSamples());
    const bool settled = gainsSettled (targets);
    rampGains (targets, n);
    rampTreeMix ((wantTree || ! settled) ? 1.0f : 0.0f, n);

    for (size_t ch = 0; ch < chunk.getNumChannels(); ++ch)
    {
        auto* x = chunk.getChannelPointer (ch);
        tree.split (static_cast<int> (ch), x, n);
        const auto* sub = tree.getBand (0);
        const auto* bass = tree.getBand (1);
        const auto* mid = tree.getBand (2);
        const auto* high = tree.getBand (3);
        for (int i = 0; i < n; ++i)
        {
            const auto j = index (i);
            const auto sum = gainRamp[0][j] * sub[i] + gainRamp[1][j] * bass[i] + gainRamp[2][j] * mid[i] + gainRamp[3][j] * high[i];
            x[i] += treeMixRamp[j] * (sum - x[i]);
        }
    }

    if (treeMix <= 0.0f && ! wantTree)
        treeRunning = false;
}

void BandCrossover::warmTreeFromRing (int chunkStart) noexcept
{
    tree.reset();
    const auto historyFrames = ringLength - maxBlockSize;
    const auto mask = ringLength - 1;
    for (int done = 0; done < historyFrames;)
    {
        const auto n = juce::jmin (historyFrames - done, maxBlockSize);
        const auto from = chunkStart - historyFrames + done;
        for (int ch = 0; ch < LinkwitzRileyTree::maxChannels; ++ch)
        {
            for (int i = 0; i < n; ++i)
                scratch[index (i)] = ring[index (ch)][index ((from + i) & mask)];
            tree.split (ch, scratch.data(), n);
        }
        done += n;
    }
}

BandCrossover::Gains BandCrossover::readTargetGains (bool& anyBandAltered) noexcept
{
    bool kills[numBands], solos[numBands], anySolo = false;
    anyBandAltered = false;
    for (size_t k = 0; k < numBands; ++k)
    {
        kills[k] = bandKill[k].load (std::memory_order_relaxed);
        solos[k] = bandSolo[k].load (std::memory_order_relaxed);
        anySolo = anySolo || solos[k];
        const auto db = bandGainDb[k].load (std::memory_order_relaxed);
        if (std::isfinite (db))   // otherwise the last sane gain stays
            lastGainDb[k] = juce::jmin (db, maxBandGainDb);
        anyBandAltered = anyBandAltered || kills[k] || solos[k] || std::abs (lastGainDb[k]) > alteredGainDb;
    }

    Gains targets {};
    for (size_t k = 0; k < numBands; ++k)
    {
        const bool silent = kills[k] || (anySolo && ! solos[k]) || lastGainDb[k] <= silentBandDb;   // a kill beats a solo
        targets[k] = silent ? 0.0f : juce::Decibels::decibelsToGain (lastGainDb[k], -1000.0f);
    }
    return targets;
}

bool BandCrossover::gainsSettled (const Gains& targets) noexcept
{
    for (size_t k = 0; k < numBands; ++k)
        if (std::abs (targets[k] - smoothedGain[k]) >= settledGainTolerance)
            return false;
    for (size_t k = 0; k < numBands; ++k)
        smoothedGain[k] = targets[k];
    return true;
}

void BandCrossover::rampGains (const Gains& targets, int numSamples) noexcept
{
    // The same ramp serves both channels.
    for (size_t k = 0; k < numBands; ++k)
    {
        auto* ramp = gainRamp[k].data();
        auto s = smoothedGain[k];
        const double target = targets[k];
        if (std::abs (target - s) < settledGainTolerance)
        {
            std::fill (ramp, ramp + numSamples, targets[k]);
            smoothedGain[k] = target;
            continue;
        }
        for (int i = 0; i < numSamples; ++i)
        {
            s += (target - s) * smoothingCoefficient;
            ramp[i] = static_cast<float> (s);
        }
        smoothedGain[k] = s;
    }
}

void BandCrossover::rampTreeMix (float target, int numSamples) noexcept
{
    auto* ramp = treeMixRamp.data();
    for (int i = 0; i < numSamples; ++i)
    {
        treeMix = target > treeMix ? juce::jmin (target, treeMix + treeMixStep) : juce::jmax (target, treeMix - treeMixStep);
        ramp[i] = treeMix;
    }
}

void BandCrossover::updateMeters (const juce::dsp::AudioBlock<float>& block, bool resting) noexcept
{
    const auto range = block.findMinAndMax();
    const auto peak = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));
    for (size_t k = 0; k < numBands; ++k)
    {
        const bool falling = resting || smoothedGain[k] < meterSilentGain;
        const auto level = falling ? bandLevel[k].load (std::memory_order_relaxed) * meterFallPerBlock : peak;
        bandLevel[k].store (level, std::memory_order_relaxed);
    }
}
