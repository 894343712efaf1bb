#include "engine/SharedInputConvolver.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int minPartitionSize = 64;
constexpr int maxPartitionSize = 4096;

// acc += a * b over interleaved complex values.
void multiplyAccumulate (const float* a, const float* b, float* acc, int numFloats) noexcept
{
    for (int i = 0; i < numFloats; i += 2)
    {
        const auto re = a[i] * b[i] - a[i + 1] * b[i + 1];
        const auto im = a[i] * b[i + 1] + a[i + 1] * b[i];
        acc[i] += re;
        acc[i + 1] += im;
    }
}

size_t size (int n) { return static_cast<size_t> (n); }
} // namespace

void SharedInputConvolver::prepare (int maxBlockSize, int kernelLengthIn)
{
    kernelLength = juce::jmax (1, kernelLengthIn);
    partitionSize = juce::jlimit (minPartitionSize, maxPartitionSize, juce::nextPowerOfTwo (juce::jmax (1, maxBlockSize)));
    fftSize = 2 * partitionSize;
    numPartitions = (kernelLength + partitionSize - 1) / partitionSize;
    spectrumFloats = 2 * (partitionSize + 1);

    const auto order = juce::roundToInt (std::log2 (static_cast<double> (fftSize)));
    audioFft = std::make_unique<juce::dsp::FFT> (order);
    messageFft = std::make_unique<juce::dsp::FFT> (order);   // the transform holds a lock while it runs
    transformBuffer.assign (size (2 * fftSize), 0.0f);
    accumulator.assign (size (2 * fftSize), 0.0f);

    for (auto& c : channels)
    {
        c.previousBlock.assign (size (partitionSize), 0.0f);
        c.currentBlock.assign (size (partitionSize), 0.0f);
        c.currentSpectrum.assign (size (spectrumFloats), 0.0f);
        c.history.assign (size ((numPartitions - 1) * spectrumFloats), 0.0f);
    }
    clear();
}

void SharedInputConvolver::transformKernel (const float* taps, float* spectra) const
{
    // Each partition's taps sit in the first half of the transform, zeros after:
    // overlap-save keeps the second half of each product.
    std::vector<float> buffer (size (2 * fftSize));
    for (int p = 0; p < numPartitions; ++p)
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        const auto first = p * partitionSize;
        const auto count = juce::jmin (partitionSize, kernelLength - first);
        std::copy (taps + first, taps + first + count, buffer.begin());
        messageFft->performRealOnlyForwardTransform (buffer.data(), true);
        std::copy (buffer.begin(), buffer.begin() + spectrumFloats, spectra + p * spectrumFloats);
    }
}

void SharedInputConvolver::clear() noexcept
{
    for (auto& c : channels)
    {
        std::fill (c.previousBlock.begin(), c.previousBlock.end(), 0.0f);
        std::fill (c.currentBlock.begin(), c.currentBlock.end(), 0.0f);
        std::fill (c.currentSpectrum.begin(), c.currentSpectrum.end(), 0.0f);
        std::fill (c.history.begin(), c.history.end(), 0.0f);
    }
    position = 0;
    stepSamples = 0;
    newestHistory = 0;
}

void SharedInputConvolver::beginStep (int channel, const float* input, int numSamples) noexcept
{
    auto& c = channels[channel];
    stepSamples = juce::jlimit (0, samplesUntilBoundary(), numSamples);
    std::copy (input, input + stepSamples, c.currentBlock.begin() + position);

    // The window is the last whole block followed by what has arrived of this one.
    auto* window = transformBuffer.data();
    std::copy (c.previousBlock.begin(), c.previousBlock.end(), window);
    std::copy (c.currentBlock.begin(), c.currentBlock.begin() + position + stepSamples, window + partitionSize);
    std::fill (window + partitionSize + position + stepSamples, window + transformBuffer.size(), 0.0f);
    audioFft->performRealOnlyForwardTransform (window, true);
    std::copy (window, window + spectrumFloats, c.currentSpectrum.begin());
}

void SharedInputConvolver::convolveStep (int channel, const float* kernelSpectra, float* output) noexcept
{
    const auto& c = channels[channel];
    auto* acc = accumulator.data();
    std::fill (acc, acc + spectrumFloats, 0.0f);
    multiplyAccumulate (c.currentSpectrum.data(), kernelSpectra, acc, spectrumFloats);

    const auto historyLength = numPartitions - 1;
    for (int p = 1; p < numPartitions; ++p)
    {
        const auto entry = (newestHistory - (p - 1) + historyLength) % historyLength;
        multiplyAccumulate (c.history.data() + entry * spectrumFloats, kernelSpectra + p * spectrumFloats, acc,
                            spectrumFloats);
    }

    audioFft->performRealOnlyInverseTransform (acc);
    std::copy (acc + partitionSize + position, acc + partitionSize + position + stepSamples, output);
}

void SharedInputConvolver::endStep() noexcept
{
    position += stepSamples;
    stepSamples = 0;
    if (position < partitionSize)
        return;

    const auto historyLength = numPartitions - 1;
    if (historyLength > 0)
        newestHistory = (newestHistory + 1) % historyLength;

    for (auto& c : channels)
    {
        if (historyLength > 0)
            std::copy (c.currentSpectrum.begin(), c.currentSpectrum.end(), c.history.begin() + newestHistory * spectrumFloats);
        std::swap (c.previousBlock, c.currentBlock);
        std::fill (c.currentBlock.begin(), c.currentBlock.end(), 0.0f);
    }
    position = 0;
}
