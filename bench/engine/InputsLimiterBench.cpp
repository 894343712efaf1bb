// The inputs and the master dynamics per 512-frame block at 48 kHz, in their
// busiest states: the microphone chain with all six feedback notches working
// and the gate on, the engine with every input armed, and the limiter at the
// end of the mix.

#include "BlockShare.h"
#include "EngineBlocks.h"

#include "engine/DeviceTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/FeedbackKiller.h"
#include "engine/MasterLimiter.h"
#include "engine/MicChain.h"

#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
juce::AudioBuffer<float> loudNoiseBlock()
{
    juce::AudioBuffer<float> block (2, bench::blockSize);
    juce::Random random (11);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < bench::blockSize; ++i)
            block.setSample (ch, i, 4.0f * (random.nextFloat() - 0.5f));   // over the ceiling most of the time
    return block;
}

// Six steady howls on bin centres over a little noise: one second of it, block
// after block, keeps all six notches placed and refreshed.
juce::AudioBuffer<float> sixHowls()
{
    constexpr int bins[] = { 12, 23, 37, 58, 91, 140 };
    juce::AudioBuffer<float> howls (1, static_cast<int> (bench::sampleRate));
    juce::Random random (3);
    for (int i = 0; i < howls.getNumSamples(); ++i)
    {
        float x = 0.01f * (random.nextFloat() - 0.5f);
        for (const auto bin : bins)
            x += 0.1f * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (bin * (i % 1024)) / 1024.0f);
        howls.setSample (0, i, x);
    }
    return howls;
}
}   // namespace

// The microphone's per-block work as the engine does it: gain ramp (ramping),
// second-order high-pass, feedback killer with six notches, meter, stem copy,
// gate and drive.
static void MicChainSixNotchesGateOn (benchmark::State& state)
{
    FeedbackKiller killer;
    killer.enabled = true;
    killer.prepare (bench::sampleRate);
    juce::dsp::IIR::Filter<float> highPass (juce::dsp::IIR::Coefficients<float>::makeHighPass (bench::sampleRate, 120.0f));
    juce::LinearSmoothedValue<float> gain (1.0f);
    gain.reset (bench::sampleRate, 0.02);
    float envelope = 0.0f;
    const auto howls = sixHowls();
    juce::AudioBuffer<float> mic (2, bench::blockSize), stem (2, bench::blockSize);
    int start = 0, blockCount = 0;
    for (auto _ : state)
    {
        mic.copyFrom (0, 0, howls, 0, start, bench::blockSize);
        start = (start + bench::blockSize) % (howls.getNumSamples() - bench::blockSize);
        gain.setTargetValue ((++blockCount & 1) != 0 ? 1.5f : 0.5f);
        auto* samples = mic.getWritePointer (0);
        micChain::silenceNonFinite (samples, bench::blockSize);
        micChain::applyGainRamp (gain, samples, nullptr, bench::blockSize);
        for (int i = 0; i < bench::blockSize; ++i)
            samples[i] = highPass.processSample (samples[i]);
        highPass.snapToZero();
        killer.process (samples, bench::blockSize);
        mic.copyFrom (1, 0, mic, 0, 0, bench::blockSize);
        benchmark::DoNotOptimize (mic.getMagnitude (0, 0, bench::blockSize));
        stem.makeCopyOf (mic, true);
        micChain::gateAndDrive (samples, mic.getWritePointer (1), bench::blockSize, envelope, true, 0.02f);
        benchmark::DoNotOptimize (mic.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (MicChainSixNotchesGateOn);

namespace
{
// The engine with a stand-in capture device of four channels, fed one block of
// six howls (and the same on the line channels) before each render.
class CaptureEngine : public AudioEngine
{
public:
    CaptureEngine() : device (bench::sampleRate, bench::blockSize, 4, 0), capture (4, bench::blockSize), howls (sixHowls())
    {
        prepareToPlay (bench::blockSize, bench::sampleRate);
        inputCapture.audioDeviceAboutToStart (&device);
        inputCaptureActive = true;
        deliver();
        deliver();
    }
    ~CaptureEngine() override { sourcePlayer.setSource (nullptr); }

    void deliver() noexcept
    {
        for (int ch = 0; ch < 4; ++ch)
            capture.copyFrom (ch, 0, howls, 0, start, bench::blockSize);
        start = (start + bench::blockSize) % (howls.getNumSamples() - bench::blockSize);
        inputCapture.audioDeviceIOCallbackWithContext (capture.getArrayOfReadPointers(), 4, nullptr, 0, bench::blockSize, {});
    }

protected:
    bool isCaptureRunning() const noexcept override { return true; }

private:
    test::FakeAudioDevice device;
    juce::AudioBuffer<float> capture, howls;
    int start = 0;
};

void renderEngine (benchmark::State& state, bool inputsArmed)
{
    auto engine = std::make_unique<CaptureEngine>();
    engine->micEnabled = engine->lineEnabled = engine->line2Enabled = inputsArmed;
    engine->feedbackKiller.enabled = engine->hpfEnabled = engine->gateEnabled = true;
    bench::timeEngineBlocks (state, *engine, [&] { engine->deliver(); });
}
}   // namespace

// The whole engine with the microphone (six notches, gate on) and both lines
// armed, and the same engine with the inputs disarmed: the difference is what
// the inputs cost inside the render.
static void EngineRenderInputsArmed (benchmark::State& state) { renderEngine (state, true); }
BENCHMARK (EngineRenderInputsArmed);

static void EngineRenderInputsDisarmed (benchmark::State& state) { renderEngine (state, false); }
BENCHMARK (EngineRenderInputsDisarmed);

static void FeedbackKillerSixNotches (benchmark::State& state)
{
    FeedbackKiller killer;
    killer.enabled = true;
    killer.prepare (bench::sampleRate);
    const auto howls = sixHowls();
    juce::AudioBuffer<float> block (1, bench::blockSize);
    int start = 0;
    for (auto _ : state)
    {
        block.copyFrom (0, 0, howls, 0, start, bench::blockSize);
        start = (start + bench::blockSize) % (howls.getNumSamples() - bench::blockSize);
        killer.process (block.getWritePointer (0), bench::blockSize);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (FeedbackKillerSixNotches);

// Stereo, limiting every block, the longest smoothing window.
static void LimiterStereoLimiting (benchmark::State& state)
{
    MasterLimiter limiter;
    limiter.attackMs = 3.0f;
    limiter.prepare (bench::sampleRate);
    const auto input = loudNoiseBlock();
    auto out = input;
    for (auto _ : state)
    {
        out.makeCopyOf (input, true);
        limiter.process (out.getWritePointer (0), out.getWritePointer (1), bench::blockSize);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (LimiterStereoLimiting);
