#pragma once

#include "engine/FastMath.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The dub siren voice: one oscillator (sine, triangle, band-limited saw or
// trapezoid pulse, always with a sub-octave under it) swept by an LFO in one of
// seven modes, bent by a wobble LFO, glided, driven into a soft saturation,
// tremolo'd, filtered by a resonant low-pass and shaped by a gate envelope. The
// voice is added to every channel of the block it renders, without an offset:
// the mean the lopsided saturation gives each wave is taken out.
//
// Thread contract:
// - Message thread, audio stopped: prepare().
// - Audio thread: render(). It reads every parameter once per block and
//   sanitises it (non-finite values take the default, then the control's range).
// - Any thread, lock-free: setTrigger(), reset(), clearSweepState() and stores
//   to the parameter atomics. reset() and clearSweepState() only raise requests
//   that the next render() carries out before its first sample, so the audio
//   thread is the only one that ever touches the voice state.
// - Any thread, lock-free: reads of envelope, glidedPitch, outputFrequency and
//   displayLevel, which render() publishes at the end of each block.
class SirenGenerator
{
public:
    void prepare (double newSampleRate);
    void render (juce::dsp::AudioBlock<float> block) noexcept;

    // Opens or closes the gate. Opening a closed gate with lfoRetrig set restarts
    // the sweep at lfoStartPh and starts the note without a glide.
    void setTrigger (bool open) noexcept;

    // Restarts the voice (phases, filter, envelope, sweep state, glide) without
    // touching the gate.
    void reset() noexcept;

    // Starts the sweep from its beginning; called whenever the mode changes.
    void clearSweepState() noexcept;

    // The resonant state-variable low-pass; both states stay within +-4 so a
    // resonant setting cannot run away.
    struct ToneFilterState
    {
        float band = 0.0f, low = 0.0f;
    };
    static float toneFilter (ToneFilterState& state, float input, float k, float damping) noexcept;

    // The correction that takes the step out of a saw at phase u with phase
    // increment b (both in cycles).
    static float polyBlep (float u, float b) noexcept;

    static constexpr float silenceThreshold = 0.00001f;
    // The oscillator's fixed drive into the saturation.
    static constexpr float drive = 2.8f;

    // Gate and parameters, written by the panel, slots, presets, MIDI and sessions.
    std::atomic<bool> trigger { false };
    std::atomic<bool> dubFxOn { false };   // kept for the session; the voice does not use it
    std::atomic<int> waveform { 3 };       // 0 sine, 1 triangle, 2 saw, 3 pulse
    std::atomic<int> modDestFlags { 1 };   // bit 0 pitch, bit 1 tone filter, bit 2 amplitude
    std::atomic<int> mode { 2 };           // 1 manual, 2/3 sweep, 4 fall, 5 rise, 6 steps, 7 one-shot
    std::atomic<float> pitch { 280.0f };
    std::atomic<float> volume { 0.7f };
    std::atomic<float> modRate { 0.5f };
    std::atomic<float> modDepth { 24.0f };   // semitones
    std::atomic<float> tone { 0.5f };
    std::atomic<float> porta { 0.08f };   // glide time constant, seconds
    std::atomic<float> tremRate { 0.0f };
    std::atomic<float> tremDepth { 0.0f };
    std::atomic<float> decay { 0.3f };   // release seconds
    std::atomic<bool> subOn { false };
    std::atomic<int> lfoWave { 0 };   // 0 sine, 1 triangle, 2 saw, 3 square
    std::atomic<bool> lfo2On { true };
    std::atomic<float> lfo2Rate { 5.0f };
    std::atomic<float> lfo2Depth { 0.0f };   // semitones
    std::atomic<bool> lfoRetrig { true };
    std::atomic<float> lfoStartPh { 0.0f };
    std::atomic<bool> bend { false };

    // Published by the audio thread for the panels.
    std::atomic<float> envelope { 0.0f };
    std::atomic<float> glidedPitch { 280.0f };
    std::atomic<float> outputFrequency { 280.0f };
    std::atomic<float> displayLevel { 1.0f };

private:
    static constexpr float minFrequencyHz = 20.0f, maxFrequencyHz = 16000.0f;
    static constexpr float minDamping = 0.1f, maxDamping = 2.5f;

    // Every parameter of one block, read once and made safe.
    struct BlockSettings
    {
        bool gateOpen, subOn, wobbleOn, bendHeld, tremoloOn;
        int waveform, lfoWave, mode, modDestFlags;
        float pitchHz, volume, sweepRatio, lfoStartPhase, tremDepth, wobbleDepth;
        double lfoIncrement, wobbleIncrement, tremIncrement, manualStep, oneShotStep;
        double attackStep, releaseStep;
        float tremSmoothing, glideCoefficient, restTracking;
        float baseCutoffHz, baseDamping, staticK;
        float subWeight, subLevel;
        int samplesPerStep;
    };

    // The filter's step size for a cutoff, kept where the filter is stable.
    static float filterCoefficient (float cutoffHz, float damping, float rate) noexcept;

    BlockSettings readSettings() const noexcept;
    void carryOutRequests (const BlockSettings& s) noexcept;
    void restartVoice (float pitchHz) noexcept;
    void repairState (float pitchHz) noexcept;
    void renderSamples (juce::dsp::AudioBlock<float>& block, const BlockSettings& s) noexcept;
    float nextLfoValue (const BlockSettings& s) noexcept;
    float nextTargetFrequency (const BlockSettings& s, float lfo) noexcept;
    float nextFrequency (const BlockSettings& s, float lfo) noexcept;
    static float oscillatorSample (int shape, float phase, float frequencyHz, float rate) noexcept;
    float restLevel (const BlockSettings& s, float frequencyHz, FastMath::Tanh saturate) const noexcept;
    float nextDrivenSample (const BlockSettings& s, float frequencyHz, FastMath::Tanh saturate) noexcept;
    float withoutSubAudio (const BlockSettings& s, float y) noexcept;
    float nextTremoloGain (const BlockSettings& s, float lfo) noexcept;
    float nextFilteredSample (const BlockSettings& s, float input, float lfo) noexcept;
    float nextEnvelope (const BlockSettings& s) noexcept;
    void publish() noexcept;

    double sampleRate = 44100.0;

    // Voice state: audio thread only (and prepare(), with the audio stopped).
    double oscPhase = 0.0, subPhase = 0.0, tremPhase = 0.0;
    double lfoPhase = 0.0, wobblePhase = 0.0;   // both 0..2 per cycle
    ToneFilterState filter;
    double envelopeLevel = 0.0;   // double, so a 5 s release ends on its sample
    float tremGain = 1.0f, manualPosition = 0.0f;
    float glided = 280.0f, lastFrequency = 280.0f;
    int stepIndex = 0, stepCounter = 0;
    double oneShotPos = 0.0;
    bool oneShotDone = false;
    bool soundedSinceRestart = false;
    // The drive's mean output, taken out of the voice (see nextDrivenSample()).
    double driveRest = 0.0, outputRest = 0.0;
    bool restPending = true;
    int restWaveform = -1;
    bool restSubOn = false;

    std::atomic<bool> resetRequested { false }, sweepClearRequested { false }, retriggerRequested { false };
};
