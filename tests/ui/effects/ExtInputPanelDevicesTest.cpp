#include "ExtInputRig.h"

// The capture device and channel boxes on fake capture devices whose channel
// counts and refusals the cases choose.
namespace
{
class ExtInputDevices : public test::ExtInputTest
{
protected:
    // "four" (4 inputs), "two" (2 inputs) and "busy" (refuses to open).
    void useThreeDevices()
    {
        useCaptureDevices ({ { "four", 48000.0, 512, 4, 0 }, { "two", 48000.0, 512, 2, 0 }, { "busy", 48000.0, 512, 2, 0, false } });
    }

    int idOf (const juce::String& name) const { return panel->device.deviceNames.indexOf (name) + 1; }

    static std::string items (juce::ComboBox& box)
    {
        std::string s;
        for (int i = 0; i < box.getNumItems(); ++i)
            s += (i > 0 ? "," : "") + box.getItemText (i).toStdString();
        return s;
    }
};
}   // namespace

TEST_F (ExtInputDevices, WithoutADeviceEverythingWaitsForOne)
{
    useCaptureDevices ({});
    auto& p = build();
    tick();
    EXPECT_EQ (p.device.deviceBox.getNumItems(), 0);
    EXPECT_EQ (p.device.deviceBox.getTextWhenNothingSelected(), "NO INPUT DEVICE");
    for (auto* box : { &p.micChannelBox, &p.line1.leftBox, &p.line1.rightBox, &p.line2.leftBox, &p.line2.rightBox })
    {
        EXPECT_EQ (box->getNumItems(), 0);
        EXPECT_FALSE (box->isEnabled());
    }
    EXPECT_FALSE (p.line1.available);
    EXPECT_FALSE (p.line2.available);
    EXPECT_FALSE (p.line1.onButton.isEnabled());

    // ON with no device: the engine refuses, and ON is back off within one tick.
    test::ExtInputTest::press (p.micOnButton);
    EXPECT_FALSE (engine->micEnabled.load());
    tick();
    EXPECT_FALSE (p.micOnButton.getToggleState());
}

TEST_F (ExtInputDevices, FourChannelsListEveryInputAndFreeBothLines)
{
    useThreeDevices();
    auto& p = build();
    tick();
    ASSERT_EQ (p.device.deviceBox.getNumItems(), 3);
    test::ExtInputTest::pick (p.device.deviceBox, idOf ("four"));
    EXPECT_EQ (engine->inputDeviceName, "four");
    EXPECT_FALSE (engine->inputCaptureActive.load());   // choosing alone opens nothing

    test::ExtInputTest::press (p.micOnButton);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    tick();
    EXPECT_EQ (items (p.line1.leftBox), "L Input 1,L Input 2,L Input 3,L Input 4");
    EXPECT_EQ (items (p.micChannelBox), "Input 1,Input 2,Input 3,Input 4");
    EXPECT_EQ (p.micChannelBox.getSelectedId(), 1);
    EXPECT_EQ (p.line2.rightBox.getSelectedId(), 4);
    EXPECT_TRUE (p.line1.available);
    EXPECT_TRUE (p.line2.available);
    EXPECT_TRUE (p.line1.onButton.isEnabled());
    EXPECT_TRUE (p.line2.gainSlider.isEnabled());
    EXPECT_EQ (p.line1.label.getText(), "ACTIVE");

    test::ExtInputTest::pick (p.micChannelBox, 3);
    EXPECT_EQ (engine->micCh.load(), 2);
    test::ExtInputTest::press (p.line1.onButton);
    EXPECT_TRUE (engine->lineEnabled.load());
    EXPECT_FALSE ((bool) p.line1.gainSlider.getProperties()["ringDimmed"]);

    // Another device while an input runs: the open one keeps running.
    test::ExtInputTest::pick (p.device.deviceBox, idOf ("two"));
    tick();
    EXPECT_EQ (engine->inputCapture.getNumActiveInputChannels(), 4);
    // Everything off, then the mic on again: the new device opens.
    test::ExtInputTest::press (p.micOnButton);
    test::ExtInputTest::press (p.line1.onButton);
    EXPECT_FALSE (engine->inputCaptureActive.load());
    tick();
    EXPECT_EQ (p.line1.leftBox.getNumItems(), 0);
    test::ExtInputTest::press (p.micOnButton);
    EXPECT_EQ (engine->inputCapture.getNumActiveInputChannels(), 2);
}

TEST_F (ExtInputDevices, TwoChannelsLeaveLineTwoWaitingForChannelsThatExist)
{
    useThreeDevices();
    engine->inputDeviceName = "two";
    engine->setMicEnabled (true);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    auto& p = build();
    tick();
    EXPECT_TRUE (p.line1.available);
    EXPECT_FALSE (p.line2.available);
    EXPECT_FALSE (p.line2.onButton.isEnabled());
    EXPECT_EQ (p.line2.leftBox.getSelectedId(), 0);
    EXPECT_EQ (p.line2.leftBox.getTextWhenNothingSelected(), "L IN");

    test::ExtInputTest::pick (p.line2.leftBox, 1);
    test::ExtInputTest::pick (p.line2.rightBox, 2);
    EXPECT_EQ (engine->line2ChL.load(), 0);
    EXPECT_EQ (engine->line2ChR.load(), 1);
    EXPECT_FALSE (p.line2.available);
    tick();
    EXPECT_TRUE (p.line2.available);
    EXPECT_TRUE (p.line2.onButton.isEnabled());
}

// The engine refuses a device that will not open: ON and LINE 1 ON must not
// stay lit as if the inputs were captured.
TEST_F (ExtInputDevices, RefusedDeviceSwitchesTheButtonsBackWithinATick)
{
    useThreeDevices();
    engine->inputDeviceName = "four";
    engine->setMicEnabled (true);
    auto& p = build();
    tick();
    ASSERT_TRUE (p.line1.available);
    // The next device is chosen while the mic runs; the mic goes off, and before
    // the next tick LINE 1 ON asks for capture on the device that refuses.
    test::ExtInputTest::pick (p.device.deviceBox, idOf ("busy"));
    test::ExtInputTest::toggleNow (p.micOnButton);
    ASSERT_FALSE (engine->inputCaptureActive.load());
    test::ExtInputTest::toggleNow (p.line1.onButton);
    test::ExtInputTest::toggleNow (p.micOnButton);
    EXPECT_FALSE (engine->lineEnabled.load());
    EXPECT_FALSE (engine->micEnabled.load());
    ASSERT_TRUE (p.line1.onButton.getToggleState());
    tick();
    EXPECT_FALSE (p.micOnButton.getToggleState());
    EXPECT_FALSE (p.line1.onButton.getToggleState());
}

TEST_F (ExtInputDevices, ControlsSetElsewhereShowWithinATick)
{
    useThreeDevices();
    auto& p = build();
    tick();
    engine->gateEnabled = true;
    engine->hpfEnabled = true;
    engine->micMuted = true;
    engine->micEcho.hold = true;
    engine->micDelaySendOn = true;
    tick();
    EXPECT_TRUE (p.gateButton.getToggleState());
    EXPECT_TRUE (p.hpfButton.getToggleState());
    EXPECT_TRUE (p.muteButton.getToggleState());
    EXPECT_TRUE (p.echo.infButton.getToggleState());
    EXPECT_TRUE (p.delaySendButton.getToggleState());
    EXPECT_FALSE ((bool) p.gateThresholdSlider.getProperties()["ringDimmed"]);
}

// Sessions may store any channel: those a device lacks select nothing and make
// the line unavailable; ids outside the lists write nothing.
TEST_F (ExtInputDevices, HostileChannelsAndIdsWriteNothing)
{
    useThreeDevices();
    engine->inputDeviceName = "four";
    engine->setMicEnabled (true);
    engine->lineChL = -1;
    engine->line2ChR = 8;
    engine->micCh = 99;
    auto& p = build();
    tick();
    EXPECT_FALSE (p.line1.available);
    EXPECT_FALSE (p.line2.available);
    EXPECT_EQ (p.line1.leftBox.getSelectedId(), 0);
    EXPECT_EQ (p.line2.rightBox.getSelectedId(), 0);
    EXPECT_EQ (p.micChannelBox.getSelectedId(), 0);

    p.micChannelBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (engine->micCh.load(), 99);
    const auto before = engine->inputDeviceName;
    test::ExtInputTest::pick (p.device.deviceBox, 0);
    p.device.deviceBox.setSelectedId (17, juce::sendNotificationSync);
    EXPECT_EQ (engine->inputDeviceName, before);
}

TEST_F (ExtInputDevices, DestroyingThePanelLeavesCaptureRunning)
{
    useThreeDevices();
    auto& p = build();
    test::ExtInputTest::pick (p.device.deviceBox, idOf ("four"));
    test::ExtInputTest::press (p.micOnButton);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    panel.reset();
    EXPECT_TRUE (engine->inputCaptureActive.load());
    EXPECT_TRUE (engine->micEnabled.load());
}

// A device that has the line's channels but delivers only the microphone's
// (on JACK: the program's second input port is connected to nothing). The
// microphone works, so the line is there and says it is not connected; it is
// no missing interface, and its channel boxes keep the device's channels.
TEST_F (ExtInputDevices, ALineWhoseChannelsDeliverNothingSaysNotConnected)
{
    useCaptureDevices ({ { "jack", 48000.0, 512, 2, 0, true, false, {}, {}, 0b01 }, { "full", 48000.0, 512, 2, 0 } });
    engine->inputDeviceName = "jack";
    engine->setMicEnabled (true);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    auto& p = build (300, ExtInputPanel::lineViewHeight);
    p.setViewMode (2);
    tick();
    EXPECT_TRUE (p.line1.available);
    EXPECT_FALSE (p.line1.connected);
    EXPECT_TRUE (p.line1.onButton.isEnabled());
    EXPECT_EQ (p.line1.rightBox.getSelectedId(), 2) << "the device's second channel is still listed";
    EXPECT_FALSE (p.line1.face.noticeArea.isEmpty()) << "the notice says it";
    EXPECT_FALSE (p.line2.available);

    // Everything delivering: nothing to say.
    engine->setMicEnabled (false);
    engine->inputDeviceName = "full";
    engine->setMicEnabled (true);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    tick();
    EXPECT_TRUE (p.line1.available);
    EXPECT_TRUE (p.line1.connected);
    EXPECT_TRUE (p.line1.face.noticeArea.isEmpty());
}
