#pragma once

#include "ui/windows/ToolWindow.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The program's audio and MIDI device page for the engine's main device
// manager: output and input device, output pair, sample rate, buffer size,
// which MIDI inputs are on and the default MIDI output, with a TEST sound.
// Every choice is applied to the manager at once and nothing is saved here.
// The page rebuilds whenever the manager announces a change, and also when the
// open device stops or changes by itself (a JACK server that went away),
// which the manager never announces.
// Message thread only. The page reads the lists the manager already holds and
// never scans for devices, so building it never waits on a sound server.
class CustomAudioSettings final : public juce::Component, public juce::ChangeListener, private juce::Timer
{
public:
    static constexpr int pageWidth = 560, pageHeight = 552;
    static constexpr int deviceWatchMs = 1000;

    explicit CustomAudioSettings (juce::AudioDeviceManager& manager);
    ~CustomAudioSettings() override;

    // Rebuilds every list from the manager; no apply runs while it does.
    void refresh();
    // The change callbacks of the boxes; an id outside the box's current list does nothing.
    void applyDeviceSelection();
    void applySampleRateAndBufferSize();
    void applyOutputChannelPair();
    void applyMidiOutput();
    void layoutMidiRows();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    class MidiToggleRow;

    juce::AudioDeviceManager& deviceManager;
    std::array<juce::Label, 7> labels;
    juce::ComboBox outputDeviceBox, inputDeviceBox, outputChannelsBox, sampleRateBox, bufferSizeBox, midiOutputBox;
    juce::TextButton testButton { "TEST" };
    juce::Viewport midiViewport;
    juce::Component midiRowsHolder;
    juce::OwnedArray<MidiToggleRow> midiRows;
    juce::StringArray midiOutputIdentifiers;   // [0] empty for "<< none >>", then one per listed output
    // Where the page finds the MIDI inputs (true) or outputs (false): the
    // system's lists unless a benchmark or test stands in its own.
    std::function<juce::Array<juce::MidiDeviceInfo> (bool inputs)> listMidiDevices = systemMidiDevices;
    static juce::Array<juce::MidiDeviceInfo> systemMidiDevices (bool inputs);
    int separatorY = 0;
    int numOutputChannels = 2;   // output channel names of the device at the last rebuild

private:
    // What the page shows of the open device, to notice a change nobody announces.
    struct DeviceState
    {
        juce::AudioIODevice* device = nullptr;
        bool open = false;
        double rateHz = 0.0;
        int bufferSize = 0, outputs = 0;
        bool operator== (const DeviceState& other) const noexcept;
    };
    DeviceState currentDeviceState() const;
    void timerCallback() override;

    void refreshDeviceBoxes (juce::AudioIODeviceType* type, const juce::AudioDeviceManager::AudioDeviceSetup& setup);
    void refreshFormatBoxes (juce::AudioIODevice& device);
    void refreshOutputPairs (juce::AudioIODevice& device, const juce::AudioDeviceManager::AudioDeviceSetup& setup);
    void refreshMidiInputs();
    void refreshMidiOutputs();
    void setUpBox (juce::ComboBox& box);
    void applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup);

    DeviceState shownDeviceState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomAudioSettings)
};

// One MIDI input: a check box and the device's name; a click switches it.
class CustomAudioSettings::MidiToggleRow final : public juce::Button
{
public:
    explicit MidiToggleRow (const juce::String& deviceName);
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

// The "Audio Settings" tool window: always on top, fixed in size, owning one
// page. Its close button only hides it; showing it again rebuilds the page.
// Message thread only.
class AudioSettingsWindow final : public ToolWindow
{
public:
    explicit AudioSettingsWindow (juce::AudioDeviceManager& manager);
    ~AudioSettingsWindow() override;

    void visibilityChanged() override;

    CustomAudioSettings& getPage() noexcept { return *page; }

private:
    std::unique_ptr<CustomAudioSettings> page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsWindow)
};
