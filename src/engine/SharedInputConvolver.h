#pragma once

#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <memory>
#include <vector>

// Convolves two channels with several fixed-length real kernels at once, with no
// latency. Uniform partitions with overlap-save: the only state is the spectra of
// recent input, which every kernel shares, so each step may be convolved with any
// kernel or any weighted sum of kernels, and switching between them is seamless.
// A step covers at most the samples up to the next partition boundary; longer
// blocks are fed as several steps.
//
// Both channels travel in one complex transform, the left as the real part and
// the right as the imaginary part: a real kernel's spectrum multiplies the two
// alike, so one forward and one inverse transform serve the pair. (The complex
// transforms are also the ones whose FFTW plans never allocate as they run.)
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

    // Audio thread: takes numSamples (<= samplesUntilBoundary()) of a channel's
    // input. Every channel given in a step gets the same count; one not given
    // hears silence for the step.
    void beginStep (int channel, const float* input, int numSamples) noexcept;

    // Audio thread: writes this step's samples of each channel convolved with the
    // kernel whose spectra are given (from transformKernel, or a weighted sum of
    // such); a null output is skipped.
    void convolveStep (const float* kernelSpectra, float* leftOutput, float* rightOutput) noexcept;

    // Audio thread: after every channel's step.
    void endStep() noexcept;

private:
    using Complex = std::complex<float>;

    void transformWindowIfNew() noexcept;

    int partitionSize = 0, fftSize = 0, numPartitions = 0, spectrumFloats = 0, kernelLength = 0;
    int position = 0, stepSamples = 0, newestHistory = 0;
    bool windowTransformed = true;
    std::unique_ptr<juce::dsp::FFT> audioFft, messageFft;
    std::vector<float> previousBlock[maxChannels], currentBlock[maxChannels];
    std::vector<Complex> window, currentSpectrum, history, accumulator, product;   // audio thread
};
