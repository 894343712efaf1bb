// The capture side of the block render: the microphone chain (gain ramp,
// high-pass, feedback killer, meter and stem copy; its gate and drive run where
// it joins the mix) and the two stereo line inputs, all read from the capture
// device's block for this render block. Audio thread only.

#include "engine/AudioEngine.h"
#include "engine/MicChain.h"

#include <cmath>

namespace
{
// Input meters fall by this factor per block while nothing is captured.
constexpr float inputMeterDecay = 0.9f;

float inputGain (const std::atomic<float>& gain) noexcept
{
    const auto value = gain.load (std::memory_order_relaxed);
    return std::isnan (value) ? 1.0f : juce::jlimit (0.0f, micChain::maxInputGain, value);
}
}   // namespace

// One stereo line input's members, so both lines share one step.
struct AudioEngine::LineInput
{
    const std::atomic<int>& channelL;
    const std::atomic<int>& channelR;
    const std::atomic<float>& gain;
    juce::LinearSmoothedValue<float>& gainSmoother;
    juce::AudioBuffer<float>& buffer;
    std::atomic<float>& level;
    std::atomic<float>& levelL;
    std::atomic<float>& levelR;
};

bool AudioEngine::isCaptureRunning() const noexcept
{
    return inputCapture.isRunning();
}

AudioEngine::InputFlags AudioEngine::readInputFlags() noexcept
{
    const auto active = inputCaptureActive.load();
    InputFlags flags;
    flags.mic = micEnabled.load() && active;
    flags.line = lineEnabled.load() && active;
    flags.line2 = line2Enabled.load() && active;
    return flags;
}

void AudioEngine::captureInputs (InputFlags inputs, int n) noexcept
{
    for (auto* buffer : { &micBuffer, &micStemBuffer, &lineBuffer, &line2Buffer })
        buffer->clear (0, n);

    // The capture is taken every block while its device runs, armed or not, so
    // nothing stale waits in it when an input is armed later.
    const auto captureRunning = isCaptureRunning();
    const auto captured = captureRunning && inputCapture.popBlock (n);
    if (! inputs.any() || ! captureRunning)
    {
        for (auto* level : { &micLevel, &lineLevel, &line2Level })
            level->store (level->load() * inputMeterDecay);
        return;
    }
    // Every read below sees the same frames of this block.
    if (! captured || ! inputCapture.readStereo (micBuffer.getWritePointer (0), micBuffer.getWritePointer (1), n))
        return;

    if (inputs.mic)
        processMicInput (n);
    if (inputs.line)
        captureLine ({ lineChL, lineChR, lineGain, lineGainSmoother, lineBuffer, lineLevel, lineLevelL, lineLevelR }, n);
    if (inputs.line2)
        captureLine ({ line2ChL, line2ChR, line2Gain, line2GainSmoother, line2Buffer, line2Level, line2LevelL, line2LevelR }, n);
}

// The microphone up to its stem: what is recorded and metered is the voice after
// gain, high-pass and feedback killer, before the mute, the gate and the drive.
void AudioEngine::processMicInput (int n) noexcept
{
    auto* mic = micBuffer.getWritePointer (0);
    inputCapture.readChannel (micCh.load(), mic, n);   // a channel outside the capture's is silence
    micChain::silenceNonFinite (mic, n);
    micGainSmoother.setTargetValue (inputGain (micGain));
    micChain::applyGainRamp (micGainSmoother, mic, nullptr, n);
    processMicHighPass (mic, n);
    feedbackKiller.process (mic, n);

    micBuffer.copyFrom (1, 0, micBuffer, 0, 0, n);
    micLevel = micBuffer.getMagnitude (0, 0, n);
    for (int ch = 0; ch < micStemBuffer.getNumChannels(); ++ch)
        micStemBuffer.copyFrom (ch, 0, micBuffer, ch, 0, n);
}

// A line input joins deck 1's bus later in the render; here it is read, ramped
// and metered. A channel the capture device does not have leaves the line
// silent and its meters as they were; one it has but does not deliver (an
// unconnected JACK port) is read as silence.
void AudioEngine::captureLine (const LineInput& line, int n) noexcept
{
    const auto channels = inputCapture.getNumInputChannels();
    const auto left = line.channelL.load(), right = line.channelR.load();
    if (left < 0 || right < 0 || left >= channels || right >= channels)
        return;

    auto* leftSamples = line.buffer.getWritePointer (0);
    auto* rightSamples = line.buffer.getWritePointer (1);
    line.gainSmoother.setTargetValue (inputGain (line.gain));
    const auto readLeft = inputCapture.readChannel (left, leftSamples, n);
    const auto readRight = inputCapture.readChannel (right, rightSamples, n);
    if (! readLeft && ! readRight)
        return;

    micChain::silenceNonFinite (leftSamples, n);
    micChain::silenceNonFinite (rightSamples, n);
    micChain::applyGainRamp (line.gainSmoother, leftSamples, rightSamples, n);
    const auto peakL = line.buffer.getMagnitude (0, 0, n);
    const auto peakR = line.buffer.getMagnitude (1, 0, n);
    line.levelL = peakL;
    line.levelR = peakR;
    line.level = juce::jmax (peakL, peakR);
}

// Gate and drive, only while the microphone is heard in the mix.
void AudioEngine::shapeMicrophone (int n) noexcept
{
    const auto threshold = gateThreshold.load (std::memory_order_relaxed);
    micChain::gateAndDrive (micBuffer.getWritePointer (0), micBuffer.getWritePointer (1), n, gateEnvelope,
                            gateEnabled.load(),
                            std::isnan (threshold) ? micChain::defaultGateThreshold : juce::jlimit (0.0f, 1.0f, threshold));
}
