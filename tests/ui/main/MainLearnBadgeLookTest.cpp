// The learn badges as the X server shows them, in the dark and the cream
// theme: a controller badge on deck 1's volume while a MIDI learn click is
// armed, and a key badge on deck 1's play button in key-assign mode. The learn
// highlights around unmapped controls pulse, so only the badges are compared.

#include "ui/main/MainFaceRig.h"
#include "support/MainUnderTest.h"

#include "ui/main/LearnBadge.h"

namespace
{
using MainLearnBadgeLook = test::MainFaceTest;

struct BadgeCase
{
    const char* name;
    const char* param;   // the deck panel's control
    const char* text;    // what its badge reads
    const char* referenceStem;
    std::function<void (MainComponent&)> prepare;
};

void switchOnNow (juce::TextButton& button)
{
    button.setToggleState (true, juce::dontSendNotification);
    button.onClick();
}

TEST_F (MainLearnBadgeLook, ArmedLearnModesBadgeTheMappedControls)
{
    const BadgeCase cases[] = {
        { "MIDI learn armed", "vol", "CC74", "ui/main/references/learn-badge-midi-theme",
          [] (MainComponent& main) {
              main.midiMapper.startLearn ("d1_vol");
              main.midiMapper.dispatch (74, 0, 64, -1);
              switchOnNow (main.header.midiLearnButton);
          } },
        { "key assign", "playstop", "A", "ui/main/references/learn-badge-key-theme",
          [] (MainComponent& main) {
              main.midiMapper.keyMappings['a'] = "d1_playstop";
              switchOnNow (main.header.keyAssignButton);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        inDarkAndCreamThemes ([&] (int theme) {
            test::MainUnderTest main;
            c.prepare (main);
            auto* control = main.deck1Panel->findControlForParam (c.param);
            ASSERT_NE (control, nullptr);
            const auto badge = learnBadgeBounds (
                                   main.getLocalArea (control, control->getLocalBounds()).toFloat(), c.text)
                                   .getSmallestIntegerContainer();
            expectAreaMatches (main, badge, c.referenceStem + juce::String (theme) + ".png");
        });
    }
}

// The confirmation toast once the learnt control's flash has ended, as the X
// server shows it, with the overlay's clock held so the toast neither fades nor
// goes while the capture is taken. Only the toast's own rectangle is compared.
TEST_F (MainLearnBadgeLook, TheToastAfterTheFlashShowsTheLearntTarget)
{
    inDarkAndCreamThemes ([&] (int theme) {
        const juce::uint32 now = 500000;
        test::MainUnderTest main (StationTable(), [now] { return (double) now; });
        main.learnOverlay.toastText = "DECK 1 VOL  ->  CC 7  ch 0";
        main.learnOverlay.toastUntil = now + 1500;   // well before its fade
        main.learnOverlay.learnFlashUntil = now - 1;
        expectAreaMatches (main, main.learnOverlay.toastArea(), "ui/main/references/learn-toast-theme" + juce::String (theme) + ".png");
    });
}
}   // namespace
