// A menu or box of the main component still open when the main component goes:
// its answer, arriving afterwards, must not act on the destroyed component.
// Each is first answered while the component lives, so the answer is known to
// reach it; then the component goes first. (Run under ASan too: a stale result
// would read freed memory there.)
#include "ui/main/MainFaceRig.h"
#include "ui/main/ModalWindows.h"

#include "engine/DeviceTestSupport.h"
#include "support/Services.h"
#include "support/MainUnderTest.h"

#include <functional>

namespace
{
using test::closeEverything;
using test::modals;
using test::pickInOpenMenu;
using test::showInFront;
using test::waitForModal;

struct SlotCalls final : SirenSlotHost
{
    int recalls = 0;
    bool isSlotStored (int) const override { return true; }
    void recallSlot (int, bool) override { ++recalls; }
    void applyFactoryPreset (int) override {}
    void storeSlot (int) override {}
    juce::StringArray factoryPresetNames() const override { return {}; }
};

class PendingResults : public test::MainFaceTest
{
protected:
    void SetUp() override
    {
        MainFaceTest::SetUp();
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("pending");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        closeEverything();
        MainFaceTest::TearDown();
    }

    // A main component on the display with `open` run on it; `answer` given
    // while it lives (and waited for until `answered` holds: an answer can take
    // more than one posted message), then again with the component destroyed first.
    void answerBeforeAndAfterDestruction (const std::function<void (MainComponent&)>& open,
                                          const std::function<void()>& answer,
                                          const std::function<bool (MainComponent&)>& answered)
    {
        {
            test::MainUnderTest main;
            main.core.gestures.sirenSlotHost = &slots;
            ASSERT_TRUE (showInFront (main));
            open (main);
            ASSERT_TRUE (waitForModal());
            answer();
            EXPECT_TRUE (test::runMessageLoopUntil ([&] { return answered (main); }));
            closeEverything();
            main.removeFromDesktop();
        }
        {
            auto main = std::make_unique<test::MainUnderTest>();
            main->core.gestures.sirenSlotHost = &slots;
            ASSERT_TRUE (showInFront (*main));
            open (*main);
            ASSERT_TRUE (waitForModal());
            main.reset();
            answer();
            closeEverything();
        }
    }

    SlotCalls slots;
    juce::File folder;
};
}   // namespace

TEST_F (PendingResults, SirenSlotMenuChoiceAfterTheWindowWent)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    // Three sub-menus, then S1 (the separator and header are skipped).
    answerBeforeAndAfterDestruction ([] (MainComponent& m) { m.showSirenSlotMenu(); }, [] { pickInOpenMenu (4); },
                                     [this] (MainComponent&) { return slots.recalls == 1; });
    EXPECT_EQ (slots.recalls, 1);
}

TEST_F (PendingResults, CueDeviceMenuChoiceAfterTheWindowWent)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    answerBeforeAndAfterDestruction (
        [] (MainComponent& m) {
            test::useFakeDevices (m.engine.cueOutput, { { "headphones", 48000.0, 512, 0, 2 } });
            m.menus.pickers.showCueDeviceMenu();
        },
        [] { pickInOpenMenu (1); },
        [] (MainComponent& m) { return m.engine.cueOutput.isRunning(); });
}

// The radio menu is only dismissed: a chosen station would go on the air.
TEST_F (PendingResults, RadioMenuDismissedAfterTheWindowWent)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    answerBeforeAndAfterDestruction ([] (MainComponent& m) { m.header.radioButton.triggerClick(); },
                                     [] { juce::PopupMenu::dismissAllActiveMenus(); },
                                     [] (MainComponent& m) { return ! m.core.radio.on && modals().getNumModalComponents() == 0; });
}

// "Single File" pressed: a live main component starts the take; a destroyed one
// must start nothing, so no file appears.
TEST_F (PendingResults, RecordingFormatAnsweredAfterTheWindowWent)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    int take = 0;
    const auto press = [] {
        if (auto* box = dynamic_cast<juce::AlertWindow*> (modals().getModalComponent (0)))
            box->triggerButtonClick ("Single File");
    };
    answerBeforeAndAfterDestruction (
        [this, &take] (MainComponent& m) {
            ASSERT_TRUE (test::runFakeMainDevice (m.engine.deviceManager, 48000.0));
            m.header.recButton.setToggleState (true, juce::dontSendNotification);
            m.recordingControl.showFormatDialog (folder.getChildFile ("take" + juce::String (++take)));
        },
        press,
        [this] (MainComponent& m) {
            return m.engine.recorder.isRecording() && folder.getChildFile ("take1.wav").existsAsFile();
        });
    EXPECT_EQ (take, 2);
    EXPECT_FALSE (folder.getChildFile ("take2.wav").exists());
}
