#include "engine/CueOutputManager.h"

#include <cmath>

namespace
{
// Main-rate frames the converter may read per step; device blocks longer than
// this at the current ratio are converted in pieces.
constexpr int stagingFrames = 8192;
// Room for the interpolator's rounding on top of a step's input.
constexpr int stagingMargin = 8;
constexpr int requestedBufferSize = 512;
constexpr double gainRampSeconds = 0.02;
} // namespace

CueOutputManager::CueOutputManager() : staging (numChannels, stagingFrames)
{
    staging.clear();
}

CueOutputManager::~CueOutputManager()
{
    if (running.exchange (false))
        deviceManager.removeAudioCallback (this);
    deviceManager.closeAudioDevice();
}

//==============================================================================
void CueOutputManager::ensureInitialised()
{
    if (deviceManagerInitialised)
        return;
    deviceManagerInitialised = true;
    deviceManager.initialise (0, numChannels, nullptr, true);
}

juce::StringArray CueOutputManager::getAvailableDevices()
{
    ensureInitialised();
    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        return type->getDeviceNames (false);
    return {};
}

bool CueOutputManager::openDevice (const juce::String& name)
{
    ensureInitialised();
    if (running.exchange (false))
        deviceManager.removeAudioCallback (this);

    auto* type = deviceManager.getCurrentDeviceTypeObject();
    if (name.isEmpty() || type == nullptr || ! type->getDeviceNames (false).contains (name))
        return false;

    auto setup = deviceManager.getAudioDeviceSetup();
    setup.outputDeviceName = name;
    setup.inputDeviceName = {};
    setup.useDefaultInputChannels = false;
    setup.inputChannels.clear();
    setup.useDefaultOutputChannels = true;
    // The main rate, so the cue normally needs no conversion; the device may still pick another.
    setup.sampleRate = juce::jmax (0.0, mainRate.load());
    setup.bufferSize = requestedBufferSize;
    if (deviceManager.setAudioDeviceSetup (setup, true).isNotEmpty() || deviceManager.getCurrentAudioDevice() == nullptr)
        return false;

    deviceManager.addAudioCallback (this);
    running = true;
    return true;
}

void CueOutputManager::prepare (double mainSampleRate, int mainBlockSize) noexcept
{
    mainRate = std::isfinite (mainSampleRate) && mainSampleRate > 0.0 ? mainSampleRate : 0.0;
    mainBlock = juce::jmax (1, mainBlockSize);
    updateBlockSizes();
}

void CueOutputManager::updateBlockSizes() noexcept
{
    const auto ratio = DeviceRateConverter::ratioBetween (mainRate.load(), deviceRate.load());
    const auto deviceBlockInMainFrames = std::ceil (deviceBlock.load() * (ratio > 0.0 ? ratio : 1.0));
    fifo.setBlockSizes (mainBlock.load(), static_cast<int> (deviceBlockInMainFrames));
}

//==============================================================================
void CueOutputManager::pushCue (const juce::AudioBuffer<float>& cueBus, int numFrames) noexcept
{
    const auto frames = juce::jmin (numFrames, cueBus.getNumSamples());
    if (cueBus.getNumChannels() <= 0 || frames <= 0)
        return;
    // A one-channel bus feeds both sides.
    const float* channels[numChannels] = { cueBus.getReadPointer (0),
                                           cueBus.getReadPointer (juce::jmin (1, cueBus.getNumChannels() - 1)) };
    fifo.push (channels, numChannels, frames);
    if (frames < numFrames)
        fifo.pushSilence (numFrames - frames);
}

void CueOutputManager::pushSilence (int numFrames) noexcept
{
    fifo.pushSilence (numFrames);
}

//==============================================================================
void CueOutputManager::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;
    const auto rate = device->getCurrentSampleRate();
    deviceRate = std::isfinite (rate) && rate > 0.0 ? rate : 0.0;
    deviceBlock = juce::jmax (1, device->getCurrentBufferSizeSamples());
    updateBlockSizes();

    // The device does not run yet: its thread's state may be reset here.
    converter.reset();
    gainSmoother.reset (deviceRate.load() > 0.0 ? deviceRate.load() : 48000.0, gainRampSeconds);
    gainSmoother.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, std::isfinite (gain.load()) ? gain.load() : 0.8f));
    fifo.requestFlush();
}

void CueOutputManager::audioDeviceStopped() {}

void CueOutputManager::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                         int numOutputChannels, int numSamples,
                                                         const juce::AudioIODeviceCallbackContext&)
{
    juce::ScopedNoDenormals noDenormals;
    if (outputChannelData == nullptr || numSamples <= 0)
        return;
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
    const auto ratio = DeviceRateConverter::ratioBetween (mainRate.load (std::memory_order_relaxed),
                                                          deviceRate.load (std::memory_order_relaxed));
    if (ratio <= 0.0)
        return;
    if (ratio == 1.0)
    {
        fifo.pop (output, numChannels, numFrames);
        return;
    }

    converter.setRatio (ratio);
    const auto maxStep = juce::jmax (1, static_cast<int> ((stagingFrames - stagingMargin) / ratio));
    for (int offset = 0; offset < numFrames;)
    {
        const auto step = juce::jmin (maxStep, numFrames - offset);
        fifo.pop (staging.getArrayOfWritePointers(), numChannels, converter.inputFramesFor (step));
        float* destination[numChannels] = { output[0] + offset, output[1] + offset };
        converter.process (staging.getArrayOfReadPointers(), destination, numChannels, step);
        offset += step;
    }
}

void CueOutputManager::applyGain (float* const* output, int numFrames) noexcept
{
    const auto target = gain.load (std::memory_order_relaxed);
    if (std::isfinite (target))
        gainSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, target));

    if (! gainSmoother.isSmoothing())
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (output[ch], gainSmoother.getTargetValue(), numFrames);
        return;
    }
    for (int i = 0; i < numFrames; ++i)
    {
        const auto g = gainSmoother.getNextValue();
        output[0][i] *= g;
        output[1][i] *= g;
    }
}
