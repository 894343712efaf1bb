/*
 * Covers the parts of the audio settings that need a real display or system service: the window
 * itself, mouse input sent through its peer, the page noticing a lost device, real MIDI ports and
 * the reference pictures. The audio device stays fake, and its blocks are run by the test, so
 * sound can be measured without hardware. Tests that show the window first take a turn on the
 * display and hold it until the window is gone.
 */
#include "ui/windows/AudioSettingsWindow.h"
#include "ui/windows/PeerMouse.h"

#include "engine/DeviceTestSupport.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/LookProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A manager with one fake output device open, its callbacks run by the test.
struct FakeOutput
{
    juce::AudioDeviceManager devices;

    // Four named channels, so the pair list shows the device's own names, such as "Main L + Main
    // R".
    explicit FakeOutput (test::FakeDeviceSetup device = { "Studio Interface", 48000.0, 512, 0, 4, true, false, { 256, 512, 1024 }, { "Main L", "Main R", "Phones L", "Phones R" } })
    {
        const auto name = device.name;
        test::useFakeDevices (devices, { device });
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = name;
        EXPECT_EQ (devices.setAudioDeviceSetup (setup, true), "");
    }
    ~FakeOutput() { devices.closeAudioDevice(); }

    // Looked up on each call, since the manager may replace its device. Valid only while the fake
    // device is open.
    test::FakeAudioDevice& device() { return *dynamic_cast<test::FakeAudioDevice*> (devices.getCurrentAudioDevice()); }

    // Gives the largest absolute sample over all channels and blocks, so exactly 0 means silence
    // throughout.
    float loudestAfterBlocks (int blocks)
    {
        float loudest = 0.0f;
        for (int i = 0; i < blocks; ++i)
        {
            device().runBlock();
            loudest = juce::jmax (loudest, device().lastOutput().getMagnitude (0, device().lastOutput().getNumSamples()));
        }
        return loudest;
    }
};

// The window on a fake output, shown on the display. A tool window takes the
// keyboard focus when it shows, which closes any popup menu another test has
// open: it waits for its turn on the display.
struct ShownWindow
{
    // The member order matters, as destruction runs backwards: the window goes first, then the
    // manager it works on, and the turn is given up last, when nothing is left on the display.
    const test::DisplayTurn turn;
    FakeOutput output;
    AudioSettingsWindow window { output.devices };
    CustomAudioSettings& page = window.getPage();

    ShownWindow()
    {
        // The message loop has to run for the window to come up, and mouse input sent before that
        // would have no visible target.
        EXPECT_TRUE (test::runMessageLoopUntil ([this] { return page.isShowing(); }, 3000));
    }
};

juce::Array<juce::MidiDeviceInfo> someMidiDevices (bool inputs)
{
    juce::Array<juce::MidiDeviceInfo> list;
    if (inputs)
        list.addArray ({ juce::MidiDeviceInfo ("Pad Controller", "pads"), juce::MidiDeviceInfo ("Keys 49", "keys"),
                         juce::MidiDeviceInfo ("Fader Box", "faders") });
    else
        list.add (juce::MidiDeviceInfo ("Desk Lights", "lights"));
    return list;
}

bool hasAlsaSequencer()
{
    return juce::File ("/dev/snd/seq").exists();
}

// Real inputs of the machine may be listed as well, so a row is found by its text and not by a
// fixed place. Gives -1 when there is none.
int rowNamed (const CustomAudioSettings& page, const juce::String& name)
{
    for (int i = 0; i < page.midiRows.size(); ++i)
        if (page.midiRows[i]->getButtonText() == name)
            return i;
    return -1;
}
}   // namespace

TEST (AudioSettingsWindow, IsAFixedAlwaysOnTopToolWindowThatHidesOnClose)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // the window takes the focus (see ShownWindow)
    FakeOutput output;
    AudioSettingsWindow window (output.devices);
    auto& page = window.getPage();
    // An empty list in place of the machine's own inputs: the page then has exactly one row, the
    // placeholder.
    page.listMidiDevices = [] (bool) { return juce::Array<juce::MidiDeviceInfo>(); };
    page.refresh();
    EXPECT_EQ (window.getName(), "Audio Settings");
    EXPECT_TRUE (window.isAlwaysOnTop());
    EXPECT_FALSE (window.isResizable());
    EXPECT_FALSE (window.isUsingNativeTitleBar());
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getContentComponent(), &page);
    EXPECT_EQ (page.getBounds().getWidth(), 560);
    EXPECT_EQ (page.getBounds().getHeight(), 552);
    EXPECT_EQ (page.outputDeviceBox.getText(), "Studio Interface");
    EXPECT_EQ (page.outputChannelsBox.getText(), "Main L + Main R");

    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    // Meanwhile a controller is plugged in (nobody announces that); showing again rebuilds.
    page.listMidiDevices = someMidiDevices;
    // Still the placeholder alone: a new device list changes nothing until show() rebuilds the
    // page.
    EXPECT_EQ (page.midiRows.size(), 1);
    window.show();
    EXPECT_EQ (page.midiRows.size(), 3);
    EXPECT_EQ (&window.getPage(), &page);   // the same page
}

TEST (AudioSettingsWindow, TestSoundPlaysFromThePressBeforeAnyRelease)
{
    TWH_REQUIRE_DISPLAY();
    ShownWindow shown;
    auto& output = shown.output;
    auto& page = shown.page;
    // Silence before the press shows that the sound measured later comes from the button.
    EXPECT_EQ (output.loudestAfterBlocks (4), 0.0f);

    const auto button = page.testButton.getBounds().getCentre().toFloat();
    test::peerMove (page, button);
    // The blocks are run while the button is still held, so a tone that began only on release
    // would fail. Ten blocks of 512 samples are 5120, or 107 ms at 48000 Hz.
    test::peerPress (page, button);
    // The tone ramps in over its first tenth of a second: ten blocks reach well into it.
    EXPECT_GT (output.loudestAfterBlocks (10), 0.1f);
    test::peerRelease (page, button);
}

TEST (AudioSettingsWindow, StopsShowingADeviceThatWentAwayByItself)
{
    TWH_REQUIRE_DISPLAY();
    ShownWindow shown;
    auto& output = shown.output;
    auto& page = shown.page;
    ASSERT_EQ (page.sampleRateBox.getText(), "48000 Hz");
    // The manager changes its device without a word (as when a sound server stops).
    output.devices.closeAudioDevice();
    // No refresh is called: the page has to notice by itself while the loop runs. Once the rate
    // list is empty the other two are checked without waiting, so they must be emptied in the same
    // pass.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return page.sampleRateBox.getNumItems() == 0; }, 10000));
    EXPECT_EQ (page.bufferSizeBox.getNumItems(), 0);
    EXPECT_EQ (page.outputChannelsBox.getNumItems(), 0);
}

TEST (AudioSettingsWindow, MidiRowsSwitchRealInputsAndNoneClearsTheDefaultOutput)
{
    TWH_REQUIRE_DISPLAY();
    if (! hasAlsaSequencer())
        GTEST_SKIP() << "no ALSA sequencer on this machine (/dev/snd/seq): no MIDI device can be made";

    // A virtual port we send from is an input to every program, ours included, and one we receive on is an output.
    auto keys = juce::MidiOutput::createNewDevice ("TWH page test keys");
    // A virtual input needs a callback. This one drops what arrives, and it is declared before the
    // port so that it outlives it.
    struct Ignore final : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    } ignore;
    auto synth = juce::MidiInput::createNewDevice ("TWH page test synth", &ignore);
    ASSERT_NE (keys, nullptr);
    ASSERT_NE (synth, nullptr);

    ShownWindow shown;
    auto& output = shown.output;
    auto& page = shown.page;
    page.refresh();
    const auto row = rowNamed (page, "TWH page test keys");
    ASSERT_GE (row, 0);
    juce::String keysId;
    // The system assigns the identifier, so it is looked up by name; the manager can then be asked
    // directly whether the input is on.
    for (const auto& input : juce::MidiInput::getAvailableDevices())
        if (input.name == "TWH page test keys")
            keysId = input.identifier;
    // The click toggles the row, so it has to start switched off.
    EXPECT_FALSE (output.devices.isMidiInputDeviceEnabled (keysId));
    auto& rowButton = *page.midiRows[row];
    // The click goes to a place in the window, so a row scrolled out of the list would be missed.
    page.midiViewport.setViewPosition (0, rowButton.getY());
    test::peerClick (rowButton, rowButton.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (rowButton.getToggleState());
    EXPECT_TRUE (output.devices.isMidiInputDeviceEnabled (keysId));

    int synthItem = -1;
    for (int i = 0; i < page.midiOutputBox.getNumItems(); ++i)
        if (page.midiOutputBox.getItemText (i) == "TWH page test synth")
            synthItem = i;
    // Index 0 is "<< none >>", so a port that was found is at 1 or later; -1 means it was not
    // listed.
    ASSERT_GE (synthItem, 1);
    page.midiOutputBox.setSelectedItemIndex (synthItem, juce::sendNotificationSync);
    EXPECT_NE (output.devices.getDefaultMidiOutputIdentifier(), "");
    page.midiOutputBox.setSelectedId (1, juce::sendNotificationSync);   // "<< none >>"
    EXPECT_EQ (output.devices.getDefaultMidiOutputIdentifier(), "");
    // Switched off again so that the manager lets go of the input before the virtual port is
    // destroyed.
    output.devices.setMidiInputDeviceEnabled (keysId, false);
}

using AudioSettingsLook = test::LookTest;

TEST_F (AudioSettingsLook, MatchesTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        const test::DisplayTurn turn;
        FakeOutput output;
        CustomAudioSettings page (output.devices);
        // A fixed list keeps the machine's own MIDI devices out of the picture.
        page.listMidiDevices = someMidiDevices;
        page.refresh();
        // One row is on, so the picture holds both states. No notification is sent, because the
        // page would otherwise act on an input that does not exist.
        page.midiRows[1]->setToggleState (true, juce::dontSendNotification);
        const auto reference = "ui/windows/references/audio-settings-theme" + juce::String (theme) + ".png";
        EXPECT_TRUE (test::showsAsReference (page, reference));
    }
}
