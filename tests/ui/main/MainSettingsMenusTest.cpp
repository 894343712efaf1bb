/*
 * Checks the SETTINGS, AUDIO and THEME menus as data: the tests build a menu, walk its items for
 * ticks, and pass item ids straight to the handlers. Only the last test needs a display and opens
 * menus by clicking buttons. A built menu is a picture of its moment, so the tests build it again
 * after a change of state. SETTINGS carries the AUDIO choices at ids 100 higher (3 is 103, 22 is
 * 122) and the THEME menu's waveform choices 7 to 13 at 410 to 416. Effects are looked for in the
 * header, the gestures, the engine, the global appearance values and the settings file.
 */
#include "ui/main/MainFaceRig.h"

#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"
#include "ui/main/StartAppearance.h"

#include <optional>

namespace
{
using SettingsMenus = test::MainFaceTest;

// Copied out of the menu item, so a result stays valid after the menu is gone; many calls here
// pass a temporary menu.
struct Found
{
    juce::String text;
    bool ticked = false, enabled = false;
};

// The item with `id` anywhere in `menu` and its submenus.
std::optional<Found> find (const juce::PopupMenu& menu, int id)
{
    // The iterator stays on one level, so the recursion below does the descent. The search is
    // depth first and the first match wins.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // An item that opens a submenu is never matched by its id, only searched inside;
        // findSubMenu matches those by text.
        if (item.itemID == id && item.subMenu == nullptr)
            return Found { item.text, item.isTicked, item.isEnabled };
        if (item.subMenu != nullptr)
            if (auto inner = find (*item.subMenu, id))
                return inner;
    }
    return std::nullopt;
}

// The submenu item named `text` anywhere in `menu`.
std::optional<Found> findSubMenu (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr)
            continue;
        // The entry itself is compared before its contents, so an outer submenu wins over one of
        // the same name nested in it.
        if (item.text == text)
            return Found { item.text, item.isTicked, item.isEnabled };
        if (auto inner = findSubMenu (*item.subMenu, text))
            return inner;
    }
    return std::nullopt;
}

// False for an item that is missing as well as for one without a tick; where presence matters, a
// test has to ask find or findSubMenu.
bool ticked (const juce::PopupMenu& menu, int id)
{
    const auto item = find (menu, id);
    return item.has_value() && item->ticked;
}

// The ticked ids in the order of `ids`, not of the menu. Comparing the whole vector also catches a
// second tick in a group where one is expected; ids the menu lacks drop out silently.
std::vector<int> tickedAmong (const juce::PopupMenu& menu, std::initializer_list<int> ids)
{
    std::vector<int> result;
    for (const auto id : ids)
        if (ticked (menu, id))
            result.push_back (id);
    return result;
}

using test::settingsOnDisk;
}   // namespace

TEST_F (SettingsMenus, VinylOptionsShowOnlyInVinylStopModeAndKeepTheirChoices)
{
    test::MainUnderTest main;
    main.menus.setup.handleSettingsMenuResult (121 + 1);   // Fast
    main.menus.setup.handleSettingsMenuResult (123);       // stop delay off
    // 103 is a toggle, as is 3 in the AUDIO menu below: the same id turns the mode off and on.
    main.menus.setup.handleSettingsMenuResult (103);       // vinyl stop mode off
    EXPECT_FALSE (findSubMenu (main.menus.setup.buildSettingsMenu(), "Vinyl Stop Options").has_value());
    EXPECT_FALSE (findSubMenu (main.menus.setup.buildAudioMenu(), "Vinyl Stop Options").has_value());

    main.menus.setup.handleAudioMenuResult (3);   // on again, from the AUDIO menu
    // Both menus are built after the mode is back on and must agree: Fast is 122 in SETTINGS and
    // 22 in AUDIO, hence one set of checks with an offset.
    for (const auto& [menu, offset] : { std::pair { main.menus.setup.buildSettingsMenu(), 100 }, std::pair { main.menus.setup.buildAudioMenu(), 0 } })
    {
        SCOPED_TRACE (offset);
        EXPECT_TRUE (findSubMenu (menu, "Vinyl Stop Options").has_value());
        EXPECT_EQ (tickedAmong (menu, { offset + 20, offset + 21, offset + 22 }), std::vector<int> { offset + 22 });
        // The stop delay was turned off before the mode was, and must still be off; its neighbour
        // at offset + 24 was not touched and keeps its tick.
        EXPECT_FALSE (ticked (menu, offset + 23));
        EXPECT_TRUE (ticked (menu, offset + 24));
        EXPECT_TRUE (ticked (menu, offset + 3));
    }
}

TEST_F (SettingsMenus, TicksFollowTheStateOfTheMoment)
{
    test::MainUnderTest main;
    // The closing 1 goes back to the first mode, so a tick that moves forward but not back would
    // show.
    for (const int cueId : { 1, 2, 3, 1 })
    {
        // No change callback runs, so the tick has to come from the box's selection when the menu
        // is built. Cue id 2, for example, ticks 111 and 11.
        main.header.cueModeBox.setSelectedId (cueId, juce::dontSendNotification);
        EXPECT_EQ (tickedAmong (main.menus.setup.buildSettingsMenu(), { 110, 111, 112 }), std::vector<int> { 109 + cueId });
        EXPECT_EQ (tickedAmong (main.menus.setup.buildAudioMenu(), { 10, 11, 12 }), std::vector<int> { 9 + cueId });
    }

    struct ThemeCase
    {
        int theme;
        std::vector<int> ticked;
    };
    // The ids do not run in step with the theme numbers: 5 is item 407 and 6 is item 406. Theme 9
    // has no item, so nothing is ticked.
    const ThemeCase themes[] = { { 0, { 401 } }, { 1, { 402 } }, { 2, { 403 } }, { 3, { 404 } }, { 4, { 405 } }, { 5, { 407 } }, { 6, { 406 } }, { 9, {} } };
    for (const auto& c : themes)
    {
        SCOPED_TRACE (c.theme);
        applyTheme (c.theme);
        EXPECT_EQ (tickedAmong (main.menus.setup.buildSettingsMenu(), { 401, 402, 403, 404, 405, 406, 407 }), c.ticked);
    }

    waveformMono = false;
    EXPECT_EQ (tickedAmong (main.menus.setup.buildSettingsMenu(), { 410, 411, 412, 413, 414, 415, 416 }), std::vector<int> { 410 });
    waveformMono = true;
    // The tick is found from the colour value: this one gives 414 in SETTINGS and 11 in THEME, 403
    // lower.
    waveformMonoColour = 0xff5080f0;   // Blue
    EXPECT_EQ (tickedAmong (main.menus.setup.buildSettingsMenu(), { 410, 411, 412, 413, 414, 415, 416 }), std::vector<int> { 414 });
    EXPECT_EQ (tickedAmong (main.menus.setup.buildThemeMenu(), { 7, 8, 9, 10, 11, 12, 13 }), std::vector<int> { 11 });

    for (const int mode : { 0, 1 })
    {
        main.recordingControl.mode = mode;
        const auto menu = main.menus.setup.buildSettingsMenu();
        // The submenu's own entry carries a tick for the mode, besides the item inside it: mode 1
        // ticks "Multitrack" and 602.
        EXPECT_EQ (findSubMenu (menu, "Stereo Mixer")->ticked, mode == 0);
        EXPECT_EQ (findSubMenu (menu, "Multitrack")->ticked, mode == 1);
        EXPECT_EQ (tickedAmong (menu, { 601, 602 }), std::vector<int> { 601 + mode });
        EXPECT_FALSE (find (menu, 699)->enabled);
    }
    EXPECT_FALSE (ticked (main.menus.setup.buildSettingsMenu(), 501));
}

TEST_F (SettingsMenus, ThemeMenuTicksTheThemeTheFileHolds)
{
    struct Case
    {
        const char* file;
        std::vector<int> ticked;
    };
    // No file, a foreign root element and XML cut off midway all fall back to item 1. A readable
    // file with a theme name that has no item ticks nothing.
    const Case cases[] = {
        { nullptr, { 1 } },
        { "<TarnWickHubSettings uiTheme=\"Carbon\"/>", { 3 } },
        { "<TarnWickHubSettings uiTheme=\"Custom\"/>", {} },
        { "<SomethingElse uiTheme=\"Carbon\"/>", { 1 } },
        { "<TarnWickHubSettings uiTheme=\"Carb", { 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file == nullptr ? "missing" : c.file);
        // Each case starts without a file, so the first one really tests a missing file and none
        // sees the text of the case before.
        SettingsFile::location().deleteFile();
        if (c.file != nullptr)
        {
            SettingsFile::location().getParentDirectory().createDirectory();
            ASSERT_TRUE (SettingsFile::location().replaceWithText (c.file));
        }
        test::MainUnderTest main;
        // Theme 2 belongs to item 3, so a tick taken from the running theme would give 3 in the
        // four cases that expect something else.
        applyTheme (2);   // the theme in use does not tick anything
        EXPECT_EQ (tickedAmong (main.menus.setup.buildThemeMenu(), { 1, 2, 3, 4 }), c.ticked);
    }
}

TEST_F (SettingsMenus, ChoicesActAndWriteOnlyWhatTheyOwn)
{
    test::MainUnderTest main;
    // Deleted after the window is built, so a file found further down can only come from what
    // happens after this point.
    SettingsFile::location().deleteFile();

    // SETTINGS themes last for this run only.
    main.menus.setup.handleSettingsMenuResult (407);
    EXPECT_EQ (Palette::currentTheme(), 5);
    main.menus.setup.handleSettingsMenuResult (402);
    EXPECT_EQ (Palette::currentTheme(), 1);
    EXPECT_FALSE (SettingsFile::location().exists());

    // An attribute the menus know nothing of goes in beside the theme: a choice must change its
    // own attributes and leave the rest of the file.
    writeSettings ("other=\"kept\" uiTheme=\"Black\"");
    main.menus.setup.handleThemeMenuResult (4);
    main.menus.setup.handleThemeMenuResult (6);
    main.menus.setup.handleThemeMenuResult (12);   // Single: Magenta
    auto file = settingsOnDisk();
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getStringAttribute ("other"), "kept");
    EXPECT_EQ (file->getStringAttribute ("uiTheme"), "SunsetDub");
    EXPECT_EQ (Palette::currentTheme(), 3);
    EXPECT_EQ (file->getIntAttribute ("knobRingAmber"), 1);
    EXPECT_EQ (file->getIntAttribute ("waveformMono"), 1);
    // The attribute is read as a signed int, and a colour with full alpha is negative there; the
    // cast brings back the unsigned value.
    EXPECT_EQ (static_cast<juce::uint32> (file->getIntAttribute ("waveformMonoColour")), 0xffd050c0u);

    // Spectrum keeps the single colour for the next time.
    main.menus.setup.handleSettingsMenuResult (410);
    // Read again, since the element loaded earlier does not follow later writes.
    file = settingsOnDisk();
    EXPECT_EQ (file->getIntAttribute ("waveformMono"), 0);
    EXPECT_EQ (static_cast<juce::uint32> (file->getIntAttribute ("waveformMonoColour")), 0xffd050c0u);
    EXPECT_EQ (tickedAmong (main.menus.setup.buildThemeMenu(), { 7, 8, 9, 10, 11, 12, 13 }), std::vector<int> { 7 });

    // Written themes come back at the next start.
    main.menus.setup.handleThemeMenuResult (3);
    // Puts another theme in use first, so that theme 2 below must have come from the file and not
    // from the choice just made.
    applyTheme (0);
    applyStartAppearance (SettingsFile::read().get());
    EXPECT_EQ (Palette::currentTheme(), 2);
    EXPECT_TRUE (knobRingAmber);
}

TEST_F (SettingsMenus, DeviceAndVinylChoicesReachTheEngineFromBothMenus)
{
    for (const int offset : { 100, 0 })
    {
        SCOPED_TRACE (offset == 100 ? "SETTINGS" : "AUDIO");
        // A new window for each menu, so the toggles below start from the same state in both
        // passes.
        test::MainUnderTest main;
        // Takes AUDIO ids and shifts them for SETTINGS, so one list of choices drives both
        // handlers.
        const auto choose = [&main, offset] (int audioId) {
            offset == 100 ? main.menus.setup.handleSettingsMenuResult (audioId + 100) : main.menus.setup.handleAudioMenuResult (audioId);
        };

        struct Speed
        {
            int id;
            double rate;
        };
        // The id less 20 is the stored speed: 21 gives speed 1 and a rate of 1 / 0.9, about 1.111,
        // on both decks. The last entry leaves speed 2, which the check after the unknown ids
        // relies on.
        for (const auto& s : { Speed { 20, 1.0 / 1.8 }, Speed { 21, 1.0 / 0.9 }, Speed { 22, 2.5 } })
        {
            choose (s.id);
            EXPECT_NEAR (main.engine.deck1TapeStop.rate.load(), s.rate, 1.0e-5);
            EXPECT_NEAR (main.engine.deck2TapeStop.rate.load(), s.rate, 1.0e-5);
            EXPECT_EQ (main.core.gestures.vinylStopSpeed, s.id - 20);
        }
        // Ends on 10 so that the cue mode is left at 0 for the last check.
        for (const auto& [id, cueMode] : { std::pair { 11, 1 }, std::pair { 12, 2 }, std::pair { 10, 0 } })
        {
            choose (id);
            EXPECT_EQ (main.engine.cueMode.load(), cueMode);   // at once, not on a later message
        }

        choose (3);
        // One choice has to reach three places that hold the mode: the gestures, the header button
        // and the engine.
        EXPECT_FALSE (main.core.gestures.vinylStopMode);
        EXPECT_FALSE (main.header.vinylStopModeButton.getToggleState());
        EXPECT_FALSE (main.engine.vinylStopMode.load());
        choose (23);
        choose (24);
        EXPECT_FALSE (main.engine.stopDelayOn.load());
        EXPECT_FALSE (main.engine.rewindDelayOn.load());
        // Chosen a second time, 23 turns the stop delay on again; 24, chosen once, stays off.
        choose (23);
        EXPECT_TRUE (main.engine.stopDelayOn.load());

        // Dismissed and unknown ids change nothing.
        for (const int id : { 0, 4, 9, 13, 26, 99, 699, -1 })
            offset == 100 ? main.menus.setup.handleSettingsMenuResult (id) : main.menus.setup.handleAudioMenuResult (id);
        // The ids above went in without the shift of 100, so SETTINGS also got small numbers from
        // the AUDIO range. The expected values are those left by the choices before: mode off,
        // speed 2, cue mode 0.
        EXPECT_FALSE (main.core.gestures.vinylStopMode);
        EXPECT_EQ (main.core.gestures.vinylStopSpeed, 2);
        EXPECT_EQ (main.engine.cueMode.load(), 0);
    }
}

TEST_F (SettingsMenus, RecordingModeAndCompactView)
{
    test::MainUnderTest main;
    main.menus.setup.handleSettingsMenuResult (602);
    EXPECT_EQ (main.recordingControl.mode, 1);
    main.menus.setup.handleSettingsMenuResult (601);
    EXPECT_EQ (main.recordingControl.mode, 0);
    // 501 toggles the compact view, so the same id is sent again below to leave it.
    main.menus.setup.handleSettingsMenuResult (501);
    EXPECT_TRUE (main.compact.on);
    EXPECT_TRUE (ticked (main.menus.setup.buildSettingsMenu(), 501));
    main.menus.setup.handleSettingsMenuResult (501);
    EXPECT_FALSE (main.compact.on);
}

// SETTINGS through the window's own click, THEME and AUDIO SETUP (no size on
// this face) through their buttons' clicks: each opens its menu.
TEST_F (SettingsMenus, HeaderButtonsOpenTheirMenus)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    main.addToDesktop (0);
    main.setVisible (true);
    // Asks for the front again at each poll, since the window system decides when the window gets
    // there and one request may come too early.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        main.toFront (true);
        return juce::Process::isForegroundProcess();
    },
                                            3000));
    auto& modals = *juce::ModalComponentManager::getInstance();
    for (auto* button : { &main.header.settingsButton, &main.header.themeButton, &main.header.audioSetupButton })
    {
        SCOPED_TRACE (button->getButtonText());
        button->triggerClick();
        // triggerClick only posts the click, so the menu appears once the message loop has run.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
        juce::PopupMenu::dismissAllActiveMenus();
        // Closing also takes a turn of the loop. Without this wait the next button's check could
        // pass on the menu still open from this one.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() == 0; }, 3000));
    }
    main.removeFromDesktop();
}
