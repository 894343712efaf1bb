#pragma once

#include "engine/FastMath.h"
#include "engine/FloatLanes.h"
#include "engine/HandOverLock.h"
#include "engine/SilenceWatch.h"
#include "engine/Biquad.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// A parameter's safe range, and the value to fall back on when a session file or
// a controller hands over NaN or infinity.
struct TapeDelayRange
{
    float minimum, maximum, fallback;

    float sanitise (float value) const noexcept
    {
        return std::isfinite (value) ? juce::jlimit (minimum, maximum, value) : fallback;
    }
};

// Tape-style echo: a stereo loop as long as the longest echo time (with room
// for the wow and flutter swing) whose read head wanders with wow,
// flutter and an optional random sample-and-hold, darkened and thinned by tape
// filters and soft saturation in the feedback path, able to hold its loop (INF).
// Other blocks feed it through a send ring before it runs; its wet echo is added
// to the block it processes.
//
// Message thread, audio stopped: prepare().
// Message thread (or MIDI, any time): the set…() functions, the update…()
// functions, resetToDefaults() and direct stores into the public atomics.
// Coefficient sets are designed there and handed over through a HandOverLock.
// Audio thread: sendIn(), process(), processWithInput(), copySettingsFrom().
// Each reads every parameter once per block and sanitises it; none allocates,
// waits or locks beyond one try of the hand-over lock. The caller keeps
// denormals flushed (the engine does, once per callback). With nothing sent and
// its loop under -120 dBFS for longer than one pass round it, the echo sleeps
// (SilenceWatch.h) until something is sent again.
class TapeDelay
{
public:
    static constexpr TapeDelayRange wowRateRange { 0.0f, 3.0f, 0.5f };         // Hz
    static constexpr TapeDelayRange wowDepthRange { 0.0f, 2.0f, 0.4f };        // ms
    static constexpr TapeDelayRange flutterRateRange { 0.0f, 15.0f, 6.0f };    // Hz
    static constexpr TapeDelayRange flutterDepthRange { 0.0f, 0.5f, 0.08f };   // ms
    static constexpr TapeDelayRange saturationRange { 0.0f, 4.0f, 1.5f };      // drive
    static constexpr TapeDelayRange tapeLowPassRange { 1000.0f, 20000.0f, 4500.0f };
    static constexpr TapeDelayRange delayMsRange { 1.0f, 2000.0f, 375.0f };
    static constexpr TapeDelayRange feedbackRange { 0.0f, 1.15f, 0.31f };
    static constexpr TapeDelayRange feedbackRampRange { 0.0f, 10.0f, 0.05f };   // s
    static constexpr TapeDelayRange levelRange { 0.0f, 1.0f, 1.0f };            // mix, output, send levels
    static constexpr TapeDelayRange sandHRateRange { 0.1f, 20.0f, 2.0f };       // Hz
    static constexpr TapeDelayRange sandHDepthRange { 0.0f, 500.0f, 100.0f };   // ms
    static constexpr TapeDelayRange dampRange { 0.0f, 1.0f, 0.0f };
    static constexpr TapeDelayRange highPassRange { 20.0f, 8000.0f, 280.0f };     // Hz
    static constexpr TapeDelayRange lowPassRange { 20.0f, 20000.0f, 20000.0f };   // Hz
    static constexpr TapeDelayRange bandCornerLowRange { 20.0f, 20000.0f, 200.0f };
    static constexpr TapeDelayRange bandCornerHighRange { 20.0f, 20000.0f, 4500.0f };

    static constexpr float holdRampSeconds = 0.05f;     // INF reaches full feedback this fast
    static constexpr float releaseRampSeconds = 2.2f;   // and lets go this slowly

    TapeDelay();

    void prepare (double newSampleRate);

    // Adds `block` (times gain, through the band filters when `filtered`) into the
    // send ring, to enter the loop during this block's process().
    void sendIn (const juce::dsp::AudioBlock<const float>& block, float gain, bool filtered) noexcept;

    // Runs the loop for the block and adds the wet echo to it.
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    // The microphone echo: `input` feeds the loop directly, the wet echo replaces
    // the first numSamples of `echoOut`.
    void processWithInput (const juce::dsp::AudioBlock<const float>& input, juce::dsp::AudioBlock<float> echoOut,
                           int numSamples, float inputGain) noexcept;

    // Follows another instance's character (levels, tone, send high-pass, wow,
    // flutter, drive). A filter is redesigned only when its setting changed, and
    // then at the next process() under that block's one try of the hand-over lock.
    void copySettingsFrom (const TapeDelay& source) noexcept;

    void setDelayMs (float ms);
    void updateDelayTime();
    void setFeedback (float newFeedback);
    void setFeedbackWithRamp (float newFeedback, float seconds);
    void setHold (bool shouldHold);
    void setHighPassFrequency (float hz);
    void setHpOn (bool on);
    void setDamp (float newDamp);
    void setMix (float newMix);
    void setOutput (float newOutput);
    void setSandHRate (float hz);
    void setSandHDepth (float ms);
    void setSandHOn (bool on);
    void updateBandRouting();
    void resetToDefaults();

    void updateSendHighPass();
    void updateSendLowPass();
    void updateToneFilter();
    void updateTapeFilters();

    // Soft clip for the drive and the limits: slope 1 at 0, reaching ±1 at |x| = 3.
    static float saturate (float x) noexcept;

    // Published: the wet level meter.
    std::atomic<float> outputLevel { 0.0f };

    std::atomic<float> wowRate { wowRateRange.fallback };
    std::atomic<float> wowDepth { wowDepthRange.fallback };
    std::atomic<float> flutterRate { flutterRateRange.fallback };
    std::atomic<float> flutterDepth { flutterDepthRange.fallback };
    std::atomic<float> saturation { saturationRange.fallback };
    std::atomic<float> tapeLPFreq { tapeLowPassRange.fallback };
    std::atomic<float> delayMs { delayMsRange.fallback };
    std::atomic<float> feedback { feedbackRange.fallback };
    std::atomic<float> feedbackRampSeconds { feedbackRampRange.fallback };
    std::atomic<float> mix { 1.0f };
    std::atomic<bool> hold { false };
    std::atomic<bool> sandHOn { false };
    std::atomic<float> sandHRate { sandHRateRange.fallback };
    std::atomic<float> sandHDepth { sandHDepthRange.fallback };
    std::atomic<float> damp { dampRange.fallback };
    std::atomic<float> hpFreq { highPassRange.fallback };
    std::atomic<bool> hpOn { false };
    std::atomic<float> lpFreq { lowPassRange.fallback };
    std::atomic<bool> lpOn { false };
    std::atomic<bool> bandLow { false }, bandMid { true }, bandTop { true };
    std::atomic<float> bandCornerLow { bandCornerLowRange.fallback }, bandCornerHigh { bandCornerHighRange.fallback };
    std::atomic<bool> send1 { false }, send2 { false };
    std::atomic<float> deck1SendLevel { 1.0f }, deck2SendLevel { 1.0f };
    std::atomic<bool> enabled { true };
    std::atomic<float> output { 1.0f };
    std::atomic<int> delaySamples { 0 };
    std::atomic<int> sandHDelaySamples { 0 };

private:
    // The five filter pairs, each running left and right side by side.
    enum Pair
    {
        sendHighPass,
        sendLowPass,
        tone,
        tapeLowPass,
        tapeHighPass,
        numPairs
    };
    using Design = std::array<float, 6>;

    struct BlockSettings
    {
        double wowStep = 0, flutterStep = 0, sandHStep = 0;   // cycles per sample
        float wowDepthSamples = 0, flutterDepthSamples = 0;
        float saturation = 0, sandHDepthMs = 0, delayMs = 0;
        int delaySamples = 1;
        bool sandHOn = false, holding = false, toneOn = false;
        FastMath::Tanh tanhCurve;
    };

    // What the microphone echo holds fixed over one block, and its input.
    struct InputEcho
    {
        double delay = 1;
        float inputGain = 0, loopGain = 0, wetGain = 0, driveNormal = 1;
        const float* inL = nullptr;
        const float* inR = nullptr;
        int inputFrames = 0;   // past these, silence enters the loop
    };

    bool isPrepared() const noexcept { return bufferLength > 1; }
    int limitDelay (int samples) const noexcept;
    int samplesForMs (double ms) const noexcept;
    float designFrequency (float hz, float fallbackHz) const noexcept;

    void stageDesign (Pair pair, const Design& design);
    void adoptStagedDesigns() noexcept;
    void resetFilters() noexcept;
    void clearTape() noexcept;
    Design toneDesign() const noexcept;
    Design sendHighPassDesign() const noexcept;

    // Shared by the block steps (TapeDelayRender.cpp) and the runs (TapeDelayRuns.cpp, TapeDelayLoop.cpp).
    static constexpr double delayGlidePerSample = 0.0008;   // a time change glides (and bends pitch) over ~26 ms at 48 kHz
    static constexpr float sendLimit = 1.0f;
    static constexpr float activeAbove = 0.01f;   // drive, gate and tone below this count as off

    // A block runs in chunks of chunkFrames. First the heads' positions and the
    // ramps are worked out (planHeads: what carries on from one sample to the next
    // sample by sample, then the wow and flutter swing and the read positions,
    // which do not, over the whole chunk); then, over each run of
    // the chunk that reads nothing the run itself writes, the tape reads, the
    // tape filters and the loop each go over the whole run, with the same
    // arithmetic, sample for sample, as one sample at a time.
    static constexpr int chunkFrames = 64;
    struct Chunk
    {
        std::array<int, chunkFrames> readIndex {};
        std::array<float, chunkFrames> readFraction {}, loopGain {}, wetGain {}, gate {};
        std::array<float, chunkFrames> readL {}, readR {}, filteredL {}, filteredR {}, swing {};
        // The wow's and flutter's phases and the head's place before their swing.
        std::array<double, chunkFrames> wowPhase {}, flutterPhase {}, unswungPosition {};
    };

    // The wet output's peak and a sum any NaN or infinity survives in.
    struct WetTotals
    {
        float peak = 0.0f, sum = 0.0f;
    };

    void addToSendRing (const float* inL, const float* inR, float gain, int numSamples) noexcept;
    BlockSettings readBlockSettings() const noexcept;
    int tailSamples (const BlockSettings& s) const noexcept;
    bool loopMayGrow() const noexcept;
    void sleepThrough (const BlockSettings& s, int numSamples) noexcept;
    void noteLoopLevel (int numSamples, const BlockSettings& s) noexcept;
    void startBlockRamps (bool holding) noexcept;
    void advanceModulation (const BlockSettings& s, int frame) noexcept;
    float modulationSamples (const BlockSettings& s, int frame) const noexcept;
    void planReads (const BlockSettings& s, int numFrames) noexcept;
    void advanceSampleAndHold (const BlockSettings& s) noexcept;
    double nextReadDelay (const BlockSettings& s) noexcept;
    void planHeads (const BlockSettings& s, int numFrames) noexcept;
    void planInputHeads (const BlockSettings& s, double delay, int numFrames) noexcept;
    void planRead (int frame, double position) noexcept;
    int runEnd (int start, int numFrames) const noexcept;
    void readAndFilterRun (int start, int end, bool toneOn) noexcept;
    void loopRun (const BlockSettings& s, int start, int end, float* outL, float* outR, WetTotals& wet) noexcept;
    int loopLanes (const BlockSettings& s, int start, int end, float* outL, float* outR, WetTotals& wet) noexcept;
    int inputLoopLanes (const BlockSettings& s, const InputEcho& echo, int chunkStart, int start, int end, float* outL,
                        float* outR, WetTotals& wet) noexcept;
    void inputLoopRun (const BlockSettings& s, const InputEcho& echo, int chunkStart, int start, int end, float* outL,
                       float* outR, WetTotals& wet) noexcept;
    void advanceWritePosition (int numFrames) noexcept;
    static float limitLoop (float f, float gate, float loopGain, const BlockSettings& s) noexcept;
    static float limitInputLoop (float f, float loopGain, const BlockSettings& s, float driveNormal) noexcept;
    static float softenWet (float x) noexcept;
    static float softenInputWet (float x, FastMath::Tanh tanhCurve) noexcept;
    // The same limits on four samples at once (TapeDelayLoop.cpp).
    using Lanes = FloatLanes::Lanes;
    static Lanes limitLoopLanes (Lanes f, Lanes gate, Lanes loopGain, const BlockSettings& s) noexcept;
    static Lanes limitInputLoopLanes (Lanes f, Lanes loopGain, const BlockSettings& s, float driveNormal) noexcept;
    static Lanes singOrClamp (Lanes f, Lanes loopGain, const BlockSettings& s) noexcept;
    static Lanes softenWetLanes (Lanes x) noexcept;
    static Lanes softenInputWetLanes (Lanes x, FastMath::Tanh tanhCurve) noexcept;
    void clearAfterFault() noexcept;

    juce::AudioBuffer<float> line, sendRing;
    float* tapeL = nullptr;   // raw views of line and sendRing, fixed in prepare()
    float* tapeR = nullptr;
    float* ringL = nullptr;
    float* ringR = nullptr;
    juce::Random random;
    std::array<StereoBiquad, numPairs> filters;
    Chunk chunk;

    // Designs made off the audio thread wait here until the next block adopts them.
    HandOverLock designLock;
    std::array<Design, numPairs> stagedDesigns {};
    std::array<bool, numPairs> designPending {};

    int writePosition = 0;
    int bufferLength = 1;
    double sampleRate = 44100.0;
    double wowPhase = 0, flutterPhase = 0, sandHPhase = 0;
    float sandHValue = 0.5f;
    double smoothedDelay = 0;   // double: in float the glide stalls a sample or two short of its target
    int heldSandHDelay = 1;

    juce::LinearSmoothedValue<float> feedbackRamp, gateRamp, mixRamp, outputRamp;

    // Sleeping through silence: what was sent this block and how loud the loop ran.
    SilenceWatch silence;
    bool loudSendThisBlock = false;
    float loopPeak = 0.0f;
    float appliedRampSeconds = feedbackRampRange.fallback;

    // What copySettingsFrom last asked a design for, so it redesigns only on a
    // change; the owed designs are made when the next block adopts designs.
    bool copiedToneOn = false;
    float copiedHighPassHz = -1.0f;
    bool toneDesignOwed = false, highPassDesignOwed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeDelay)
};
