// The yardstick: what a developer would build for the full scene's mix with the
// framework's stock parts alone, on the same kind of input, two channels, one
// 512-frame block at a time. Our engine's cost is judged by its ratio to this
// case measured in the same run (bench/ratio-to-stock.sh), which holds on any
// machine where the absolute figures do not.
//
// Every part does work: both decks sound through a resonant filter and a phaser,
// four 1024-tap band kernels split the mix, 39 peak and shelf sections colour it,
// four modulated echoes with feedback and a reverb ring on it, and a limiter
// holds it down.

#include "BlockShare.h"

#include "support/Signals.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <memory>

namespace
{
using Duplicated = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
using Echo = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd>;

// As the full scene asks: the decks' chords at +8 % pitch, bands and sections
// alternately up and down, echoes at their start-up times with a 1 ms wow.
constexpr double pitchRatio = 1.08;
constexpr int loopBlocks = 94;   // about a second of each deck, played round
constexpr std::array<float, 3> crossoverSplitsHz { 90.0f, 200.0f, 4500.0f };
constexpr int kernelOrder = 1023;   // 1024 taps
constexpr std::array<float, 4> echoDelaysMs { 375.0f, 375.0f, 330.0f, 375.0f };
constexpr float echoFeedback = 0.31f;
constexpr float wowDepthMs = 1.0f;
constexpr float wowHz = 0.5f;
constexpr std::array<float, 31> graphicCentresHz { 20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160, 200,
                                                   250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500,
                                                   3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 };
constexpr std::array<float, 8> parametricHz { 40, 70, 120, 180, 700, 2000, 6000, 12000 };

juce::AudioBuffer<float> deckLoop (double rootHz)
{
    constexpr int frames = loopBlocks * bench::blockSize;
    const auto root = rootHz * pitchRatio;
    return test::mix (test::mix (test::sine (root, 0.4f, frames), test::sine (root * 1.5, 0.3f, frames)),
                      test::whiteNoise (0.05f, frames));
}

// One crossover band's kernel: the difference of two windowed-sinc low-passes
// (the lowest band a low-pass alone, the highest an impulse less one).
juce::AudioBuffer<float> bandKernel (int band)
{
    using Design = juce::dsp::FilterDesign<float>;
    juce::AudioBuffer<float> kernel (1, kernelOrder + 1);
    kernel.clear();
    const auto addLowPass = [&kernel] (float hz, float sign) {
        const auto taps = Design::designFIRLowpassWindowMethod (hz, bench::sampleRate, kernelOrder,
                                                                Design::WindowingMethod::blackmanHarris);
        kernel.addFrom (0, 0, taps->getRawCoefficients(), kernelOrder + 1, sign);
    };
    if (band < 3)
        addLowPass (crossoverSplitsHz[(size_t) band], 1.0f);
    if (band > 0)
        addLowPass (crossoverSplitsHz[(size_t) band - 1], -1.0f);
    if (band == 3)
        kernel.addSample (0, kernelOrder / 2, 1.0f);
    return kernel;
}

class StockChain
{
public:
    StockChain()
    {
        const juce::dsp::ProcessSpec spec { bench::sampleRate, (juce::uint32) bench::blockSize, 2 };
        prepareDecks (spec);
        prepareCrossover (spec);
        prepareEqualiser (spec);
        prepareEchoes (spec);
        reverb.setParameters ({ 0.92f, 0.18f, 0.8f, 0.0f, 1.0f, 0.0f });
        reverb.prepare (spec);
        limiter.setThreshold (-1.0f);
        limiter.setRelease (100.0f);
        limiter.prepare (spec);
    }

    void renderBlock() noexcept
    {
        playDecks();
        splitIntoBands();
        juce::dsp::AudioBlock<float> mixBlock (mix);
        const juce::dsp::ProcessContextReplacing<float> context (mixBlock);
        for (auto& section : equaliser)
            section.process (context);
        runEchoes();
        runReverb();
        limiter.process (context);
        loopStart = (loopStart + bench::blockSize) % (loopBlocks * bench::blockSize);
    }

    const float* output() const noexcept { return mix.getReadPointer (0); }

private:
    struct Deck
    {
        juce::AudioBuffer<float> loop, block { 2, bench::blockSize };
        juce::dsp::StateVariableTPTFilter<float> filter;
        juce::dsp::Phaser<float> phaser;
    };

    void prepareDecks (const juce::dsp::ProcessSpec& spec)
    {
        decks[0].loop = deckLoop (110.0);
        decks[1].loop = deckLoop (147.0);
        for (auto& deck : decks)
        {
            deck.filter.setCutoffFrequency (2500.0f);
            deck.filter.setResonance (2.0f);
            deck.filter.prepare (spec);
            deck.phaser.setRate (0.2f);
            deck.phaser.setFeedback (0.72f);
            deck.phaser.setMix (0.45f);
            deck.phaser.prepare (spec);
        }
    }

    void prepareCrossover (const juce::dsp::ProcessSpec& spec)
    {
        for (int band = 0; band < 4; ++band)
        {
            auto& convolution = bands[(size_t) band];
            convolution = std::make_unique<juce::dsp::Convolution>();
            // Loaded before prepare(), so the kernel is in use from the first block.
            convolution->loadImpulseResponse (bandKernel (band), bench::sampleRate, juce::dsp::Convolution::Stereo::no,
                                              juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
            convolution->prepare (spec);
        }
    }

    void prepareEqualiser (const juce::dsp::ProcessSpec& spec)
    {
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        const auto rate = bench::sampleRate;
        const auto gainFor = [] (size_t b, float dB) { return juce::Decibels::decibelsToGain (b % 2 == 0 ? dB : -dB); };
        for (size_t b = 0; b < equaliser.size(); ++b)
        {
            auto& section = equaliser[b];
            if (b >= parametricHz.size())
                section.state = Coefficients::makePeakFilter (rate, graphicCentresHz[b - parametricHz.size()], 4.3f, gainFor (b, 1.5f));
            else if (b == 0)
                section.state = Coefficients::makeLowShelf (rate, parametricHz[b], 0.707f, gainFor (b, 3.0f));
            else if (b + 1 == parametricHz.size())
                section.state = Coefficients::makeHighShelf (rate, parametricHz[b], 0.707f, gainFor (b, 3.0f));
            else
                section.state = Coefficients::makePeakFilter (rate, parametricHz[b], 0.707f, gainFor (b, 3.0f));
            section.prepare (spec);
        }
    }

    void prepareEchoes (const juce::dsp::ProcessSpec& spec)
    {
        for (auto& echo : echoes)
        {
            echo = std::make_unique<Echo> (static_cast<int> (4.0 * bench::sampleRate));
            echo->prepare (spec);
        }
    }

    void playDecks() noexcept
    {
        for (auto& deck : decks)
        {
            for (int ch = 0; ch < 2; ++ch)
                deck.block.copyFrom (ch, 0, deck.loop, ch, loopStart, bench::blockSize);
            juce::dsp::AudioBlock<float> block (deck.block);
            const juce::dsp::ProcessContextReplacing<float> context (block);
            deck.filter.process (context);
            deck.phaser.process (context);
        }
        mix.makeCopyOf (decks[0].block, true);
        for (int ch = 0; ch < 2; ++ch)
            mix.addFrom (ch, 0, decks[1].block, ch, 0, bench::blockSize);
    }

    void splitIntoBands() noexcept
    {
        sum.clear();
        for (size_t band = 0; band < bands.size(); ++band)
        {
            bandBuffer.makeCopyOf (mix, true);
            juce::dsp::AudioBlock<float> block (bandBuffer);
            bands[band]->process (juce::dsp::ProcessContextReplacing<float> (block));
            const auto gain = juce::Decibels::decibelsToGain (band % 2 == 0 ? 2.0f : -2.0f);
            for (int ch = 0; ch < 2; ++ch)
                sum.addFrom (ch, 0, bandBuffer, ch, 0, bench::blockSize, gain);
        }
        mix.makeCopyOf (sum, true);
    }

    void runEchoes() noexcept
    {
        const auto samplesPerMs = static_cast<float> (bench::sampleRate / 1000.0);
        const auto phaseStep = juce::MathConstants<double>::twoPi * wowHz / bench::sampleRate;
        sum.clear();
        for (size_t e = 0; e < echoes.size(); ++e)
        {
            auto& echo = *echoes[e];
            for (int i = 0; i < bench::blockSize; ++i)
            {
                const auto wow = static_cast<float> (std::sin (wowPhase[e] += phaseStep));
                echo.setDelay ((echoDelaysMs[e] + wowDepthMs * wow) * samplesPerMs);
                for (int ch = 0; ch < 2; ++ch)
                {
                    const auto wet = echo.popSample (ch);
                    echo.pushSample (ch, mix.getSample (ch, i) + echoFeedback * wet);
                    sum.addSample (ch, i, wet);
                }
            }
        }
        for (int ch = 0; ch < 2; ++ch)
            mix.addFrom (ch, 0, sum, ch, 0, bench::blockSize, 0.5f);
    }

    void runReverb() noexcept
    {
        sum.makeCopyOf (mix, true);
        juce::dsp::AudioBlock<float> block (sum);
        reverb.process (juce::dsp::ProcessContextReplacing<float> (block));
        for (int ch = 0; ch < 2; ++ch)
            mix.addFrom (ch, 0, sum, ch, 0, bench::blockSize, 0.5f);
    }

    std::array<Deck, 2> decks;
    std::array<std::unique_ptr<juce::dsp::Convolution>, 4> bands;
    std::array<Duplicated, parametricHz.size() + graphicCentresHz.size()> equaliser;   // in series
    std::array<std::unique_ptr<Echo>, 4> echoes;
    std::array<double, 4> wowPhase {};
    juce::dsp::Reverb reverb;
    juce::dsp::Limiter<float> limiter;
    juce::AudioBuffer<float> mix { 2, bench::blockSize }, sum { 2, bench::blockSize }, bandBuffer { 2, bench::blockSize };
    int loopStart = 0;
};

// Kept out of line so bench/callgrind-full-scene.sh can count exactly these blocks.
__attribute__ ((noinline)) void renderMeasuredBlock (StockChain& chain) noexcept
{
    chain.renderBlock();
    benchmark::DoNotOptimize (chain.output());
}
}   // namespace

static void StockJuceChain (benchmark::State& state)
{
    auto chain = std::make_unique<StockChain>();
    for (int b = 0; b < 200; ++b)   // past every part's start-up, as the full scene warms up
        chain->renderBlock();
    for (auto _ : state)
        renderMeasuredBlock (*chain);
    bench::reportBlockShare (state);
}
BENCHMARK (StockJuceChain);
BENCHMARK (StockJuceChain)->Iterations (200);   // for bench/callgrind-full-scene.sh
