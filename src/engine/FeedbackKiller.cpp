#include "engine/FeedbackKiller.h"

#include "engine/FloatLanes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float notchQ = 30.0f;
// Depth moves per sample: in over about 14 ms, out over about 7 s at 48 kHz.
constexpr float engageStep = 0.0015f;
constexpr float releaseStep = 0.000003f;
constexpr float skippedBelowDepth = 0.001f;   // a notch this shallow is not run at all
constexpr float busyAboveDepth = 0.01f;       // a notch this deep is in use
constexpr int holdSamples = 61440;            // 1.28 s at 48 kHz without a fresh detection
constexpr int maxPeakCount = 16;
constexpr int detectionsToPlace = 3;     // a peak seen in more looks than this is a howl
constexpr float sameHowlShare = 0.05f;   // a detection this close refreshes a notch
constexpr float silentMeanPower = 1.0e-9f;
constexpr float smallestMeanPower = 1.0e-12f;
constexpr float lowestSearchHz = 80.0f, highestSearchHz = 8000.0f;
constexpr float safetyRelease = 0.9999f;
}   // namespace

void FeedbackKiller::prepare (double newSampleRate)
{
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0)
        return;

    sampleRate = newSampleRate;
    binWidth = static_cast<float> (newSampleRate / fftSize);
    analyser = std::make_unique<juce::dsp::FFT> (fftOrder);

    // At 48 kHz bins 3..168, about 140 Hz to 7.9 kHz: below that a voice's own
    // fundamentals, above it hiss and sibilants, neither of which howls.
    const auto lowBin = static_cast<int> (lowestSearchHz / binWidth);
    const auto highBin = static_cast<int> (highestSearchHz / binWidth);
    firstSearchBin = lowBin < 2 ? 3 : lowBin + 2;
    lastSearchBin = highBin < fftSize / 2 - 1 ? highBin - 2 : fftSize / 2 - 3;

    inputRing.fill (0.0f);
    windowed.fill ({});
    spectrum.fill ({});
    power.fill (0.0f);
    peakCounters.fill (0);
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = 0.5f * (1.0f - std::cos (juce::MathConstants<float>::twoPi * static_cast<float> (i) / (fftSize - 1)));
    ringWritePosition = 0;
    samplesSinceAnalysis = 0;

    for (auto& notch : notches)
    {
        notch.filter = {};   // a pass-through until a howl places it
        notch.frequency = notch.target = notch.depth = 0.0f;
        notch.holdCounter = 0;
    }
    envelope = 0.0f;
    lastNotchFrequency = 0.0f;
}

FeedbackKiller::Sensitivity FeedbackKiller::sensitivityFor (int setting) noexcept
{
    switch (setting)
    {
        case 0: return { 14.0f, 0.95f };
        case 2: return { 6.0f, 0.75f };
        default: return { 9.0f, 0.85f };
    }
}

void FeedbackKiller::process (float* samples, int count) noexcept
{
    if (! enabled.load (std::memory_order_relaxed) || analyser == nullptr || samples == nullptr || count <= 0)
        return;

    // Each look hears the ring up to and including the sample that brings it, and
    // changes the notches from that sample on: the notches run over the stretch
    // between two looks at once (runNotchPipeline), and every sample meets exactly
    // the arithmetic it would one sample at a time.
    const auto setting = sensitivityFor (sensitivity.load (std::memory_order_relaxed));
    int notchedUpTo = 0;
    for (int start = 0; start < count;)
    {
        const auto end = std::min (count, start + analysisInterval - samplesSinceAnalysis);
        for (int i = start; i < end; ++i)
        {
            samples[i] = std::isfinite (samples[i]) ? samples[i] : 0.0f;
            inputRing[static_cast<size_t> (ringWritePosition)] = samples[i];
            ringWritePosition = (ringWritePosition + 1) & (fftSize - 1);
        }
        samplesSinceAnalysis += end - start;
        start = end;
        if (samplesSinceAnalysis >= analysisInterval)
        {
            samplesSinceAnalysis = 0;
            processNotches (samples + notchedUpTo, end - 1 - notchedUpTo, setting.ceiling);
            notchedUpTo = end - 1;
            analyse (setting.threshold);
        }
    }
    processNotches (samples + notchedUpTo, count - notchedUpTo, setting.ceiling);
}

//==============================================================================
void FeedbackKiller::fillTransform() noexcept
{
    // Oldest first: the write position is where the oldest sample sits.
    for (int i = 0; i < fftSize; ++i)
        windowed[static_cast<size_t> (i)] = inputRing[static_cast<size_t> ((ringWritePosition + i) & (fftSize - 1))]
                                            * window[static_cast<size_t> (i)];
}

void FeedbackKiller::analyse (float threshold) noexcept
{
    fillTransform();
    analyser->perform (windowed.data(), spectrum.data(), false);

    constexpr int lastBin = fftSize / 2 - 1;   // bins 1..511: neither DC nor Nyquist
    float sum = 0.0f;
    for (int k = 1; k <= lastBin; ++k)
    {
        power[static_cast<size_t> (k)] = std::norm (spectrum[static_cast<size_t> (k)]);
        sum += power[static_cast<size_t> (k)];
    }
    const auto mean = sum / static_cast<float> (lastBin);
    if (mean < silentMeanPower)
        return;   // silence: nothing to find, the notches keep their state

    const auto floor = threshold * std::max (mean, smallestMeanPower);
    for (int k = firstSearchBin; k <= lastSearchBin; ++k)
    {
        const auto p = power[static_cast<size_t> (k)];
        const auto isPeak = p > floor && p > power[static_cast<size_t> (k - 1)] && p > power[static_cast<size_t> (k + 1)]
                            && p > power[static_cast<size_t> (k - 2)] && p > power[static_cast<size_t> (k + 2)];
        auto& counter = peakCounters[static_cast<size_t> (k)];
        counter = isPeak ? std::min (maxPeakCount, counter + 1) : std::max (0, counter - 1);
        if (isPeak && counter > detectionsToPlace)
            placeNotch (static_cast<float> (k) * binWidth);
    }
}

void FeedbackKiller::placeNotch (float frequencyHz) noexcept
{
    for (auto& notch : notches)
    {
        if (notch.depth > busyAboveDepth && std::abs (notch.frequency - frequencyHz) / frequencyHz < sameHowlShare)
        {
            notch.target = 1.0f;
            notch.holdCounter = 0;
            return;
        }
    }

    auto chosen = std::find_if (notches.begin(), notches.end(), [] (const Notch& notch) {
        return notch.depth < busyAboveDepth && notch.target < busyAboveDepth;
    });
    if (chosen == notches.end())   // all six busy: the shallowest moves to the new howl
        chosen = std::min_element (notches.begin(), notches.end(),
                                   [] (const Notch& a, const Notch& b) { return a.depth < b.depth; });
    setNotch (*chosen, frequencyHz);
    lastNotchFrequency.store (frequencyHz, std::memory_order_relaxed);
}

void FeedbackKiller::setNotch (Notch& notch, float frequencyHz) noexcept
{
    // The state stays, so the moved notch glides on from what it held.
    notch.filter.setCoefficients (normalisedDesign (juce::dsp::IIR::ArrayCoefficients<float>::makeNotch (
        sampleRate, frequencyHz, notchQ)));
    notch.frequency = frequencyHz;
    notch.target = 1.0f;
    notch.holdCounter = 0;
    notch.depth = std::max (notch.depth, busyAboveDepth);
}

//==============================================================================
void FeedbackKiller::processNotches (float* samples, int count, float ceiling) noexcept
{
    const auto anyAwake = std::any_of (notches.begin(), notches.end(), [] (const Notch& notch) {
        return notch.depth >= skippedBelowDepth || notch.target > 0.5f;
    });
    if (anyAwake)
    {
        runNotchPipeline (samples, count, ceiling);
        return;
    }
    for (int i = 0; i < count; ++i)
        samples[i] = applySafetyCeiling (samples[i], ceiling);
}

namespace
{
using FloatLanes::Lanes;
using FloatLanes::Mask;
using FloatLanes::splat;

// Four notches, one to a SIMD lane, each lane with the scalar arithmetic of
// Notch::filter and the depth and hold steps of the notch, in the same order.
struct NotchLanes
{
    Lanes b0, b1, b2, a1, a2, s1, s2, depth, target;
    Mask holdCounter;

    // One sample through each lane; `inStretch` marks the lanes whose sample is
    // real (as the pipe fills and empties, the others must stay as they are).
    template <bool checkStretch>
    __attribute__ ((always_inline)) Lanes step (Lanes x, Mask inStretch) noexcept
    {
        auto active = depth >= splat (skippedBelowDepth);
        auto holding = target > splat (0.5f);
        if constexpr (checkStretch)
        {
            active &= inStretch;
            holding &= inStretch;
        }
        const auto stepSize = depth < target ? splat (engageStep) : splat (-releaseStep);
        depth = active ? FloatLanes::limit (0.0f, 1.0f, depth + stepSize) : depth;
        const auto y = b0 * x + s1;
        s1 = active ? b1 * x - a1 * y + s2 : s1;
        s2 = active ? b2 * x - a2 * y : s2;
        holdCounter -= holding;   // a true lane is -1
        const auto released = holding & (holdCounter >= Mask { holdSamples, holdSamples, holdSamples, holdSamples });
        target = released != Mask {} ? splat (0.0f) : target;
        return active ? x + (y - x) * depth : x;
    }
};

// Every lane moved up by one: lane 0 takes `first`, the last lane falls out.
inline Lanes shiftIn (Lanes lanes, Lanes first) noexcept
{
    return __builtin_shuffle (lanes, first, Mask { 4, 0, 1, 2 });
}
}   // namespace

// The notches as a pipeline, one notch to a SIMD lane: at each step every lane
// takes what the lane before it gave out at the step before, so notch k works on
// sample t - k while notch 0 takes sample t, and all six run at once. Each sample
// meets the notches in their order, then the safety ceiling, exactly as one sample
// at a time.
void FeedbackKiller::runNotchPipeline (float* samples, int count, float ceiling) noexcept
{
    constexpr int numRegisters = 2;
    constexpr int numLanes = FloatLanes::numLanes;
    static_assert (numNotches <= numRegisters * numLanes, "a lane for every notch");

    // Notch n sits in lane n % 4 of register n / 4; a lane past the last notch is
    // idle (never deep enough to run), passing its input through.
    NotchLanes lanes[numRegisters] {};
    for (int n = 0; n < numNotches; ++n)
    {
        const auto& notch = notches[(size_t) n];
        auto& to = lanes[n / numLanes];
        const auto lane = n % numLanes;
        to.b0[lane] = notch.filter.b0, to.b1[lane] = notch.filter.b1, to.b2[lane] = notch.filter.b2;
        to.a1[lane] = notch.filter.a1, to.a2[lane] = notch.filter.a2;
        to.s1[lane] = notch.filter.s1, to.s2[lane] = notch.filter.s2;
        to.depth[lane] = notch.depth, to.target[lane] = notch.target;
        to.holdCounter[lane] = notch.holdCounter;
    }

    constexpr int last = numNotches - 1;   // the lane the finished sample leaves from
    auto low = lanes[0], high = lanes[1];
    Lanes outLow {}, outHigh {};
    const auto runStep = [&] (int t, auto checkStretch) {
        const auto inHigh = shiftIn (outHigh, splat (outLow[numLanes - 1]));
        const auto inLow = shiftIn (outLow, splat (t < count ? samples[t] : 0.0f));
        Mask stretchLow {}, stretchHigh {};
        if constexpr (decltype (checkStretch)::value)
        {
            const auto first = Mask { t, t, t, t } - Mask { 0, 1, 2, 3 };   // the sample each low lane holds
            const auto end = Mask { count, count, count, count };
            stretchLow = (first >= Mask {}) & (first < end);
            stretchHigh = (first - numLanes >= Mask {}) & (first - numLanes < end);
        }
        outLow = low.step<decltype (checkStretch)::value> (inLow, stretchLow);
        outHigh = high.step<decltype (checkStretch)::value> (inHigh, stretchHigh);
        if (t >= last)
            samples[t - last] = applySafetyCeiling (outHigh[last - numLanes], ceiling);
    };
    // While the pipe fills and empties some lanes hold no sample; in between all do.
    for (int t = 0; t < last; ++t)
        runStep (t, std::true_type {});
    for (int t = last; t < count; ++t)
        runStep (t, std::false_type {});
    for (int t = std::max (last, count); t < count + last; ++t)
        runStep (t, std::true_type {});

    lanes[0] = low;
    lanes[1] = high;
    for (int n = 0; n < numNotches; ++n)
    {
        auto& notch = notches[(size_t) n];
        const auto& from = lanes[n / numLanes];
        const auto lane = n % numLanes;
        notch.filter.s1 = from.s1[lane];
        notch.filter.s2 = from.s2[lane];
        notch.depth = from.depth[lane];
        notch.target = from.target[lane];
        notch.holdCounter = from.holdCounter[lane];
    }
}

// A fast peak follower with a slow release: a sudden howl is held under the
// ceiling from its first sample while the notches come in.
float FeedbackKiller::applySafetyCeiling (float x, float ceiling) noexcept
{
    const auto level = std::abs (x);
    envelope = level > envelope ? level : level + safetyRelease * (envelope - level);
    return envelope > ceiling ? x * (ceiling / envelope) : x;
}
