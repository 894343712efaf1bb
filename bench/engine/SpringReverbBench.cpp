/*
 * Measures the cost of one stereo block through SpringReverb. Settings and input signals are made
 * once, outside the timing; each pass then refills the working block, adds two extra sends and
 * processes.
 */
#include "BlockShare.h"

#include "engine/SpringReverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// The reverb's worst realistic state: THROW held (both decks sent, the colour fully
// in), the siren and the microphone also sent, the output filter on.
static void SpringReverbThrowWithExtraSends (benchmark::State& state)
{
    auto reverb = std::make_unique<SpringReverb>();
    reverb->prepare ({ bench::sampleRate, static_cast<juce::uint32> (bench::blockSize), 2 });
    reverb->send1 = true;
    reverb->send2 = true;
    reverb->throwActive = true;
    reverb->outputFilter.setCutoff (2500.0f);
    reverb->outputFilter.setResonance (3.0f);
    reverb->outputFilter.setEnabled (true);

    juce::AudioBuffer<float> music (2, bench::blockSize), siren (2, bench::blockSize), block (2, bench::blockSize);
    // The fixed seed gives the same noise on every run, so timings compare like with like.
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < bench::blockSize; ++i)
        {
            music.setSample (ch, i, random.nextFloat() - 0.5f);
            siren.setSample (ch, i, 0.5f * std::sin (0.06f * static_cast<float> (i)));
        }

    for (auto _ : state)
    {
        // process gets a writable view of block, so a fresh copy keeps one pass's output from
        // becoming the next one's input. The copy is timed too.
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, music, ch, 0, bench::blockSize);
        reverb->addToSend (siren, 0, bench::blockSize, 0.5f);
        // The noise doubles as the microphone signal, peaking near 0.5 * 0.3 = 0.15.
        reverb->addToSend (music, 0, bench::blockSize, 0.3f);
        juce::dsp::AudioBlock<float> audio (block);
        reverb->process (audio);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (SpringReverbThrowWithExtraSends);
