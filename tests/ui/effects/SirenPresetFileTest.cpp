// ".twsiren" files saved, loaded, listed and deleted through the siren panel's
// own handlers, the menu and dialogs answered by the test, the preset folder in
// the test's HOME.

#include "ui/effects/SirenPresetFileRig.h"

#include "platform/AppFolders.h"
#include "support/FilePermissions.h"

#include <set>

namespace
{
juce::File presetFile (const juce::String& name)
{
    return getPresetFolder().getChildFile (name);
}

// The return value is false when the text could not be written; callers assert it, so that a
// failed setup is not mistaken for a result of the reader.
bool writePreset (const juce::String& name, const juce::String& text)
{
    // Needed because a test may have removed the whole folder first, as the counting loop in
    // SavedAndDeleteItemsNeverMeet does.
    getPresetFolder().createDirectory();
    return presetFile (name).replaceWithText (text);
}
}   // namespace

// The start sound as the writer lays it out: declaration, CR LF, attributes in
// their fixed order, whole numbers with one decimal, single-precision values
// widened as they are.
TEST_F (SirenPresetFileTest, StartSoundIsWrittenAsTheGoldenFile)
{
    // The name goes in without an extension, and the returned file is the one really written, here
    // start.twsiren.
    const auto written = panel->controls.savePresetFile (presetFile ("start"));
    ASSERT_EQ (written, presetFile ("start.twsiren"));
    // The long decimals are floats printed at double precision: 0.35f becomes 0.3499999940395355,
    // while 0.75 and 24 are exact and stay short. Flags, mode and the wave numbers are integers
    // and carry no decimal. The comparison is character for character, so a change of attribute
    // order, spacing or line ends fails here.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<SirenPreset pitch=\"150.0\" modRate=\"0.3499999940395355\" modDepth=\"24.0\" tone=\"0.3499999940395355\"\r\n"
        "             porta=\"0.07999999821186066\" decay=\"0.300000011920929\" volume=\"0.75\"\r\n"
        "             modDestFlags=\"1\" mode=\"2\" wave=\"3\" subOn=\"0\" lfoWave=\"0\" tremRate=\"0.0\"\r\n"
        "             tremDepth=\"0.0\" lfo2On=\"1\" lfo2Rate=\"5.0\" lfo2Depth=\"0.0\" lfoRetrig=\"1\"\r\n"
        "             lfoStartPh=\"0.0\" dly=\"0.5\" rvb=\"0.0\"/>\r\n";
    EXPECT_EQ (written.loadFileAsString(), expected);
}

TEST_F (SirenPresetFileTest, SavingGivesTheSirenExtensionAndChangesNoName)
{
    // A text set by hand, so that a save which renamed the display would be noticed at the end.
    panel->presets.presetDisplay.setButtonText ("LASER");
    // Both choices must end at warm.twsiren: a foreign extension is replaced, a missing one is
    // added.
    for (const auto* chosen : { "warm.siren", "warm" })
    {
        // Without this, the second round would find the file left by the first and pass without a
        // save.
        presetFile ("warm.twsiren").deleteFile();
        panel->presets.openSavePresetDialog();
        ASSERT_TRUE (dialogs->chooserOpen());
        EXPECT_EQ (dialogs->choosers.back().title, "Save Siren Preset");
        EXPECT_EQ (dialogs->choosers.back().pattern, "*.twsiren");
        EXPECT_TRUE (dialogs->choosers.back().saving);
        dialogs->choose (presetFile (chosen));
        // The dialog's save goes through a queue, so the file may be looked for only once that
        // queue is idle.
        panel->controls.presetLibrary().saves().waitUntilIdle();
        EXPECT_TRUE (presetFile ("warm.twsiren").existsAsFile()) << chosen;
    }
    EXPECT_FALSE (presetFile ("warm.siren").exists());
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "LASER");
    // Saving does not make the file the current preset: the name stays empty, as it was before any
    // load.
    EXPECT_TRUE (panel->controls.presetName().isEmpty());

    panel->presets.openSavePresetDialog();
    dialogs->choose ({});   // cancelled: nothing written
    // The one file listed is warm.twsiren from the loop above; an empty juce::File is how a
    // cancelled chooser answers.
    EXPECT_EQ (listPresetFiles ("twsiren").size(), 1);
}

// A write that cannot finish leaves the performer's old preset as it was.
TEST_F (SirenPresetFileTest, SaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    const auto file = presetFile ("keep.twsiren");
    // An empty juce::File is the sign of a failed save. This first one has to succeed, or there
    // would be no old preset to protect.
    ASSERT_NE (panel->controls.savePresetFile (file), juce::File());
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));
    // Moves the voice away from what was saved (mode 2 in the start sound, 7 in row 20), so that a
    // write that went through would change the bytes.
    panel->controls.applyFactoryPreset (20);
    {
        // The inner block limits the lock to the one save, so the file is read back after the lock
        // has ended.
        const test::ReadOnlyFolder locked (getPresetFolder());
        // Permission bits do not hold back a process with root rights, so the save runs inside
        // this helper instead of being called directly.
        test::runObeyingFilePermissions ([&] { EXPECT_EQ (panel->controls.savePresetFile (file), juce::File()); });
    }
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (before, after);
}

TEST_F (SirenPresetFileTest, LoadedNameShowsWholeUpToSixteenCharacters)
{
    // Two names on either side of the limit: the first has 16 characters, the second 17.
    panel->controls.savePresetFile (presetFile ("ABCDEFGHIJKLMNOP"));
    panel->controls.savePresetFile (presetFile ("ABCDEFGHIJKLMNOPQ"));
    panel->controls.loadSavedPreset (presetFile ("ABCDEFGHIJKLMNOP.twsiren"));
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "ABCDEFGHIJKLMNOP");
    panel->controls.loadPresetFile (presetFile ("ABCDEFGHIJKLMNOPQ.twsiren"));
    // Seventeen characters are cut to the first 14 plus two dots, which again makes 16. Only the
    // display is shortened; presetName() keeps the whole name.
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "ABCDEFGHIJKLMN..");
    EXPECT_EQ (panel->controls.presetName(), "ABCDEFGHIJKLMNOPQ");
}

// A file holding only a pitch: the menu's reader gives every other attribute
// its default; the dialog's reader touches only what it reads.
TEST_F (SirenPresetFileTest, PitchOnlyFileThroughEachReader)
{
    const auto file = presetFile ("bare.twsiren");
    ASSERT_TRUE (writePreset ("bare.twsiren", "<SirenPreset pitch=\"440\"/>"));
    auto& s = engine->siren;
    // Each value differs from the default the menu's reader gives, for example decay 2.0 against
    // 0.3, so a reset and an untouched value can be told apart. It runs before both reads because
    // the first one overwrites it.
    const auto seed = [&] {
        s.decay = 2.0f;
        s.volume = 0.2f;
        s.lfoWave = 3;
        s.mode = 5;
        s.subOn = true;
        s.lfo2Depth = 7.0f;
        s.lfoRetrig = false;
        engine->sirenDelaySend = 0.9f;
    };

    seed();
    panel->controls.loadSavedPreset (file);
    EXPECT_EQ (s.pitch.load(), 440.0f);
    EXPECT_EQ (s.decay.load(), 0.3f);
    EXPECT_EQ (s.volume.load(), 0.7f);
    EXPECT_EQ (s.lfoWave.load(), 0);
    EXPECT_EQ (s.mode.load(), 5) << "a missing mode keeps the mode";
    EXPECT_FALSE (s.subOn.load());
    EXPECT_EQ (s.lfo2Depth.load(), 0.0f);
    EXPECT_TRUE (s.lfoRetrig.load());
    EXPECT_EQ (engine->sirenDelaySend.load(), 0.0f);
    EXPECT_EQ (panel->delaySendKnob->valueLabel.getText(), "0%");

    seed();
    // The first read left 440 here, so the pitch is moved away to prove that the second read sets
    // it.
    s.pitch = 100.0f;
    panel->controls.loadPresetFile (file);
    EXPECT_EQ (s.pitch.load(), 440.0f) << "not moved to a semitone grid either way";
    // These six are not left at the start sound's values: modRate began at 0.35 and tone at 0.35,
    // and both now hold 0.5, the value used for a missing attribute.
    EXPECT_EQ (s.modRate.load(), 0.5f);
    EXPECT_EQ (s.modDepth.load(), 24.0f);
    EXPECT_EQ (s.tone.load(), 0.5f);
    EXPECT_EQ (s.porta.load(), 0.08f);
    EXPECT_EQ (s.modDestFlags.load(), 1);
    EXPECT_EQ (s.waveform.load(), 3);
    // From here on the seeded values must survive, where the menu's reader replaced all of them
    // but the mode.
    EXPECT_EQ (s.decay.load(), 2.0f);
    EXPECT_EQ (s.volume.load(), 0.2f);
    EXPECT_EQ (s.lfoWave.load(), 3);
    EXPECT_EQ (s.mode.load(), 5);
    EXPECT_TRUE (s.subOn.load());
    EXPECT_EQ (s.lfo2Depth.load(), 7.0f);
    EXPECT_FALSE (s.lfoRetrig.load());
    // The delay send is the exception among the seeded values: 0.9 falls to 0 through this reader
    // too.
    EXPECT_EQ (engine->sirenDelaySend.load(), 0.0f);
}

TEST_F (SirenPresetFileTest, MenuHoldsFixedItemsFactoryRowsAndNoSavedSectionWithoutFiles)
{
    const auto entries = entriesOf (panel->presets.buildPresetMenu());
    // The flat list holds the three fixed items and 63 factory rows; one saved or delete item more
    // would break the count.
    ASSERT_EQ (entries.size(), 3u + 63u);
    EXPECT_EQ (entries[0].id, 1);
    EXPECT_EQ (entries[0].text, "Save Preset...");
    EXPECT_EQ (entries[1].id, 2);
    EXPECT_EQ (entries[1].text, "Load Preset...");
    EXPECT_EQ (entries[2].id, 3);
    EXPECT_EQ (entries[2].text, "Reset to Default (INIT)");
    for (int row = 0; row < 63; ++row)
    {
        const auto& e = entries[(size_t) row + 3];
        // A factory row's id is 700 plus its index, so the ids run from 700 to 762. Other tests
        // pick rows by that sum.
        EXPECT_EQ (e.id, 700 + row);
        EXPECT_EQ (e.text, factorySirenPresets[(size_t) row].name);
        EXPECT_EQ (e.subMenu, "Factory Presets");
        EXPECT_EQ (e.ticked, row == panel->controls.currentFactoryPreset);
    }
    EXPECT_EQ (lastTopLevelText (panel->presets.buildPresetMenu()), "Factory Presets");
}

// However many files there are, no saved or delete item shares an id with
// another item or with a fixed one.
TEST_F (SirenPresetFileTest, SavedAndDeleteItemsNeverMeet)
{
    // No files, a few, and a list long enough to run into a neighbouring block of ids if the
    // blocks lay less than 200 apart.
    for (const auto count : { 0, 3, 200 })
    {
        SCOPED_TRACE (count);
        // Each round starts from no folder at all, so the round with 0 files also builds the menu
        // while the folder is missing.
        getPresetFolder().deleteRecursively();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (writePreset ("p" + juce::String (i).paddedLeft ('0', 3) + ".twsiren", "<SirenPreset/>"));
        const auto entries = entriesOf (panel->presets.buildPresetMenu());
        std::set<int> ids;
        int saved = 0, deletes = 0;
        for (const auto& e : entries)
        {
            // insert() reports false in second for an id already in the set. The fixed items and
            // factory rows go through the same set, so a clash with those shows as well.
            EXPECT_TRUE (ids.insert (e.id).second) << e.id << " " << e.text;
            // A comparison adds 1 or 0. The empty submenu name keeps entries inside a submenu out
            // of the saved count.
            saved += e.section == "Saved Presets" && e.subMenu.isEmpty();
            deletes += e.subMenu == "Delete Preset";
        }
        EXPECT_EQ (saved, count);
        EXPECT_EQ (deletes, count);
    }
}

TEST_F (SirenPresetFileTest, MenuResultsLoadDeleteAndReset)
{
    // Row 20 has mode 7 and goes into the file, then row 2 puts mode 4 into the engine. Reading
    // mode 7 below therefore proves that the file was loaded.
    panel->controls.applyFactoryPreset (20);
    panel->controls.savePresetFile (presetFile ("alarm"));
    panel->controls.applyFactoryPreset (2);

    panel->presets.showPresetMenu();
    const auto entries = entriesOf (dialogs->menus.back());
    // The name "alarm" appears twice, once as the item that loads and once under "Delete Preset";
    // the empty submenu name selects the first.
    const auto load = idOf (entries, "alarm", "");
    dialogs->pick (load);
    EXPECT_EQ (engine->siren.mode.load(), 7);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "alarm");

    panel->presets.showPresetMenu();
    // 705 is 700 + 5, factory row 5.
    dialogs->pick (705);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 5);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), factorySirenPresets[5].name);
    // Choosing a factory row changes the displayed text but leaves the name of the last loaded
    // file; the reset below clears it.
    EXPECT_EQ (panel->controls.presetName(), "alarm");

    panel->presets.showPresetMenu();
    dialogs->pick (3);   // INIT: row 0, "PRESET", the arrows' row unchanged
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "PRESET");
    EXPECT_TRUE (panel->controls.presetName().isEmpty());
    EXPECT_EQ (panel->controls.currentFactoryPreset, 5);
    EXPECT_NEAR (engine->siren.pitch.load(), 220.0f, 0.01f);
    EXPECT_EQ (engine->siren.modRate.load(), 1.5f);

    panel->presets.showPresetMenu();
    dialogs->pick (1);
    ASSERT_TRUE (dialogs->chooserOpen());
    EXPECT_TRUE (dialogs->choosers.back().saving);
    dialogs->choose ({});
    panel->presets.showPresetMenu();
    dialogs->pick (2);
    ASSERT_TRUE (dialogs->chooserOpen());
    EXPECT_EQ (dialogs->choosers.back().title, "Load Siren Preset");
    EXPECT_FALSE (dialogs->choosers.back().saving);
    dialogs->choose ({});
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "PRESET");
}

TEST_F (SirenPresetFileTest, DeleteAsksAndOnlyDeleteRemoves)
{
    const auto file = presetFile ("gone.twsiren");
    panel->controls.savePresetFile (file);
    panel->presets.presetDisplay.setButtonText ("KEPT");
    // The refusal comes first, since the file must still exist for the confirmed round.
    for (const auto confirm : { false, true })
    {
        panel->presets.showPresetMenu();
        dialogs->pick (idOf (entriesOf (dialogs->menus.back()), "gone", "Delete Preset"));
        ASSERT_TRUE (dialogs->questionOpen());
        const auto& q = dialogs->questions.back();
        EXPECT_EQ (q.title, "Delete Preset");
        EXPECT_EQ (q.message, "Delete \"gone\"?");
        EXPECT_EQ (q.confirmText, "Delete");
        EXPECT_EQ (q.cancelText, "Cancel");
        dialogs->answer (confirm);
        EXPECT_EQ (file.existsAsFile(), ! confirm);
    }
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "KEPT");
}

// The menu keeps the list it was built from: a file gone by the time its item
// is chosen loads nothing, and a file listed later never takes its place.
TEST_F (SirenPresetFileTest, FileGoneBetweenMenuAndChoiceDoesNothing)
{
    // The file "b" holds row 20 with mode 7, while row 2 (LASER, mode 4) is playing when the item
    // is picked.
    panel->controls.applyFactoryPreset (20);
    panel->controls.savePresetFile (presetFile ("b"));
    panel->presets.showPresetMenu();
    const auto load = idOf (entriesOf (dialogs->menus.back()), "b", "");
    presetFile ("b.twsiren").deleteFile();
    panel->controls.applyFactoryPreset (2);
    // Saved after "b" is gone, so that a folder listed anew at the moment of choice would hold "a"
    // in its place.
    panel->controls.savePresetFile (presetFile ("a"));
    dialogs->pick (load);
    // Mode 4 rules out that "b" was loaded. It cannot rule out "a", which was saved from the same
    // LASER sound; the unchanged display text does that.
    EXPECT_EQ (engine->siren.mode.load(), 4);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "LASER");
}

// The menu's answer after the panel went: nothing happens.
TEST_F (SirenPresetFileTest, AnswersAfterThePanelWentReachNothing)
{
    panel->presets.showPresetMenu();
    panel->presets.openLoadPresetDialog();
    // The panel owns the scripted dialogs and `dialogs` is only a raw pointer to them. Taking them
    // over keeps that pointer valid, with the open menu and chooser, once the panel is destroyed.
    const auto kept = std::move (panel->presets.presetDialogs);
    panel.reset();
    dialogs->pick (705);
    dialogs->choose (presetFile ("x.twsiren"));
    // Getting here without a crash is the whole result; there is no panel left to inspect.
    SUCCEED();
}

// After a preset file the slot recalled last no longer plays, so pressing it
// again recalls it, through either reader.
TEST_F (SirenPresetFileTest, LoadedPresetMakesTheLastSlotRecallAgain)
{
    // Gives slot S1 its known sound, whose 146.83 Hz is checked at the end of each round.
    panel->controls.resetSlotsToDefaults();
    panel->controls.applyFactoryPreset (2);
    const auto file = panel->controls.savePresetFile (presetFile ("laser"));
    for (const auto dialogReader : { false, true })
    {
        // Slots count from 0, so this is S1. Each round recalls it first, to start with a current
        // slot that the file must clear.
        panel->controls.recallSlot (0, false);
        ASSERT_EQ (panel->controls.currentSlot, 0);
        if (dialogReader)
            panel->controls.loadPresetFile (file);
        else
            panel->controls.loadSavedPreset (file);
        // -1 means that no slot is current. If 0 stayed here, the next press would be one on the
        // slot already current.
        EXPECT_EQ (panel->controls.currentSlot, -1);
        EXPECT_EQ (engine->siren.modRate.load(), 12.0f);
        panel->controls.recallSlot (0, false);
        EXPECT_NEAR (engine->siren.pitch.load(), 146.83f, 0.01f) << "S1 plays again";
    }
}
