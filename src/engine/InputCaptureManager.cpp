#include "engine/InputCaptureManager.h"

#include <cmath>
#include <cstring>

namespace
{
// Device frames converted per step; longer device blocks go in pieces.
constexpr int captureStagingFrames = 8192;
constexpr int captureBufferSize = 512;
} // namespace

InputCaptureManager::InputCaptureManager()
    : block (numChannels, maxBlockFrames),
      deviceInput (numChannels, captureStagingFrames),
      converted (numChannels, captureStagingFrames)
{
    for (auto* buffer : { &block, &deviceInput, &converted })
        buffer->clear();
}

InputCaptureManager::~InputCaptureManager()
{
    stop();
    deviceManager.closeAudioDevice();
}

//==============================================================================
void InputCaptureManager::initialise (int numInputChannelsNeeded)
{
    if (deviceManagerInitialised)
        return;
    deviceManagerInitialised = true;
    deviceManager.initialise (numInputChannelsNeeded, 0, nullptr, true);
}

juce::StringArray InputCaptureManager::getAvailableDevices()
{
    initialise (0);
    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        return type->getDeviceNames (true);
    return {};
}

bool InputCaptureManager::open (const juce::String& name)
{
    if (running.load())
        removeCallback();
    initialise (numChannels);

    auto* type = deviceManager.getCurrentDeviceTypeObject();
    if (name.isEmpty() || type == nullptr || ! type->getDeviceNames (true).contains (name))
        return false;

    auto setup = deviceManager.getAudioDeviceSetup();
    setup.inputDeviceName = name;
    setup.outputDeviceName = {};
    setup.inputChannels.clear();
    setup.inputChannels.setRange (0, numChannels, true);
    setup.useDefaultInputChannels = false;
    setup.outputChannels.clear();
    setup.useDefaultOutputChannels = false;
    setup.sampleRate = juce::jmax (0.0, mainRate.load());   // 0: the device's own rate
    setup.bufferSize = captureBufferSize;
    if (deviceManager.setAudioDeviceSetup (setup, true).isNotEmpty() || deviceManager.getCurrentAudioDevice() == nullptr)
        return false;

    deviceManager.addAudioCallback (this);
    running = true;
    return true;
}

void InputCaptureManager::stop()
{
    if (running.load())
        removeCallback();
}

void InputCaptureManager::removeCallback()
{
    running = false;
    deviceManager.removeAudioCallback (this);
    activeInputChannels = 0;
    deviceInputChannels = 0;
    connectedInputs = 0;
    fifo.requestFlush();
}

void InputCaptureManager::prepare (double mainSampleRate, int mainBlockSize) noexcept
{
    mainRate = std::isfinite (mainSampleRate) && mainSampleRate > 0.0 ? mainSampleRate : 0.0;
    mainBlock = juce::jlimit (1, maxBlockFrames, mainBlockSize);
    updateBlockSizes();
}

void InputCaptureManager::updateBlockSizes() noexcept
{
    const auto ratio = DeviceRateConverter::ratioBetween (deviceRate.load(), mainRate.load());
    const auto deviceBlockInMainFrames = std::ceil (deviceBlock.load() / (ratio > 0.0 ? ratio : 1.0));
    fifo.setBlockSizes (static_cast<int> (deviceBlockInMainFrames), mainBlock.load());
}

//==============================================================================
bool InputCaptureManager::popBlock (int numFrames) noexcept
{
    blockFrames = juce::jlimit (0, maxBlockFrames, numFrames);
    blockHasAudio = blockFrames > 0 && fifo.pop (block.getArrayOfWritePointers(), numChannels, blockFrames) > 0;
    return blockHasAudio;
}

bool InputCaptureManager::readStereo (float* left, float* right, int n) const noexcept
{
    if (! blockHasAudio || n <= 0 || left == nullptr || right == nullptr)
        return false;
    const auto frames = juce::jmin (n, blockFrames);
    juce::FloatVectorOperations::copy (left, block.getReadPointer (0), frames);
    juce::FloatVectorOperations::copy (right, block.getReadPointer (1), frames);
    juce::FloatVectorOperations::clear (left + frames, n - frames);
    juce::FloatVectorOperations::clear (right + frames, n - frames);
    return true;
}

bool InputCaptureManager::readChannel (int channel, float* dest, int n) const noexcept
{
    if (n <= 0 || dest == nullptr)
        return false;
    if (channel < 0 || channel >= numChannels)
    {
        juce::FloatVectorOperations::clear (dest, n);
        return false;
    }
    if (! blockHasAudio)
        return false;
    const auto frames = juce::jmin (n, blockFrames);
    juce::FloatVectorOperations::copy (dest, block.getReadPointer (channel), frames);
    juce::FloatVectorOperations::clear (dest + frames, n - frames);
    return true;
}

//==============================================================================
void InputCaptureManager::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;
    const auto rate = device->getCurrentSampleRate();
    deviceRate = std::isfinite (rate) && rate > 0.0 ? rate : 0.0;
    deviceBlock = juce::jmax (1, device->getCurrentBufferSizeSamples());
    updateBlockSizes();

    // The device does not run yet: its thread's state may be reset here.
    converter.reset();
    carriedFrames = 0;
    fifo.requestFlush();
    // A device may deliver fewer channels than it has (JACK: only the ports
    // something is connected to), and then hands over the delivering ones
    // packed together: each is put back at its own place.
    const auto active = device->getActiveInputChannels();
    juce::uint32 connected = 0;
    for (int ch = 0; ch < numChannels; ++ch)
        if (active[ch])
            connected |= 1u << ch;
    connectedInputs = connected;
    deviceInputChannels = juce::jlimit (0, numChannels, juce::jmax (device->getInputChannelNames().size(),
                                                                    active.getHighestBit() + 1));
    activeInputChannels = active.countNumberOfSetBits();
}

void InputCaptureManager::audioDeviceStopped()
{
    activeInputChannels = 0;
    deviceInputChannels = 0;
    connectedInputs = 0;
    fifo.requestFlush();
}

void InputCaptureManager::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                            float* const* outputChannelData, int numOutputChannels,
                                                            int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    juce::ScopedNoDenormals noDenormals;
    for (int ch = 0; ch < numOutputChannels && outputChannelData != nullptr && numSamples > 0; ++ch)
        if (outputChannelData[ch] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[ch], numSamples);
    if (inputChannelData == nullptr || numInputChannels <= 0 || numSamples <= 0)
        return;

    // Channels the device lacks or does not deliver stay silent; a mono device
    // feeds both sides.
    const float* inputs[numChannels] = {};
    const auto connected = connectedInputs.load (std::memory_order_relaxed);
    for (int ch = 0, given = 0; ch < numChannels && given < numInputChannels; ++ch)
        if (connected == 0 || (connected & (1u << ch)) != 0)   // none known: in order
            inputs[ch] = inputChannelData[given++];
    if (deviceInputChannels.load (std::memory_order_relaxed) == 1)
        inputs[1] = inputs[0];
    pushCapture (inputs, numSamples);
}

void InputCaptureManager::pushCapture (const float* const* inputs, int numFrames) noexcept
{
    const auto ratio = DeviceRateConverter::ratioBetween (deviceRate.load (std::memory_order_relaxed),
                                                          mainRate.load (std::memory_order_relaxed));
    if (ratio == 1.0)
        fifo.push (inputs, numChannels, numFrames);
    else if (ratio > 0.0)
        pushConverted (inputs, numFrames, ratio);
}

void InputCaptureManager::pushConverted (const float* const* inputs, int numFrames, double ratio) noexcept
{
    if (ratio != converter.getRatio())
    {
        converter.setRatio (ratio);
        carriedFrames = 0;
    }
    for (int offset = 0; offset < numFrames;)
    {
        // Device frames join the ones carried from the last block...
        const auto taken = juce::jmin (numFrames - offset, captureStagingFrames - carriedFrames);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            if (inputs[ch] != nullptr)
                deviceInput.copyFrom (ch, carriedFrames, inputs[ch] + offset, taken);
            else
                deviceInput.clear (ch, carriedFrames, taken);
        }
        offset += taken;

        // ...become as many main-rate frames as they fully cover...
        const auto available = carriedFrames + taken;
        const auto made = converter.outputFramesFrom (available, captureStagingFrames);
        const auto used = converter.process (deviceInput.getArrayOfReadPointers(), converted.getArrayOfWritePointers(),
                                             numChannels, made);
        fifo.push (converted.getArrayOfReadPointers(), numChannels, made);

        // ...and the rest waits for the next block.
        carriedFrames = available - used;
        for (int ch = 0; ch < numChannels && used > 0; ++ch)
        {
            auto* samples = deviceInput.getWritePointer (ch);
            std::memmove (samples, samples + used, static_cast<size_t> (carriedFrames) * sizeof (float));
        }
    }
}
