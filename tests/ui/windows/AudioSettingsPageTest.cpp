/*
 * Drives the audio settings page over fake audio devices, with no window around it. A test picks
 * an item with a synchronous notification, so the page's handler has run by the next line, and
 * then reads the result back from the device manager or from the open device. The opposite
 * direction is checked too: a setup changed on the manager must show in the boxes once the page is
 * rebuilt.
 */
#include "ui/windows/AudioSettingsWindow.h"

#include "engine/DeviceTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Texts = std::vector<juce::String>;
using Ids = std::vector<int>;

// The page on a manager that has only fake devices, the first of them open.
struct FakePage
{
    // Declared before the page, which works on this manager and so must not outlive it.
    juce::AudioDeviceManager devices;
    std::unique_ptr<CustomAudioSettings> page;

    explicit FakePage (std::vector<test::FakeDeviceSetup> list)
    {
        // Copied before the list is moved away on the next line. An empty list gives an empty
        // name, and then no device is opened.
        const auto first = list.empty() ? juce::String() : list.front().name;
        test::useFakeDevices (devices, std::move (list));
        if (first.isNotEmpty())
        {
            juce::AudioDeviceManager::AudioDeviceSetup setup;
            setup.outputDeviceName = first;
            // The manager returns an error text, so an empty string means the device opened.
            EXPECT_EQ (devices.setAudioDeviceSetup (setup, true), "");
        }
        // Built last, so the page's first lists already describe the open device.
        page = std::make_unique<CustomAudioSettings> (devices);
    }
    ~FakePage()
    {
        // The page goes first, so it is no longer there when the manager closes its device.
        page.reset();
        devices.closeAudioDevice();
    }

    void apply (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
    {
        EXPECT_EQ (devices.setAudioDeviceSetup (setup, true), "");
        // The manager announces a change through the message loop, which is not run here; without
        // this call the boxes would still show the old setup.
        page->refresh();
    }
    juce::AudioDeviceManager::AudioDeviceSetup setup() const { return devices.getAudioDeviceSetup(); }
};

Texts texts (const juce::ComboBox& box)
{
    Texts result;
    for (int i = 0; i < box.getNumItems(); ++i)
        result.push_back (box.getItemText (i));
    return result;
}

// The ids matter apart from the order, because setSelectedId takes an id and not an index, and
// JUCE keeps 0 for "nothing selected".
Ids ids (const juce::ComboBox& box)
{
    Ids result;
    for (int i = 0; i < box.getNumItems(); ++i)
        result.push_back (box.getItemId (i));
    return result;
}

// Bits count from zero: channels ({ 2, 3 }) is binary 1100, the third and fourth channels.
juce::BigInteger channels (std::initializer_list<int> list)
{
    juce::BigInteger bits;
    for (const auto c : list)
        bits.setBit (c);
    return bits;
}

// Has no inputs, so it belongs in the output list alone; the rate is fixed at 48000 Hz, which the
// millisecond texts below rely on.
test::FakeDeviceSetup outputDevice (const char* name, int block, std::vector<int> sizes, int outputs = 2)
{
    return { name, 48000.0, block, 0, outputs, true, false, std::move (sizes) };
}
}   // namespace

TEST (AudioSettingsPage, BufferSizesListThePreferredOnesElseAllOfThem)
{
    struct Case
    {
        int current;
        std::vector<int> sizes;
        Texts items;
        Ids itemIds;
        juce::String shown;
    };
    // In the first two cases 256 is the only size of the four to be listed, and it keeps its place
    // in the device's own list as its id, 2. A current size that is not listed, 480, leaves the
    // box blank. With no preferred size, as in 64, 128 and 2048, all are listed. The times are
    // size over rate: 256 / 48000 is 5.3 ms.
    const Case cases[] = {
        { 480, { 128, 256, 480, 2048 }, { "256 samples  (5.3 ms)" }, { 2 }, "" },
        { 256, { 128, 256, 480, 2048 }, { "256 samples  (5.3 ms)" }, { 2 }, "256 samples  (5.3 ms)" },
        { 128, { 64, 128, 2048 }, { "64 samples  (1.3 ms)", "128 samples  (2.7 ms)", "2048 samples  (42.7 ms)" }, { 1, 2, 3 }, "128 samples  (2.7 ms)" },
        { 512, { 256, 512, 1024 }, { "256 samples  (5.3 ms)", "512 samples  (10.7 ms)", "1024 samples  (21.3 ms)" }, { 1, 2, 3 }, "512 samples  (10.7 ms)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        FakePage rig ({ outputDevice ("interface", c.current, c.sizes) });
        auto& page = *rig.page;
        EXPECT_EQ (texts (page.bufferSizeBox), c.items);
        EXPECT_EQ (ids (page.bufferSizeBox), c.itemIds);
        EXPECT_EQ (page.bufferSizeBox.getText(), c.shown);
        EXPECT_EQ (texts (page.sampleRateBox), (Texts { "48000 Hz" }));
        EXPECT_EQ (page.sampleRateBox.getSelectedId(), 1);
        EXPECT_EQ (page.outputDeviceBox.getText(), "interface");
    }
}

TEST (AudioSettingsPage, OutputPairsFollowTheChannelNamesAndTheLowestOpenChannel)
{
    FakePage rig ({ outputDevice ("interface", 512, {}, 4), outputDevice ("five", 512, {}, 5) });
    auto& page = *rig.page;
    // Four channels make two pairs. Item 1 stands for bits 0 and 1, item 2 for bits 2 and 3.
    EXPECT_EQ (texts (page.outputChannelsBox), (Texts { "1 + 2", "3 + 4" }));
    EXPECT_EQ (ids (page.outputChannelsBox), (Ids { 1, 2 }));
    EXPECT_EQ (page.outputChannelsBox.getSelectedId(), 1);

    page.outputChannelsBox.setSelectedId (2, juce::sendNotificationSync);   // the performer picks "3 + 4"
    EXPECT_EQ (rig.setup().outputChannels, channels ({ 2, 3 }));
    EXPECT_FALSE (rig.setup().useDefaultOutputChannels);

    auto setup = rig.setup();
    setup.outputChannels = channels ({ 3 });   // the lowest open channel is the fourth
    rig.apply (setup);
    // Bit 3 lies in the second pair, so item 2 is shown although bit 2 is closed.
    EXPECT_EQ (page.outputChannelsBox.getSelectedId(), 2);

    // A fifth channel has no partner: no third pair.
    setup.outputDeviceName = "five";
    // Lets the new device start on its own default channels instead of the single channel set
    // above.
    setup.useDefaultOutputChannels = true;
    rig.apply (setup);
    EXPECT_EQ (page.numOutputChannels, 5);
    EXPECT_EQ (texts (page.outputChannelsBox), (Texts { "1 + 2", "3 + 4" }));
}

TEST (AudioSettingsPage, DeviceChoicesApplyWithDefaultChannelsAndNoneClearsTheInput)
{
    FakePage rig ({ outputDevice ("interface", 512, {}, 4), outputDevice ("headphones", 256, {}), { "microphone", 48000.0, 512, 2, 0 } });
    auto& page = *rig.page;
    EXPECT_EQ (texts (page.outputDeviceBox), (Texts { "interface", "headphones" }));
    EXPECT_EQ (ids (page.outputDeviceBox), (Ids { 1, 2 }));
    // "<< none >>" takes id 1 here, so the first real input has id 2. The output box has no such
    // item and its devices start at 1: id 2 means the microphone in one box and the headphones in
    // the other.
    EXPECT_EQ (texts (page.inputDeviceBox), (Texts { "<< none >>", "microphone" }));
    EXPECT_EQ (ids (page.inputDeviceBox), (Ids { 1, 2 }));
    EXPECT_EQ (page.inputDeviceBox.getSelectedId(), 1);

    // Choosing a pair turns the default channels off, so that their return after the next choice
    // is a real change.
    page.outputChannelsBox.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_FALSE (rig.setup().useDefaultOutputChannels);
    page.inputDeviceBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (rig.setup().inputDeviceName, "microphone");
    EXPECT_TRUE (rig.setup().useDefaultOutputChannels);   // any device choice goes back to the defaults
    EXPECT_TRUE (rig.setup().useDefaultInputChannels);
    EXPECT_EQ (page.inputDeviceBox.getText(), "microphone");   // rebuilt at once

    page.outputDeviceBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (rig.setup().outputDeviceName, "headphones");
    EXPECT_EQ (page.bufferSizeBox.getText(), "256 samples  (5.3 ms)");
    // Clearing the input must leave the output chosen just before as it is.
    page.inputDeviceBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.setup().inputDeviceName, "");
    EXPECT_EQ (rig.setup().outputDeviceName, "headphones");
}

// A device that went away by itself is closed: the boxes choose nothing, so
// choosing it again (the same item) is a choice that opens it.
TEST (AudioSettingsPage, WithNoDeviceOpenNoneIsChosenSoChoosingTheLostOneOpensIt)
{
    FakePage rig ({ outputDevice ("interface", 512, {}), outputDevice ("headphones", 256, {}) });
    auto& page = *rig.page;
    ASSERT_EQ (page.outputDeviceBox.getText(), "interface");
    rig.devices.closeAudioDevice();
    page.refresh();
    // A ComboBox reports only a change of its selection. Were "interface" still selected, choosing
    // it below would send nothing and the device would stay closed.
    EXPECT_EQ (page.outputDeviceBox.getSelectedId(), 0);

    page.outputDeviceBox.setSelectedId (1, juce::sendNotificationSync);
    auto* device = rig.devices.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), "interface");
    EXPECT_TRUE (device->isPlaying());
    EXPECT_EQ (page.outputDeviceBox.getText(), "interface");
}

TEST (AudioSettingsPage, RateAndBufferChoicesReachTheDevice)
{
    auto device = outputDevice ("interface", 512, { 256, 512, 1024 });
    device.anyRate = true;
    FakePage rig ({ device });
    auto& page = *rig.page;
    // 48000 Hz stands in the list twice, as items 1 and 3, so a rate's text does not identify its
    // item; the choice below goes by id, and 4 is 96000 Hz.
    EXPECT_EQ (texts (page.sampleRateBox), (Texts { "48000 Hz", "44100 Hz", "48000 Hz", "96000 Hz" }));
    EXPECT_EQ (page.sampleRateBox.getSelectedId(), 3);   // each rate within 1 Hz is selected: the last one shows

    page.sampleRateBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (rig.devices.getCurrentAudioDevice()->getCurrentSampleRate(), 96000.0);
    page.bufferSizeBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (rig.devices.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 1024);
    // The buffer choice must not undo the rate chosen before it. The time in the awaited text
    // depends on both: 1024 samples last 21.3 ms at 48000 Hz but 10.7 ms at 96000 Hz.
    EXPECT_EQ (rig.devices.getCurrentAudioDevice()->getCurrentSampleRate(), 96000.0);

    // The manager announces the change; the page follows on the message thread.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return page.bufferSizeBox.getText() == "1024 samples  (10.7 ms)"; }, 5000));
    EXPECT_EQ (page.sampleRateBox.getText(), "96000 Hz");
}

TEST (AudioSettingsPage, IdsOutsideTheListsChangeNothing)
{
    FakePage rig ({ outputDevice ("interface", 512, { 256, 512 }, 4) });
    auto& page = *rig.page;
    // The whole setup is kept for comparison, so a stray id that altered the names, rate, buffer
    // or channels would show.
    const auto before = rig.setup();
    for (auto* box : { &page.outputChannelsBox, &page.sampleRateBox, &page.bufferSizeBox, &page.midiOutputBox,
                       &page.outputDeviceBox, &page.inputDeviceBox })
        for (const auto id : { 0, 57 })
        {
            SCOPED_TRACE (testing::Message() << box->getNumItems() << " items, id " << id);
            // The previous round left a box on an id that selects no item. Rebuilding restores the
            // selections, so each round starts from the page's normal state.
            page.refresh();
            box->setSelectedId (id, juce::sendNotificationSync);
            EXPECT_TRUE (rig.setup() == before);
        }
    page.refresh();
    EXPECT_EQ (page.outputDeviceBox.getText(), "interface");
}

TEST (AudioSettingsPage, ATypeWithoutDevicesLeavesOnlyNone)
{
    // With no first device to name, the page is built on a manager that has nothing open.
    FakePage rig ({});
    auto& page = *rig.page;
    EXPECT_EQ (page.outputDeviceBox.getNumItems(), 0);
    EXPECT_EQ (texts (page.inputDeviceBox), (Texts { "<< none >>" }));
    EXPECT_EQ (page.inputDeviceBox.getSelectedId(), 1);
    for (auto* box : { &page.sampleRateBox, &page.bufferSizeBox, &page.outputChannelsBox })
        EXPECT_EQ (box->getNumItems(), 0);
    page.sampleRateBox.setSelectedId (1, juce::sendNotificationSync);   // no device: nothing to do
    page.inputDeviceBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.devices.getCurrentAudioDevice(), nullptr);
}

TEST (AudioSettingsPage, MidiListsShowEveryDeviceOrThePlaceholder)
{
    FakePage rig ({ outputDevice ("interface", 512, {}) });
    auto& page = *rig.page;
    // Replaces the system's MIDI list, so the result does not depend on what is plugged in. The
    // flag is true when inputs are asked for and false for outputs.
    page.listMidiDevices = [] (bool) { return juce::Array<juce::MidiDeviceInfo>(); };
    page.refresh();
    // The placeholder is a row of its own: an empty list gives one disabled row, not zero rows.
    ASSERT_EQ (page.midiRows.size(), 1);
    EXPECT_EQ (page.midiRows[0]->getButtonText(), "(no MIDI inputs found)");
    EXPECT_FALSE (page.midiRows[0]->isEnabled());
    EXPECT_EQ (texts (page.midiOutputBox), (Texts { "<< none >>" }));
    EXPECT_EQ (page.midiOutputBox.getSelectedId(), 1);

    // Six inputs against two outputs, under different names, so a page that mixed up the two lists
    // would fail.
    page.listMidiDevices = [] (bool inputs) {
        juce::Array<juce::MidiDeviceInfo> list;
        for (int i = 0; i < (inputs ? 6 : 2); ++i)
            list.add ({ (inputs ? "Pad " : "Synth ") + juce::String (i + 1), "id-" + juce::String (i) });
        return list;
    };
    page.refresh();
    ASSERT_EQ (page.midiRows.size(), 6);
    const auto rowWidth = page.midiViewport.getMaximumVisibleWidth() - 12;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (page.midiRows[i]->getButtonText(), "Pad " + juce::String (i + 1));
        // Rows are stacked without gaps, 26 px each: the sixth starts at 5 * 26 = 130.
        EXPECT_EQ (page.midiRows[i]->getBounds(), juce::Rectangle<int> (8, 26 * i, rowWidth, 26));
        EXPECT_FALSE (page.midiRows[i]->getToggleState());
        EXPECT_TRUE (page.midiRows[i]->isEnabled());
    }
    // Six rows need 156 px, while the layout test below gives the viewport 116.
    EXPECT_EQ (page.midiRowsHolder.getHeight(), 6 * 26);   // taller than the list: it scrolls
    EXPECT_EQ (texts (page.midiOutputBox), (Texts { "<< none >>", "Synth 1", "Synth 2" }));
    EXPECT_EQ (ids (page.midiOutputBox), (Ids { 1, 2, 3 }));
    // Runs parallel to the box, at id minus one: "Synth 2" has id 3 and its identifier, "id-1", is
    // at index 2.
    EXPECT_EQ (page.midiOutputIdentifiers, (juce::StringArray { "", "id-0", "id-1" }));
}

TEST (AudioSettingsPage, LaysOutItsRowsAndSurvivesAnySize)
{
    FakePage rig ({ outputDevice ("interface", 512, {}) });
    auto& page = *rig.page;
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (0, 0, 560, 552));
    // The output box is shorter than the others to make room for the test button: 172 + 286 leaves
    // an 8 px gap before 466, and the button ends at 536, the same right edge as the input box
    // (172 + 364).
    EXPECT_EQ (page.outputDeviceBox.getBounds(), juce::Rectangle<int> (172, 24, 286, 30));
    EXPECT_EQ (page.testButton.getBounds(), juce::Rectangle<int> (466, 24, 70, 30));
    EXPECT_EQ (page.inputDeviceBox.getBounds(), juce::Rectangle<int> (172, 200, 364, 30));
    EXPECT_EQ (page.midiViewport.getBounds(), juce::Rectangle<int> (172, 262, 364, 116));
    EXPECT_EQ (page.midiOutputBox.getBounds(), juce::Rectangle<int> (172, 392, 364, 30));
    EXPECT_EQ (page.labels[1].getText(), "Input device");
    EXPECT_EQ (page.labels[1].getBounds(), juce::Rectangle<int> (24, 200, 132, 30));
    // Lies between the input box, which ends at 230, and the MIDI list, which starts at 262.
    EXPECT_EQ (page.separatorY, 248);
    EXPECT_EQ (page.testButton.getComponentID(), "header");

    // With no room at all, what is left after the fixed margins and label column must not become a
    // negative width, and the holder of the MIDI rows keeps at least 40 px.
    page.setSize (0, 0);
    for (auto* child : page.getChildren())
        EXPECT_GE (child->getWidth(), 0);
    EXPECT_GE (page.midiRowsHolder.getWidth(), 40);
}
