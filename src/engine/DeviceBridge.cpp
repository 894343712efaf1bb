/*
 * Opens the second device, installs the owner's callback on it and keeps the rates and block sizes
 * of both sides. open() initialises the device manager once, fills in a setup for one direction
 * and raises running last. prepare() reports the main side and deviceStarting() the device side;
 * each stores its values in atomics, then has updateBlockSizes() pass the new sizes to the FIFO.
 * ratio() is derived from the same two rates.
 */
#include "engine/DeviceBridge.h"

#include <cmath>

namespace
{
constexpr int bridgeBufferSize = 512;

// NaN, infinite and non-positive rates become 0, which ratio() treats as unknown and answers with
// 1.
double bridgeRateOrZero (double rate) noexcept { return std::isfinite (rate) && rate > 0.0 ? rate : 0.0; }
}   // namespace

DeviceBridge::DeviceBridge (juce::AudioIODeviceCallback& callbackToUse, Direction directionToUse, int channels,
                            int fifoCapacityFrames, int longestMainBlockToUse)
    : fifo (channels, fifoCapacityFrames),
      callback (callbackToUse),
      direction (directionToUse),
      numChannels (channels),
      longestMainBlock (juce::jmax (1, longestMainBlockToUse))
{
}

DeviceBridge::~DeviceBridge()
{
    if (running.exchange (false))
        deviceManager.removeAudioCallback (&callback);
    deviceManager.closeAudioDevice();
}

void DeviceBridge::initialise (FirstOpen firstOpen)
{
    if (deviceManagerInitialised)
        return;
    // Set whatever the outcome, so the default device is opened here at most once and the
    // FirstOpen of later calls has no effect.
    deviceManagerInitialised = true;
    deviceManager.initialise (firstOpen.inputs, firstOpen.outputs, nullptr, true);
}

juce::StringArray DeviceBridge::deviceNames (FirstOpen firstOpen)
{
    initialise (firstOpen);
    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        return type->getDeviceNames (direction == Direction::fromDevice);
    return {};
}

bool DeviceBridge::open (const juce::String& name, FirstOpen firstOpen)
{
    initialise (firstOpen);
    const auto capturing = direction == Direction::fromDevice;
    auto* type = deviceManager.getCurrentDeviceTypeObject();
    // Checked before the setup is touched, so an unlisted name leaves the current device as it is.
    if (name.isEmpty() || type == nullptr || ! type->getDeviceNames (capturing).contains (name))
        return false;

    auto setup = deviceManager.getAudioDeviceSetup();
    setup.inputDeviceName = capturing ? name : juce::String();
    setup.outputDeviceName = capturing ? juce::String() : name;
    setup.inputChannels.clear();
    if (capturing)
    {
        setup.inputChannels.setRange (0, numChannels, true);
        setup.outputChannels.clear();
    }
    setup.useDefaultInputChannels = false;
    setup.useDefaultOutputChannels = ! capturing;
    // The main rate, so the audio normally needs no conversion (0: the
    // device's own); the device may still pick another.
    setup.sampleRate = juce::jmax (0.0, mainRate.load());
    setup.bufferSize = bridgeBufferSize;
    // setAudioDeviceSetup() returns an error text, so a non-empty result means failure.
    if (deviceManager.setAudioDeviceSetup (setup, true).isNotEmpty() || deviceManager.getCurrentAudioDevice() == nullptr)
        return false;

    // JUCE calls audioDeviceAboutToStart() on a callback added to an open device before its first
    // block. running follows, so nobody sees the bridge as running before the callback is
    // installed.
    deviceManager.addAudioCallback (&callback);
    running = true;
    return true;
}

void DeviceBridge::detach()
{
    // Lowered first, so a render that checks isRunning() stops feeding the FIFO before the
    // callback goes.
    running = false;
    deviceManager.removeAudioCallback (&callback);
}

void DeviceBridge::prepare (double mainSampleRate, int mainBlockSize) noexcept
{
    mainRate = bridgeRateOrZero (mainSampleRate);
    mainBlock = juce::jlimit (1, longestMainBlock, mainBlockSize);
    updateBlockSizes();
}

void DeviceBridge::deviceStarting (juce::AudioIODevice& device) noexcept
{
    deviceRate = bridgeRateOrZero (device.getCurrentSampleRate());
    deviceBlock = juce::jmax (1, device.getCurrentBufferSizeSamples());
    updateBlockSizes();
    // The device does not run yet: its thread's state may be reset here.
    converter.reset();
    fifo.requestFlush();
}

double DeviceBridge::ratio() const noexcept
{
    const auto main = mainRate.load (std::memory_order_relaxed), device = deviceRate.load (std::memory_order_relaxed);
    // With the main device at 48000 and this one at 96000, the result is 0.5 to the device and 2
    // from it.
    return direction == Direction::toDevice ? DeviceRateConverter::ratioBetween (main, device)
                                            : DeviceRateConverter::ratioBetween (device, main);
}

// The FIFO's writer and reader move in blocks of their own sizes, both in main-rate frames.
void DeviceBridge::updateBlockSizes() noexcept
{
    const auto r = ratio();
    const auto factor = r > 0.0 ? r : 1.0;
    const auto device = deviceBlock.load();
    // Rounded up so a partial frame still counts: 512 device frames at 48000 are 470.4 main frames
    // at 44100, reported as 471. Multiplying or dividing by the ratio gives main frames in either
    // direction.
    const auto deviceBlockInMainFrames = static_cast<int> (
        std::ceil (direction == Direction::toDevice ? device * factor : device / factor));
    if (direction == Direction::toDevice)
        fifo.setBlockSizes (mainBlock.load(), deviceBlockInMainFrames);
    else
        fifo.setBlockSizes (deviceBlockInMainFrames, mainBlock.load());
}
