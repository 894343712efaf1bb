// The input panel on the JACK dummy server's capture ports, with the main
// output on the same server: the capture manager lists JACK's clients.
#include "ExtInputRig.h"

#include "support/Services.h"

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

    static int idOf (ExtInputPanel& p, const juce::String& name) { return p.deviceNames.indexOf (name) + 1; }
};
} // namespace

TEST_F (ExtInputJack, CapturesFromTheServersPortsAndLeavesCaptureToTheEngine)
{
    TWH_REQUIRE_JACK();
    const auto error = test::openJackSystemOutput (engine->deviceManager, 48000.0, 512);
    ASSERT_TRUE (error.empty()) << error;
    ASSERT_EQ (engine->deviceManager.getCurrentAudioDeviceType(), "JACK");

    ASSERT_TRUE (test::untilJackAccepts ([this] {
        panel.reset();
        build (300, ExtInputPanel::lineViewHeight);
        return panel->deviceNames.contains ("system");
    }));
    auto& p = *panel;
    p.setViewMode (2);
    EXPECT_EQ (engine->inputCapture.getDeviceManager().getCurrentAudioDeviceType(), "JACK");

    test::ExtInputTest::pick (p.deviceBox, idOf (p, "system"));
    test::ExtInputTest::toggleNow (p.micOnButton);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    tick();
    EXPECT_EQ (p.line1LeftBox.getNumItems(), 2);
    EXPECT_EQ (p.micChannelBox.getNumItems(), 2);
    EXPECT_TRUE (p.line1Available);
    EXPECT_FALSE (p.line2Available);
    EXPECT_FALSE (p.face.line2NoticeArea.isEmpty());

    test::ExtInputTest::toggleNow (p.line1OnButton);
    EXPECT_TRUE (engine->lineEnabled.load());

    // The panel goes; capture stays as the performer left it.
    panel.reset();
    EXPECT_TRUE (engine->inputCaptureActive.load());
    EXPECT_TRUE (engine->micEnabled.load());

    auto& again = build (300, ExtInputPanel::lineViewHeight);
    tick();
    ASSERT_TRUE (again.micOnButton.getToggleState());
    ASSERT_TRUE (again.line1OnButton.getToggleState());
    test::ExtInputTest::toggleNow (again.micOnButton);
    test::ExtInputTest::toggleNow (again.line1OnButton);
    EXPECT_FALSE (engine->inputCaptureActive.load());
    tick();
    EXPECT_EQ (again.line1LeftBox.getNumItems(), 0);
    EXPECT_FALSE (again.line1LeftBox.isEnabled());
    EXPECT_FALSE (again.line1Available);
}
