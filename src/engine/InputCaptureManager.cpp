/*
 * Capture runs through two separate paths that meet only at the bridge's FIFO. The device callback
 * silences its outputs, sorts the delivered inputs into eight slots and pushes them, directly when
 * the rates match or through the converter when they differ. On the engine side, popBlock() fills
 * one stored block, and readStereo() and readChannel() copy from it as often as needed without
 * touching the FIFO, so popBlock() must come first in each render block. Starting, stopping and
 * detaching reset the channel counts and the mask, which are atomics because several threads read
 * them.
 */
#include "engine/InputCaptureManager.h"

#include <cmath>
#include <cstring>

namespace
{
// Device frames converted per step; longer device blocks go in pieces.
constexpr int captureStagingFrames = 8192;
// The device manager's first use opens the default device with no channels
// when it lists devices, with all eight inputs when it opens one.
constexpr DeviceBridge::FirstOpen listingFirst { 0, 0 }, openingFirst { InputCaptureManager::numChannels, 0 };
}   // namespace

InputCaptureManager::InputCaptureManager()
    : block (numChannels, maxBlockFrames),
      deviceInput (numChannels, captureStagingFrames),
      converted (numChannels, captureStagingFrames)
{
    // A new juce::AudioBuffer holds undefined samples, so each is zeroed before use.
    for (auto* buffer : { &block, &deviceInput, &converted })
        buffer->clear();
}

InputCaptureManager::~InputCaptureManager() { stop(); }

//==============================================================================
juce::StringArray InputCaptureManager::getAvailableDevices() { return bridge.deviceNames (listingFirst); }

bool InputCaptureManager::open (const juce::String& name)
{
    // The running capture is detached before the new open is tried, so it has ended even if that
    // open fails.
    if (bridge.isRunning())
        removeCallback();
    return bridge.open (name, openingFirst);
}

void InputCaptureManager::stop()
{
    if (bridge.isRunning())
        removeCallback();
}

void InputCaptureManager::removeCallback()
{
    // Detaching comes before the resets: to a callback, a zero mask means "none known", and it
    // would then fill the slots in order.
    bridge.detach();
    activeInputChannels = 0;
    deviceInputChannels = 0;
    connectedInputs = 0;
    bridge.fifo.requestFlush();
}

void InputCaptureManager::prepare (double mainSampleRate, int mainBlockSize) noexcept
{
    bridge.prepare (mainSampleRate, mainBlockSize);
}

//==============================================================================
bool InputCaptureManager::popBlock (int numFrames) noexcept
{
    // The clamp keeps the pop inside the block's storage: 10000 becomes 8192, and a negative count
    // becomes 0, which skips the pop below.
    blockFrames = juce::jlimit (0, maxBlockFrames, numFrames);
    blockHasAudio = blockFrames > 0 && bridge.fifo.pop (block.getArrayOfWritePointers(), numChannels, blockFrames) > 0;
    return blockHasAudio;
}

bool InputCaptureManager::readStereo (float* left, float* right, int n) const noexcept
{
    if (! blockHasAudio || n <= 0 || left == nullptr || right == nullptr)
        return false;
    // With n = 512 and a block of 480 frames, 480 are copied and the last 32 zeroed.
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
    // Tested before blockHasAudio, so a channel out of range zeroes dest even when the block has
    // no audio.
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
    bridge.deviceStarting (*device);
    // Frames left from an earlier run must not be joined to this device's first ones.
    carriedFrames = 0;
    // A device may deliver fewer channels than it has (JACK: only the ports
    // something is connected to), and then hands over the delivering ones
    // packed together: each is put back at its own place.
    const auto active = device->getActiveInputChannels();
    juce::uint32 connected = 0;
    for (int ch = 0; ch < numChannels; ++ch)
        if (active[ch])
            connected |= 1u << ch;
    connectedInputs = connected;
    // The highest active bit counts too, in case the device names fewer channels than it
    // activates: two names with bits 0 and 3 active give 4. With no bit set, getHighestBit() is -1
    // and adds nothing.
    deviceInputChannels = juce::jlimit (0, numChannels, juce::jmax (device->getInputChannelNames().size(), active.getHighestBit() + 1));
    activeInputChannels = active.countNumberOfSetBits();
}

void InputCaptureManager::audioDeviceStopped()
{
    activeInputChannels = 0;
    deviceInputChannels = 0;
    connectedInputs = 0;
    bridge.fifo.requestFlush();
}

void InputCaptureManager::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                            float* const* outputChannelData, int numOutputChannels,
                                                            int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    juce::ScopedNoDenormals noDenormals;
    // Outputs are cleared before the input checks can return, since the device would otherwise
    // play whatever their buffers hold.
    for (int ch = 0; ch < numOutputChannels && outputChannelData != nullptr && numSamples > 0; ++ch)
        if (outputChannelData[ch] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[ch], numSamples);
    if (inputChannelData == nullptr || numInputChannels <= 0 || numSamples <= 0)
        return;

    // Channels the device lacks or does not deliver stay silent; a mono device
    // feeds both sides.
    const float* inputs[numChannels] = {};
    // With mask 9 (bits 0 and 3) and two delivered channels, the first goes to slot 0 and the
    // second to slot 3; the other slots stay null.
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
    // Equal rates bypass the converter; a ratio of zero or less drops the block.
    const auto ratio = bridge.ratio();
    if (ratio == 1.0)
        bridge.fifo.push (inputs, numChannels, numFrames);
    else if (ratio > 0.0)
        pushConverted (inputs, numFrames, ratio);
}

void InputCaptureManager::pushConverted (const float* const* inputs, int numFrames, double ratio) noexcept
{
    auto& converter = bridge.converter;
    // The carried frames were waiting to be converted at the old ratio, so a change discards them.
    if (ratio != converter.getRatio())
    {
        converter.setRatio (ratio);
        carriedFrames = 0;
    }
    // With 100 frames carried, a block of 10000 first gives 8092, filling the staging buffer to
    // 8192; the remaining 1908 follow in later passes, as room allows.
    for (int offset = 0; offset < numFrames;)
    {
        // Device frames join the ones carried from the last block...
        const auto taken = juce::jmin (numFrames - offset, captureStagingFrames - carriedFrames);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // A null slot is written as zeros, because the staging buffer still holds samples from
            // earlier passes and every channel must advance by the same number of frames.
            if (inputs[ch] != nullptr)
                deviceInput.copyFrom (ch, carriedFrames, inputs[ch] + offset, taken);
            else
                deviceInput.clear (ch, carriedFrames, taken);
        }
        offset += taken;

        // ...become as many main-rate frames as they fully cover...
        const auto available = carriedFrames + taken;
        const auto made = converter.outputFramesFrom (available, captureStagingFrames);
        // One count of used frames serves all channels, which keeps them aligned when the
        // remainder is carried.
        const auto used = converter.process (deviceInput.getArrayOfReadPointers(), converted.getArrayOfWritePointers(),
                                             numChannels, made);
        bridge.fifo.push (converted.getArrayOfReadPointers(), numChannels, made);

        // ...and the rest waits for the next block.
        carriedFrames = available - used;
        // The remainder moves to the front, where the next pass appends after it. If 100 of 300
        // frames were used, the 200 kept overlap their new place, hence memmove. With none used
        // they already start there.
        for (int ch = 0; ch < numChannels && used > 0; ++ch)
        {
            auto* samples = deviceInput.getWritePointer (ch);
            std::memmove (samples, samples + used, static_cast<size_t> (carriedFrames) * sizeof (float));
        }
    }
}
