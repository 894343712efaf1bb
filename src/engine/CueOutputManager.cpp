/*
 * Plays the cue bus on a device of its own, which may run at another sample rate than the main
 * output. The main side pushes cue frames or silence into the bridge's FIFO, and the device
 * callback pops them, converts the rate where the two differ and applies a smoothed gain. The FIFO
 * is where the two sides meet, and the gain is an atomic the callback reads afresh for each block.
 * The staging buffer is allocated once in the constructor, so the callback converts without
 * allocating it.
 */
#include "engine/CueOutputManager.h"

#include <cmath>

namespace
{
// Main-rate frames the converter may read per step; device blocks longer than
// this at the current ratio are converted in pieces.
constexpr int stagingFrames = 8192;
// Room for the interpolator's rounding on top of a step's input.
constexpr int stagingMargin = 8;
constexpr double gainRampSeconds = 0.02;
// The device manager's first use opens the default device's two outputs.
constexpr DeviceBridge::FirstOpen cueFirstOpen { 0, CueOutputManager::numChannels };
}   // namespace

CueOutputManager::CueOutputManager() : staging (numChannels, stagingFrames)
{
    staging.clear();
}

CueOutputManager::~CueOutputManager() = default;

//==============================================================================
juce::StringArray CueOutputManager::getAvailableDevices() { return bridge.deviceNames (cueFirstOpen); }

bool CueOutputManager::openDevice (const juce::String& name)
{
    if (bridge.isRunning())
        bridge.detach();
    return bridge.open (name, cueFirstOpen);
}

void CueOutputManager::prepare (double mainSampleRate, int mainBlockSize) noexcept
{
    bridge.prepare (mainSampleRate, mainBlockSize);
}

//==============================================================================
void CueOutputManager::pushCue (const juce::AudioBuffer<float>& cueBus, int numFrames) noexcept
{
    // A bus shorter than the block is topped up with silence: with 256 frames in the bus and 512
    // asked for, 256 cue frames and then 256 silent ones go in, so the FIFO still advances by the
    // whole block.
    const auto frames = juce::jmin (numFrames, cueBus.getNumSamples());
    if (cueBus.getNumChannels() <= 0 || frames <= 0)
        return;
    // A one-channel bus feeds both sides.
    const float* channels[numChannels] = { cueBus.getReadPointer (0),
                                           cueBus.getReadPointer (juce::jmin (1, cueBus.getNumChannels() - 1)) };
    bridge.fifo.push (channels, numChannels, frames);
    if (frames < numFrames)
        bridge.fifo.pushSilence (numFrames - frames);
}

void CueOutputManager::pushSilence (int numFrames) noexcept
{
    bridge.fifo.pushSilence (numFrames);
}

//==============================================================================
void CueOutputManager::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;
    bridge.deviceStarting (*device);
    // The 48000 fallback only sets the ramp length: 0.02 s is then about 960 samples.
    const auto rate = device->getCurrentSampleRate();
    gainSmoother.reset (std::isfinite (rate) && rate > 0.0 ? rate : 48000.0, gainRampSeconds);
    // Setting current and target together starts the device at its gain, with no ramp from a value
    // left by an earlier run.
    gainSmoother.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, std::isfinite (gain.load()) ? gain.load() : 0.8f));
}

void CueOutputManager::audioDeviceStopped() {}

void CueOutputManager::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                         int numOutputChannels, int numSamples,
                                                         const juce::AudioIODeviceCallbackContext&)
{
    juce::ScopedNoDenormals noDenormals;
    if (outputChannelData == nullptr || numSamples <= 0)
        return;
    // Clearing comes first so that each early return below, and any channel past the first two,
    // leaves silence instead of whatever the device's buffer held.
    for (int ch = 0; ch < numOutputChannels; ++ch)
        if (outputChannelData[ch] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[ch], numSamples);

    // The cue is stereo: a one-channel device plays silence.
    if (numOutputChannels < numChannels || outputChannelData[0] == nullptr || outputChannelData[1] == nullptr)
        return;
    renderCue (outputChannelData, numSamples);
    applyGain (outputChannelData, numSamples);
}

void CueOutputManager::renderCue (float* const* output, int numFrames) noexcept
{
    auto& fifo = bridge.fifo;
    auto& converter = bridge.converter;
    const auto ratio = bridge.ratio();
    if (ratio <= 0.0)
        return;
    // At equal rates the frames go straight to the device, with no interpolation and no staging.
    if (ratio == 1.0)
    {
        fifo.pop (output, numChannels, numFrames);
        return;
    }

    converter.setRatio (ratio);
    // The ratio is main-rate frames per device frame. At 2.0 a step is (8192 - 8) / 2 = 4092
    // device frames, so a block of 5000 is done as 4092 and then 908; the lower bound of 1 keeps
    // the loop advancing at extreme ratios.
    const auto maxStep = juce::jmax (1, static_cast<int> ((stagingFrames - stagingMargin) / ratio));
    for (int offset = 0; offset < numFrames;)
    {
        const auto step = juce::jmin (maxStep, numFrames - offset);
        // The converter is asked for its input count just before each step, since that count
        // decides how much leaves the FIFO; the ratio must already be set.
        fifo.pop (staging.getArrayOfWritePointers(), numChannels, converter.inputFramesFor (step));
        float* destination[numChannels] = { output[0] + offset, output[1] + offset };
        converter.process (staging.getArrayOfReadPointers(), destination, numChannels, step);
        offset += step;
    }
}

void CueOutputManager::applyGain (float* const* output, int numFrames) noexcept
{
    const auto target = gain.load (std::memory_order_relaxed);
    // A gain that is not finite is ignored and the former target stays, so it never reaches the
    // samples.
    if (std::isfinite (target))
        gainSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, target));

    // With no ramp under way, one factor serves the whole block.
    if (! gainSmoother.isSmoothing())
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (output[ch], gainSmoother.getTargetValue(), numFrames);
        return;
    }
    for (int i = 0; i < numFrames; ++i)
    {
        // The smoother advances once per frame, not per channel, so both sides get the same gain
        // and the ramp keeps its length.
        const auto g = gainSmoother.getNextValue();
        output[0][i] *= g;
        output[1][i] *= g;
    }
}
