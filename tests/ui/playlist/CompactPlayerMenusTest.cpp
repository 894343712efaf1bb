#include "ui/playlist/CompactPlayerComponent.h"

#include "platform/AppFolders.h"
#include "app/SettingsFile.h"
#include "engine/AudioEngine.h"
#include "engine/PlayerRig.h"
#include "controls/PadLoader.h"
#include "controls/EqFactoryPresets.h"
#include "ui/main/MenuItems.h"
#include "ui/main/ScriptedRecordingDialogs.h"
#include "ui/playlist/CompactPlayerRig.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// The compact player's menus, equaliser presets and stored background colour,
// each menu built and answered by item number as a performer's choice would.
namespace
{
// Member order matters here: the player is declared last and so is destroyed first, while the
// core, the dialogs and the clock it refers to still exist.
class CompactMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CompactPlayerComponent::compactBackgroundColour = CompactPlayerComponent::defaultBackground;
    }

    void TearDown() override
    {
        // The player goes before the colour is put back, since a player that leaves may still
        // write a waiting colour.
        player.reset();
        CompactPlayerComponent::compactBackgroundColour = CompactPlayerComponent::defaultBackground;
    }

    // A player on an equaliser that names no preset yet, as a fresh program's
    // (a player shows the preset the equaliser holds, wherever it came from).
    CompactPlayerComponent& make()
    {
        // The old player is gone before the equaliser is reset and the new one built, so two
        // players never exist side by side. A reference from an earlier make is dead from here on.
        player.reset();
        core.equaliser.engineReset();
        // The clock is read through the fixture at each call, so adding to nowMs moves time for a
        // player that already exists.
        player = std::make_unique<CompactPlayerComponent> (engine, test::compactControlsOf (core), [this] { return nowMs; });
        player->menus.dialogs = [this] { return &dialogs; };
        player->onEqChanged = [this] { ++eqChanges; };
        return *player;
    }

    static juce::File presetFile (const juce::String& name, const juce::String& text)
    {
        getPresetFolder().createDirectory();
        const auto file = getPresetFolder().getChildFile (name);
        // A failed write is an EXPECT because an ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // Finds a submenu by the exact text of its row, or gives nullptr. The result belongs to the
    // menu passed in, so that menu must outlive it and must not be a temporary.
    static const juce::PopupMenu* subMenu (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().subMenu.get();
        return nullptr;
    }

    // Collects the text of each row in order. A separator shows up as an empty string, which the
    // expected lists have to include.
    static juce::StringArray texts (const juce::PopupMenu& menu)
    {
        juce::StringArray result;
        for (const auto& item : test::itemsOf (menu))
            result.add (item.text);
        return result;
    }

    float bandGain (int band) const { return engine.masterEq.bands[(size_t) band].gainDb; }

    HubCore core;
    AudioEngine& engine = core.engine;
    ScriptedRecordingDialogs dialogs;
    double nowMs = 0.0;
    int eqChanges = 0;
    std::unique_ptr<CompactPlayerComponent> player;
};
}   // namespace

TEST_F (CompactMenus, ArrowsStepThroughTheFactoryRowsThenTheUserFilesAndWrap)
{
    TWH_REQUIRE_DISPLAY();
    // Indexes run through both factory tables in one count from 0, parametric rows first. With 3
    // parametric and 2 graphic rows, the last graphic one would be 4.
    const auto lastGraphic = EqFactoryPresets::numParametricRows + EqFactoryPresets::numGraphicRows - 1;
    struct Case
    {
        const char* what;
        bool withUserFile;
        std::vector<int> steps;
        int expectedIndex;
        juce::String expectedName;
    };
    // From a fresh player a step right lands on the first row and a step left on the last entry,
    // which is the user file when there is one. The name is the file name in capitals without its
    // last extension: "dub.plate.eqpreset" shows as "DUB.PLATE".
    const Case cases[] = {
        { "right from the start", false, { +1 }, 0, juce::String (EqFactoryPresets::parametricRows[0].name).toUpperCase() },
        { "left from the start, no files", false, { -1 }, lastGraphic, juce::String (EqFactoryPresets::graphicRows[EqFactoryPresets::numGraphicRows - 1].name).toUpperCase() },
        { "left from the start, a file", true, { -1 }, lastGraphic + 1, "DUB.PLATE" },
        { "right past the end wraps", false, { -1, +1 }, 0, juce::String (EqFactoryPresets::parametricRows[0].name).toUpperCase() },
        { "left past the start wraps", false, { +1, -1 }, lastGraphic, juce::String (EqFactoryPresets::graphicRows[EqFactoryPresets::numGraphicRows - 1].name).toUpperCase() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The file of the third case has to be gone for the later ones, or their step to the left
        // would end on it instead of the last graphic row.
        getPresetFolder().deleteRecursively();
        if (c.withUserFile)
            presetFile ("dub.plate.eqpreset", "<EQPreset mode=\"parametric\" gain0=\"3\"/>");
        // Switched off beforehand, so finding it on afterwards shows that stepping to a preset
        // turns the equaliser on.
        engine.masterEq.enabled = false;
        auto& p = make();
        for (const auto step : c.steps)
            p.eqPresets.step (step);
        EXPECT_EQ (p.eqPresets.index, c.expectedIndex);
        EXPECT_EQ (p.eqPresets.name, c.expectedName);
        EXPECT_TRUE (engine.masterEq.enabled.load());
        // Each step must announce itself once, even when a second step follows at once. The count
        // is cleared by hand because all cases share the fixture.
        EXPECT_EQ (eqChanges, (int) c.steps.size());
        eqChanges = 0;
    }
}

TEST_F (CompactMenus, PresetRowsReachTheEngineInTheirMode)
{
    TWH_REQUIRE_DISPLAY();
    auto& p = make();
    p.eqPresets.step (+1);   // the first parametric row
    const auto& row = EqFactoryPresets::parametricRows[0];
    EXPECT_FALSE (engine.masterEq.graphicMode);
    for (int b = 0; b < EqFactoryPresets::numParametricBands; ++b)
    {
        EXPECT_FLOAT_EQ (engine.masterEq.bands[(size_t) b].frequencyHz, row.bands[(size_t) b].frequencyHz);
        EXPECT_FLOAT_EQ (bandGain (b), row.bands[(size_t) b].gainDb);
        // A band takes part only from a gain of 0.05 dB up or down: 0 dB leaves it inactive, -3 dB
        // makes it active.
        EXPECT_EQ (engine.masterEq.parametricActive[(size_t) b].load(), std::abs (row.bands[(size_t) b].gainDb) >= 0.05f);
    }

    // Item numbers are the index plus one, because 0 means the menu was dismissed. The second
    // graphic row has index numParametricRows + 1 and so the number numParametricRows + 2.
    p.eqPresets.handleMenuResult (EqFactoryPresets::numParametricRows + 2);   // graphic row 1
    const auto& graphic = EqFactoryPresets::graphicRows[1];
    EXPECT_TRUE (engine.masterEq.graphicMode);
    for (int g = 0; g < EqFactoryPresets::numGraphicBands; ++g)
        EXPECT_FLOAT_EQ (engine.masterEq.graphicGainsDb[(size_t) g], graphic.gainsDb[(size_t) g]);
    EXPECT_EQ (p.eqPresets.index, EqFactoryPresets::numParametricRows + 1);

    // Dismissed: nothing.
    p.eqPresets.handleMenuResult (0);
    EXPECT_EQ (p.eqPresets.index, EqFactoryPresets::numParametricRows + 1);
}

TEST_F (CompactMenus, PresetMenuListsUserPresetsOnlyWhenThereAreFilesAndTicksTheAppliedEntry)
{
    TWH_REQUIRE_DISPLAY();
    {
        auto& p = make();
        EXPECT_EQ (texts (p.eqPresets.buildMenu()), (juce::StringArray { "Parametric", "Graphic" }));
    }
    presetFile ("Late Night.eqpreset", "<EQPreset mode=\"graphic\" g0=\"2\"/>");
    auto& p = make();
    // User files follow the factory rows and numbers start at 1, so the number of entries is also
    // the item number of the last one, the only file here.
    p.eqPresets.handleMenuResult ((int) p.eqPresets.entries.size());   // the file, last
    const auto menu = p.eqPresets.buildMenu();
    // The third submenu appears only now that a file exists.
    EXPECT_EQ (texts (menu), (juce::StringArray { "Parametric", "Graphic", "User Presets" }));
    const auto user = test::itemsOf (*subMenu (menu, "User Presets"));
    ASSERT_EQ (user.size(), 1u);
    EXPECT_EQ (user[0].text, "LATE NIGHT");
    EXPECT_TRUE (user[0].ticked);
    EXPECT_EQ (user[0].id, (int) p.eqPresets.entries.size());
    EXPECT_TRUE (engine.masterEq.graphicMode);
    EXPECT_FLOAT_EQ (engine.masterEq.graphicGainsDb[0], 2.0f);
}

// Only exactly "graphic" is the graphic face; anything that is not a preset
// changes nothing at all, and numbers that are not finite take their defaults.
TEST_F (CompactMenus, UserPresetFilesAreReadSafely)
{
    TWH_REQUIRE_DISPLAY();
    struct Case
    {
        const char* what;
        const char* text;
        bool applied;
        bool graphic;
        float gain0;
    };
    // The first case carries both gain0 and g0, so a wrong choice of mode would show in the gain.
    // The DOCTYPE case must be refused whole, before its entity could stand for a number. In the
    // last one the gain falls back to 0 dB.
    const Case cases[] = {
        { "capital G is parametric", "<EQPreset mode=\"Graphic\" gain0=\"4\" g0=\"9\"/>", true, false, 4.0f },
        { "not XML", "this is not a preset", false, false, 0.0f },
        { "empty", "", false, false, 0.0f },
        { "a DOCTYPE", "<!DOCTYPE x [<!ENTITY e SYSTEM \"/dev/zero\">]><EQPreset gain0=\"&e;\"/>", false, false, 0.0f },
        { "NaN and huge values", "<EQPreset mode=\"parametric\" gain0=\"nan\" freq0=\"1e999\" q0=\"inf\"/>", true, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // No case contains -7 dB, so finding it afterwards proves that a refused file left the
        // band alone. The reset inside make does not touch it either.
        engine.masterEq.bands[0].gainDb = -7.0f;
        engine.masterEq.graphicMode = false;
        engine.masterEq.enabled = false;
        eqChanges = 0;
        auto& p = make();
        const auto file = presetFile ("case.eqpreset", c.text);
        // The entry is put together by hand, so the file goes straight to apply and not through
        // the list of presets. Its name must appear on success and stay empty otherwise.
        p.eqPresets.apply ({ CompactEqPresets::userFileKind, -1, file.getFullPathName(), "CASE" });
        EXPECT_EQ (engine.masterEq.enabled.load(), c.applied);
        EXPECT_EQ (p.eqPresets.name, c.applied ? "CASE" : "");
        EXPECT_EQ (eqChanges, c.applied ? 1 : 0);
        EXPECT_EQ (engine.masterEq.graphicMode, c.graphic);
        EXPECT_FLOAT_EQ (bandGain (0), c.applied ? c.gain0 : -7.0f);
        // Looks at each band, not just the first, because a single infinite frequency or q would
        // be enough to spoil the filter.
        for (const auto& band : engine.masterEq.bands)
            EXPECT_TRUE (std::isfinite (band.gainDb) && std::isfinite (band.frequencyHz) && std::isfinite (band.q));
    }
}

TEST_F (CompactMenus, RadioMenuTicksTheStationPlayingByNameOnlyWhileTheRadioIsOn)
{
    TWH_REQUIRE_DISPLAY();
    auto& p = make();
    // Separators are left out, so the result has four values: the three stations and Stop Radio.
    const auto ticks = [&p] {
        std::vector<bool> result;
        for (const auto& item : test::itemsOf (p.menus.buildRadioMenu()))
            if (item.kind == test::MenuItem::Kind::item)
                result.push_back (item.ticked);
        return result;
    };
    const auto stopEnabled = [&p] { return test::itemsOf (p.menus.buildRadioMenu()).back().enabled; };

    EXPECT_EQ (texts (p.menus.buildRadioMenu()),
               (juce::StringArray { "Alpha Boys School Radio", "Real Roots Radio", "Scratch Radio", "", "Stop Radio" }));
    EXPECT_EQ (ticks(), (std::vector<bool> { false, false, false, false }));
    EXPECT_FALSE (stopEnabled());

    // The factory refuses to give a decoder, so no stream is opened. Starting and stopping still
    // leave the station's name behind, which is what the ticks are matched against.
    engine.radio.setDecoderFactory ([] (const StreamDecoder::Options&, juce::String& whyNot) -> std::unique_ptr<RadioDecoder> {
        whyNot = "refused";
        return nullptr;
    });
    // The name is spelt in other capitals than the menu row, so the tick at the second row also
    // shows that case is ignored.
    engine.radio.start ({ "steered://none", "REAL ROOTS radio", {}, {} });
    engine.radio.stop();
    EXPECT_EQ (ticks(), (std::vector<bool> { false, false, false, false }));   // the name alone ticks nothing
    engine.radioMode = true;
    EXPECT_EQ (ticks(), (std::vector<bool> { false, true, false, false }));
    EXPECT_TRUE (stopEnabled());
    engine.radioMode = false;

    std::vector<int> chosen;
    int stops = 0;
    p.onRadioStationChosen = [&chosen] (int station) { chosen.push_back (station); };
    p.onRadioButton = [&stops] { ++stops; };
    // The answers 1, 2 and 3 must arrive as stations 0, 1 and 2. Of the remaining 9, 0 and 4, just
    // one may reach the stop callback, and none may choose a station.
    for (const auto result : { 1, 2, 3, 9, 0, 4 })
        p.menus.handleRadioMenuResult (result);
    EXPECT_EQ (chosen, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (stops, 1);
}

TEST_F (CompactMenus, PadMenuShowsTheVolumeAndMarksTheNearestStep)
{
    TWH_REQUIRE_DISPLAY();
    const auto sound = test::writeWavFile ("kick.wav", test::toneFile (200.0, 0.2, 0.5f, 8000.0), 8000.0);
    ASSERT_TRUE (engine.samplePads.loadPad (2, sound));
    auto& p = make();
    struct Case
    {
        float volume;
        juce::String title;
        juce::StringArray items;
    };
    // 78% is 3 points from 75% and marks it. 60% is 10 points from its nearest step, 50%, and
    // marks nothing, so the title is then the only place that shows the volume.
    const Case cases[] = {
        { 0.78f, "Volume: 78%", { "25%", "50%", "75% (*)", "100%" } },
        { 0.6f, "Volume: 60%", { "25%", "50%", "75%", "100%" } },
        { 1.0f, "Volume: 100%", { "25%", "50%", "75%", "100% (*)" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.volume);
        engine.samplePads.setPadVolume (2, c.volume);
        const auto menu = p.menus.buildPadMenu (2);
        EXPECT_EQ (texts (menu), (juce::StringArray { "Load Sample...", "Clear Pad", "", "Show in Finder", c.title }));
        // Stops here when the submenu is absent, because the next line dereferences it.
        ASSERT_NE (subMenu (menu, c.title), nullptr);
        EXPECT_EQ (texts (*subMenu (menu, c.title)), c.items);
    }

    // The kept path is revealed even after the pad changed; volume and clear act on the pad.
    p.menus.handlePadMenuResult (3, 2, sound.getFullPathName());
    EXPECT_EQ (dialogs.revealed, (std::vector<juce::File> { sound }));
    // Answer 10 sets the 25% step. Clearing comes last, since it unloads the pad the other answers
    // need.
    p.menus.handlePadMenuResult (10, 2, sound.getFullPathName());
    EXPECT_FLOAT_EQ (engine.samplePads.pads[2].volume.load(), 0.25f);
    p.menus.handlePadMenuResult (2, 2, sound.getFullPathName());
    EXPECT_FALSE (engine.samplePads.pads[2].loaded.load());
}

// An empty pad opens the chooser at once; the chosen file is read in the
// background; a folder or a FIFO is never read.
TEST_F (CompactMenus, PadChooserLoadsInTheBackgroundAndIgnoresWhatIsNotAFile)
{
    TWH_REQUIRE_DISPLAY();
    auto& p = make();
    const auto folder = test::homeFile ("samples");
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = test::homeFile ("pipe.wav");
    // Opening a FIFO for reading waits until something writes to it, so a loader that tried would
    // hang. The .wav ending makes sure the name alone does not rule it out.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto sound = test::writeWavFile ("snare.wav", test::toneFile (300.0, 0.2, 0.5f, 8000.0), 8000.0);

    for (const auto& ignored : { folder, fifo })
    {
        // Pads count from 0 and are lettered from A, so index 4 is Pad E. The pad stays empty
        // after each ignored choice, which is why the chooser opens again in the next round.
        p.menus.showPadMenu (4, *p.section.padButtons[4]);
        ASSERT_TRUE (dialogs.openChooserOpen());
        EXPECT_EQ (dialogs.openChoosers.back().title, "Load Sample for Pad E");
        EXPECT_FALSE (dialogs.openChoosers.back().patterns.contains ("m4a"));
        dialogs.chooseToOpen ({ ignored });
        // Gives a load that should not happen time to show itself. Checking at once would pass
        // even if one were under way.
        test::runMessageLoopFor (100);
        EXPECT_FALSE (engine.samplePads.pads[4].loaded.load());
        EXPECT_FALSE (core.pads.loader.isBusy());
    }

    p.menus.showPadMenu (4, *p.section.padButtons[4]);
    dialogs.chooseToOpen ({ sound });
    // The result arrives through the message loop, so the loop has to run while waiting. A plain
    // check after the choice would come too early.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.samplePads.pads[4].loaded.load(); }));
    EXPECT_EQ (engine.samplePads.pads[4].path, sound.getFullPathName());
}

TEST_F (CompactMenus, NamedBackgroundIsStoredAndANewPlayerPaintsIt)
{
    TWH_REQUIRE_DISPLAY();
    // A settings file of another program is not read, and is replaced on writing.
    SettingsFile::location().getParentDirectory().createDirectory();
    // The root element has another name, so its compactBg of 5 must not be taken over.
    ASSERT_TRUE (SettingsFile::location().replaceWithText ("<OtherProgram compactBg=\"5\" secret=\"x\"/>"));
    auto& p = make();
    EXPECT_EQ (CompactPlayerComponent::compactBackgroundColour, CompactPlayerComponent::defaultBackground);

    const auto items = test::itemsOf (p.background.buildMenu());
    ASSERT_EQ (items.size(), 9u);
    EXPECT_EQ (items[0].kind, test::MenuItem::Kind::header);
    EXPECT_TRUE (items[1].ticked);   // Dark Gray, the default
    EXPECT_EQ (items[6].text, "Cream White");
    EXPECT_EQ (items[8].text, "Custom...");

    // Row 0 is the header, so the position of Cream White in the list is also its item number, 6.
    p.background.handleMenuResult (6);
    const auto stored = SettingsFile::read();
    ASSERT_NE (stored, nullptr);
    // The colour is stored as a signed 32-bit number: 0xfff4ecda is 725798 below 2^32 and so reads
    // -725798.
    EXPECT_EQ (stored->getStringAttribute ("compactBg"), "-725798");
    // The foreign attribute is gone, which shows that the file was written anew and not merged
    // into.
    EXPECT_FALSE (stored->hasAttribute ("secret"));
    EXPECT_TRUE (test::itemsOf (p.background.buildMenu())[6].ticked);

    player.reset();
    // With the shared colour set back to the default, the new player can get the cream tone only
    // from the file.
    CompactPlayerComponent::compactBackgroundColour = CompactPlayerComponent::defaultBackground;
    auto& next = make();
    next.setSize (470, 278);
    const auto image = next.createComponentSnapshot (next.getLocalBounds());
    // y 270 is just below the bottom row, where the pads button ends at 246 + 24, so the pixel
    // shows plain background.
    EXPECT_EQ (image.getPixelAt (200, 270).getARGB(), 0xfff4ecdau);
}

TEST_F (CompactMenus, StoredBackgroundFallsBackToTheDefaultWhenUnreadable)
{
    TWH_REQUIRE_DISPLAY();
    // Covers text, an exponent, a missing attribute, and a number beyond 32 bits: 99999999999 is
    // more than 4294967295.
    for (const auto* stored : { "compactBg=\"abc\"", "compactBg=\"1e99\"", "", "compactBg=\"99999999999\"" })
    {
        SCOPED_TRACE (stored);
        SettingsFile::location().getParentDirectory().createDirectory();
        ASSERT_TRUE (SettingsFile::location().replaceWithText (juce::String ("<TarnWickHubSettings ") + stored + "/>"));
        // Set to a colour that is neither stored nor the default, so the check proves that
        // building a player put the default back.
        CompactPlayerComponent::compactBackgroundColour = 0xff123456;
        make();
        EXPECT_EQ (CompactPlayerComponent::compactBackgroundColour, CompactPlayerComponent::defaultBackground);
    }
}

// Dragging in the colour selector: every move shows at once, the file is
// written once the moves rest, or when the selector closes.
TEST_F (CompactMenus, ColourSelectorMovesWriteTheSettingsOnlyOnceTheyRest)
{
    TWH_REQUIRE_DISPLAY();
    auto& p = make();
    juce::ColourSelector selector (juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders);
    const auto storedColour = [] {
        const auto root = SettingsFile::read();
        return root == nullptr ? juce::String() : root->getStringAttribute ("compactBg");
    };
    int writes = 0;
    juce::String lastSeen;
    // Counts a write when the stored text differs from the last one seen. It looks after each
    // tick, so a write in the middle of the drag would be noticed.
    const auto countWrite = [&] {
        if (const auto now = storedColour(); now != lastSeen)
        {
            ++writes;
            lastSeen = now;
        }
    };

    juce::uint32 last = 0;
    for (int i = 0; i < 200; ++i)
    {
        // Red rises while green falls, so no two moves have the same colour. The alpha of 128
        // shows that the background is made opaque whatever the selector holds.
        last = juce::Colour ((juce::uint8) i, (juce::uint8) (255 - i), 40, (juce::uint8) 128).getARGB();
        // The selector stays silent and the callback is called by hand, so each move reaches the
        // player exactly once.
        selector.setCurrentColour (juce::Colour (last), juce::dontSendNotification);
        p.background.changeListenerCallback (&selector);
        // The moves come 20 ms apart and add up to 4 seconds. No write in all that time means each
        // move pushes the due time back, instead of a save running at a fixed interval.
        nowMs += 20.0;
        p.timerCallback();
        countWrite();
        EXPECT_EQ (CompactPlayerComponent::compactBackgroundColour, juce::Colour (last).withAlpha (1.0f).getARGB());
    }
    EXPECT_EQ (writes, 0);
    // Half a second without a move is long enough for the write to fall due, and the tick carries
    // it out with the last colour.
    nowMs += 500.0;
    p.timerCallback();
    countWrite();
    EXPECT_LE (writes, 2);
    EXPECT_EQ (storedColour(), juce::String ((int) juce::Colour (last).withAlpha (1.0f).getARGB()));
}

// The player goes while a write is still waiting for the moves to rest: it is
// written then, and the open selector no longer talks to the player.
TEST_F (CompactMenus, APlayerGoingWritesAWaitingColourAndLeavesTheSelector)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    auto& p = make();
    p.background.showCustomColourChooser();
    auto* selector = p.background.colourSelector.getComponent();
    ASSERT_NE (selector, nullptr);
    // Sent synchronously, so the player has taken over the colour when the next line runs.
    selector->setCurrentColour (juce::Colours::darkred, juce::sendNotificationSync);
    const auto shown = selector->getCurrentColour().getARGB();   // as the selector's own sliders hold it
    EXPECT_EQ (CompactPlayerComponent::compactBackgroundColour, shown);
    // The clock has not moved since the change, so the write is still waiting and no file exists.
    EXPECT_EQ (SettingsFile::read(), nullptr);

    // Destroying the player is what writes the colour here: neither a tick nor a closing selector
    // comes before the check.
    player.reset();
    const auto stored = SettingsFile::read();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getIntAttribute ("compactBg"), (int) shown);
    // No listener left behind: a later move changes nothing.
    selector->setCurrentColour (juce::Colours::navy, juce::sendNotificationSync);
    EXPECT_EQ (CompactPlayerComponent::compactBackgroundColour, shown);
    // The pointer turns null once the selector is deleted. That happens on the message loop after
    // dismiss, so the loop runs until then and the selector does not linger into the next test.
    juce::Component::SafePointer<juce::ColourSelector> watched (selector);
    if (auto* box = selector->findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return watched == nullptr; }));
}

TEST_F (CompactMenus, ClosingTheSelectorWritesTheColourItShows)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    auto& p = make();
    p.background.showCustomColourChooser();
    juce::Component::SafePointer<juce::ColourSelector> selector (p.background.colourSelector.getComponent());
    ASSERT_NE (selector, nullptr);
    // The selector opens on the current background, so the colour set next is a real change.
    EXPECT_EQ (selector->getCurrentColour().getARGB(), CompactPlayerComponent::defaultBackground);
    selector->setCurrentColour (juce::Colours::olive, juce::sendNotificationSync);
    const auto shown = selector->getCurrentColour().getARGB();
    EXPECT_EQ (SettingsFile::read(), nullptr);

    auto* box = selector->findParentComponentOfClass<juce::CallOutBox>();
    ASSERT_NE (box, nullptr);
    box->dismiss();
    // The box is taken down on the message loop, not inside dismiss, so the file is read only
    // after the selector is gone.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return selector == nullptr; }));
    const auto stored = SettingsFile::read();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getIntAttribute ("compactBg"), (int) shown);
    // Zero means no write is waiting, so a later tick would not save the same colour again.
    EXPECT_EQ (p.background.saveDueMs, 0.0);
}
