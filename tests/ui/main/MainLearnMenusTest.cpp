// Picking a target by name: the MIDI learn and key-assign menus as the main
// component builds them, and what each chosen item number does.

#include "ui/main/MainFaceRig.h"
#include "ui/main/MenuItems.h"

#include <algorithm>

#include "platform/AppFolders.h"
#include "support/ScriptedMidiDevices.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

namespace
{
using LearnMenus = test::MainFaceTest;

// Targets of every group beside the deck ones, registered on the real mapper:
// (id, display name, toggle, momentary).
struct ExtraTarget
{
    const char* id;
    const char* name;
    // Both false means a continuous control, which the key menu must leave out.
    bool toggle, momentary;
};

// The ids are picked to reach each group besides the decks. "eq_gain_0" and "view_1deck" are there
// for the targets that end up under "Other".
const ExtraTarget extraTargets[] = {
    { "master_gain", "Master Gain", false, false },
    { "xover_kill_0", "Kill Sub", true, false },
    { "delay_time", "Delay Time", false, false },
    { "reverb_on", "Reverb On", true, false },
    { "limiter_on", "Limiter On", true, false },
    { "siren_trigger", "Siren Trigger", false, true },
    { "mic_mute", "Mic Mute", true, false },
    { "sample_1", "Sample Pad 1", true, false },
    { "pl_load1", "Playlist Load Deck 1", true, false },
    { "eq_gain_0", "EQ Band 1 Gain", false, false },
    { "view_1deck", "1 Deck View", true, false },
};

// The setters count into the caller's variable by reference, so it has to be alive whenever a
// target may be set. The getters report a constant 0.
void registerExtraTargets (MidiMapper& mapper, int& calls)
{
    for (const auto& t : extraTargets)
        mapper.registerTarget (
            t.id, t.name, [&calls] (float) { ++calls; }, [] { return 0.0f; }, t.toggle, t.momentary);
}

// Puts a mapping straight into the mapper's table, with no learn and no write to the file.
// Channels count from 0 and are shown from 1, and a number from 128 up is a note: 64 + 128 on
// channel 15 reads "Note 64 Ch 16". A second call with the same number and channel replaces the
// first.
void mapController (MidiMapper& mapper, const char* id, int cc, int channel)
{
    MidiMapping mapping;
    mapping.channel = channel;
    mapping.number = cc;
    mapping.param = id;
    mapper.midiMappings[midiMappingKey (cc, channel)] = mapping;
}

// The result points into the menu that was passed in, so it must not be used after that menu is
// gone. It is null when no submenu has the name.
const juce::PopupMenu* subMenuNamed (const juce::PopupMenu& menu, const juce::String& name)
{
    // The iterator stays on the top level here and has no item until next() has been called.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text == name)
            return it.getItem().subMenu.get();
    return nullptr;
}

// True when the named submenu lists an item with exactly this text.
bool subMenuLists (const juce::PopupMenu& menu, const juce::String& name, const juce::String& text)
{
    const auto* sub = subMenuNamed (menu, name);
    // A group that is absent counts as not listing the text, so callers need no null check of
    // their own.
    if (sub == nullptr)
        return false;
    const auto rows = test::itemsOf (*sub);
    return std::any_of (rows.begin(), rows.end(), [&text] (const auto& row) { return row.text == text; });
}

// Every target item (number, text, submenu name) in menu order.
struct TargetItem
{
    int number;
    juce::String text, group;
};

// Rows that sit directly on the top level, such as the 9000 actions and the header, have no
// submenu and are left out. The result can therefore be compared one to one with the ids the menu
// builder fills in.
std::vector<TargetItem> targetItemsOf (const juce::PopupMenu& menu)
{
    std::vector<TargetItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (const auto* sub = it.getItem().subMenu.get())
            for (const auto& row : test::itemsOf (*sub))
                items.push_back ({ row.id, row.text, it.getItem().text });
    return items;
}

// Item number n stands for ids[n - 1], so number 3 reads ids[2]. Items and ids must come from the
// same build of the menu, and numbers must start at 1. The text returned for an absent id lets the
// same helper check that a target is missing.
juce::String groupOf (const std::vector<TargetItem>& items, const std::vector<juce::String>& ids, const juce::String& id)
{
    for (const auto& item : items)
        if (ids[(size_t) item.number - 1] == id)
            return item.group;
    return "(not listed)";
}

// The record is shared with the mapper's device access, so a test can still read what was opened
// after handing that access over, even once the component is destroyed. Nothing is opened here;
// that happens when the mapper opens its inputs.
std::shared_ptr<test::ScriptedMidiRecord> scriptDevices (MainComponent& main, int inputs)
{
    auto record = std::make_shared<test::ScriptedMidiRecord>();
    for (int i = 0; i < inputs; ++i)
        record->inputs.add (test::midiDevice ("Pad " + juce::String (i), "20-" + juce::String (i)));
    main.midiMapper.setDeviceAccess (std::make_unique<test::ScriptedMidiDevices> (record));
    return record;
}

TEST_F (LearnMenus, LearnMenuListsEveryTargetByGroupWithItsMappingAndNumbersMatchTheIds)
{
    test::MainUnderTest main;
    int calls = 0;
    registerExtraTargets (main.midiMapper, calls);
    mapController (main.midiMapper, "d1_vol", 7, 0);
    mapController (main.midiMapper, "siren_trigger", 64 + 128, 15);
    // Filled by the menu builder: the position of an id, plus one, is its item number.
    std::vector<juce::String> ids;
    const auto menu = main.learnMenus.buildMidiLearnMenu (ids);

    const auto rows = test::itemsOf (menu);
    using K = test::MenuItem::Kind;
    std::vector<test::MenuItem> expected { { 0, "MIDI Learn (0 devices)", true, false, K::header }, test::menuSeparator };
    for (const auto* group : { "Deck 1", "Deck 2", "Crossover", "Effects", "Siren", "Mic / Master", "Sample Pads",
                               "Playlist", "Other" })
        expected.push_back ({ 0, group, true, false, K::subMenu });
    expected.push_back (test::menuSeparator);
    // The actions start at 9000 while targets count up from 1, so the two ranges stay apart as
    // long as there are fewer than 9000 targets.
    expected.push_back ({ 9000, "Clear All Mappings", true, false });
    expected.push_back ({ 9001, "Refresh MIDI Devices", true, false });
    expected.push_back ({ 9002, "Run MIDI Audit (dev) -> Desktop", true, false });
    EXPECT_EQ (rows, expected);

    // Numbered 1, 2, ... in menu order, each the number of its own id.
    const auto items = targetItemsOf (menu);
    ASSERT_EQ (items.size(), main.midiMapper.getAllTargets().size());
    ASSERT_EQ (ids.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].number, (int) i + 1);
        // Compared by its beginning, because a mapped target has its label after the name, as in
        // "Deck 1 Volume  [CC 7 Ch 1]".
        EXPECT_TRUE (items[i].text.startsWith (main.midiMapper.findTarget (ids[i])->displayName)) << items[i].text;
    }

    // Several kinds of target share a group: delay, reverb and limiter go under "Effects",
    // microphone and master gain under "Mic / Master".
    const std::pair<const char*, const char*> groups[] = {
        { "d1_vol", "Deck 1" },
        { "d2_loop", "Deck 2" },
        { "xover_kill_0", "Crossover" },
        { "delay_time", "Effects" },
        { "reverb_on", "Effects" },
        { "limiter_on", "Effects" },
        { "siren_trigger", "Siren" },
        { "mic_mute", "Mic / Master" },
        { "master_gain", "Mic / Master" },
        { "sample_1", "Sample Pads" },
        { "pl_load1", "Playlist" },
        { "eq_gain_0", "Other" },
        { "view_1deck", "Other" },
    };
    for (const auto& [id, group] : groups)
        EXPECT_EQ (groupOf (items, ids, id), group) << id;

    const auto* deck1 = subMenuNamed (menu, "Deck 1");
    ASSERT_NE (deck1, nullptr);
    const auto deckRows = test::itemsOf (*deck1);
    EXPECT_NE (std::find_if (deckRows.begin(), deckRows.end(), [] (auto& r) { return r.text == "Deck 1 Volume  [CC 7 Ch 1]"; }),
               deckRows.end());
    EXPECT_TRUE (subMenuLists (menu, "Siren", "Siren Trigger  [Note 64 Ch 16]"));
}

TEST_F (LearnMenus, KeyMenuListsOnlyButtonTargetsWithTheirKeys)
{
    test::MainUnderTest main;
    int calls = 0;
    registerExtraTargets (main.midiMapper, calls);
    main.midiMapper.keyMappings['a'] = "siren_trigger";
    std::vector<juce::String> ids;
    const auto menu = main.learnMenus.buildKeyAssignMenu (ids);

    const auto rows = test::itemsOf (menu);
    // Fatal, since front() and back() must not be called on an empty list.
    ASSERT_GE (rows.size(), 4u);
    EXPECT_EQ (rows.front(), (test::MenuItem { 0, "Key Assign (buttons only)", true, false, test::MenuItem::Kind::header }));
    EXPECT_EQ (rows.back(), (test::MenuItem { 9000, "Clear All Key Assignments", true, false }));
    const auto items = targetItemsOf (menu);
    ASSERT_EQ (items.size(), main.midiMapper.getButtonTargets().size());
    for (const auto& id : ids)
    {
        const auto* target = main.midiMapper.findTarget (id);
        EXPECT_TRUE (target->isToggle || target->isMomentary) << id << " is continuous";
    }
    // These four are registered but continuous, so the search runs through the whole menu without
    // finding them.
    for (const auto* continuous : { "d1_vol", "master_gain", "eq_gain_0", "delay_time" })
        EXPECT_EQ (groupOf (items, ids, continuous), "(not listed)");
    EXPECT_EQ (groupOf (items, ids, "view_1deck"), "Other");
    EXPECT_TRUE (subMenuLists (menu, "Siren", "Siren Trigger  [Key: A]"));
}

TEST_F (LearnMenus, HeaderCountsTheOpenInputs)
{
    test::MainUnderTest main;
    auto devices = scriptDevices (main, 2);
    // Handing over the scripted devices opens none of them, so the inputs are opened before the
    // menu is built.
    main.midiMapper.openMidiInputs();
    std::vector<juce::String> ids;
    EXPECT_EQ (test::itemsOf (main.learnMenus.buildMidiLearnMenu (ids)).front().text, "MIDI Learn (2 devices)");
}

// Index of `id` as an item number of the menu built now.
int numberOf (MainComponent& main, const juce::String& id, std::vector<juce::String>& ids, bool keys = false)
{
    // The build is run just to fill ids, and the menu itself is thrown away. The same id can have
    // different numbers in the two menus, because the key menu skips continuous targets, so keys
    // must match the handler the number is given to.
    ids.clear();
    keys ? main.learnMenus.buildKeyAssignMenu (ids) : main.learnMenus.buildMidiLearnMenu (ids);
    const auto it = std::find (ids.begin(), ids.end(), id);
    // An id that is not listed gives -1, a number the learn menu's handler ignores.
    return it == ids.end() ? -1 : (int) (it - ids.begin()) + 1;
}

TEST_F (LearnMenus, AnUnmappedTargetArmsItsLearnAndOtherNumbersDoNothing)
{
    test::MainUnderTest main;
    std::vector<juce::String> ids;
    const auto trim = numberOf (main, "d2_trim", ids);
    // 0 is what a dismissed menu returns. The others are the number just past the last target and
    // the neighbours on both sides of the actions 9000 to 9002.
    for (const auto nothing : { 0, -1, (int) ids.size() + 1, 8999, 9003 })
    {
        main.learnMenus.handleMidiLearnMenuResult (nothing, ids);
        EXPECT_FALSE (main.midiMapper.learning) << nothing;
        EXPECT_FALSE (main.header.midiLearnButton.getToggleState()) << nothing;
    }
    main.learnMenus.handleMidiLearnMenuResult (trim, ids);
    EXPECT_TRUE (main.midiMapper.learning);
    EXPECT_EQ (main.midiMapper.learnTarget, "d2_trim");
    EXPECT_TRUE (main.header.midiLearnButton.getToggleState());

    // The next controller move completes it.
    main.midiMapper.pushEvent (21, 3, 90);
    // A pushed event is worked off by the message loop, so the loop has to run before the result
    // can be read. Channel 3 then shows as "Ch 4".
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! main.midiMapper.learning; }));
    EXPECT_EQ (main.midiMapper.getMappingLabel ("d2_trim"), "[CC 21 Ch 4]");
}

TEST_F (LearnMenus, RelearnDropsOnlyTheFirstMappingAndTheLearnReplacesTheRest)
{
    test::MainUnderTest main;
    mapController (main.midiMapper, "d1_vol", 7, 0);
    mapController (main.midiMapper, "d1_vol", 8, 0);
    // Row item 1 relearns. It removes CC 7 and leaves CC 8 in place while the learn waits; the
    // controller that completes the learn then replaces CC 8 as well, which leaves CC 30 alone.
    main.learnMenus.handleMidiRowMenuResult ("d1_vol", 1);
    ASSERT_EQ (main.midiMapper.midiMappings.size(), 1u);
    EXPECT_EQ (main.midiMapper.getMappingLabel ("d1_vol"), "[CC 8 Ch 1]");
    EXPECT_TRUE (main.midiMapper.learning);
    EXPECT_TRUE (main.header.midiLearnButton.getToggleState());

    main.midiMapper.dispatch (30, 0, 127, -1);
    ASSERT_EQ (main.midiMapper.midiMappings.size(), 1u);
    EXPECT_EQ (main.midiMapper.getMappingLabel ("d1_vol"), "[CC 30 Ch 1]");

    for (const auto nothing : { 0, 3, -1 })
        main.learnMenus.handleMidiRowMenuResult ("d1_vol", nothing);
    EXPECT_EQ (main.midiMapper.midiMappings.size(), 1u);
}

TEST_F (LearnMenus, ClearingTheLastMappingOrKeyKeepsTheFileButClearAllWritesIt)
{
    test::MainUnderTest main;
    mapController (main.midiMapper, "d1_vol", 7, 0);
    main.midiMapper.keyMappings['p'] = "d1_playstop";
    // Both entries were put into memory directly, so they are written out once to give the later
    // comparisons a file to start from.
    main.core.learn.saveMappings (false);
    const auto file = getMidiMappingsFile();
    const auto both = file.loadFileAsString();
    ASSERT_TRUE (both.contains ("d1_vol") && both.contains ("d1_playstop"));

    main.learnMenus.handleMidiRowMenuResult ("d1_vol", 2);   // a key mapping is left: saved
    EXPECT_FALSE (main.midiMapper.hasMidiMapping ("d1_vol"));
    const auto keyOnly = file.loadFileAsString();
    EXPECT_FALSE (keyOnly.contains ("d1_vol"));
    // This empties the last table, and a single clear does not write an empty set. The file
    // therefore still names "d1_playstop" although the mapper no longer holds it.
    main.learnMenus.handleKeyRowMenuResult ("d1_playstop", 2);   // nothing left: the file stays
    EXPECT_TRUE (main.midiMapper.keyMappings.empty());
    EXPECT_EQ (file.loadFileAsString(), keyOnly);

    struct ClearAll
    {
        bool keys;   // the key menu's 9000, else the learn menu's
        // What must survive, in the mapper and in the file alike: clearing one kind leaves the
        // other.
        bool midiLeft, keysLeft;
    };
    for (const auto c : { ClearAll { false, false, true }, ClearAll { true, true, false } })
    {
        SCOPED_TRACE (c.keys ? "key menu" : "learn menu");
        // Both kinds are put back on each pass, because the pass before removed one of them.
        mapController (main.midiMapper, "d1_vol", 7, 0);
        main.midiMapper.keyMappings['p'] = "d1_playstop";
        c.keys ? main.learnMenus.handleKeyAssignMenuResult (9000, {}) : main.learnMenus.handleMidiLearnMenuResult (9000, {});
        EXPECT_EQ (main.midiMapper.hasMidiMapping ("d1_vol"), c.midiLeft);
        EXPECT_EQ (main.midiMapper.hasKeyMapping ("d1_playstop"), c.keysLeft);
        const auto text = file.loadFileAsString();
        EXPECT_EQ (text.contains ("d1_vol"), c.midiLeft);
        EXPECT_EQ (text.contains ("d1_playstop"), c.keysLeft);
    }
    // Clears the mapper's table, while the file still holds "d1_vol" from the pass above. The next
    // call has to write an empty set for that name to disappear.
    main.midiMapper.clearMidiMappings();
    main.learnMenus.handleKeyAssignMenuResult (9000, {});   // nothing of either kind left: written all the same
    EXPECT_FALSE (file.loadFileAsString().contains ("d1_"));
}

TEST_F (LearnMenus, KeyItemsArmTheAssignmentAndReassignDropsEveryKeyOfTheTarget)
{
    test::MainUnderTest main;
    std::vector<juce::String> ids;
    const auto play = numberOf (main, "d2_playstop", ids, true);
    // Fatal, because with -1 the handler would have no target and the checks below would fail
    // without showing why.
    ASSERT_GT (play, 0);
    main.learnMenus.handleKeyAssignMenuResult (play, ids);
    EXPECT_TRUE (main.midiMapper.keyLearning);
    EXPECT_EQ (main.midiMapper.keyLearnTarget, "d2_playstop");
    EXPECT_TRUE (main.header.keyAssignButton.getToggleState());

    // Lowered by hand, so that the flag seen at the end was raised by the reassign and is not left
    // over from the menu choice.
    main.midiMapper.keyLearning = false;
    main.midiMapper.keyMappings['q'] = "d1_loop";
    main.midiMapper.keyMappings['w'] = "d1_loop";
    main.midiMapper.keyMappings['e'] = "d2_loop";
    // Both 'q' and 'w' belong to "d1_loop" and go at once, unlike the MIDI relearn, which drops
    // one mapping at first. 'e' belongs to another target and stays.
    main.learnMenus.handleKeyRowMenuResult ("d1_loop", 1);
    EXPECT_EQ (main.midiMapper.keyMappings, (std::map<int, juce::String> { { 'e', "d2_loop" } }));
    EXPECT_EQ (main.midiMapper.keyLearnTarget, "d1_loop");
    EXPECT_TRUE (main.midiMapper.keyLearning);
}

TEST_F (LearnMenus, RefreshReopensTheDevicesAHundredMillisecondsLaterAndNeverOnceTheComponentIsGone)
{
    test::StartUpClock clock;   // short of the start-up's openings: only the menu opens devices here
    auto main = std::make_unique<test::MainUnderTest> (StationTable(), clock.source());
    // A reference into the clock, so adding to it moves the time the component reads.
    auto& now = clock.ms;
    auto devices = scriptDevices (*main, 1);
    main->learnMenus.handleMidiLearnMenuResult (9001, {});
    // A quarter of a second of real time passes while the component's clock stands still, which
    // shows that the wait is measured on that clock.
    test::runMessageLoopFor (250);
    EXPECT_EQ (devices->inputsOpened, 0) << "not before 100 ms have passed";
    now += 100;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return devices->inputsOpened == 1; }));

    main->learnMenus.handleMidiLearnMenuResult (9001, {});
    // The second refresh is still pending here. The clock then goes well past its due time and the
    // loop runs, so a leftover callback would get its chance to open the devices again and raise
    // the count to 2.
    main.reset();
    now += 1000;
    test::runMessageLoopFor (250);
    EXPECT_EQ (devices->inputsOpened, 1);
}

// Shown for real: SETTINGS' items open the menus, and a mapped target's item
// opens the second menu instead of arming anything.
TEST_F (LearnMenus, MenusShowOnTheDisplay)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    main.setSize (1200, 800);
    main.addToDesktop (0);
    main.setVisible (true);
    auto devices = scriptDevices (main, 1);
    auto& modals = *juce::ModalComponentManager::getInstance();
    // Waits until a menu is up, closes it and waits until it is gone, so the next call cannot
    // mistake the old menu for a new one. The result says whether one appeared within three
    // seconds.
    const auto shownThenDismissed = [&] {
        const auto shown = test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000);
        juce::PopupMenu::dismissAllActiveMenus();
        test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() == 0; }, 3000);
        return shown;
    };

    main.handleMidiSettingsItem (200);
    EXPECT_TRUE (shownThenDismissed());
    EXPECT_EQ (devices->inputsOpened, 1) << "the learn menu opens the inputs when none is open";
    main.handleMidiSettingsItem (301);
    EXPECT_TRUE (shownThenDismissed());

    mapController (main.midiMapper, "d1_vol", 7, 0);
    main.midiMapper.keyMappings['v'] = "d1_playstop";
    std::vector<juce::String> ids;
    main.learnMenus.handleMidiLearnMenuResult (numberOf (main, "d1_vol", ids), ids);
    EXPECT_TRUE (shownThenDismissed());
    main.learnMenus.handleKeyAssignMenuResult (numberOf (main, "d1_playstop", ids, true), ids);
    EXPECT_TRUE (shownThenDismissed());
    // The choice for a mapped target is made in the second menu, and that was dismissed, so
    // nothing is armed and both mappings are still there.
    EXPECT_FALSE (main.midiMapper.learning);
    EXPECT_FALSE (main.midiMapper.keyLearning);
    EXPECT_TRUE (main.midiMapper.hasMidiMapping ("d1_vol"));
    EXPECT_TRUE (main.midiMapper.hasKeyMapping ("d1_playstop"));
    main.removeFromDesktop();
}
}   // namespace
