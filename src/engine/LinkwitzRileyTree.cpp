/*
 * Turns three split frequencies into second-order filter coefficients and runs a block of one
 * channel through a chain that peels off one band at each split. Both channels' filters point at
 * the same eight coefficient objects, so one adoption retunes them all, while each filter keeps
 * its own state. prepare() has to come first, then adoptCoefficients(), since until then every
 * section passes its input unchanged. The band buffers serve both channels, so a caller reads them
 * before splitting the next channel.
 */
#include "engine/LinkwitzRileyTree.h"

#include <algorithm>

namespace
{
constexpr float butterworthQ = 0.70710677f;

// JUCE's array designs hold b0, b1, b2, a0, a1, a2, so a0 sits at index 3 and is divided out,
// leaving the five values a filter stores.
LinkwitzRileyTree::CoefficientSet normalise (const std::array<float, 6>& raw)
{
    const auto a0 = raw[3];
    return { raw[0] / a0, raw[1] / a0, raw[2] / a0, raw[4] / a0, raw[5] / a0 };
}

void run (juce::dsp::IIR::Filter<float>& filter, float* samples, int numSamples) noexcept
{
    float* channels[] = { samples };
    juce::dsp::AudioBlock<float> block (channels, 1, static_cast<size_t> (numSamples));
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
}
}   // namespace

// The one pairing of sections with coefficient sets: a new section must be listed here to be given
// its coefficients and to have its state cleared.
template <typename Visit>
void LinkwitzRileyTree::visitSections (Sections& s, Visit&& visit)
{
    visit (s.lowPass0a, lowPass0);
    visit (s.lowPass0b, lowPass0);
    visit (s.allPass1Low, allPass1);
    visit (s.allPass2Low, allPass2);
    visit (s.highPass0a, highPass0);
    visit (s.highPass0b, highPass0);
    visit (s.lowPass1a, lowPass1);
    visit (s.lowPass1b, lowPass1);
    visit (s.allPass2Bass, allPass2);
    visit (s.highPass1a, highPass1);
    visit (s.highPass1b, highPass1);
    visit (s.lowPass2a, lowPass2);
    visit (s.lowPass2b, lowPass2);
    visit (s.highPass2a, highPass2);
    visit (s.highPass2b, highPass2);
}

LinkwitzRileyTree::CoefficientSets LinkwitzRileyTree::design (double sampleRate, const std::array<float, 3>& splitsHz)
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    CoefficientSets sets {};
    for (size_t split = 0; split < 3; ++split)
    {
        // Kind alternates low and high pass, so split 1 fills sets 2 and 3, lowPass1 and
        // highPass1.
        sets[2 * split] = normalise (Design::makeLowPass (sampleRate, splitsHz[split], butterworthQ));
        sets[2 * split + 1] = normalise (Design::makeHighPass (sampleRate, splitsHz[split], butterworthQ));
    }
    sets[allPass1] = normalise (Design::makeAllPass (sampleRate, splitsHz[1], butterworthQ));
    sets[allPass2] = normalise (Design::makeAllPass (sampleRate, splitsHz[2], butterworthQ));
    return sets;
}

void LinkwitzRileyTree::prepare (int maxBlockSize)
{
    // Six values make a second-order object with five stored coefficients, the room
    // adoptCoefficients() later copies into without allocating.
    for (auto& c : coefficients)
        c = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);

    for (auto& s : sections)
        visitSections (s, [this] (Filter& f, Kind kind) {
            f.coefficients = coefficients[static_cast<size_t> (kind)];
            f.reset();   // sizes the state for a second-order section
        });

    const auto frames = static_cast<size_t> (juce::jmax (1, maxBlockSize));
    for (auto& b : bands)
        b.assign (frames, 0.0f);
    highOfSplit0.assign (frames, 0.0f);
}

void LinkwitzRileyTree::adoptCoefficients (const CoefficientSets& sets) noexcept
{
    for (size_t kind = 0; kind < numKinds; ++kind)
        if (coefficients[kind] != nullptr)
            std::copy (sets[kind].begin(), sets[kind].end(), coefficients[kind]->coefficients.begin());
}

void LinkwitzRileyTree::reset() noexcept
{
    for (auto& s : sections)
        visitSections (s, [] (Filter& f, Kind) { f.reset(); });
}

void LinkwitzRileyTree::split (int channel, const float* input, int numSamples) noexcept
{
    auto& s = sections[static_cast<size_t> (channel)];
    auto* sub = bands[0].data();
    auto* bass = bands[1].data();
    auto* mid = bands[2].data();
    auto* high = bands[3].data();
    auto* above0 = highOfSplit0.data();

    std::copy (input, input + numSamples, sub);
    for (auto* f : { &s.lowPass0a, &s.lowPass0b, &s.allPass1Low, &s.allPass2Low })
        run (*f, sub, numSamples);

    std::copy (input, input + numSamples, above0);
    run (s.highPass0a, above0, numSamples);
    run (s.highPass0b, above0, numSamples);

    // Bass takes its copy now, because the second high-pass pair overwrites above0 below.
    std::copy (above0, above0 + numSamples, bass);
    for (auto* f : { &s.lowPass1a, &s.lowPass1b, &s.allPass2Bass })
        run (*f, bass, numSamples);

    // Above split 0, now taken above split 1 in place.
    run (s.highPass1a, above0, numSamples);
    run (s.highPass1b, above0, numSamples);

    // Mid and high need no all-pass: their own pair at split 2 adds up to AP2.
    std::copy (above0, above0 + numSamples, mid);
    run (s.lowPass2a, mid, numSamples);
    run (s.lowPass2b, mid, numSamples);

    std::copy (above0, above0 + numSamples, high);
    run (s.highPass2a, high, numSamples);
    run (s.highPass2b, high, numSamples);
}
