#pragma once

#include "engine/Biquad.h"
#include "engine/DeckFilter.h"
#include "engine/SilenceWatch.h"
#include "engine/SpringTank.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>

// The spring reverb of the master chain. It takes a mono send from the block it
// processes (the decks' sends) plus whatever other sources put into its send buffer
// (siren, microphone, the mix before the crossover), band-limits it, rings it through
// a dispersive spring tank, spreads it to stereo, saturates it softly and adds the
// wet signal back into the same block. While THROW holds, a brighter, driven colour
// fades in quickly and fades out slowly. The deck send glides over 20 ms and the
// wet level over 15 ms, so switching a send, THROW or the wet knob never clicks.
//
// Message thread (panels, MIDI, sessions, THROW), any time, lock-free: the set…
// functions, updateCombs(), updateSendBandFilter(), resetToDefaults() and plain
// stores into the public atomics; the audio thread reads them once per block and
// sanitises them (non-finite → default, out of range → clamped). The output
// filter has its own contract (DeckFilter.h).
// Message thread, audio stopped: prepare() (lines keep what still fits).
// Audio thread: addToSend() (before process) and process(), once per block; the
// caller keeps denormals flushed (the engine does, once per callback). With no
// send and the tank under -120 dBFS for longer than its longest path, the
// reverb sleeps (SilenceWatch.h) until something is sent again.
// Published by the audio thread: outputLevel, throwBlend.
class SpringReverb
{
public:
    SpringReverb();

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Reads the block as the decks' send and adds the wet signal into it.
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    // Adds gain × source[startSample, startSample + numSamples) into this block's
    // extra send. Gains below 0.001 and sends longer than the prepared block are refused.
    void addToSend (const juce::AudioBuffer<float>& source, int startSample, int numSamples, float gain) noexcept;

    void setRoomSize (float size) noexcept;
    void setDamping (float amount) noexcept;
    void setFreeze (bool shouldFreeze) noexcept;
    void setWetLevel (float level) noexcept;
    void setWidth (float amount) noexcept;

    // Recomputes the comb feedback and damping from roomSize, damping and freeze.
    void updateCombs() noexcept;
    // Recomputes the send's high-pass, low-pass and silence from the three band flags.
    void updateSendBandFilter() noexcept;
    // The panel's reset: a shorter, darker spring; dispersion, freeze, enabled,
    // the send levels and the output filter keep their values.
    void resetToDefaults() noexcept;

    std::atomic<float> dispersion { 0.62f };   // 0..0.9, coefficient of the dispersion stages
    std::atomic<float> throwBlend { 0.0f };    // published: share of the THROW colour
    std::atomic<bool> throwActive { false };   // set while THROW holds
    std::atomic<float> outputLevel { 0.0f };   // published: wet meter, linear

    std::atomic<float> roomSize { 0.92f };   // 0..1, decay
    std::atomic<float> damping { 0.18f };    // 0..1, high-frequency loss in the combs
    std::atomic<float> wetLevel { 0.8f };    // 0..1
    std::atomic<float> width { 1.0f };       // 0..1, stereo width
    std::atomic<bool> freeze { false };      // hold the tail indefinitely (the send still enters)
    std::atomic<bool> enabled { true };

    std::atomic<bool> send1 { false }, send2 { false };                    // deck sends on
    std::atomic<float> deck1SendLevel { 1.0f }, deck2SendLevel { 1.0f };   // 0..1

    // Resonant low/high-pass over the wet signal; set through its own set… functions.
    DeckFilter outputFilter;

    std::atomic<bool> bandLow { false }, bandMid { true }, bandTop { true };
    std::atomic<bool> hpOn { true }, lpOn { false };
    std::atomic<float> hpFreq { 200.0f }, lpFreq { 4000.0f };
    std::atomic<bool> noBandSelected { false };   // no band chosen: nothing new enters

private:
    // Defaults, and the panel's reset values.
    static constexpr float defaultRoomSize = 0.92f, defaultDamping = 0.18f, defaultWet = 0.8f, defaultWidth = 1.0f;
    static constexpr float defaultDispersion = 0.62f, maximumDispersion = 0.9f;
    static constexpr float resetRoomSize = 0.75f, resetDamping = 0.3f, resetWet = 0.45f, resetWidth = 0.9f;

    // Room size 0..1 maps to comb feedback 0.75..0.995; freeze holds at 0.999.
    static constexpr float minimumFeedback = 0.75f, feedbackPerRoom = 0.245f, freezeFeedback = 0.999f;
    // Damping 0..1 maps to the comb low-pass coefficient 0.65..0.08 (1 = no loss).
    static constexpr float minimumDampingCoefficient = 0.08f, dampingCoefficientRange = 0.57f;
    static float feedbackFor (float room) noexcept { return room * feedbackPerRoom + minimumFeedback; }
    static float dampingCoefficientFor (float damp) noexcept
    {
        return (1.0f - damp) * dampingCoefficientRange + minimumDampingCoefficient;
    }

    // Send bands: LOW below 200 Hz, MID 200 Hz to 4 kHz, HIGH above.
    static constexpr float bandSplitLowHz = 200.0f, bandSplitHighHz = 4000.0f;
    static constexpr float throwHighPassHz = 90.0f;   // THROW keeps the rumble out of the driven tank
    static constexpr float maximumHighPassPole = 0.9999f;

    // The THROW colour: a presence lift, driven into tanh; quick to arrive, slow to leave.
    static constexpr double throwEqHz = 1850.0, throwEqQ = 0.72;
    static constexpr float throwEqGainDb = 8.0f;
    static constexpr float throwRisePerSample = 0.004f, throwFallPerSample = 0.00008f;

    static constexpr float saturationDrive = 1.6f;
    static constexpr float wetOutputScale = 0.6f;
    static constexpr double wetRampSeconds = 0.015, sendRampSeconds = 0.02;
    static constexpr float minimumSendGain = 0.001f;
    static constexpr float meterKeep = 0.85f;   // wet meter: 85 % old, 15 % this block's peak

    // Non-finite → fallback, otherwise limited to lo..hi.
    static float sanitise (float value, float lo, float hi, float fallback) noexcept
    {
        return std::isfinite (value) ? juce::jlimit (lo, hi, value) : fallback;
    }

    float deckSendGain() const noexcept;

    // Everything process() reads from the other threads, sanitised, once per chunk.
    struct BlockSettings
    {
        float sendGainPerChannel = 0.0f;
        bool throwing = false;
        float throwPole = 0.0f;
        bool sendSilent = false;
        bool highPassOn = false, lowPassOn = false;
        float highPassPole = 0.0f, lowPassCoefficient = 1.0f;
        float width = 1.0f;
    };

    BlockSettings readSettings (int numChannels) noexcept;
    bool sendIsSilent (const juce::dsp::AudioBlock<float>& block) const noexcept;
    void sleepThrough (int numSamples) noexcept;
    void processChunk (juce::dsp::AudioBlock<float> chunk, int offsetInBlock) noexcept;
    float takeSend (const juce::dsp::AudioBlock<float>& chunk, int sample, int offsetInBlock,
                    const BlockSettings& settings) noexcept;
    float filterSend (float x, const BlockSettings& settings) noexcept;
    void renderWet (const juce::dsp::AudioBlock<float>& chunk, int offsetInBlock, const BlockSettings& settings,
                    float& tankCheck) noexcept;
    void addWet (juce::dsp::AudioBlock<float> chunk, float tankCheck) noexcept;
    void updateMeter (float peak) noexcept;
    void clearAfterFault() noexcept;
    void discardSends() noexcept;

    SpringTank tank;
    SilenceWatch silence;
    float heldPeak = 0.0f;   // the tank's and the wet output's, over this block

    Biquad throwEqLeft, throwEqRight;
    float throwHighPassState = 0.0f;
    float sendHighPassState = 0.0f, sendLowPassState = 0.0f;
    float blend = 0.0f;   // the audio thread's own copy of throwBlend

    // The combs' settings, designed by updateCombs() on the message thread.
    std::atomic<float> combFeedback { 0.975f }, combDampingCoefficient { 0.5f };

    juce::AudioBuffer<float> outputBuffer;
    juce::AudioBuffer<float> sendBuffer;
    std::atomic<bool> sendBufferPending { false };

    juce::LinearSmoothedValue<float> wetRamp;
    juce::LinearSmoothedValue<float> sendGainRamp;

    double sampleRate = 44100.0;
    int maximumBlockSize = 0;
};
