#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace test
{
// What a fake device offers. One that does not open stands for a device held by
// another program; one with anyRate opens at whichever common rate it is asked
// for (and at rateHz when asked for none).
struct FakeDeviceSetup
{
    juce::String name;
    double rateHz;
    int blockFrames, numInputs, numOutputs;
    bool opens = true;
    bool anyRate = false;
    // The block sizes it offers (empty: only blockFrames, its current one).
    std::vector<int> bufferSizes = {};
    // Its output channels' names (empty: "1", "2", ... up to numOutputs).
    juce::StringArray outputNames = {};
    // Bit c: input channel c delivers audio (a JACK port with something
    // connected to it); the others are handed over by no callback.
    juce::uint32 deliveringInputs = 0xffffffffu;
};

// A device that never opens anything: it only tells a callback its rate, block
// size and channels when the callback is about to start. Its callbacks never
// run by themselves: a test calls them at the pace it wants.
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    explicit FakeAudioDevice (const FakeDeviceSetup& setup)
        : juce::AudioIODevice (setup.name, "fake"), rate (setup.rateHz), block (setup.blockFrames), inputs (setup.numInputs),
          outputs (setup.numOutputs), opens (setup.opens), outputNames (setup.outputNames), activeOutputs (bits (outputs))
    {
        for (int ch = 0; ch < inputs; ++ch)
            if (ch < 32 && (setup.deliveringInputs & (1u << ch)) != 0)
                activeInputs.setBit (ch);
        rates.add (rate);
        if (setup.anyRate)
            rates.addArray (juce::Array<double> { 44100.0, 48000.0, 96000.0 });
        for (const auto size : setup.bufferSizes)
            sizes.add (size);
        if (sizes.isEmpty())
            sizes.add (block);
        if (outputNames.isEmpty())
            outputNames = names (outputs);
    }

    FakeAudioDevice (double rateHz, int blockFrames, int numInputs, int numOutputs)
        : FakeAudioDevice (FakeDeviceSetup { "fake", rateHz, blockFrames, numInputs, numOutputs })
    {
    }

    juce::StringArray getOutputChannelNames() override { return outputNames; }
    juce::StringArray getInputChannelNames() override { return names (inputs); }
    juce::Array<double> getAvailableSampleRates() override { return rates; }
    juce::Array<int> getAvailableBufferSizes() override { return sizes; }
    int getDefaultBufferSize() override { return block; }
    // Opens at the rate and block size asked for when it offers them, and the
    // output channels asked for (all of them when asked for none).
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputChannels, double requestedRate,
                       int requestedBlock) override
    {
        if (! opens)
            return "the device is busy";
        if (rates.contains (requestedRate))
            rate = requestedRate;
        if (sizes.contains (requestedBlock))
            block = requestedBlock;
        activeOutputs = outputChannels.isZero() ? bits (outputs) : outputChannels;
        return {};
    }
    void close() override {}
    bool isOpen() override { return ! gone; }
    void start (juce::AudioIODeviceCallback* callback) override
    {
        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
        started = callback;
    }
    void stop() override { started = nullptr; }
    bool isPlaying() override { return started != nullptr; }
    // Stops by itself, as the framework's JACK device does when its server goes:
    // the callback hears that it stopped, and the device is no longer open.
    void goAway()
    {
        gone = true;
        if (auto* callback = std::exchange (started, nullptr))
            callback->audioDeviceStopped();
    }

    // Runs one block, every delivering input channel at `inputLevel` (packed
    // together, as devices hand them over), through whatever the device was
    // started with (a device manager: its callbacks); false when stopped.
    bool runBlock (float inputLevel = 0.5f)
    {
        if (started == nullptr)
            return false;
        const auto delivering = activeInputs.countNumberOfSetBits();
        juce::AudioBuffer<float> in (juce::jmax (1, delivering), block);
        out.setSize (juce::jmax (1, outputs), block, false, false, true);
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (in.getWritePointer (ch), inputLevel, block);
        out.clear();
        started->audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), delivering, out.getArrayOfWritePointers(),
                                                   outputs, block, {});
        return true;
    }
    // What the last block wrote to the outputs.
    const juce::AudioBuffer<float>& lastOutput() const noexcept { return out; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return block; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    static juce::StringArray names (int count)
    {
        juce::StringArray result;
        for (int i = 0; i < count; ++i)
            result.add (juce::String (i + 1));
        return result;
    }
    static juce::BigInteger bits (int count)
    {
        juce::BigInteger result;
        result.setRange (0, count, true);
        return result;
    }

    double rate;
    int block, inputs, outputs;
    bool opens, gone = false;
    juce::StringArray outputNames;
    juce::BigInteger activeOutputs, activeInputs;
    juce::Array<double> rates;
    juce::Array<int> sizes;
    juce::AudioBuffer<float> out;
    juce::AudioIODeviceCallback* started = nullptr;
};

// A device type of fake devices, so a manager opens, reopens and fails without a
// sound server.
class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeDeviceType (std::vector<FakeDeviceSetup> list) : juce::AudioIODeviceType ("fake"), devices (std::move (list)) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        juce::StringArray names;
        for (const auto& device : devices)
            if ((wantInputNames ? device.numInputs : device.numOutputs) > 0)
                names.add (device.name);
        return names;
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device == nullptr ? -1 : getDeviceNames (asInput).indexOf (device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        for (const auto& device : devices)
            if (device.name == (outputName.isNotEmpty() ? outputName : inputName))
                return new FakeAudioDevice (device);
        return nullptr;
    }

private:
    std::vector<FakeDeviceSetup> devices;
};

// Gives a cue or capture manager only these fake devices; call before its first use.
template <typename Manager>
void useFakeDevices (Manager& manager, std::vector<FakeDeviceSetup> devices)
{
    manager.getDeviceManager().addAudioDeviceType (std::make_unique<FakeDeviceType> (std::move (devices)));
}

// Gives a device manager only these fake devices and makes them its current type.
inline void useFakeDevices (juce::AudioDeviceManager& devices, std::vector<FakeDeviceSetup> list)
{
    devices.addAudioDeviceType (std::make_unique<FakeDeviceType> (std::move (list)));
    devices.setCurrentAudioDeviceType ("fake", true);
}

// Gives a main device manager one fake output device at `rateHz`, opened and
// started; true when it runs.
inline bool runFakeMainDevice (juce::AudioDeviceManager& devices, double rateHz)
{
    devices.addAudioDeviceType (std::make_unique<FakeDeviceType> (std::vector<FakeDeviceSetup> { { "fake", rateHz, 512, 0, 2 } }));
    if (devices.initialise (0, 2, nullptr, true).isNotEmpty())
        return false;
    auto* device = devices.getCurrentAudioDevice();
    return device != nullptr && device->isPlaying();
}

// Runs two block clocks against each other in simulated time, in the order
// their blocks fall due: `produce` every producerBlock frames at producerRate,
// `consume` every consumerBlock frames at consumerRate.
// (Callables, not std::function: wrapping them could allocate inside a guarded run.)
template <typename Produce, typename Consume>
void runPaced (double seconds, double producerRate, int producerBlock, double consumerRate, int consumerBlock,
               Produce&& produce, Consume&& consume)
{
    const auto producerPeriod = producerBlock / producerRate;
    const auto consumerPeriod = consumerBlock / consumerRate;
    long long produced = 0, consumed = 0;
    while (true)
    {
        const auto nextProduce = static_cast<double> (produced) * producerPeriod;
        const auto nextConsume = static_cast<double> (consumed) * consumerPeriod;
        if (juce::jmin (nextProduce, nextConsume) >= seconds)
            return;
        if (nextProduce <= nextConsume)
        {
            produce();
            ++produced;
        }
        else
        {
            consume();
            ++consumed;
        }
    }
}

// Frequency of a steady tone from its rising zero crossings (interpolated).
inline double zeroCrossingFrequency (const std::vector<float>& samples, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto at = static_cast<double> (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// The largest step between neighbouring samples.
inline float largestStep (const std::vector<float>& samples)
{
    float largest = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = juce::jmax (largest, std::abs (samples[i] - samples[i - 1]));
    return largest;
}
}   // namespace test
