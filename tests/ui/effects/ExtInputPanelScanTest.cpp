// The input panel given a device scan: the devices are asked on the scan's own
// thread, the drawer opens at once and lists them when the scan ends.
#include "ExtInputRig.h"

#include "engine/InputDeviceScan.h"

#include <atomic>

namespace
{
// What the devices were asked, and when they may answer; shared with the case,
// since the devices go with the scan's thread.
struct DeviceCalls
{
    juce::WaitableEvent answer { true };
    std::atomic<int> calls { 0 }, callsOnMessageThread { 0 };
    juce::String counted;
};

// Devices that answer only when the case lets them, and say which thread asked.
struct HeldDevices final : InputDeviceScan::Devices
{
    explicit HeldDevices (std::shared_ptr<DeviceCalls> record) : log (std::move (record)) {}

    juce::StringArray inputNames (const juce::String&, int& defaultIndex) override
    {
        note();
        log->answer.wait (-1);
        defaultIndex = 0;
        return { "system", "other" };
    }

    int inputChannels (const juce::String&, const juce::String& name) override
    {
        note();
        log->counted = name;
        return name == "other" ? 4 : 2;
    }

    void note()
    {
        ++log->calls;
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++log->callsOnMessageThread;
    }

    std::shared_ptr<DeviceCalls> log;
};

class ExtInputScan : public test::ExtInputTest
{
protected:
    ExtInputPanel& buildWith (InputDeviceScan& scan)
    {
        panel = std::make_unique<ExtInputPanel> (
            *engine, *controls, [this] { return nowMs; }, &scan);
        panel->setSize (300, ExtInputPanel::micViewHeight);
        return *panel;
    }

    // A scan the fixture keeps, so the panel that points at it goes first
    // (the rig's tear-down), whatever way the case ends.
    InputDeviceScan& keptScan (std::shared_ptr<DeviceCalls> devices)
    {
        scanKept = std::make_unique<InputDeviceScan> (std::make_unique<HeldDevices> (std::move (devices)));
        return *scanKept;
    }

    std::unique_ptr<InputDeviceScan> scanKept;
};
}   // namespace

TEST_F (ExtInputScan, TheDevicesAreAskedOffTheMessageThreadAndListedWhenTheScanEnds)
{
    const auto devices = std::make_shared<DeviceCalls>();
    auto& scan = keptScan (devices);
    engine->inputDeviceName = "other";   // a session's choice

    // The scan is still waiting on the devices: the drawer opens without them.
    auto& p = buildWith (scan);
    EXPECT_EQ (p.device.deviceBox.getNumItems(), 0);
    EXPECT_EQ (p.device.deviceBox.getSelectedId(), 0);   // reads "NO INPUT DEVICE"
    tick();
    EXPECT_EQ (p.micChannelBox.getNumItems(), 0);

    devices->answer.signal();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return scan.hasEnded(); }));
    EXPECT_EQ (p.device.deviceNames, juce::StringArray ({ "system", "other" }));
    EXPECT_EQ (p.device.deviceBox.getText(), "other");
    EXPECT_EQ (devices->counted, "other");
    tick();
    EXPECT_EQ (p.micChannelBox.getNumItems(), 4);   // the chosen device's channels, known before it opens
    EXPECT_EQ (devices->calls.load(), 2);
    EXPECT_EQ (devices->callsOnMessageThread.load(), 0);

    // A panel built again takes what the scan found, without asking anew.
    panel.reset();
    auto& again = buildWith (scan);
    EXPECT_EQ (again.device.deviceBox.getText(), "other");
    EXPECT_EQ (devices->calls.load(), 2);
}

TEST_F (ExtInputScan, AScanEndingAfterItsOwnerWentIsDropped)
{
    const auto devices = std::make_shared<DeviceCalls>();
    {
        InputDeviceScan scan (std::make_unique<HeldDevices> (devices));
        auto& p = buildWith (scan);
        EXPECT_TRUE (scan.isRunning());
        EXPECT_EQ (p.device.deviceBox.getNumItems(), 0);
        panel.reset();
    }
    // The devices live on with the scan's thread until it has answered.
    devices->answer.signal();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return devices->calls.load() == 2; }));
    EXPECT_TRUE (test::runPostedMessages());
}
