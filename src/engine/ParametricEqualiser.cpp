#include "engine/ParametricEqualiser.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float minFrequencyHz = 20.0f;
// The lowest section (20 Hz, Q 10) rings out within this once the mix falls quiet.
constexpr double eqRingOutSeconds = 0.25;
constexpr double maxFrequencyShareOfRate = 0.45;   // keeps every design clear of Nyquist

// The controls never go past these; the design limits stored values to them so
// that a hostile session or preset value (q of 0, gain of -200 dB) still gives
// a stable, finite section.
constexpr float minQ = 0.1f;
constexpr float maxQ = 10.0f;
constexpr float minDesignGainDb = -30.0f;
constexpr float maxDesignGainDb = 30.0f;

// Nominal third-octave centres.
constexpr float graphicCentresHz[ParametricEqualiser::numGraphicBands] = {
    20.0f,
    25.0f,
    31.5f,
    40.0f,
    50.0f,
    63.0f,
    80.0f,
    100.0f,
    125.0f,
    160.0f,
    200.0f,
    250.0f,
    315.0f,
    400.0f,
    500.0f,
    630.0f,
    800.0f,
    1000.0f,
    1250.0f,
    1600.0f,
    2000.0f,
    2500.0f,
    3150.0f,
    4000.0f,
    5000.0f,
    6300.0f,
    8000.0f,
    10000.0f,
    12500.0f,
    16000.0f,
    20000.0f,
};

struct DefaultBand
{
    int type;
    float frequencyHz, q;
};

constexpr DefaultBand defaultBands[ParametricEqualiser::numParametricBands] = {
    { ParametricEqualiser::lowShelf, 40.0f, 0.707f },
    { ParametricEqualiser::peak, 70.0f, 0.9f },
    { ParametricEqualiser::peak, 120.0f, 0.707f },
    { ParametricEqualiser::peak, 180.0f, 0.707f },
    { ParametricEqualiser::peak, 700.0f, 0.707f },
    { ParametricEqualiser::peak, 2000.0f, 0.707f },
    { ParametricEqualiser::peak, 6000.0f, 0.707f },
    { ParametricEqualiser::highShelf, 12000.0f, 0.707f },
};

bool isAudible (float gainDb) noexcept
{
    return std::abs (gainDb) >= ParametricEqualiser::activeThresholdDb;
}

void keepFiniteOr (float& value, float fallback) noexcept
{
    if (! std::isfinite (value))
        value = fallback;
}

// Runs a few sections in series over the frames in one pass: each frame goes
// through all of them while their states stay in registers, and the out-of-order
// core overlaps one section's recursion with the next one's.
template <size_t... K>
void runGroup (StereoBiquad* const* group, StereoBiquad::Lanes* frames, size_t numFrames, std::index_sequence<K...>) noexcept
{
    StereoBiquad local[] { *group[K]... };
    for (size_t i = 0; i < numFrames; ++i)
    {
        auto x = frames[i];
        ((x = local[K].processFrame (x)), ...);
        frames[i] = x;
    }
    ((group[K]->s1 = local[K].s1, group[K]->s2 = local[K].s2), ...);
}

template <size_t N>
void runGroup (StereoBiquad* const* group, StereoBiquad::Lanes* frames, size_t numFrames) noexcept
{
    runGroup (group, frames, numFrames, std::make_index_sequence<N> {});
}

// A peak whose magnitude follows its analogue band (s² + s a/q + 1 over
// s² + s/(a q) + 1, a² the gain at the centre) all the way up: exact at 0 Hz, at
// its centre and at half the sample rate, its poles where the analogue band's
// impulse response puts them, its zeros the minimum-phase ones that give those
// three gains. The framework's bilinear design keeps the centre but squeezes a
// band near the top into a sliver (a third-octave band at 16 kHz, 48 kHz, came
// out a quarter of an octave narrower at half its gain), so the top sliders did
// less than their scale. A cut is the boost turned upside down, as the analogue
// cut is. Computed in double: the lowest bands' coefficients sit within 1e-5 of
// their limits.
StereoBiquad::Coefficients matchedPeak (double rate, double centreHz, double q, double gainDb) noexcept
{
    const double pi = juce::MathConstants<double>::pi;
    const double a = std::pow (10.0, std::abs (gainDb) / 40.0);
    const double w0 = 2.0 * pi * centreHz / rate;

    // Poles: the analogue band's s² + s/(a q) + 1 sampled by impulse invariance.
    const double zeta = 1.0 / (2.0 * a * q);
    const double decay = std::exp (-zeta * w0);
    const double a1 = zeta < 1.0 ? -2.0 * decay * std::cos (w0 * std::sqrt (1.0 - zeta * zeta))
                                 : -2.0 * decay * std::cosh (w0 * std::sqrt (zeta * zeta - 1.0));
    const double a2 = decay * decay;

    // |H|² = (B0 p0 + B1 p1 + B2 p2) / (A0 p0 + A1 p1 + A2 p2) with p0 = cos²(w/2),
    // p1 = sin²(w/2), p2 = 4 p0 p1; the B's set the three gains.
    const double poles0 = (1.0 + a1 + a2) * (1.0 + a1 + a2), poles1 = (1.0 - a1 + a2) * (1.0 - a1 + a2), poles2 = -4.0 * a2;
    const double nyquist = pi / w0;   // half the sample rate, in centre frequencies
    const double off = (1.0 - nyquist * nyquist) * (1.0 - nyquist * nyquist);
    const double gainAtNyquist2 = (off + nyquist * nyquist * a * a / (q * q)) / (off + nyquist * nyquist / (a * a * q * q));
    const double p1 = std::sin (w0 / 2.0) * std::sin (w0 / 2.0), p0 = 1.0 - p1, p2 = 4.0 * p0 * p1;
    const double zeros0 = poles0, zeros1 = poles1 * gainAtNyquist2;
    const double zeros2 = (a * a * a * a * (poles0 * p0 + poles1 * p1 + poles2 * p2) - zeros0 * p0 - zeros1 * p1) / p2;

    const double sum = 0.5 * (std::sqrt (zeros0) + std::sqrt (zeros1));
    const double b0 = 0.5 * (sum + std::sqrt (juce::jmax (0.0, sum * sum + zeros2)));
    const double b1 = 0.5 * (std::sqrt (zeros0) - std::sqrt (zeros1));
    const double b2 = -zeros2 / (4.0 * b0);

    if (gainDb >= 0.0)
        return { (float) b0, (float) b1, (float) b2, (float) a1, (float) a2 };
    return { (float) (1.0 / b0), (float) (a1 / b0), (float) (a2 / b0), (float) (b1 / b0), (float) (b2 / b0) };
}

// x - x is 0 for every finite sample and NaN for NaN or infinity.
bool channelIsFinite (const float* samples, size_t numSamples) noexcept
{
    float sum = 0.0f;
    for (size_t i = 0; i < numSamples; ++i)
        sum += samples[i] - samples[i];
    return sum == 0.0f;
}
}   // namespace

ParametricEqualiser::ParametricEqualiser()
{
    for (int b = 0; b < numParametricBands; ++b)
        bands[(size_t) b] = defaultBand (b);
    designedBands = bands;

    clearFilterStates();
}

ParametricEqualiser::Band ParametricEqualiser::defaultBand (int band) noexcept
{
    Band b;
    if (band >= 0 && band < numParametricBands)
    {
        b.type = defaultBands[band].type;
        b.frequencyHz = defaultBands[band].frequencyHz;
        b.q = defaultBands[band].q;
    }
    return b;
}

float ParametricEqualiser::graphicFrequencyHz (int band) noexcept
{
    return graphicCentresHz[juce::jlimit (0, numGraphicBands - 1, band)];
}

void ParametricEqualiser::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (std::isfinite (spec.sampleRate) && spec.sampleRate > 0.0)
        sampleRateHz = spec.sampleRate;

    frames.assign (juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize), Lanes::expand (0.0));
    for (auto& section : sections)
        section.setCoefficients ({ 1.0f, 0.0f, 0.0f, 0.0f, 0.0f });
    clearFilterStates();
    silence = {};
    clearStatesRequested.store (false);

    for (int b = 0; b < numParametricBands; ++b)
        updateParametricBand (b);
    for (int b = 0; b < numGraphicBands; ++b)
        updateGraphicBand (b);
    applyPendingNow (true);
}

void ParametricEqualiser::process (juce::dsp::AudioBlock<float> block) noexcept
{
    if (! enabled.load (std::memory_order_relaxed) || block.getNumChannels() == 0)
        return;

    applyPendingNow (false);
    if (clearStatesRequested.exchange (false))
        clearFilterStates();

    const auto numActive = collectActiveSections();
    if (numActive == 0 || frames.empty())
        return;

    // The left side takes a mono block; channels past the second are left alone.
    const auto channelsRun = juce::jmin ((size_t) 2, block.getNumChannels());
    auto* left = block.getChannelPointer (0);
    auto* right = channelsRun > 1 ? block.getChannelPointer (1) : nullptr;
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto silentInput = SilenceWatch::isSilent (left, numSamples)
                             && (right == nullptr || SilenceWatch::isSilent (right, numSamples));
    if (silentInput && silence.isAsleep())
        return;   // the sections hold nothing audible: silence passes as it is
    if (! silentInput)
        silence.wake();
    // A device block longer than prepared is run in pieces the frame buffer holds.
    for (size_t start = 0; start < block.getNumSamples(); start += frames.size())
    {
        const auto n = juce::jmin (frames.size(), block.getNumSamples() - start);
        runActiveSections (numActive, left + start, right != nullptr ? right + start : nullptr, n);
    }

    // A NaN or infinity in the mix would otherwise stay in the recursive state
    // of every band it went through and silence the master for good.
    for (size_t ch = 0; ch < channelsRun; ++ch)
        if (! channelIsFinite (block.getChannelPointer (ch), block.getNumSamples()))
        {
            clearFilterStates();
            return;
        }
    const auto quietOutput = SilenceWatch::isSilent (left, numSamples)
                             && (right == nullptr || SilenceWatch::isSilent (right, numSamples));
    silence.noteBlock (silentInput && quietOutput, numSamples, static_cast<int> (eqRingOutSeconds * sampleRateHz));
}

int ParametricEqualiser::collectActiveSections() noexcept
{
    int numActive = 0;
    for (int b = 0; b < numParametricBands; ++b)
        if (parametricActive[(size_t) b].load (std::memory_order_relaxed))
            activeSections[(size_t) numActive++] = &sections[(size_t) b];
    for (int b = 0; b < numGraphicBands; ++b)
        if (graphicActive[(size_t) b].load (std::memory_order_relaxed))
            activeSections[(size_t) numActive++] = &sections[(size_t) (numParametricBands + b)];
    return numActive;
}

void ParametricEqualiser::runActiveSections (int numActive, float* left, float* right, size_t numFrames) noexcept
{
    for (size_t i = 0; i < numFrames; ++i)
        frames[i] = StereoBiquad::frame (left[i], right != nullptr ? right[i] : 0.0f);

    constexpr int groupSize = 4;
    auto* group = activeSections.data();
    auto* frameData = frames.data();
    for (; numActive >= groupSize; numActive -= groupSize, group += groupSize)
        runGroup<groupSize> (group, frameData, numFrames);
    switch (numActive)
    {
        case 3: runGroup<3> (group, frameData, numFrames); break;
        case 2: runGroup<2> (group, frameData, numFrames); break;
        case 1: runGroup<1> (group, frameData, numFrames); break;
        default: break;
    }

    for (size_t i = 0; i < numFrames; ++i)
        left[i] = StereoBiquad::left (frames[i]);
    if (right != nullptr)
        for (size_t i = 0; i < numFrames; ++i)
            right[i] = StereoBiquad::right (frames[i]);
}

void ParametricEqualiser::applyPendingNow (bool wait) noexcept
{
    if (! anyPending())
        return;
    if (wait)
    {
        HandOverLock::ScopedWrite hold (coefficientLock);
        applyPendingCoefficients();
        return;
    }
    HandOverLock::ScopedTryRead tryHold (coefficientLock);
    if (tryHold.isLocked())
        applyPendingCoefficients();
}

void ParametricEqualiser::applyPendingCoefficients() noexcept
{
    for (size_t slot = 0; slot < (size_t) numBands; ++slot)
        if (coefficientsPending[slot].exchange (false))
            sections[slot].setCoefficients (staged[slot]);
}

bool ParametricEqualiser::anyPending() const noexcept
{
    for (const auto& pending : coefficientsPending)
        if (pending.load (std::memory_order_acquire))
            return true;
    return false;
}

void ParametricEqualiser::clearFilterStates() noexcept
{
    for (auto& section : sections)
        section.reset();
}

//==============================================================================
// Message thread: design and hand-over.

void ParametricEqualiser::updateParametricBand (int band)
{
    if (band < 0 || band >= numParametricBands)
        return;
    auto& record = bands[(size_t) band];
    const auto& previous = designedBands[(size_t) band];
    keepFiniteOr (record.frequencyHz, previous.frequencyHz);
    keepFiniteOr (record.gainDb, previous.gainDb);
    keepFiniteOr (record.q, previous.q);
    designedBands[(size_t) band] = record;

    stage (band, designParametric (record));
    parametricActive[(size_t) band].store (record.enabled && isAudible (record.gainDb));
}

void ParametricEqualiser::updateGraphicBand (int band)
{
    if (band < 0 || band >= numGraphicBands)
        return;
    auto& gainDb = graphicGainsDb[(size_t) band];
    keepFiniteOr (gainDb, designedGraphicGainsDb[(size_t) band]);
    designedGraphicGainsDb[(size_t) band] = gainDb;

    stage (numParametricBands + band, designGraphic (band, gainDb));
    graphicActive[(size_t) band].store (isAudible (gainDb));
}

void ParametricEqualiser::setBandFrequency (int band, float frequencyHz)
{
    if (band >= 0 && band < numParametricBands && std::isfinite (frequencyHz))
    {
        bands[(size_t) band].frequencyHz = frequencyHz;
        updateParametricBand (band);
    }
}

void ParametricEqualiser::setBandGain (int band, float gainDb)
{
    if (band >= 0 && band < numParametricBands && std::isfinite (gainDb))
    {
        bands[(size_t) band].gainDb = gainDb;
        updateParametricBand (band);
    }
}

void ParametricEqualiser::setBandQ (int band, float q)
{
    if (band >= 0 && band < numParametricBands && std::isfinite (q))
    {
        bands[(size_t) band].q = q;
        updateParametricBand (band);
    }
}

void ParametricEqualiser::setBandEnabled (int band, bool shouldBeEnabled)
{
    if (band < 0 || band >= numParametricBands)
        return;
    auto& record = bands[(size_t) band];
    record.enabled = shouldBeEnabled;
    parametricActive[(size_t) band].store (shouldBeEnabled && isAudible (record.gainDb));
}

void ParametricEqualiser::setGraphicGain (int band, float gainDb)
{
    if (band >= 0 && band < numGraphicBands && std::isfinite (gainDb))
    {
        graphicGainsDb[(size_t) band] = gainDb;
        updateGraphicBand (band);
    }
}

void ParametricEqualiser::resetFlat()
{
    for (int b = 0; b < numParametricBands; ++b)
    {
        bands[(size_t) b].gainDb = 0.0f;
        updateParametricBand (b);
    }
    for (int b = 0; b < numGraphicBands; ++b)
    {
        graphicGainsDb[(size_t) b] = 0.0f;
        updateGraphicBand (b);
    }
    graphicMode = false;
    // The audio thread owns the filter states; it clears them at its next block.
    clearStatesRequested.store (true);
}

ParametricEqualiser::CoefficientSet ParametricEqualiser::designParametric (const Band& band) const noexcept
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto maxHz = (float) (maxFrequencyShareOfRate * sampleRateHz);
    const auto hz = band.frequencyHz < minFrequencyHz ? minFrequencyHz : juce::jmin (band.frequencyHz, maxHz);
    const auto q = juce::jlimit (minQ, maxQ, band.q);
    const auto gain = juce::Decibels::decibelsToGain (juce::jlimit (minDesignGainDb, maxDesignGainDb, band.gainDb));

    std::array<float, 6> raw;
    if (band.type == lowShelf)
        raw = Design::makeLowShelf (sampleRateHz, hz, q, gain);
    else if (band.type == highShelf)
        raw = Design::makeHighShelf (sampleRateHz, hz, q, gain);
    else
        raw = Design::makePeakFilter (sampleRateHz, hz, q, gain);

    const auto a0 = raw[3];
    return { raw[0] / a0, raw[1] / a0, raw[2] / a0, raw[4] / a0, raw[5] / a0 };
}

ParametricEqualiser::CoefficientSet ParametricEqualiser::designGraphic (int band, float gainDb) const noexcept
{
    const auto hz = juce::jmin (graphicFrequencyHz (band), (float) (maxFrequencyShareOfRate * sampleRateHz));
    const auto dB = juce::jlimit (minDesignGainDb, maxDesignGainDb, gainDb);
    return matchedPeak (sampleRateHz, hz, graphicQ, dB);
}

void ParametricEqualiser::stage (int slot, const CoefficientSet& set)
{
    for (const auto value : set)
        if (! std::isfinite (value))
            return;   // keep the band's previous design rather than poison its filters

    {
        HandOverLock::ScopedWrite hold (coefficientLock);
        staged[(size_t) slot] = set;
    }
    coefficientsPending[(size_t) slot].store (true, std::memory_order_release);
}
