#include "engine/SirenGenerator.h"

#include "engine/FastMath.h"

#include <array>
#include <cmath>

// The voice, one sample at a time: LFO, sweep, wobble, glide, oscillator, drive,
// tremolo, tone filter and envelope.

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

constexpr float minWobbleDepth = 0.001f;
constexpr float driftDepth = 0.003f;
constexpr float driftOscWeight = 0.013f, driftSubWeight = 0.007f;
constexpr float driveOffset = 0.12f;   // makes the saturation a little asymmetric
constexpr float outputScale = 0.6f, voiceGain = 0.5f;
constexpr float softLimitStart = 0.95f, softLimitRange = 0.05f, softLimitSlope = 4.0f;
constexpr float minFilterK = 0.0001f, maxFilterK = 0.85f;
constexpr float filterStateLimit = 4.0f;
// How far the filter's poles keep from the Nyquist frequency (see filterCoefficient).
constexpr float nyquistPoleMargin = 0.1f;

// Mode 6 plays these absolute pitches in turn, whatever the base pitch is.
constexpr std::array<float, 8> stepPatternHz { 519.0f, 689.0f, 848.0f, 432.0f, 300.0f, 735.0f, 832.0f, 496.0f };

enum Mode
{
    manual = 1,
    sweep = 2,
    sweepAlike = 3,
    fallingRamp = 4,
    risingRamp = 5,
    stepPattern = 6,
    oneShotRise = 7
};

enum Waveform
{
    sineWave = 0,
    triangleWave = 1,
    sawWave = 2
};

enum ModDestination
{
    toPitch = 1,
    toFilter = 2,
    toAmplitude = 4
};

double wrapped (double phase, double period) noexcept
{
    return phase >= period ? phase - period * std::floor (phase / period) : phase;
}
}   // namespace

// With heavy damping and a high cutoff (an open tone at 44.1 kHz, or the LFO
// opening the filter) the plain step would put a pole outside the unit circle and
// the filter would scream at the Nyquist frequency; the step is held below that
// edge: k^2 + 2 k damping < 4 - margin.
float SirenGenerator::filterCoefficient (float cutoffHz, float damping, float rate) noexcept
{
    const float hz = juce::jlimit (minFrequencyHz, maxFrequencyHz, cutoffHz);
    const float k = juce::jlimit (minFilterK, maxFilterK, 2.0f * std::sin (pi * hz / rate));
    const float stableK = std::sqrt (damping * damping + 4.0f - nyquistPoleMargin) - damping;
    return juce::jmin (k, stableK);
}

float SirenGenerator::polyBlep (float u, float b) noexcept
{
    if (b <= 0.0f)
        return 0.0f;
    if (u < b)
    {
        const float v = u / b;
        return 2.0f * v - v * v - 1.0f;
    }
    if (u > 1.0f - b)
    {
        const float v = (u - 1.0f) / b;
        return v * v + 2.0f * v + 1.0f;
    }
    return 0.0f;
}

float SirenGenerator::toneFilter (ToneFilterState& state, float input, float k, float damping) noexcept
{
    const float band = state.band + k * (input - state.low - damping * state.band);
    const float low = state.low + k * band;
    state.band = juce::jlimit (-filterStateLimit, filterStateLimit, band);
    state.low = juce::jlimit (-filterStateLimit, filterStateLimit, low);
    return state.low;
}

// The steps of one sample, each run once a sample by renderSamples() below:
// inlined there, the voice's values stay in registers from one step to the next
// instead of being saved and reloaded round every call.
__attribute__ ((always_inline)) inline float SirenGenerator::nextLfoValue (const BlockSettings& s) noexcept
{
    lfoPhase = wrapped (lfoPhase + s.lfoIncrement, 2.0);
    if (s.wobbleOn)
        wobblePhase = wrapped (wobblePhase + s.wobbleIncrement, 2.0);

    const auto h = static_cast<float> (lfoPhase);
    switch (s.lfoWave)
    {
        case 1: return h < 1.0f ? h : 2.0f - h;
        case 2: return h * 0.5f;
        case 3: return h < 1.0f ? 1.0f : 0.0f;
        default: return 0.5f * std::sin (pi * h) + 0.5f;
    }
}

__attribute__ ((always_inline)) inline float SirenGenerator::nextTargetFrequency (const BlockSettings& s, float lfo) noexcept
{
    const float p = s.pitchHz, span = s.sweepRatio - 1.0f;
    const auto h = static_cast<float> (lfoPhase);
    switch (s.mode)
    {
        case manual:
        {
            const float step = static_cast<float> (s.manualStep);
            manualPosition = s.bendHeld ? juce::jmin (1.0f, manualPosition + step) : juce::jmax (0.0f, manualPosition - step);
            return p * (1.0f + span * manualPosition);
        }
        case sweep:
        case sweepAlike: return (s.modDestFlags & toPitch) != 0 ? p * (1.0f + span * lfo) : p;
        case fallingRamp: return h < 1.0f ? p * (1.0f + span * (1.0f - h)) : p;
        case risingRamp: return h < 1.0f ? p * (1.0f + span * h) : p;
        case stepPattern:
        {
            const float hz = stepPatternHz[static_cast<size_t> (stepIndex)];
            if (++stepCounter >= s.samplesPerStep)
            {
                stepCounter = 0;
                stepIndex = (stepIndex + 1) % static_cast<int> (stepPatternHz.size());
            }
            return hz;
        }
        case oneShotRise:
        {
            if (oneShotDone)
                return p * s.sweepRatio;
            oneShotPos = juce::jmin (1.0, oneShotPos + s.oneShotStep);
            oneShotDone = oneShotPos >= 1.0;
            const auto position = static_cast<float> (oneShotPos);
            return p * (1.0f + span * position * position);
        }
        default: return p;
    }
}

// Sweep, wobble, glide and a slow drift; the result is what the oscillator plays.
__attribute__ ((always_inline)) inline float SirenGenerator::nextFrequency (const BlockSettings& s, float lfo) noexcept
{
    float t = nextTargetFrequency (s, lfo);
    if (s.wobbleOn && s.wobbleDepth > minWobbleDepth)
        t *= std::exp2 (std::sin (pi * static_cast<float> (wobblePhase)) * s.wobbleDepth / 12.0f);
    glided += s.glideCoefficient * (t - glided);
    const float drift = std::sin (driftOscWeight * static_cast<float> (oscPhase) + driftSubWeight * static_cast<float> (subPhase));
    lastFrequency = juce::jlimit (minFrequencyHz, maxFrequencyHz, glided * (1.0f + driftDepth * drift));
    return lastFrequency;
}

// The wave at phase w (cycles) for a voice at frequencyHz, before the sub-octave.
__attribute__ ((always_inline)) inline float SirenGenerator::oscillatorSample (int shape, float w, float frequencyHz, float rate) noexcept
{
    const float nyquistHz = rate * 0.5f;
    const float fundamental = std::sin (twoPi * w);
    // Harmonics that would pass half the sample rate are left out.
    const float second = nyquistHz > 2.0f * frequencyHz ? 0.12f * std::sin (twoPi * 2.0f * w) : 0.0f;
    const float third = nyquistHz > 3.0f * frequencyHz ? 0.08f * std::sin (twoPi * 3.0f * w) : 0.0f;
    const float trapezoid = w < 0.05f   ? 2.0f * w / 0.05f - 1.0f
                            : w < 0.5f  ? 1.0f
                            : w < 0.55f ? 1.0f - 2.0f * (w - 0.5f) / 0.05f
                                        : -1.0f;
    switch (shape)
    {
        case sineWave: return 0.75f * fundamental + 0.2f * second + 0.1f * third;
        case triangleWave: return 0.7f * (4.0f * std::abs (w - std::floor (w + 0.5f)) - 1.0f) + 0.1f * second;
        case sawWave:
        {
            const float u = w + 0.5f - std::floor (w + 0.5f);
            return 0.5f * (2.0f * u - 1.0f - polyBlep (u, frequencyHz / rate)) + 0.15f * trapezoid + 0.15f * third;
        }
        default: return 0.1f * second + 0.6f * trapezoid + 0.42f * third;
    }
}

// The mean of the drive's output over one whole period of the voice as it
// stands: two oscillator cycles, since the sub-octave runs at half speed and its
// phase against the oscillator's is whatever the last notes left it. The points
// sit on a grid that starts each cycle on a cell edge, so the pulse's corners and
// the saw's step fall between them; the saw's rounded step gets points of its own.
float SirenGenerator::restLevel (const BlockSettings& s, float frequencyHz, FastMath::Tanh saturate) const noexcept
{
    constexpr int pointsPerCycle = 160, pointsPerStep = 16;   // within 1e-5 of the true mean
    const auto rate = static_cast<float> (sampleRate);
    // x counts oscillator cycles from the start of the period (0 to 2).
    const auto drivenAt = [&] (double x) {
        const auto w = static_cast<float> (x - std::floor (x));
        const auto subAt = static_cast<float> (wrapped (subPhase + 0.5 * (x - oscPhase) + 1.0, 1.0));
        const float shaped = oscillatorSample (s.waveform, w, frequencyHz, rate) + s.subWeight * std::sin (twoPi * subAt) * s.subLevel;
        return static_cast<double> (saturate (drive * shaped + driveOffset));
    };
    // The midpoint rule over [from, to) of both cycles.
    const auto integral = [&] (double from, double to, int points) {
        const double width = (to - from) / points;
        double sum = 0.0;
        for (const double cycle : { 0.0, 1.0 })
            for (int k = 0; k < points; ++k)
                sum += drivenAt (cycle + from + (k + 0.5) * width);
        return sum * width;
    };
    double total = 0.0;
    if (s.waveform == sawWave)
    {
        const double b = juce::jlimit (0.0, 0.5, static_cast<double> (frequencyHz / rate));
        total = integral (0.5 + b, 1.5 - b, pointsPerCycle) + (b > 0.0 ? integral (0.5 - b, 0.5 + b, pointsPerStep) : 0.0);
    }
    else
    {
        total = integral (0.0, 1.0, pointsPerCycle);
    }
    return static_cast<float> (total / 2.0) * outputScale;
}

// The oscillator and its sub-octave driven into the saturation. The offset
// that makes the saturation asymmetric (and the siren sound as it does) also
// gives it a mean that depends on the wave, its harmonics, the sub's phase and
// the sweep; left in, it costs the master headroom and thumps as the envelope
// opens and closes. It is taken out as it is: measured exactly over one period
// when a note starts or the wave changes, then followed as the sweep moves it.
__attribute__ ((always_inline)) inline float SirenGenerator::nextDrivenSample (const BlockSettings& s, float frequencyHz, FastMath::Tanh saturate) noexcept
{
    if (__builtin_expect (restPending, false))
    {
        driveRest = restLevel (s, frequencyHz, saturate);
        restPending = false;
    }
    const float sub = std::sin (twoPi * static_cast<float> (subPhase)) * s.subLevel;
    const float shaped = oscillatorSample (s.waveform, static_cast<float> (oscPhase), frequencyHz, static_cast<float> (sampleRate)) + s.subWeight * sub;
    const float driven = saturate (drive * shaped + driveOffset) * outputScale;
    driveRest += s.restTracking * (driven - driveRest);
    return driven - static_cast<float> (driveRest);
}

__attribute__ ((always_inline)) inline float SirenGenerator::nextTremoloGain (const BlockSettings& s, float lfo) noexcept
{
    float target = 1.0f;
    if (s.tremoloOn)
    {
        tremPhase = wrapped (tremPhase + s.tremIncrement, 1.0);
        target = tremPhase < 0.5 ? 1.0f : 1.0f - s.tremDepth;
    }
    else if ((s.modDestFlags & toAmplitude) != 0)
    {
        target = 1.0f - 0.8f * lfo;
    }
    tremGain += (target - tremGain) * s.tremSmoothing;
    return tremGain;
}

__attribute__ ((always_inline)) inline float SirenGenerator::nextFilteredSample (const BlockSettings& s, float input, float lfo) noexcept
{
    if ((s.modDestFlags & toFilter) == 0)
        return toneFilter (filter, input, s.staticK, s.baseDamping);

    const float damping = juce::jlimit (minDamping, maxDamping, s.baseDamping + 1.5f * lfo);
    const float k = filterCoefficient (s.baseCutoffHz * (2.0f * lfo + 1.0f), damping, static_cast<float> (sampleRate));
    return toneFilter (filter, input, k, damping);
}

__attribute__ ((always_inline)) inline float SirenGenerator::nextEnvelope (const BlockSettings& s) noexcept
{
    envelopeLevel = s.gateOpen ? juce::jmin (1.0, envelopeLevel + s.attackStep)
                               : juce::jmax (0.0, envelopeLevel - s.releaseStep);
    return static_cast<float> (envelopeLevel);
}

// The tremolo and the LFO's hand on the amplitude multiply a voice whose
// sub-octave can sit at 15 Hz; their products reach below hearing and, left in,
// would add a slow drift to the mix. The same slow tracking as the drive's takes
// them out: the voice's mean over a note is then 0 whatever the preset.
__attribute__ ((always_inline)) inline float SirenGenerator::withoutSubAudio (const BlockSettings& s, float y) noexcept
{
    outputRest += s.restTracking * (y - outputRest);
    return y - static_cast<float> (outputRest);
}

void SirenGenerator::renderSamples (juce::dsp::AudioBlock<float>& block, const BlockSettings& s) noexcept
{
    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();
    const auto saturate = FastMath::tanhForThisBlock();
    if (s.waveform != restWaveform || s.subOn != restSubOn)
    {
        restPending = true;   // another wave has another mean
        restWaveform = s.waveform;
        restSubOn = s.subOn;
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        const float lfo = nextLfoValue (s);
        const float frequencyHz = nextFrequency (s, lfo);
        const float driven = nextDrivenSample (s, frequencyHz, saturate);
        const float gain = nextTremoloGain (s, lfo);
        const float low = nextFilteredSample (s, driven, lfo);
        float y = voiceGain * s.volume * nextEnvelope (s) * gain * low;
        if (y > softLimitStart)
            y = softLimitStart + softLimitRange * saturate (softLimitSlope * (y - softLimitStart));
        else if (y < -softLimitStart)
            y = -softLimitStart + softLimitRange * saturate (softLimitSlope * (y + softLimitStart));
        y = withoutSubAudio (s, y);

        oscPhase = wrapped (oscPhase + frequencyHz / sampleRate, 1.0);
        subPhase = wrapped (subPhase + 0.5 * frequencyHz / sampleRate, 1.0);
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] += y;
    }
}
