#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <cmath>
#include <vector>

namespace test
{
// A device that never opens anything: it only tells a callback its rate, block
// size and channels when the callback is about to start.
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (double rateHz, int blockFrames, int numInputs, int numOutputs)
        : juce::AudioIODevice ("fake", "fake"), rate (rateHz), block (blockFrames), inputs (numInputs), outputs (numOutputs)
    {
    }

    juce::StringArray getOutputChannelNames() override { return names (outputs); }
    juce::StringArray getInputChannelNames() override { return names (inputs); }
    juce::Array<double> getAvailableSampleRates() override { return { rate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { block }; }
    int getDefaultBufferSize() override { return block; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return block; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return bits (outputs); }
    juce::BigInteger getActiveInputChannels() const override { return bits (inputs); }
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
};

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
} // namespace test
