// The mapping editor on a real mapper: what each row offers and shows, edits
// going straight into the mapper without rebuilding the rows, deletes, CLEAR
// ALL, the order of rows, and LEARN from a row until it ends.

#include "ui/midi/MappingEditorRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using test::MapperFixture;
using test::MappingEditorRig;

// Gives each item as text=id, for example "Direct=4", so one comparison covers wording, order and
// ids.
juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    // Index and id differ: a knob's Direct is at index 1 but has id 4. Code that selects a mode
    // has to go by id.
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
    return items;
}

TEST (MidiMappingEditor, ModeItemsDependOnTheKindOfTarget)
{
    struct Case
    {
        const char* id;
        juce::StringArray items;
    };
    // Knobs get Direct, buttons get Toggle, Hold and Trigger. The ids stay the same across both
    // lists, which leaves gaps in each.
    for (const auto& c : { Case { "d1_vol", { "Auto=1", "Direct=4" } },
                           Case { "d1_play", { "Auto=1", "Toggle=2", "Hold=3", "Trigger=5" } },
                           Case { "pad", { "Auto=1", "Toggle=2", "Hold=3", "Trigger=5" } } })
    {
        // A new rig for each case, so the mapping on the same controller starts with nothing left
        // from the case before.
        MappingEditorRig rig;
        rig.f.map (7, 0, c.id);
        rig.open();
        EXPECT_EQ (itemsOf (rig.row (0).modeBox), c.items) << c.id;
        EXPECT_EQ (rig.row (0).modeBox.getSelectedId(), 1) << c.id;
    }
}

TEST (MidiMappingEditor, EachRowShowsTheControlsItsModeUses)
{
    struct Case
    {
        const char* name;
        const char* id;
        int mode;
        bool key;
        bool modeBox, inv, st, range, value, learn;
    };
    // The mode numbers lie two below the box's item ids: Auto is -1 here and 1 there, Trigger 3
    // here and 5 there. An unknown target and a key row keep only their delete button, whatever
    // the mode says.
    const Case cases[] = {
        { "KnobInAuto", "d1_vol", -1, false, true, true, true, true, false, true },
        { "KnobInDirect", "d1_vol", 2, false, true, true, true, true, false, true },
        { "ToggleInAuto", "d1_play", -1, false, true, false, false, false, false, true },
        { "ButtonInTrigger", "pad", 3, false, true, false, false, false, true, true },
        { "ButtonInHold", "pad", 1, false, true, false, false, false, false, true },
        { "UnknownTarget", "no_such", 2, false, false, false, false, false, false, false },
        { "KeyRow", "pad", -1, true, false, false, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        MappingEditorRig rig;
        if (c.key)
            rig.f.mapper->keyMappings[97] = c.id;
        else
            rig.f.map (7, 0, c.id, c.mode);
        rig.open();
        auto& row = rig.row (0);
        EXPECT_TRUE (row.deleteButton.isVisible()) << c.name;
        // isVisible reads the component's own flag, so the editor needs no window on screen for
        // these checks.
        EXPECT_EQ (row.modeBox.isVisible(), c.modeBox) << c.name;
        EXPECT_EQ (row.invButton.isVisible(), c.inv) << c.name;
        EXPECT_EQ (row.stButton.isVisible(), c.st) << c.name;
        EXPECT_EQ (row.rangeMinSlider.isVisible() && row.rangeMaxSlider.isVisible(), c.range) << c.name;
        EXPECT_EQ (row.valueSlider.isVisible(), c.value) << c.name;
        EXPECT_EQ (row.learnButton.isVisible(), c.learn) << c.name;
    }
}

TEST (MidiMappingEditor, ChoosingTriggerLeavesTheValueSliderAlone)
{
    MappingEditorRig rig;
    rig.f.map (64, 0, "pad");
    rig.open();
    auto& row = rig.row (0);
    // The synchronous notification runs the box's change handler before the call returns, so the
    // mapping and the row can be checked at once.
    row.modeBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (rig.f.mapper->midiMappings.at (midiMappingKey (64, 0)).mode, MidiMapping::trigger);
    // No tick has run since the choice: the row swaps its controls itself instead of waiting for a
    // rebuild.
    EXPECT_TRUE (row.valueSlider.isVisible());
    EXPECT_FALSE (row.rangeMinSlider.isVisible() || row.invButton.isVisible() || row.stButton.isVisible());
    EXPECT_EQ (rig.changes, 1);
}

TEST (MidiMappingEditor, EditsGoIntoTheMappingAndNeverRebuildTheRows)
{
    MappingEditorRig rig;
    auto& mapping = rig.f.map (7, 0, "d1_vol");
    // Both flags are set beforehand so that the check below can see the edits clear them; a
    // changed range or direction makes the earlier pickup state meaningless.
    mapping.pickedUp = mapping.havePrevious = true;
    rig.open();
    // Kept only to compare with the row after the tick; a rebuild would put another row in its
    // place.
    auto* row = &rig.row (0);

    // The sliders work in percent and the mapping in fractions: 80 is stored as 0.8 and 20 as 0.2.
    // The minimum may lie above the maximum, and neither is swapped or clamped.
    row->rangeMinSlider.setValue (80.0, juce::sendNotificationSync);
    row->rangeMaxSlider.setValue (20.0, juce::sendNotificationSync);
    test::press (row->invButton);
    test::press (row->stButton);
    rig.f.pump();
    // The tick looks for changes in the mapper, and the row's own edits must not pass for changes
    // made elsewhere.
    rig.tick();

    const auto& stored = rig.f.mapper->midiMappings.at (midiMappingKey (7, 0));
    EXPECT_FLOAT_EQ (stored.rangeMin, 0.8f);   // reversed travel is kept
    EXPECT_FLOAT_EQ (stored.rangeMax, 0.2f);
    EXPECT_TRUE (stored.invert);
    EXPECT_TRUE (stored.softTakeover);
    EXPECT_FALSE (stored.pickedUp || stored.havePrevious);
    // One for each edit: minimum, maximum, INV and ST.
    EXPECT_EQ (rig.changes, 4);
    EXPECT_EQ (&rig.row (0), row);   // the same row: nothing was rebuilt
}

// A row stands for a controller and the target it had when the row was made. The key alone is not
// enough to identify it, since a new learn can put another target under the same key; every edit,
// delete included, has to check both.
TEST (MidiMappingEditor, AStaleRowChangesNothingOfTheTargetNowUnderItsKey)
{
    MappingEditorRig rig;
    rig.f.map (7, 0, "d1_vol");
    rig.open();
    auto& row = rig.row (0);
    // Re-learnt to another target before the rows caught up.
    rig.f.map (7, 0, "d1_play");

    row.rangeMaxSlider.setValue (30.0, juce::sendNotificationSync);
    test::press (row.invButton);
    rig.f.pump();
    // Id 4 is Direct, a mode that the toggle now under this key does not offer.
    row.modeBox.setSelectedId (4, juce::sendNotificationSync);
    test::press (row.deleteButton);
    rig.f.pump();

    // Still one mapping, so the stale row's delete did not erase its successor; the values below
    // are those the new mapping started with.
    ASSERT_EQ (rig.f.mapper->midiMappings.size(), 1u);
    const auto& now = rig.f.mapper->midiMappings.at (midiMappingKey (7, 0));
    EXPECT_EQ (now.param, "d1_play");
    EXPECT_FLOAT_EQ (now.rangeMax, 1.0f);
    EXPECT_FALSE (now.invert);
    EXPECT_EQ (now.mode, MidiMapping::autoMode);
}

TEST (MidiMappingEditor, DeletingRowsErasesTheirMappingOrKeyAndRebuilds)
{
    MappingEditorRig rig;
    rig.f.map (7, 0, "d1_vol");
    rig.f.mapper->keyMappings[97] = "pad";
    // A held key. Its state must go together with the mapping, or an entry would stay behind for a
    // key that no longer does anything.
    rig.f.mapper->keyStates[97] = true;
    rig.open();
    ASSERT_EQ (rig.editor->rows.size(), 2u);

    test::press (rig.row (1).deleteButton);   // the key row, after the MIDI row
    rig.f.pump();
    // The rebuild replaces the rows, so the next row is looked up anew through rig.row and not
    // through a kept reference.
    rig.editor->runPendingRebuild();
    EXPECT_TRUE (rig.f.mapper->keyMappings.empty());
    EXPECT_TRUE (rig.f.mapper->keyStates.empty());
    ASSERT_EQ (rig.editor->rows.size(), 1u);

    test::press (rig.row (0).deleteButton);
    rig.f.pump();
    rig.editor->runPendingRebuild();
    EXPECT_TRUE (rig.f.mapper->midiMappings.empty());
    EXPECT_TRUE (rig.editor->rows.empty());
    EXPECT_EQ (rig.changes, 2);
}

TEST (MidiMappingEditor, ClearAllAsksAndOkKeepsKeyRows)
{
    MappingEditorRig rig;
    rig.f.map (7, 0, "d1_vol");
    rig.f.map (8, 0, "pad");
    rig.f.mapper->keyMappings[97] = "pad";
    rig.open();

    // The first round goes through the button to show that it asks; the second calls
    // confirmClearAll directly.
    test::press (rig.editor->clearAllButton);
    rig.f.pump();
    ASSERT_TRUE (rig.script.questionOpen());
    rig.script.answer (false);
    // Refusing leaves both mappings and reports no change.
    EXPECT_EQ (rig.f.mapper->midiMappings.size(), 2u);
    EXPECT_EQ (rig.changes, 0);

    rig.editor->confirmClearAll();
    rig.script.answer (true);
    EXPECT_TRUE (rig.f.mapper->midiMappings.empty());
    EXPECT_EQ (rig.f.mapper->keyMappings.size(), 1u);
    // Read without a tick or a pending rebuild being run, so the rows are already up to date when
    // the answer returns.
    ASSERT_EQ (rig.editor->rows.size(), 1u);
    EXPECT_TRUE (rig.row (0).info.isKey);
    // Two mappings went, but clearing counts as one change.
    EXPECT_EQ (rig.changes, 1);
}

TEST (MidiMappingEditor, RowsListMidiFirstThenKeysEachByNameIgnoringCase)
{
    MappingEditorRig rig;
    auto& mapper = *rig.f.mapper;
    for (const auto* name : { "beta", "Alpha", "gamma" })
        mapper.registerTarget (
            juce::String (name).toLowerCase(), name, [] (float) {}, [] { return 0.0f; }, true, false);
    // The controller numbers run against the names (gamma 1, alpha 2, beta 3), as do the key
    // codes, so an order by number would fail.
    rig.f.map (1, 0, "gamma");
    rig.f.map (2, 0, "alpha");
    rig.f.map (3, 0, "beta");
    mapper.keyMappings[98] = "beta";
    mapper.keyMappings[99] = "alpha";
    rig.open();

    juce::StringArray order;
    // Each entry is used without a null check, which holds because five rows all fit in sight; in
    // a longer list the rows out of sight are null.
    for (const auto& row : rig.editor->rows)
        order.add ((row->info.isKey ? "key " : "midi ") + row->info.displayName);
    EXPECT_EQ (order, juce::StringArray ({ "midi Alpha", "midi beta", "midi gamma", "key Alpha", "key beta" }));
}

// A performer's map can hold hundreds of mappings: the editor builds only the
// rows in sight, and a row scrolled back into sight shows its mapping as it is
// now, not as it was when the list was built.
TEST (MidiMappingEditor, ALongListBuildsTheRowsInSightAndScrolledRowsShowTheMappingNow)
{
    MappingEditorRig rig;
    constexpr int count = 200;
    // Numbers repeat after 128, so the second argument keeps the keys apart: i = 199 becomes
    // number 71 on 1. All share one name, and the test relies on this mapping being the last row.
    // Only this one starts in Trigger.
    for (int i = 0; i < count; ++i)
        rig.f.map (i % 128, i / 128, "d1_vol", i == count - 1 ? MidiMapping::trigger : MidiMapping::direct);
    rig.open();
    auto& editor = *rig.editor;
    const auto built = [&] {
        return std::count_if (editor.rows.begin(), editor.rows.end(), [] (const auto& r) { return r != nullptr; });
    };
    // There is a slot for every mapping, built or not, so an index into rows matches the mapping's
    // place in the list.
    ASSERT_EQ (editor.rows.size(), (size_t) count);
    ASSERT_NE (editor.rows.front(), nullptr);
    EXPECT_EQ (editor.rows.back(), nullptr);
    EXPECT_LE (built(), 20);   // 13 in the 390-pixel list and a couple either side

    // Changed in the mapper and through a row while out of sight.
    auto& last = rig.f.mapper->midiMappings.at (midiMappingKey ((count - 1) % 128, (count - 1) / 128));
    // Written straight into the mapper, past the editor, so the row can show these values only by
    // reading the mapping when it is built.
    last.invert = true;
    last.rangeMax = 0.4f;
    last.mode = MidiMapping::autoMode;   // a knob's Auto acts as Direct, so its range controls show
    test::press (rig.row (0).invButton);

    // The viewport limits the position to the end of the content, so the full height simply means
    // the bottom.
    editor.viewport.setViewPosition (0, editor.content.getHeight());
    ASSERT_NE (editor.rows.back(), nullptr);
    // A row that leaves the view is destroyed, so references to it must not be kept across a
    // scroll.
    EXPECT_EQ (editor.rows.front(), nullptr);
    EXPECT_LE (built(), 20);
    EXPECT_TRUE (editor.rows.back()->invButton.getToggleState());
    EXPECT_DOUBLE_EQ (editor.rows.back()->rangeMaxSlider.getValue(), 40.0);
    EXPECT_TRUE (editor.rows.back()->rangeMaxSlider.isVisible());
    // In Trigger, the mode at the time the list was opened, the value slider would show and the
    // range sliders would not.
    EXPECT_FALSE (editor.rows.back()->valueSlider.isVisible());

    // A learn waiting on the first row shows again when it comes back.
    editor.viewport.setViewPosition (0, 0);
    test::press (rig.row (0).learnButton);
    editor.viewport.setViewPosition (0, editor.content.getHeight());
    editor.viewport.setViewPosition (0, 0);
    // This is a newly built row; its INV state comes from the mapping, where the press before
    // scrolling stored it.
    EXPECT_TRUE (rig.row (0).invButton.getToggleState());
    // The waiting state belongs to the editor and not to the row, so it outlives the row's
    // removal.
    EXPECT_EQ (rig.row (0).learnButton.getButtonText(), "WAIT...");
    // Just the one INV press; scrolling, starting a learn and the direct writes to the mapper do
    // not count.
    EXPECT_EQ (rig.changes, 1);
}

TEST (MidiMappingEditor, LearnWaitsUntilItCompletesOrIsCancelled)
{
    for (const auto cancel : { false, true })
    {
        MappingEditorRig rig;
        rig.f.map (7, 0, "d1_vol");
        rig.open();
        test::press (rig.row (0).learnButton);
        EXPECT_EQ (rig.row (0).learnButton.getButtonText(), "WAIT...");
        EXPECT_TRUE (rig.row (0).learnButton.getToggleState());
        // Holds the key of the mapping whose row is waiting, and -1 when none is.
        EXPECT_EQ (rig.editor->learningKey, midiMappingKey (7, 0));
        EXPECT_TRUE (rig.f.mapper->learning);

        rig.tick();   // still learning: the row keeps waiting
        EXPECT_EQ (rig.row (0).learnButton.getButtonText(), "WAIT...");

        if (cancel)
            rig.f.mapper->cancelLearn();   // MIDI LEARN switched off in the main window
        else
        {
            // A move on controller 21 completes the learn that began on the row for controller 7.
            rig.f.cc (2, 21, 100);
            rig.f.pump();
        }
        rig.tick();
        // The editor finds out on its tick that the mapper is no longer learning, whether the
        // learn completed or was cancelled.
        EXPECT_EQ (rig.editor->learningKey, -1) << cancel;
        // Still one row: learning from a row moves its mapping from 7 to 21 and does not add a
        // second; after a cancel it stays on 7.
        ASSERT_EQ (rig.editor->rows.size(), 1u);
        EXPECT_EQ (rig.row (0).learnButton.getButtonText(), "LEARN") << cancel;
        EXPECT_EQ (rig.row (0).info.number, cancel ? 7 : 21);
    }
}

TEST (MidiMappingEditor, ALearnElsewhereAddsItsRowOnTheNextTick)
{
    MappingEditorRig rig;
    rig.open();
    EXPECT_TRUE (rig.editor->rows.empty());
    // Started on the mapper itself, so no row is waiting and the editor has to notice the new
    // mapping on its own.
    rig.f.mapper->startLearn ("d1_vol");
    rig.f.cc (0, 7, 90);
    rig.f.pump();
    rig.tick();
    ASSERT_EQ (rig.editor->rows.size(), 1u);
    EXPECT_EQ (rig.row (0).info.param, "d1_vol");

    // A plain write to the map tells nobody; the tick must compare the keys as well as the MIDI
    // mappings.
    rig.f.mapper->keyMappings[120] = "pad";   // a key assigned elsewhere too
    rig.tick();
    EXPECT_EQ (rig.editor->rows.size(), 2u);
}

TEST (MidiMappingEditor, ARebuildScheduledBeforeTheEditorGoesDoesNothing)
{
    MappingEditorRig rig;
    rig.open();
    rig.f.map (7, 0, "d1_vol");
    // Only the timer's half of rig.tick, which would also run the rebuild and leave nothing
    // pending.
    rig.editor->timerCallback();
    ASSERT_TRUE (rig.editor->rebuildPending());
    // Destroys the editor while its rebuild is still queued; the queued call must not reach the
    // freed object.
    rig.editor = nullptr;
    test::runMessageLoopFor (20);   // the queued message finds nothing to run
    // Getting here without a crash is the result; there is no state left to check.
    SUCCEED();
}
}   // namespace
