#pragma once

#include "engine/HandOverLock.h"
#include "engine/LinkwitzRileyTree.h"
#include "engine/SharedInputConvolver.h"
#include "engine/SilenceWatch.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// Splits the deck mix into four bands (sub, bass, mid, high) at three split
// frequencies and puts them back with a gain, a kill and a solo per band, so the
// performer can pull the bass out of the mix or play only the tops. With every band
// at 0 dB both modes give the input back:
// - linear-phase mode (the default): three windowed-sinc low-passes by partitioned
//   FFT convolution; the output is 511 samples late (getLatencySamples()).
// - standard mode: a Linkwitz-Riley tree with no latency; while no band is altered
//   the block passes untouched and the tree rests.
//
// Message thread, audio stopped: prepare().
// Message thread: setSplitFrequency(), updateIirCoefficients(), updateFirKernels(),
//   reset() (carried out by the audio thread at its next block).
// Any thread, lock-free: setBandGain(), setBandKill(), setBandSolo(), the public
//   atomics (read once per block by the audio thread), getLatencySamples().
// Audio thread: process(); the caller keeps denormals flushed (the engine does,
//   once per callback). In linear-phase mode, silent for longer than its kernels,
//   it sleeps (SilenceWatch.h) until the deck mix sounds again.
class BandCrossover
{
public:
    static constexpr int numBands = 4;
    static constexpr int numSplits = 3;
    static constexpr int kernelLength = 1023;
    static constexpr int linearPhaseLatency = kernelLength / 2;

    BandCrossover();

    void prepare (double sampleRate, int maxBlockSize);
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    // Clamped to 20..20000 Hz; a non-finite value or an index outside 0..2 stores
    // nothing. Either way both designs are rebuilt from the current splits.
    void setSplitFrequency (int split, float hz);
    void setBandGain (int band, float gainDb) noexcept;
    void setBandKill (int band, bool killed) noexcept;
    void setBandSolo (int band, bool soloed) noexcept;

    void updateIirCoefficients();
    void updateFirKernels();
    void reset() noexcept;

    int getLatencySamples() const noexcept;
    int getDelayRingLength() const noexcept { return ringLength; }

    // Unity gain at 0 Hz; kernelLength taps centred on linearPhaseLatency.
    static std::vector<float> designLowPassKernel (double sampleRate, float splitHz);

    // Written by the message thread only (panels, MIDI, session reader).
    std::array<float, numSplits> splitFrequencies { 90.0f, 200.0f, 4500.0f };

    std::array<std::atomic<float>, numBands> bandGainDb;
    std::array<std::atomic<bool>, numBands> bandKill, bandSolo;
    std::array<std::atomic<float>, numBands> bandLevel;   // linear peak, written by the audio thread
    std::atomic<bool> enabled { true };
    std::atomic<bool> firMode { true };

private:
    static constexpr double gainSmoothingSeconds = 0.002;   // one-pole time constant of every band gain
    static constexpr double treeCrossfadeSeconds = 0.005;   // dry <-> tree when standard mode wakes or rests

    enum class Path
    {
        none,
        linearPhase,
        standard
    };
    using Gains = std::array<float, numBands>;

    void sanitiseSplits();
    float designableHz (float hz) const noexcept;
    void applyPendingCoefficients() noexcept;

    void processChunk (juce::dsp::AudioBlock<float> chunk, Path path, const Gains& targets, bool wantTree) noexcept;
    void writeRing (const juce::dsp::AudioBlock<float>& chunk) noexcept;
    void enterPath (Path path, int chunkStart) noexcept;
    void refillConvolverFromRing (int chunkStart) noexcept;
    void processLinearPhase (juce::dsp::AudioBlock<float> chunk, const Gains& targets, int chunkStart) noexcept;
    void combineKernels (const Gains& targets) noexcept;
    void convolveChunk (const juce::dsp::AudioBlock<float>& chunk, bool combined) noexcept;
    void mixBands (size_t channel, float* out, int numSamples, int chunkStart) const noexcept;
    void processStandard (juce::dsp::AudioBlock<float> chunk, const Gains& targets, bool wantTree, int chunkStart) noexcept;
    void warmTreeFromRing (int chunkStart) noexcept;

    Gains readTargetGains (bool& anyBandAltered) noexcept;
    bool gainsSettled (const Gains& targets) noexcept;
    void rampGains (const Gains& targets, int numSamples) noexcept;
    void rampTreeMix (float target, int numSamples) noexcept;
    void updateMeters (const juce::dsp::AudioBlock<float>& block, bool resting) noexcept;
    static bool isSilent (const juce::dsp::AudioBlock<float>& block) noexcept;
    void sleepThrough (const juce::dsp::AudioBlock<float>& block, const Gains& targets) noexcept;

    double sampleRate = 44100.0;
    int maxBlockSize = 0;
    bool prepared = false;

    // Hand-over from the message thread: one lock for both designs.
    HandOverLock coefficientLock;
    std::atomic<bool> coefficientsPending { false };
    bool iirPending = false, kernelsPending = false;
    LinkwitzRileyTree::CoefficientSets stagedSets {};
    std::vector<float> stagedKernelSpectra;
    std::array<float, numSplits> lastGoodSplits { 90.0f, 200.0f, 4500.0f };
    std::atomic<bool> resetRequested { false };

    // Audio thread.
    LinkwitzRileyTree tree;
    SharedInputConvolver convolver;
    std::vector<float> kernelSpectra;   // three low-passes, one after another
    std::vector<float> delaySpectra;    // a pure delay of linearPhaseLatency
    std::vector<float> combinedSpectra;
    // The gains combinedSpectra was last weighted with; it is remade only when they
    // or the kernels change, as steady gains keep it the same block after block.
    Gains combinedGains {};
    bool combinedCurrent = false;
    std::array<std::array<std::vector<float>, SharedInputConvolver::maxChannels>, numSplits> lowPassed;
    std::array<std::vector<float>, numBands> gainRamp;
    std::vector<float> treeMixRamp;
    std::array<std::vector<float>, SharedInputConvolver::maxChannels> ring;
    std::vector<float> scratch;
    int ringLength = 0, ringWrite = 0;

    std::array<double, numBands> smoothedGain { 1.0, 1.0, 1.0, 1.0 };
    Gains lastGainDb {};
    double smoothingCoefficient = 0.0;   // double, so the ramps reach their targets instead of stalling a few ulps short
    Path currentPath = Path::none;
    bool treeRunning = false;
    float treeMix = 0.0f;   // 0: the dry block, 1: the tree's sum
    float treeMixStep = 1.0f;
    SilenceWatch silence;
};
