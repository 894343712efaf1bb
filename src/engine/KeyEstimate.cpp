#include "engine/KeyEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Equal temperament with A at 440 Hz: C4 up to B4.
constexpr std::array<double, 12> referenceHz { 261.63, 277.18, 293.66, 311.13, 329.63, 349.23,
                                               369.99, 392.00, 415.30, 440.00, 466.16, 493.88 };
constexpr std::array<double, 3> octaveFactors { 0.5, 1.0, 2.0 };
constexpr double lowestChromaHz = 20.0;
constexpr double highestChromaShareOfRate = 0.45;

// About 0.37 s (16384 samples at 44.1 kHz), the same at every rate so that
// every rate hears the same. Frames overlap by half. Shorter frames blur a note
// of the lower octaves across its neighbours: with 4096 samples, notes 20 cents
// flat could read as the neighbouring pitch often enough to change the key.
constexpr double frameSeconds = 16384.0 / 44100.0;
constexpr int shortestFrame = 64;

// The bands end near 1 kHz, so the signal is first low-passed and thinned to
// one sample in `decimation`, leaving a rate of at least this: the transforms
// then cover only the range the bands need, at any file rate.
constexpr double lowestReducedRateHz = 5000.0;
constexpr float antiAliasHz = 1500.0f;   // an image of 1 kHz folds from 4 kHz or above: 68 dB down or more
constexpr int antiAliasOrder = 8;

// A pitch's band reaches a quarter tone either side of it.
const double quarterToneRatio = std::pow (2.0, 1.0 / 24.0);

// Nothing louder fits in an audio file; the square of this, summed over a
// frame, still fits in a double.
constexpr double loudestSample = std::numeric_limits<float>::max();

// Krumhansl-Kessler probe-tone profiles, by interval above the tonic.
constexpr std::array<double, 12> majorProfile { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 };
constexpr std::array<double, 12> minorProfile { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 };
constexpr std::array<const char*, 12> keyNames { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };

// The rates the analysis reads files at; past them the bands and frames would
// make no sense.
constexpr double lowestRateHz = 8000.0, highestRateHz = 768000.0;

double usableRate (double rate)
{
    return std::isfinite (rate) ? juce::jlimit (lowestRateHz, highestRateHz, rate) : 44100.0;
}

// How many samples of the file make one at the reduced rate.
int decimationFor (double rate)
{
    return std::max (1, static_cast<int> (rate / lowestReducedRateHz));
}

// An even number of samples, so two hops make a frame.
int frameLengthFor (double reducedRate)
{
    return std::max (shortestFrame, 2 * static_cast<int> (std::lround (frameSeconds * reducedRate / 2.0)));
}

// The smallest transform that holds a frame; the rest is padded with silence.
int transformOrderFor (int frameLength)
{
    int order = 1;
    while ((1 << order) < frameLength)
        ++order;
    return order;
}

// The area under the unit triangle centred on 0, from minus infinity up to x.
double triangleAreaUpTo (double x)
{
    if (x <= -1.0)
        return 0.0;
    if (x <= 0.0)
        return 0.5 * (x + 1.0) * (x + 1.0);
    if (x < 1.0)
        return 1.0 - 0.5 * (1.0 - x) * (1.0 - x);
    return 1.0;
}
}   // namespace

ChromaMeter::ChromaMeter (double fileRate)
    : sampleRate (usableRate (fileRate)),
      decimation (decimationFor (sampleRate)),
      frameLength (frameLengthFor (sampleRate / decimation)),
      overlap (frameLength / 2),
      transform (transformOrderFor (frameLength)),
      window (static_cast<size_t> (frameLength)),
      frame (static_cast<size_t> (frameLength), 0.0),
      spectrum (2 * static_cast<size_t> (transform.getSize()), 0.0f)
{
    if (decimation > 1)
        for (auto& section : juce::dsp::FilterDesign<double>::designIIRLowpassHighOrderButterworthMethod (
                 antiAliasHz, sampleRate, antiAliasOrder))
            antiAlias.emplace_back (section);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), window.size(),
                                                              juce::dsp::WindowingFunction<float>::hann, false);
    addBands();
}

// Each pitch takes the energy of the spectrum between the quarter tones either
// side of it, the spectrum read between bins along straight lines. A bin then
// goes to the bands that cover it in proportion, and bands that meet share
// every bin between them exactly once, however narrow the low bands are.
void ChromaMeter::addBands()
{
    const auto binsPerHz = transform.getSize() / (sampleRate / decimation);
    const auto highestBin = transform.getSize() / 2;
    for (size_t pitchClass = 0; pitchClass < referenceHz.size(); ++pitchClass)
        for (const auto factor : octaveFactors)
        {
            const auto hz = referenceHz[pitchClass] * factor;
            if (hz < lowestChromaHz || hz > highestChromaShareOfRate * sampleRate)
                continue;
            const auto low = hz / quarterToneRatio * binsPerHz, high = hz * quarterToneRatio * binsPerHz;
            const auto lastBin = std::min (highestBin, static_cast<int> (std::ceil (high)));
            for (auto bin = static_cast<int> (std::floor (low)); bin <= lastBin; ++bin)
            {
                const auto weight = triangleAreaUpTo (high - bin) - triangleAreaUpTo (low - bin);
                if (weight > 0.0)
                    shares.push_back ({ bin, pitchClass, weight });
            }
        }
}

void ChromaMeter::push (const double* samples, int numSamples) noexcept
{
    const juce::ScopedNoDenormals noDenormals;   // the low-pass decays through them after the music stops
    for (int i = 0; i < numSamples; ++i)
    {
        auto x = std::isfinite (samples[i]) ? juce::jlimit (-loudestSample, loudestSample, samples[i]) : 0.0;
        for (auto& section : antiAlias)
            x = section.processSample (x);
        if (untilNextKept == 0)
            addReduced (x);
        untilNextKept = (untilNextKept + 1) % decimation;
    }
}

void ChromaMeter::addReduced (double x) noexcept
{
    frame[static_cast<size_t> (filled++)] = x;
    if (filled == frameLength)
    {
        measureFrame();
        std::copy (frame.end() - overlap, frame.end(), frame.begin());
        filled = overlap;
    }
}

std::array<double, 12> ChromaMeter::finish() noexcept
{
    // Samples that no frame has heard yet get one more, padded with silence.
    if (filled > (framesMeasured > 0 ? overlap : 0))
    {
        std::fill (frame.begin() + filled, frame.end(), 0.0);
        measureFrame();
        filled = 0;
    }
    return chroma;
}

// The frame is scaled to a peak of 1 for the single-precision transform and its
// energies scaled back, so neither a whisper nor the loudest file loses them.
void ChromaMeter::measureFrame() noexcept
{
    ++framesMeasured;
    double peak = 0.0;
    for (const auto x : frame)
        peak = std::max (peak, std::abs (x));
    if (peak <= 0.0)
        return;

    for (size_t i = 0; i < frame.size(); ++i)
        spectrum[i] = static_cast<float> (frame[i] / peak) * window[i];
    std::fill (spectrum.begin() + static_cast<std::ptrdiff_t> (frame.size()), spectrum.end(), 0.0f);
    transform.performRealOnlyForwardTransform (spectrum.data(), true);

    for (const auto& share : shares)
    {
        const auto re = static_cast<double> (spectrum[2 * static_cast<size_t> (share.bin)]);
        const auto im = static_cast<double> (spectrum[2 * static_cast<size_t> (share.bin) + 1]);
        chroma[share.pitchClass] += share.weight * (re * re + im * im) * peak * peak;
    }
}

int keyForChroma (std::array<double, 12> chroma)
{
    const auto largest = *std::max_element (chroma.begin(), chroma.end());
    if (largest > 0.0)
        for (auto& c : chroma)
            c /= largest;

    auto best = -1.0;
    auto key = 0;
    for (size_t tonic = 0; tonic < 12; ++tonic)
    {
        double major = 0.0, minor = 0.0;
        for (size_t i = 0; i < 12; ++i)
        {
            major += chroma[(tonic + i) % 12] * majorProfile[i];
            minor += chroma[(tonic + i) % 12] * minorProfile[i];
        }
        if (major > best)
        {
            best = major;
            key = static_cast<int> (tonic);
        }
        // best now holds the larger of the earlier best and this major score:
        // minor must beat both.
        if (minor > best)
        {
            best = minor;
            key = static_cast<int> (tonic) + 12;
        }
    }
    return key;
}

juce::String keyText (int key)
{
    return juce::String (keyNames[static_cast<size_t> (key % 12)]) + (key >= 12 ? "m" : "");
}
