// One deck with all four effects busy at once: the filter gliding at Q 4, the
// phaser on, a vinyl stop running and a rewind playing.

#include "BlockShare.h"

#include "engine/DeckFilter.h"
#include "engine/DeckRewind.h"
#include "engine/Phaser.h"
#include "engine/TapeStop.h"

#include <juce_dsp/juce_dsp.h>

#include <random>

static void DeckEffectsAllActive (benchmark::State& state)
{
    const juce::dsp::ProcessSpec spec { bench::sampleRate, static_cast<juce::uint32> (bench::blockSize), 2 };
    DeckRewind rewind;
    DeckFilter filter;
    Phaser phaser;
    TapeStop tapeStop;
    rewind.prepare (spec);
    filter.prepare (spec);
    phaser.prepare (bench::sampleRate);
    tapeStop.prepare (spec);
    tapeStop.rate.store (1.0 / 1.8);

    juce::AudioBuffer<float> source (2, bench::blockSize);
    std::minstd_rand random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < bench::blockSize; ++i)
            source.setSample (ch, i, noise (random));
    juce::AudioBuffer<float> buffer (2, bench::blockSize);
    juce::dsp::AudioBlock<float> block (buffer);

    filter.setEnabled (true);
    filter.setResonance (4.0f);
    phaser.enabled.store (true);
    int blocks = 0;
    for (auto _ : state)
    {
        // Restart the gestures before they finish so every block does the full work.
        if (blocks % 100 == 0)
        {
            filter.targetCutoff.store (blocks % 200 == 0 ? 200.0f : 12000.0f);
            tapeStop.reset();
            tapeStop.startStopping();
        }
        if (rewind.active.load() == 0)
            rewind.trigger();
        buffer.makeCopyOf (source, true);
        rewind.writeHistory (block);
        filter.process (block);
        phaser.process (block);
        tapeStop.process (block);
        rewind.process (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++blocks;
    }
    bench::reportBlockShare (state);
}
BENCHMARK (DeckEffectsAllActive);
