// The blocks that hold sound stop working once their input has been silent and
// what they hold has died away. Heard from outside that means two things: the
// tail ends in digital silence, and the first sound after it comes out exactly
// as from a block that never played (no click, no remnant, nothing lost).

#include "engine/BandCrossover.h"
#include "engine/DeckFilter.h"
#include "engine/ParametricEqualiser.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace
{
constexpr int secondFrames = 48000;
constexpr int burstFrames = 48 * test::defaultBlock;   // whole blocks, about half a second
constexpr int silenceFrames = 20 * secondFrames;       // longer than the longest tail asked for below
constexpr int checkedQuietFrames = secondFrames / 2;
// Only what a sleeping block left in its state may tell the two renders apart.
constexpr float maxDifferenceDb = -90.0f;

using InPlace = std::function<void (juce::dsp::AudioBlock<float>&)>;

// A block set up as the scene uses it, time-invariant so that a fresh copy is
// the reference, with the function that runs one block through it.
struct SleepCase
{
    const char* name;
    std::function<InPlace()> make;
    int referenceLeadIn;     // silence the fresh copy renders first: the crossover's gains glide from 0 dB
    bool catchesNonFinite;   // the deck filter and the echoes rely on the engine's sanitised inputs
};

template <typename Block>
InPlace own (std::shared_ptr<Block> block, void (*run) (Block&, juce::dsp::AudioBlock<float>&))
{
    return [block, run] (juce::dsp::AudioBlock<float>& audio) { run (*block, audio); };
}

InPlace makeEqualiser()
{
    auto eq = std::make_shared<ParametricEqualiser>();
    eq->prepare (test::spec());
    eq->setBandFrequency (0, 20.0f);   // the lowest, longest-ringing band
    eq->setBandQ (0, 10.0f);
    eq->setBandGain (0, 12.0f);
    eq->setBandFrequency (4, 1000.0f);
    eq->setBandGain (4, -9.0f);
    return own<ParametricEqualiser> (eq, [] (ParametricEqualiser& e, juce::dsp::AudioBlock<float>& b) { e.process (b); });
}

InPlace makeDeckFilter()
{
    auto filter = std::make_shared<DeckFilter>();
    filter->setCutoff (200.0f);
    filter->setResonance (DeckFilter::maxResonance);
    filter->prepare (test::spec());
    filter->setEnabled (true);
    return own<DeckFilter> (filter, [] (DeckFilter& f, juce::dsp::AudioBlock<float>& b) { f.process (b); });
}

InPlace makeLinearPhaseCrossover()
{
    auto crossover = std::make_shared<BandCrossover>();
    crossover->firMode = true;
    crossover->prepare (test::defaultRate, test::defaultBlock);
    crossover->setBandGain (0, 6.0f);
    crossover->setBandGain (2, -12.0f);
    return own<BandCrossover> (crossover, [] (BandCrossover& x, juce::dsp::AudioBlock<float>& b) { x.process (b); });
}

InPlace makeInPlaceReverb()
{
    auto reverb = std::make_shared<SpringReverb>();
    reverb->send1 = true;
    reverb->deck1SendLevel = 1.0f;
    reverb->prepare (test::spec());
    return own<SpringReverb> (reverb, [] (SpringReverb& r, juce::dsp::AudioBlock<float>& b) { r.process (b); });
}

InPlace makeEcho()
{
    auto delay = std::make_shared<TapeDelay>();
    delay->wowDepth = 0.0f;
    delay->flutterDepth = 0.0f;
    delay->setDelayMs (300.0f);
    delay->setFeedback (0.6f);
    delay->prepare (test::defaultRate);
    return own<TapeDelay> (delay, [] (TapeDelay& d, juce::dsp::AudioBlock<float>& b) {
        d.sendIn (juce::dsp::AudioBlock<const float> (b), 1.0f, false);
        d.process (b);
    });
}

const SleepCase sleepCases[] = {
    { "master equaliser", makeEqualiser, 0, true },
    { "deck filter at full resonance", makeDeckFilter, 0, false },
    { "linear-phase crossover", makeLinearPhaseCrossover, 96 * test::defaultBlock, true },
    { "spring reverb", makeInPlaceReverb, 0, true },
    { "tape echo", makeEcho, 0, false },
};

juce::AudioBuffer<float> burst (std::uint32_t seed) { return test::whiteNoise (0.5f, burstFrames, 2, seed); }

juce::AudioBuffer<float> joined (std::initializer_list<const juce::AudioBuffer<float>*> parts)
{
    int frames = 0;
    for (const auto* part : parts)
        frames += part->getNumSamples();
    juce::AudioBuffer<float> all (2, frames);
    int at = 0;
    for (const auto* part : parts)
    {
        if (part->getNumSamples() == 0)
            continue;
        for (int ch = 0; ch < 2; ++ch)
            all.copyFrom (ch, at, *part, ch, 0, part->getNumSamples());
        at += part->getNumSamples();
    }
    return all;
}
}   // namespace

TEST (SleepThroughSilence, TailEndsInDigitalSilenceAndTheNextSoundIsAsFromAFreshBlock)
{
    const auto first = burst (1), second = burst (2);
    const auto quiet = test::constant (0.0f, silenceFrames);
    const auto wholeRun = joined ({ &first, &quiet, &second });
    for (const auto& c : sleepCases)
    {
        SCOPED_TRACE (c.name);
        auto played = c.make();
        auto out = wholeRun;
        {
            test::AllocationGuard guard;
            juce::dsp::AudioBlock<float> whole (out);
            for (int start = 0; start < out.getNumSamples(); start += test::defaultBlock)
            {
                auto block = whole.getSubBlock (static_cast<size_t> (start), test::defaultBlock);
                played (block);
            }
            EXPECT_EQ (guard.allocations(), 0u);
        }
        const auto quietEnd = burstFrames + silenceFrames;
        EXPECT_EQ (test::peakDb (out, -1, quietEnd - checkedQuietFrames, checkedQuietFrames), test::silenceDb);

        auto fresh = c.make();
        const auto leadIn = test::constant (0.0f, c.referenceLeadIn);
        const auto reference = test::renderInPlace (joined ({ &leadIn, &second }), test::defaultBlock, fresh);
        juce::AudioBuffer<float> woken (2, reference.getNumSamples());
        woken.clear();
        for (int ch = 0; ch < 2; ++ch)
            woken.copyFrom (ch, c.referenceLeadIn, out, ch, quietEnd, burstFrames);
        EXPECT_LT (test::gainToDb (test::maxDifference (woken, reference)), maxDifferenceDb);
    }
}

// The dry path carries what came in; from the next block on, whatever the block
// made of a hostile sample has been caught, asleep or awake.
TEST (SleepThroughSilence, AHostileSampleReachingASleepingBlockLeavesNothingBehind)
{
    const auto first = burst (3);
    const auto quiet = test::constant (0.0f, silenceFrames);
    const auto lead = joined ({ &first, &quiet });
    for (const float hostile : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f })
        for (const auto& c : sleepCases)
        {
            if (! c.catchesNonFinite)
                continue;
            SCOPED_TRACE (juce::String (c.name) + " given " + juce::String (hostile));
            auto block = c.make();
            test::renderInPlace (lead, test::defaultBlock, block);
            auto after = test::constant (0.0f, secondFrames);
            after.setSample (0, 100, hostile);
            after.setSample (1, 100, hostile);
            const auto out = test::renderInPlace (after, test::defaultBlock, block);
            juce::AudioBuffer<float> later (2, secondFrames - test::defaultBlock);
            for (int ch = 0; ch < 2; ++ch)
                later.copyFrom (ch, 0, out, ch, test::defaultBlock, later.getNumSamples());
            EXPECT_TRUE (test::allFinite (later));
        }
}
