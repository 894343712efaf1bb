// The cue device menu through the framework's own windows: its popup, its box,
// and one run on the JACK dummy server's outputs.
#include "ui/main/MainFaceRig.h"
#include "ui/main/MenuItems.h"
#include "ui/main/ModalWindows.h"

#include "engine/DeviceTestSupport.h"
#include "engine/JackDeviceList.h"
#include "support/Services.h"
#include "support/MainUnderTest.h"

namespace
{
using CueDeviceWindows = test::MainFaceTest;

using test::closeEverything;
using test::modals;
using test::showInFront;
}   // namespace

// With an empty device list the cue device button has nothing to offer, so the click must end in a
// one-button box instead of a menu. The box opens through the message loop, which is why the test
// waits for a modal component first.
TEST_F (CueDeviceWindows, NoDevicesOpensTheInformationBoxAndNoMenu)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    test::useFakeDevices (main.engine.cueOutput, {});
    ASSERT_TRUE (showInFront (main));

    main.header.cueDeviceButton.triggerClick();
    ASSERT_TRUE (test::waitForModal());
    auto* box = dynamic_cast<juce::AlertWindow*> (modals().getModalComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "No Devices");
    EXPECT_EQ (box->getNumButtons(), 1);
    // The call returns whether a menu was open, so false proves that the box came up alone.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    closeEverything();
    main.removeFromDesktop();
}

// "EXT DEVICE" asks for a device only while none runs.
TEST_F (CueDeviceWindows, ExtDeviceOpensTheMenuOnlyWithoutARunningCueDevice)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    test::useFakeDevices (main.engine.cueOutput, { { "headphones", 48000.0, 512, 0, 2 }, { "monitors", 48000.0, 512, 0, 2 } });
    ASSERT_TRUE (showInFront (main));

    // Id 3 is "EXT DEVICE" and becomes cue mode 2 in the engine, as the check further down shows.
    main.header.cueModeBox.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_TRUE (test::waitForModal());
    // A popup menu is a modal component too, so the failed cast is what tells the menu from the
    // "No Devices" box.
    EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (modals().getModalComponent (0)), nullptr);
    test::pickInOpenMenu (2);   // the second device
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main.engine.cueOutput.isRunning(); }, 3000));
    EXPECT_EQ (main.header.cueDeviceButton.getButtonText(), "monitors");
    EXPECT_EQ (main.engine.cueMode.load(), 2);

    // Selecting id 3 twice in a row would notify nobody, so the box goes to id 1 and back to make
    // a real change while the device still runs.
    main.header.cueModeBox.setSelectedId (1, juce::sendNotificationSync);
    main.header.cueModeBox.setSelectedId (3, juce::sendNotificationSync);
    // A menu would open with a delay; 200 ms of message loop give a wrongly opened one time to
    // show before its absence is checked.
    test::runMessageLoopFor (200);
    EXPECT_EQ (modals().getNumModalComponents(), 0);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    closeEverything();
    main.removeFromDesktop();
}

TEST (CueDeviceMenuJack, ListsAndOpensTheServersOutputs)
{
    TWH_REQUIRE_JACK();
    test::MainUnderTest main;
    auto& cue = main.engine.cueOutput;
    ASSERT_TRUE (test::listJackDevices (cue));
    const auto names = cue.getAvailableDevices();
    const auto items = test::itemsOf (PickerMenus::buildCueDeviceMenu (names));
    const auto system = std::find_if (items.begin(), items.end(), [] (const test::MenuItem& item) { return item.text == "system"; });
    ASSERT_NE (system, items.end());
    EXPECT_TRUE (system->enabled);

    // The item's id belongs to the list the menu was built from, so the same names go along with
    // it.
    main.menus.pickers.openCueDevice (system->id, names);
    ASSERT_TRUE (cue.isRunning());
    auto* device = cue.getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "JACK");
    EXPECT_EQ (device->getName(), "system");
    EXPECT_TRUE (device->isPlaying());
    EXPECT_EQ (main.header.cueDeviceButton.getButtonText(), "system");
}
