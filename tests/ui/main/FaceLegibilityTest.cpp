// Every caption, label and glyph of the full-control face and of the compact
// player reads against what lies under it in each built-in theme, chosen from
// the SETTINGS menu as a performer chooses it while the program runs: a
// contrast ratio of at least 3 to 1 between text and ground, measured on the
// rendered picture.
#include "engine/PlayerRig.h"
#include "ui/main/MainFaceRig.h"
#include "ui/playlist/CompactPlayerComponent.h"
#include "ui/playlist/PlaylistPanel.h"

#include "support/TextContrast.h"
#include "support/MainUnderTest.h"

namespace
{
constexpr double minimumRatio = 3.0;

// The SETTINGS menu's item for each built-in theme.
int themeMenuItem (int theme) { return theme == 5 ? 407 : 401 + theme; }

class FaceLegibility : public test::MainFaceTest
{
protected:
    // A main component started in the default theme, then switched to `theme`
    // from the SETTINGS menu, its decks past their first looks.
    static std::unique_ptr<MainComponent> switchedTo (int theme)
    {
        auto main = std::make_unique<test::MainUnderTest>();
        EXPECT_TRUE (test::runMessageLoopUntil ([&] {
            return main->deck1Panel->initialLooksApplied && main->deck2Panel->initialLooksApplied;
        }));
        main->menus.setup.handleSettingsMenuResult (themeMenuItem (theme));
        return main;
    }

    // Two short tracks on the decks and in the playlist, so titles, times and
    // rows show.
    static void loadTracks (MainComponent& main)
    {
        const auto first = test::writeWavFile ("legible-one.wav", test::toneFile (220.0, 4.0));
        const auto second = test::writeWavFile ("legible-two.wav", test::toneFile (330.0, 4.0));
        ASSERT_TRUE (main.engine.deck1Player.loadFile (first));
        ASSERT_TRUE (main.engine.deck2Player.loadFile (second));
        main.playlistPanel->addFiles ({ first.getFullPathName(), second.getFullPathName() });
        for (auto* deck : { main.deck1Panel.get(), main.deck2Panel.get() })
            deck->tick();
    }

    static void expectLegible (juce::Component& face, const juce::String& view)
    {
        const auto runs = test::measureTextContrast (face);
        EXPECT_FALSE (runs.empty()) << view;
        for (const auto& run : runs)
            EXPECT_GE (run.ratio, minimumRatio) << view << ": " << test::describe (run);
    }
};
}   // namespace

TEST_F (FaceLegibility, EveryTextOfTheFullFaceReadsInEveryTheme)
{
    for (int theme = 0; theme <= 5; ++theme)
    {
        SCOPED_TRACE (theme);
        restore();
        const auto main = switchedTo (theme);
        expectLegible (*main, "one deck, sections folded");

        loadTracks (*main);
        main->singleDeckView = false;
        main->applyDeckView();
        for (const auto section : { ColumnSection::siren, ColumnSection::equaliser, ColumnSection::delayReverb,
                                    ColumnSection::crossover })
        {
            main->applySectionRule (section, true);
            expectLegible (*main, "two decks with tracks, section " + juce::String ((int) section) + " open");
        }
    }
}

// The folded equaliser, echo and reverb strips' switches, off and on: each
// legend is written on the same dark face, whatever the theme's text colour.
TEST_F (FaceLegibility, FoldedSectionSwitchesReadOffAndOnInEveryTheme)
{
    for (int theme = 0; theme <= 5; ++theme)
    {
        SCOPED_TRACE (theme);
        restore();
        const auto main = switchedTo (theme);
        for (const auto on : { false, true })
        {
            main->core.equaliser.setEnabled (on);
            main->core.delay.setOn (on);
            main->core.reverb.setOn (on);
            ASSERT_TRUE (test::runPostedMessages());
            for (auto* strip : std::initializer_list<juce::Component*> { main->eqPanel.get(), main->delayPanel.get(), main->reverbPanel.get() })
                expectLegible (*strip, strip->getName() + (on ? " on" : " off"));
        }
    }
}

TEST_F (FaceLegibility, EveryTextOfTheCompactPlayerReadsInEveryTheme)
{
    for (int theme = 0; theme <= 5; ++theme)
    {
        SCOPED_TRACE (theme);
        restore();
        const auto main = switchedTo (theme);
        main->setCompactMode (true);
        auto& compact = *main->compact.player;
        main->setSize (CompactPlayerComponent::width, compact.getCompactHeight());
        expectLegible (*main, "compact player");

        loadTracks (*main);
        compact.crossoverPadsButton.triggerClick();
        compact.listButton.triggerClick();
        ASSERT_TRUE (test::runPostedMessages());
        main->setSize (CompactPlayerComponent::width, compact.getCompactHeight());
        expectLegible (*main, "compact player with a track, crossover, pads and playlist");
    }
}
