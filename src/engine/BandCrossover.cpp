/*
 * Sizes the crossover's buffers and carries filter designs from the message thread to the audio
 * thread. prepare() designs and adopts both filter sets itself. Later split changes compute
 * designs outside coefficientLock, copy them into the staged members under it and raise
 * coefficientsPending; while enabled, process() calls applyPendingCoefficients() once per block to
 * copy them into the live tree and kernels. Gains, kills and solos skip this route, being atomics.
 */
#include "engine/BandCrossover.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float minSplitHz = 20.0f;
constexpr float maxSplitHz = 20000.0f;
constexpr double maxDesignFractionOfRate = 0.49;   // keeps every design below Nyquist
constexpr double fallbackRate = 44100.0;
constexpr size_t numKernels = BandCrossover::numSplits;
}   // namespace

BandCrossover::BandCrossover()
{
    for (int band = 0; band < numBands; ++band)
    {
        bandGainDb[static_cast<size_t> (band)].store (0.0f);
        bandKill[static_cast<size_t> (band)].store (false);
        bandSolo[static_cast<size_t> (band)].store (false);
        bandLevel[static_cast<size_t> (band)].store (0.0f);
    }
}

void BandCrossover::prepare (double rate, int maxBlock)
{
    prepared = false;
    sampleRate = (std::isfinite (rate) && rate > 0.0) ? rate : fallbackRate;
    maxBlockSize = juce::jmax (1, maxBlock);
    const auto frames = static_cast<size_t> (maxBlockSize);

    tree.prepare (maxBlockSize);
    convolver.prepare (maxBlockSize, kernelLength);
    const auto spectraSize = static_cast<size_t> (convolver.getKernelSpectraSize());
    kernelSpectra.assign (numKernels * spectraSize, 0.0f);
    stagedKernelSpectra.assign (numKernels * spectraSize, 0.0f);
    combinedSpectra.assign (spectraSize, 0.0f);
    combinedCurrent = false;
    delaySpectra.assign (spectraSize, 0.0f);
    std::vector<float> delayTaps (static_cast<size_t> (kernelLength), 0.0f);
    // A lone 1 at tap 511 is a pure delay. combineKernels() weights its spectrum with the high
    // band's gain: with every gain at 1 the three low-pass weights are 0 and only this delay
    // remains.
    delayTaps[static_cast<size_t> (linearPhaseLatency)] = 1.0f;
    convolver.transformKernel (delayTaps.data(), delaySpectra.data());

    for (auto& split : lowPassed)
        for (auto& channel : split)
            channel.assign (frames, 0.0f);
    for (auto& ramp : gainRamp)
        ramp.assign (frames, 1.0f);
    treeMixRamp.assign (frames, 0.0f);
    scratch.assign (frames, 0.0f);

    // Room for the dry delay of the longest block, and for the input history that
    // rebuilds the convolution when linear-phase mode comes back.
    const auto historyFrames = convolver.getNumPartitions() * convolver.getPartitionSize();
    // A power of two lets index & (ringLength - 1) wrap, negative offsets included. With
    // maxBlockSize 512 the first term is 1031, so the ring holds at least 2048 frames.
    ringLength = juce::nextPowerOfTwo (juce::jmax (maxBlockSize + linearPhaseLatency + 8, historyFrames + maxBlockSize));
    for (auto& channel : ring)
        channel.assign (static_cast<size_t> (ringLength), 0.0f);
    ringWrite = 0;

    // At 44100 Hz the time constant is 88.2 samples, so each sample closes about 1.13 % of the
    // remaining distance to the target gain.
    smoothingCoefficient = 1.0 - std::exp (-1.0 / (gainSmoothingSeconds * sampleRate));
    treeMixStep = static_cast<float> (1.0 / (treeCrossfadeSeconds * sampleRate));
    // Matches neither real path, so the first chunk goes through enterPath(), which refills the
    // convolver or puts the tree to rest.
    currentPath = Path::none;
    silence = {};
    treeRunning = false;
    treeMix = 0.0f;

    updateIirCoefficients();
    updateFirKernels();
    applyPendingCoefficients();
    prepared = true;
}

void BandCrossover::setSplitFrequency (int split, float hz)
{
    if (split >= 0 && split < numSplits && std::isfinite (hz))
        splitFrequencies[static_cast<size_t> (split)] = juce::jlimit (minSplitHz, maxSplitHz, hz);

    updateIirCoefficients();
    if (prepared)
        updateFirKernels();
}

void BandCrossover::setBandGain (int band, float gainDb) noexcept
{
    // Stored unclamped: readTargetGains() caps it at +12 dB and keeps the last finite value when
    // this one is not.
    if (band >= 0 && band < numBands)
        bandGainDb[static_cast<size_t> (band)].store (gainDb, std::memory_order_relaxed);
}

void BandCrossover::setBandKill (int band, bool killed) noexcept
{
    if (band >= 0 && band < numBands)
        bandKill[static_cast<size_t> (band)].store (killed, std::memory_order_relaxed);
}

void BandCrossover::setBandSolo (int band, bool soloed) noexcept
{
    if (band >= 0 && band < numBands)
        bandSolo[static_cast<size_t> (band)].store (soloed, std::memory_order_relaxed);
}

void BandCrossover::sanitiseSplits()
{
    // The session reader stores splits directly; a NaN would poison every design.
    for (size_t i = 0; i < numSplits; ++i)
    {
        auto& hz = splitFrequencies[i];
        hz = std::isfinite (hz) ? juce::jlimit (minSplitHz, maxSplitHz, hz) : lastGoodSplits[i];
        lastGoodSplits[i] = hz;
    }
}

float BandCrossover::designableHz (float hz) const noexcept
{
    // At 32000 Hz the limit is 15680 Hz, so a 20000 Hz split is designed there; the stored split
    // keeps its value for a later, higher rate.
    return juce::jmin (hz, static_cast<float> (maxDesignFractionOfRate * sampleRate));
}

void BandCrossover::updateIirCoefficients()
{
    sanitiseSplits();
    std::array<float, numSplits> splits {};
    for (size_t i = 0; i < numSplits; ++i)
        splits[i] = designableHz (splitFrequencies[i]);
    const auto sets = LinkwitzRileyTree::design (sampleRate, splits);

    HandOverLock::ScopedWrite write (coefficientLock);
    stagedSets = sets;
    iirPending = true;
    // Raised under the lock, where applyPendingCoefficients() also clears it, so clearing an older
    // hand-over cannot wipe out a newer one.
    coefficientsPending.store (true, std::memory_order_release);
}

void BandCrossover::updateFirKernels()
{
    if (stagedKernelSpectra.empty())   // not prepared: nothing to convolve with yet
        return;

    sanitiseSplits();
    const auto spectraSize = static_cast<size_t> (convolver.getKernelSpectraSize());
    // Allocation and transforms come before the lock, leaving only a copy under it. Split k starts
    // at k * spectraSize, the layout convolveChunk() and combineKernels() read.
    std::vector<float> spectra (numKernels * spectraSize);
    for (size_t k = 0; k < numKernels; ++k)
    {
        const auto taps = designLowPassKernel (sampleRate, designableHz (splitFrequencies[k]));
        convolver.transformKernel (taps.data(), spectra.data() + k * spectraSize);
    }

    HandOverLock::ScopedWrite write (coefficientLock);
    std::copy (spectra.begin(), spectra.end(), stagedKernelSpectra.begin());
    kernelsPending = true;
    coefficientsPending.store (true, std::memory_order_release);
}

void BandCrossover::reset() noexcept
{
    // process() then clears the tree's states, not the input ring or the convolver. While disabled
    // it returns before reading the flag, so the request waits.
    resetRequested.store (true, std::memory_order_release);
}

int BandCrossover::getLatencySamples() const noexcept
{
    const auto linearPhase = prepared && firMode.load (std::memory_order_relaxed)
                             && enabled.load (std::memory_order_relaxed);
    return linearPhase ? linearPhaseLatency : 0;
}

std::vector<float> BandCrossover::designLowPassKernel (double rate, float splitHz)
{
    // Windowed sinc, four-term Blackman-Harris window, in double precision.
    const auto n = static_cast<size_t> (kernelLength);
    const auto span = static_cast<double> (kernelLength - 1);
    const auto cutoff = 2.0 * static_cast<double> (splitHz) / rate;
    std::vector<double> taps (n);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const auto m = static_cast<double> (i) - static_cast<double> (linearPhaseLatency);
        const auto sinc = m == 0.0 ? cutoff : std::sin (juce::MathConstants<double>::pi * cutoff * m) / (juce::MathConstants<double>::pi * m);
        const auto phase = juce::MathConstants<double>::twoPi * static_cast<double> (i) / span;
        // The terms add up to 1 at the centre tap and to 0.00006 at both ends, so the truncated
        // sinc fades out instead of stopping abruptly.
        const auto window = 0.35875 - 0.48829 * std::cos (phase) + 0.14128 * std::cos (2.0 * phase) - 0.01168 * std::cos (3.0 * phase);
        taps[i] = sinc * window;
        sum += taps[i];
    }

    // Equal gain at 0 Hz makes the low-pass differences in mixBands() cancel there, which keeps DC
    // in the lowest band.
    const auto scale = sum > 0.0 ? 1.0 / sum : 1.0;   // unity gain at 0 Hz
    std::vector<float> result (n);
    for (size_t i = 0; i < n; ++i)
        result[i] = static_cast<float> (taps[i] * scale);
    return result;
}

void BandCrossover::applyPendingCoefficients() noexcept
{
    if (! coefficientsPending.load (std::memory_order_acquire))
        return;

    // Does not wait: on failure the pending flag stays raised, so the next enabled block tries
    // again.
    HandOverLock::ScopedTryRead read (coefficientLock);
    if (! read.isLocked())
        return;   // busy: the previous designs stay one more block

    if (iirPending)
        tree.adoptCoefficients (stagedSets);
    if (kernelsPending && stagedKernelSpectra.size() == kernelSpectra.size())
    {
        std::copy (stagedKernelSpectra.begin(), stagedKernelSpectra.end(), kernelSpectra.begin());
        // combinedSpectra was weighted from the old kernels; with steady gains nothing else would
        // cause it to be remade.
        combinedCurrent = false;
    }
    iirPending = false;
    kernelsPending = false;
    coefficientsPending.store (false, std::memory_order_relaxed);
}
