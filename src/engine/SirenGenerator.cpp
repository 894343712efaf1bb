#include "engine/SirenGenerator.h"

#include <cmath>
#include <limits>

// Lifecycle, requests from other threads and the once-per-block reading of the
// parameters. The per-sample voice is in SirenGeneratorVoice.cpp.

namespace
{
constexpr double attackSeconds = 0.008;
constexpr double manualTravelSeconds = 0.12;   // BEND moves end to end in this time
constexpr double oneShotSeconds = 2.0;
constexpr double tremoloSmoothingRadPerSecond = 1884.9557;   // a 300 Hz one-pole
// How fast the drive's rest level follows the wave (see nextDrivenSample): far
// below the lowest sub-octave the voice can play (15 Hz), so the wave keeps its
// shape and only its mean goes.
constexpr double restTrackingRadPerSecond = juce::MathConstants<double>::twoPi * 0.25;
constexpr float minGlideSeconds = 0.001f;
constexpr float minTremolo = 0.01f;

float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

float guarded (const std::atomic<float>& parameter, float fallback, float lowest, float highest) noexcept
{
    return juce::jlimit (lowest, highest, finiteOr (parameter.load (std::memory_order_relaxed), fallback));
}

double finitePhase (double phase) noexcept
{
    return std::isfinite (phase) ? phase : 0.0;
}
}   // namespace

void SirenGenerator::prepare (double newSampleRate)
{
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;
    oscPhase = lfoPhase = subPhase = 0.0;
    filter.band = 0.0f;
    glided = guarded (pitch, 280.0f, 0.0f, maxFrequencyHz);
    glidedPitch.store (glided, std::memory_order_relaxed);
}

void SirenGenerator::setTrigger (bool open) noexcept
{
    // The request goes out before the gate opens, so a block that sees the open
    // gate also sees the restart and the note never starts mid-sweep.
    if (open && ! trigger.load() && lfoRetrig.load (std::memory_order_relaxed))
        retriggerRequested.store (true);
    trigger.exchange (open);
}

void SirenGenerator::reset() noexcept
{
    resetRequested.store (true);
}

void SirenGenerator::clearSweepState() noexcept
{
    sweepClearRequested.store (true);
}

SirenGenerator::BlockSettings SirenGenerator::readSettings() const noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    constexpr auto unbounded = std::numeric_limits<float>::max();
    BlockSettings s {};
    const auto rate = static_cast<float> (sampleRate);
    s.gateOpen = trigger.load();   // ordered before the requests are taken (see setTrigger)
    s.subOn = subOn.load (relaxed);
    s.wobbleOn = lfo2On.load (relaxed);
    s.bendHeld = bend.load (relaxed);
    s.waveform = waveform.load (relaxed);
    s.lfoWave = lfoWave.load (relaxed);
    s.mode = mode.load (relaxed);
    s.modDestFlags = modDestFlags.load (relaxed);
    s.pitchHz = guarded (pitch, 280.0f, 0.0f, maxFrequencyHz);
    s.volume = guarded (volume, 0.7f, 0.0f, 1.0f);
    s.sweepRatio = std::exp2 (guarded (modDepth, 24.0f, 0.0f, 48.0f) / 12.0f);
    s.lfoStartPhase = guarded (lfoStartPh, 0.0f, 0.0f, 2.0f);
    s.wobbleDepth = guarded (lfo2Depth, 0.0f, 0.0f, 12.0f);
    s.tremDepth = guarded (tremDepth, 0.0f, 0.0f, 1.0f);

    const auto lfoRateHz = guarded (modRate, 0.5f, 0.01f, 30.0f);
    const auto tremRateHz = guarded (tremRate, 0.0f, 0.0f, 30.0f);
    const auto glideSeconds = guarded (porta, 0.08f, 0.0f, unbounded);
    const auto toneAmount = guarded (tone, 0.5f, 0.0f, 1.0f);
    s.tremoloOn = tremRateHz > minTremolo && s.tremDepth > minTremolo;
    s.lfoIncrement = lfoRateHz / sampleRate;
    s.wobbleIncrement = 2.0 * guarded (lfo2Rate, 5.0f, 0.1f, 30.0f) / sampleRate;
    s.tremIncrement = tremRateHz / sampleRate;
    s.manualStep = 1.0 / (manualTravelSeconds * sampleRate);
    s.oneShotStep = 1.0 / (oneShotSeconds * sampleRate);
    s.samplesPerStep = juce::jmax (1, static_cast<int> (sampleRate / (2.0 * lfoRateHz)));
    s.attackStep = 1.0 / (attackSeconds * sampleRate);
    s.releaseStep = 1.0 / (guarded (decay, 0.3f, 0.01f, 5.0f) * sampleRate);
    s.tremSmoothing = static_cast<float> (1.0 - std::exp (-tremoloSmoothingRadPerSecond / sampleRate));
    s.restTracking = static_cast<float> (1.0 - std::exp (-restTrackingRadPerSecond / sampleRate));
    s.glideCoefficient = glideSeconds > minGlideSeconds ? static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * glideSeconds))) : 1.0f;
    s.baseCutoffHz = toneAmount * toneAmount * 6000.0f + 200.0f;
    s.baseDamping = juce::jlimit (minDamping, maxDamping, toneAmount * 1.8f + 0.2f);
    s.staticK = filterCoefficient (s.baseCutoffHz, s.baseDamping, rate);
    s.subWeight = s.waveform == 0 ? 0.3f : (s.waveform == 1 || s.waveform == 2 ? 0.2f : 1.0f);   // sine, triangle or saw, pulse
    s.subLevel = s.subOn ? 0.35f : 0.12f;
    return s;
}

// The panels and the session restart the voice from the message thread; the
// audio thread carries the restart out here, before the block's first sample.
void SirenGenerator::carryOutRequests (const BlockSettings& s) noexcept
{
    if (resetRequested.exchange (false))
    {
        restartVoice (s.pitchHz);
        stepIndex = stepCounter = 0;
        subPhase = wobblePhase = 0.0;
    }
    if (sweepClearRequested.exchange (false))
    {
        lfoPhase = 0.0;
        oneShotPos = 0.0;
        oneShotDone = false;
    }
    if (retriggerRequested.exchange (false))
    {
        wobblePhase = tremPhase = 0.0;
        stepIndex = stepCounter = 0;
        oneShotPos = 0.0;
        oneShotDone = false;
        lfoPhase = s.lfoStartPhase;
        glided = s.pitchHz;   // a new note starts on its pitch, not gliding from the last one
        restPending = true;
    }
}

// What a finished release leaves behind, so the next note starts clean.
void SirenGenerator::restartVoice (float pitchHz) noexcept
{
    tremGain = 1.0f;
    filter = {};
    envelopeLevel = 0.0;
    oscPhase = lfoPhase = tremPhase = 0.0;
    oneShotPos = 0.0;
    oneShotDone = false;
    glided = pitchHz;
    soundedSinceRestart = false;
    restPending = true;
    outputRest = 0.0;
}

// A state that went non-finite would never recover (a phase that is NaN never wraps).
void SirenGenerator::repairState (float pitchHz) noexcept
{
    oscPhase = finitePhase (oscPhase);
    subPhase = finitePhase (subPhase);
    tremPhase = finitePhase (tremPhase);
    lfoPhase = finitePhase (lfoPhase);
    wobblePhase = finitePhase (wobblePhase);
    oneShotPos = finitePhase (oneShotPos);
    if (! std::isfinite (glided))
        glided = pitchHz;
    if (! std::isfinite (filter.band) || ! std::isfinite (filter.low))
        filter = {};
    if (! std::isfinite (tremGain))
        tremGain = 1.0f;
}

void SirenGenerator::render (juce::dsp::AudioBlock<float> block) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto s = readSettings();
    carryOutRequests (s);
    repairState (s.pitchHz);

    if (! s.gateOpen && envelopeLevel < silenceThreshold)
    {
        // Untouched while silent; the first silent block after a note resets the voice.
        if (envelopeLevel > 0.0 || soundedSinceRestart)
            restartVoice (s.pitchHz);
        publish();
        return;
    }

    soundedSinceRestart = true;
    renderSamples (block, s);
    publish();
}

void SirenGenerator::publish() noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    envelope.store (static_cast<float> (envelopeLevel), relaxed);
    glidedPitch.store (glided, relaxed);
    outputFrequency.store (lastFrequency, relaxed);
    displayLevel.store (static_cast<float> (envelopeLevel) * tremGain, relaxed);
}
