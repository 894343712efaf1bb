#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// Convolves up to two channels with several fixed-length kernels at once, with no
// latency. Uniform partitions with overlap-save: the only state is the spectra of
// recent input, which every kernel shares, so each step may be convolved with any
// kernel or any weighted sum of kernels, and switching between them is seamless.
// A step covers at most the samples up to the next partition boundary; longer
// blocks are fed as several steps.
//
// Message thread, audio stopped: prepare().
// Message thread, any time after prepare(): transformKernel() (its own transform).
// Audio thread: clear(), samplesUntilBoundary(), beginStep(), convolveStep(), endStep().
class SharedInputConvolver
{
public:
    static constexpr int maxChannels = 2;

    // Sizes every buffer; partitions are the block size rounded up to a power of two.
    void prepare (int maxBlockSize, int kernelLength);

    int getPartitionSize() const noexcept { return partitionSize; }
    int getNumPartitions() const noexcept { return numPartitions; }

    // Floats in the spectra of one kernel (all partitions).
    int getKernelSpectraSize() const noexcept { return numPartitions * spectrumFloats; }

    // Message thread: the partition spectra of `taps` (kernelLength values) into `spectra`.
    void transformKernel (const float* taps, float* spectra) const;

    // Audio thread: forget all input (silence in the history).
    void clear() noexcept;

    int samplesUntilBoundary() const noexcept { return partitionSize - position; }

    // Audio thread: takes numSamples (<= samplesUntilBoundary()) of a channel's input.
    void beginStep (int channel, const float* input, int numSamples) noexcept;

    // Audio thread: writes this step's numSamples of the channel convolved with the
    // kernel whose spectra are given (from transformKernel, or a weighted sum of such).
    void convolveStep (int channel, const float* kernelSpectra, float* output) noexcept;

    // Audio thread: after every channel's step.
    void endStep() noexcept;

private:
    struct ChannelState
    {
        std::vector<float> previousBlock, currentBlock, currentSpectrum, history;
    };

    int partitionSize = 0, fftSize = 0, numPartitions = 0, spectrumFloats = 0, kernelLength = 0;
    int position = 0, stepSamples = 0, newestHistory = 0;
    std::unique_ptr<juce::dsp::FFT> audioFft, messageFft;
    ChannelState channels[maxChannels];
    std::vector<float> transformBuffer, accumulator;   // audio-thread scratch
};
