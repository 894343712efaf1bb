// The input panel on the JACK dummy server's capture ports, with the main
// output on the same server: the capture manager lists JACK's clients.
#include "ExtInputRig.h"

#include "support/Services.h"

#include <juce_core/juce_core.h>

namespace
{
class ExtInputJack : public test::ExtInputTest
{
protected:
    void TearDown() override
    {
        panel.reset();
        if (engine != nullptr)
        {
            engine->setMicEnabled (false);
            engine->setLineEnabled (false);
            engine->setLine2Enabled (false);
            engine->deviceManager.closeAudioDevice();
        }
        ExtInputTest::TearDown();
    }

    static int idOf (ExtInputPanel& p, const juce::String& name) { return p.device.deviceNames.indexOf (name) + 1; }

    // The main output on the server's "system" ports.
    void openMainOnJack()
    {
        const auto error = test::openJackSystemOutput (engine->deviceManager, 48000.0, 512);
        ASSERT_TRUE (error.empty()) << error;
        ASSERT_EQ (engine->deviceManager.getCurrentAudioDeviceType(), "JACK");
    }

    // The panel, once the server lists its own capture ports to a new client.
    ExtInputPanel& buildOnJack()
    {
        EXPECT_TRUE (test::untilJackAccepts ([this] {
            panel.reset();
            build (300, ExtInputPanel::lineViewHeight);
            return panel->device.deviceNames.contains ("system");
        }));
        return *panel;
    }
};

// The ports of other clients connected to a port of the server, as JACK's own
// jack_lsp -c lists them (under the port, indented).
juce::StringArray connectionsOf (const juce::String& port)
{
    juce::ChildProcess listing;
    if (! listing.start (juce::StringArray { "jack_lsp", "-c", port }, juce::ChildProcess::wantStdOut))
        return {};
    juce::StringArray connected;
    for (const auto& line : juce::StringArray::fromLines (listing.readAllProcessOutput()))
        if (line.startsWithChar (' ') && line.trim().isNotEmpty())
            connected.add (line.trim());
    return connected;
}
}   // namespace

// With the main output on the server, the drawer offers the server's capture
// ports without a choice and knows their two channels before anything opens:
// LINE 1 can go on at once, and the server's capture ports then feed the
// program's inputs.
TEST_F (ExtInputJack, TheServersCapturePortsAreOfferedAndCapturedByDefault)
{
    TWH_REQUIRE_JACK();
    ASSERT_NO_FATAL_FAILURE (openMainOnJack());
    auto& p = buildOnJack();
    p.setViewMode (2);
    EXPECT_EQ (engine->inputDeviceName, "system");
    EXPECT_EQ (p.device.deviceBox.getText(), "system");
    EXPECT_FALSE (engine->inputCaptureActive.load());   // offering opens nothing
    tick();
    EXPECT_EQ (p.line1.leftBox.getNumItems(), 2);
    EXPECT_TRUE (p.line1.available);
    EXPECT_TRUE (p.line1.onButton.isEnabled());
    EXPECT_FALSE (p.line2.available);   // the dummy server has two capture ports

    test::ExtInputTest::toggleNow (p.line1.onButton);
    ASSERT_TRUE (engine->lineEnabled.load());
    ASSERT_TRUE (engine->inputCaptureActive.load());
    EXPECT_EQ (engine->inputCapture.getNumActiveInputChannels(), 2);
    for (const auto* port : { "system:capture_1", "system:capture_2" })
    {
        SCOPED_TRACE (port);
        const auto connected = connectionsOf (port);
        EXPECT_EQ (connected.size(), 1) << connected.joinIntoString (", ");
        EXPECT_FALSE (connected[0].startsWith ("system:"));
    }

    // Off again: capture stops, the offer stays.
    test::ExtInputTest::toggleNow (p.line1.onButton);
    EXPECT_FALSE (engine->inputCaptureActive.load());
    tick();
    EXPECT_EQ (p.line1.leftBox.getNumItems(), 2);
    EXPECT_TRUE (p.line1.onButton.isEnabled());
}

// A deck's MIC ON needs no drawer: on JACK the microphone captures the
// server's first capture port.
TEST_F (ExtInputJack, MicOnWithoutTheDrawerCapturesTheServersPorts)
{
    TWH_REQUIRE_JACK();
    ASSERT_NO_FATAL_FAILURE (openMainOnJack());
    ASSERT_TRUE (test::untilJackAccepts ([this] {
        engine->setMicEnabled (true);
        return engine->micEnabled.load();
    }));
    EXPECT_EQ (engine->inputDeviceName, "system");
    EXPECT_TRUE (engine->inputCaptureActive.load());
    EXPECT_EQ (connectionsOf ("system:capture_1").size(), 1);
}

TEST_F (ExtInputJack, CapturesFromTheServersPortsAndLeavesCaptureToTheEngine)
{
    TWH_REQUIRE_JACK();
    ASSERT_NO_FATAL_FAILURE (openMainOnJack());
    auto& p = buildOnJack();
    p.setViewMode (2);
    EXPECT_EQ (engine->inputCapture.getDeviceManager().getCurrentAudioDeviceType(), "JACK");

    test::ExtInputTest::pick (p.device.deviceBox, idOf (p, "system"));
    test::ExtInputTest::toggleNow (p.micOnButton);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    tick();
    EXPECT_EQ (p.line1.leftBox.getNumItems(), 2);
    EXPECT_EQ (p.micChannelBox.getNumItems(), 2);
    EXPECT_TRUE (p.line1.available);
    EXPECT_FALSE (p.line2.available);
    EXPECT_FALSE (p.line2.face.noticeArea.isEmpty());

    test::ExtInputTest::toggleNow (p.line1.onButton);
    EXPECT_TRUE (engine->lineEnabled.load());

    // The panel goes; capture stays as the performer left it.
    panel.reset();
    EXPECT_TRUE (engine->inputCaptureActive.load());
    EXPECT_TRUE (engine->micEnabled.load());

    auto& again = build (300, ExtInputPanel::lineViewHeight);
    tick();
    ASSERT_TRUE (again.micOnButton.getToggleState());
    ASSERT_TRUE (again.line1.onButton.getToggleState());
    test::ExtInputTest::toggleNow (again.micOnButton);
    test::ExtInputTest::toggleNow (again.line1.onButton);
    EXPECT_FALSE (engine->inputCaptureActive.load());
    // Closed, the server's ports are still known: the lines stay ready to go on.
    tick();
    EXPECT_EQ (again.line1.leftBox.getNumItems(), 2);
    EXPECT_TRUE (again.line1.available);
}

// The devices listed ahead, on the scan's own thread: the drawer offers the
// server's capture ports and their two channels as a drawer that asked itself
// would, and LINE 1 then captures from them.
TEST_F (ExtInputJack, ADeviceScanAheadOffersTheServersCapturePortsToCapture)
{
    TWH_REQUIRE_JACK();
    ASSERT_NO_FATAL_FAILURE (openMainOnJack());
    std::unique_ptr<InputDeviceScan> scan;
    const juce::ScopeGuard panelGoesFirst { [this] { panel.reset(); } };
    ASSERT_TRUE (test::untilJackAccepts ([&] {
        scan = std::make_unique<InputDeviceScan>();
        scan->start (engine->deviceManager.getCurrentAudioDeviceType(), engine->inputDeviceName);
        return test::runMessageLoopUntil ([&] { return scan->hasEnded(); }, 20000)
               && scan->found().names.contains ("system");
    }));
    EXPECT_EQ (scan->found().channels, 2);

    panel = std::make_unique<ExtInputPanel> (
        *engine, *controls, [this] { return nowMs; }, scan.get());
    panel->setSize (300, ExtInputPanel::lineViewHeight);
    panel->setViewMode (2);
    EXPECT_EQ (engine->inputDeviceName, "system");
    EXPECT_EQ (panel->device.deviceBox.getText(), "system");
    tick();
    EXPECT_EQ (panel->line1.leftBox.getNumItems(), 2);
    ASSERT_TRUE (panel->line1.onButton.isEnabled());

    test::ExtInputTest::toggleNow (panel->line1.onButton);
    EXPECT_TRUE (engine->lineEnabled.load());
    EXPECT_TRUE (engine->inputCaptureActive.load());
    EXPECT_EQ (engine->inputCapture.getNumActiveInputChannels(), 2);
}
