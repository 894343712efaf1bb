/*
 * Convolves the stereo input by multiplying spectra: the newest window meets the kernel's first
 * partition, older windows the later ones. A step is beginStep for the channels, convolveStep for
 * each kernel wanted, then endStep, which moves the position on. The forward transform is taken on
 * first need and kept in currentSpectrum, so further kernels in the same step cost only their
 * products and an inverse transform. When a partition fills, that spectrum enters the history
 * ring. prepare must come first, since it sizes the buffers and makes the transforms.
 */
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
}   // namespace

void SharedInputConvolver::prepare (int maxBlockSize, int kernelLengthIn)
{
    kernelLength = juce::jmax (1, kernelLengthIn);
    // Blocks of 480 and 1000 taps give partitions of 512, a transform of 1024 points, 2 partitions
    // and 2048 floats per partition spectrum.
    partitionSize = juce::jlimit (minPartitionSize, maxPartitionSize, juce::nextPowerOfTwo (juce::jmax (1, maxBlockSize)));
    fftSize = 2 * partitionSize;
    numPartitions = (kernelLength + partitionSize - 1) / partitionSize;
    spectrumFloats = 2 * fftSize;   // every bin: the packed channels' spectrum has no symmetry to lean on

    const auto order = juce::roundToInt (std::log2 (static_cast<double> (fftSize)));
    audioFft = std::make_unique<juce::dsp::FFT> (order);
    messageFft = std::make_unique<juce::dsp::FFT> (order);   // a transform may not run on two threads at once
    for (auto* spectrum : { &window, &currentSpectrum, &accumulator, &product })
        spectrum->assign (size (fftSize), {});
    // Partition 0 uses the current window, so the ring holds one spectrum fewer than there are
    // partitions, and none for a single partition.
    history.assign (size ((numPartitions - 1) * fftSize), {});
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        previousBlock[ch].assign (size (partitionSize), 0.0f);
        currentBlock[ch].assign (size (partitionSize), 0.0f);
    }
    clear();
}

void SharedInputConvolver::transformKernel (const float* taps, float* spectra) const
{
    // Each partition's taps sit in the first half of the transform, zeros after:
    // overlap-save keeps the second half of each product.
    std::vector<Complex> in (size (fftSize)), out (size (fftSize));
    for (int p = 0; p < numPartitions; ++p)
    {
        std::fill (in.begin(), in.end(), Complex {});
        const auto first = p * partitionSize;
        // The last partition may be short: 1000 taps in partitions of 512 leave 488.
        const auto count = juce::jmin (partitionSize, kernelLength - first);
        for (int i = 0; i < count; ++i)
            in[size (i)] = taps[first + i];
        messageFft->perform (in.data(), out.data(), false);
        const auto* floats = reinterpret_cast<const float*> (out.data());
        std::copy (floats, floats + spectrumFloats, spectra + p * spectrumFloats);
    }
}

void SharedInputConvolver::clear() noexcept
{
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        std::fill (previousBlock[ch].begin(), previousBlock[ch].end(), 0.0f);
        std::fill (currentBlock[ch].begin(), currentBlock[ch].end(), 0.0f);
    }
    std::fill (currentSpectrum.begin(), currentSpectrum.end(), Complex {});
    std::fill (history.begin(), history.end(), Complex {});
    position = 0;
    stepSamples = 0;
    newestHistory = 0;
    windowTransformed = true;   // silence in, silence's spectrum held
}

void SharedInputConvolver::beginStep (int channel, const float* input, int numSamples) noexcept
{
    if (channel < 0 || channel >= maxChannels)
        return;
    // With partitions of 512 and position 480, a request for 480 is cut to 32; the other 448 must
    // follow in a new step after endStep.
    stepSamples = juce::jlimit (0, samplesUntilBoundary(), numSamples);
    std::copy (input, input + stepSamples, currentBlock[channel].begin() + position);
    windowTransformed = false;
}

void SharedInputConvolver::transformWindowIfNew() noexcept
{
    if (windowTransformed)
        return;

    // The window is the last whole block followed by what has arrived of this
    // one; the rest of the current block is still zeros.
    const auto half = size (partitionSize);
    for (size_t i = 0; i < half; ++i)
    {
        window[i] = { previousBlock[0][i], previousBlock[1][i] };
        window[half + i] = { currentBlock[0][i], currentBlock[1][i] };
    }
    audioFft->perform (window.data(), currentSpectrum.data(), false);
    windowTransformed = true;
}

void SharedInputConvolver::convolveStep (const float* kernelSpectra, float* leftOutput, float* rightOutput) noexcept
{
    transformWindowIfNew();
    auto* acc = reinterpret_cast<float*> (accumulator.data());
    std::fill (acc, acc + spectrumFloats, 0.0f);
    multiplyAccumulate (reinterpret_cast<const float*> (currentSpectrum.data()), kernelSpectra, acc, spectrumFloats);

    const auto historyLength = numPartitions - 1;
    for (int p = 1; p < numPartitions; ++p)
    {
        // Higher p reads older input, and adding historyLength keeps the index from going
        // negative: with 3 entries and the newest at 0, p = 1, 2, 3 read 0, 2, 1. A single
        // partition skips the loop, so the modulo never divides by zero.
        const auto entry = (newestHistory - (p - 1) + historyLength) % historyLength;
        multiplyAccumulate (reinterpret_cast<const float*> (history.data() + entry * fftSize),
                            kernelSpectra + p * spectrumFloats, acc, spectrumFloats);
    }

    audioFft->perform (accumulator.data(), product.data(), true);
    // Circular convolution wraps into the first half, so valid output starts at partitionSize.
    // With partitions of 64, position 16 and 32 samples, 80 to 111 are read.
    const auto* result = product.data() + partitionSize + position;
    for (int i = 0; i < stepSamples; ++i)
    {
        if (leftOutput != nullptr)
            leftOutput[i] = result[i].real();
        if (rightOutput != nullptr)
            rightOutput[i] = result[i].imag();
    }
}

void SharedInputConvolver::endStep() noexcept
{
    position += stepSamples;
    stepSamples = 0;
    if (position < partitionSize)
        return;

    transformWindowIfNew();   // a step nobody convolved still belongs in the history
    const auto historyLength = numPartitions - 1;
    if (historyLength > 0)
    {
        // Overwrites the oldest spectrum, which no kernel partition reaches any more.
        newestHistory = (newestHistory + 1) % historyLength;
        std::copy (currentSpectrum.begin(), currentSpectrum.end(), history.begin() + newestHistory * fftSize);
    }
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        // Swapping copies no samples. The block taken over must then be zeroed, or a channel left
        // out of a later step would replay old input.
        std::swap (previousBlock[ch], currentBlock[ch]);
        std::fill (currentBlock[ch].begin(), currentBlock[ch].end(), 0.0f);
    }
    position = 0;
}
