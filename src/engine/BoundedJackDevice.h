#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// One JACK device of BoundedJackType: the framework's device, opened, closed and
// deleted on JackWorker so the message thread never waits on the server for
// longer than the answer limit. Starting and stopping the callback stays on the
// caller's thread: it only swaps a pointer under the device's lock, so once
// stop() or the destructor has returned no callback runs, answer or not.
//
// A device whose open or close was not answered in time is given up: it refuses
// everything from then on, and its client is closed on the worker once the
// server answers again.
//
// The framework's device posts updates to the message thread when its ports
// connect or disconnect (the last ones while it closes), and those read the
// device: once closed, it is deleted (on the worker) only after the message
// thread has taken all of them, so no deletion ever overlaps one.
//
// Thread contract: message thread, like every audio device; callbacks on JACK's
// process thread.
class BoundedJackDevice final : public juce::AudioIODevice
{
public:
    // Creates the framework's device on the worker; null when the server did not
    // answer or the device does not exist.
    static std::unique_ptr<BoundedJackDevice> create (std::shared_ptr<juce::AudioIODeviceType> type,
                                                      const juce::String& outputName, const juce::String& inputName);
    // Creates and opens the device ahead, off the message thread (a device
    // watch that found its device listed again), waiting on the worker: its
    // first open() with the same channels, on the message thread, then takes it
    // as it is. Null when it could not be made or opened. Any thread but the
    // message thread and the worker.
    static std::unique_ptr<BoundedJackDevice> openAhead (std::shared_ptr<juce::AudioIODeviceType> type,
                                                         const juce::String& outputName, const juce::String& inputName,
                                                         const juce::BigInteger& inputChannels,
                                                         const juce::BigInteger& outputChannels);
    ~BoundedJackDevice() override;

    // Whether a device this program opened is still alive after its server went
    // away (which closed it). Until every such device is deleted, no new JACK
    // client may open: libjack's first client after its server has gone frees
    // every client the program still has, and the framework's dead device still
    // reads its ports when the message thread delivers its last updates. Scans
    // and opens meanwhile list and open nothing. Any thread.
    static bool anyOutlivingItsServer();

    const juce::String inputName, outputName;
    // Whether `type` is the framework's type that made it (the one it tells of its ports).
    bool madeBy (const juce::AudioIODeviceType& type) const noexcept { return &type == framework; }

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;
    int getXRunCount() const noexcept override;

private:
    BoundedJackDevice (std::shared_ptr<juce::AudioIODevice> frameworkDevice, const juce::AudioIODeviceType& type,
                       const juce::String& outputName, const juce::String& inputName);
    bool usable() const noexcept { return inner != nullptr && ! givenUp; }

    // The type outlives every device it made: the framework's device tells it
    // when ports come and go.
    std::shared_ptr<juce::AudioIODevice> inner;   // shared with late jobs on the worker
    const juce::AudioIODeviceType* const framework;
    bool givenUp = false;
    juce::String lastError;
    // Opened ahead with these channels, until the next open() or close().
    bool openedAhead = false;
    juce::BigInteger aheadInputs, aheadOutputs;

    JUCE_DECLARE_NON_COPYABLE (BoundedJackDevice)
};
