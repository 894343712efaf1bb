// ".eqpreset" files saved, loaded, listed and deleted through the panel's own
// handlers, with the dialogs answered by the test and the preset folder in the
// test's HOME.

#include "ui/effects/EqPanelRig.h"

#include "platform/AppFolders.h"
#include "platform/Notices.h"
#include "support/FilePermissions.h"
#include "controls/EqFactoryPresets.h"
#include "ui/effects/PresetMenuEntries.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
juce::File presetFolder()
{
    return getPresetFolder();
}

using test::MenuEntry;

std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    return test::menuEntries (menu);
}

void writeText (const juce::File& file, const juce::String& text)
{
    // The preset folder may not exist yet in the test's HOME, and the write needs it. A failed
    // assertion in this helper leaves only the helper; the calling test carries on with the
    // failure recorded.
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
}
}   // namespace

// Each factory row saved through SAVE, flattened by INIT, the face turned to the
// other mode and the band switches off, then read back through LOAD: the
// controls and the engine hold the row again, Q of exactly 0.7 and switches included.
TEST_F (EqPanelTest, EveryFactoryRowSurvivesSaveInitAndLoad)
{
    for (const auto graphic : { false, true })
    {
        const auto rows = graphic ? EqFactoryPresets::numGraphicRows : EqFactoryPresets::numParametricRows;
        for (int row = 0; row < rows; ++row)
        {
            SCOPED_TRACE ((graphic ? "graphic " : "parametric ") + juce::String (row));
            // Each row gets a new engine and panel, so values left by the row before cannot make a
            // broken load look right. The calls stay balanced: the last SetUp here is matched by
            // the TearDown that the test framework runs.
            TearDown();
            SetUp();
            panel->applyFactoryPreset (graphic, row);
            // The menu's fixed ids are 1 for save, 2 for load and 3 for INIT.
            panel->handlePresetMenuResult (1);
            ASSERT_TRUE (dialogs->chooserOpen());
            EXPECT_EQ (dialogs->choosers.back().title, "Save EQ Preset");
            EXPECT_TRUE (dialogs->choosers.back().saving);
            EXPECT_EQ (dialogs->choosers.back().pattern, "*.eqpreset");
            EXPECT_EQ (dialogs->choosers.back().folder, presetFolder());
            // The name is given without an extension on purpose: the save has to add it, since the
            // load further down asks for row.eqpreset.
            dialogs->choose (presetFolder().getChildFile ("row"));
            // The file is written on another thread. Without this wait the load below could look
            // for it before it is there.
            panel->controls.presetLibrary().saves().waitUntilIdle();

            panel->handlePresetMenuResult (3);
            panel->selectMode (! graphic);
            for (auto& strip : panel->strips)
                strip.enableButton.setToggleState (false, juce::sendNotificationSync);

            panel->handlePresetMenuResult (2);
            ASSERT_TRUE (dialogs->chooserOpen());
            EXPECT_EQ (dialogs->choosers.back().title, "Load EQ Preset");
            EXPECT_FALSE (dialogs->choosers.back().saving);
            dialogs->choose (presetFolder().getChildFile ("row.eqpreset"));

            EXPECT_EQ (panel->presetButton.getButtonText(), "row");
            EXPECT_EQ (panel->graphicMode, graphic);
            EXPECT_EQ (eq->graphicMode, graphic);
            if (graphic)
            {
                for (int k = 0; k < EQPanel::numGraphicBands; ++k)
                    EXPECT_FLOAT_EQ (eq->graphicGainsDb[(size_t) k], EqFactoryPresets::graphicRows[(size_t) row].gainsDb[(size_t) k]);
                // A graphic row has only its slider gains, so the band checks below do not apply
                // to it.
                continue;
            }
            for (int n = 0; n < EQPanel::numBands; ++n)
            {
                const auto& values = EqFactoryPresets::parametricRows[(size_t) row].bands[(size_t) n];
                // The knob holds a double and the table a float; the cast brings both to the same
                // precision, as 0.7 and 0.7f are different numbers.
                EXPECT_FLOAT_EQ ((float) panel->strips[(size_t) n].qKnob.getValue(), values.q);
                EXPECT_TRUE (panel->strips[(size_t) n].enableButton.getToggleState());
                EXPECT_FLOAT_EQ (eq->bands[(size_t) n].gainDb, values.gainDb);
                EXPECT_FLOAT_EQ (eq->bands[(size_t) n].frequencyHz, values.frequencyHz);
                EXPECT_FLOAT_EQ (eq->bands[(size_t) n].q, values.q);
                EXPECT_TRUE (eq->bands[(size_t) n].enabled);
                // Being enabled and being active are separate: a band at exactly 0 dB keeps its
                // switch on but is not marked active.
                EXPECT_EQ (eq->parametricActive[(size_t) n].load(), values.gainDb != 0.0f);
            }
        }
    }
}

TEST_F (EqPanelTest, AFileHoldsOnlyTheSetOfItsMode)
{
    panel->applyFactoryPreset (true, 3);
    // A foreign extension is replaced, so g.txt becomes g.eqpreset, while the bare name p further
    // down has the extension added.
    const auto graphicFile = panel->savePresetFile (presetFolder().getChildFile ("g.txt"));
    EXPECT_EQ (graphicFile, presetFolder().getChildFile ("g.eqpreset"));
    panel->applyFactoryPreset (false, 3);
    const auto parametricFile = panel->savePresetFile (presetFolder().getChildFile ("p"));
    EXPECT_EQ (parametricFile, presetFolder().getChildFile ("p.eqpreset"));

    const auto graphic = juce::parseXML (graphicFile);
    ASSERT_NE (graphic, nullptr);
    EXPECT_EQ (graphic->getTagName(), "EQPreset");
    // The mode and 31 slider gains make 32 attributes.
    ASSERT_EQ (graphic->getNumAttributes(), 32);
    EXPECT_EQ (graphic->getAttributeName (0), "mode");
    EXPECT_EQ (graphic->getStringAttribute ("mode"), "graphic");
    for (int k = 0; k < 31; ++k)
        EXPECT_EQ (graphic->getAttributeName (k + 1), "g" + juce::String (k));

    const auto parametric = juce::parseXML (parametricFile);
    ASSERT_NE (parametric, nullptr);
    // The mode and four values for each of 8 bands make 33 attributes.
    ASSERT_EQ (parametric->getNumAttributes(), 33);
    EXPECT_EQ (parametric->getStringAttribute ("mode"), "parametric");
    const char* perBand[] = { "gain", "freq", "q", "en" };
    // The attributes run band by band: i = 9 gives perBand[1] and band 2, so attribute 10 must be
    // freq2.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (parametric->getAttributeName (i + 1), perBand[i % 4] + juce::String (i / 4));
    EXPECT_EQ (parametric->getStringAttribute ("en2"), "1");
    EXPECT_TRUE (parametricFile.loadFileAsString().contains ("\r\n"));
}

TEST_F (EqPanelTest, ASavedPresetItemKeepsQAndSwitchesWhileLoadRestoresThem)
{
    panel->applyFactoryPreset (false, 10);   // "Kick & Snap": Q 1.2 ... on every band
    const auto file = panel->savePresetFile (presetFolder().getChildFile ("kick"));
    panel->handlePresetMenuResult (3);
    // The Q and the switch are set to values the file does not hold, so the two ways of loading
    // give different results on bands 2 and 3.
    panel->strips[2].qKnob.setValue (5.0, juce::sendNotificationSync);
    panel->strips[3].enableButton.setToggleState (false, juce::sendNotificationSync);

    const auto entries = entriesOf (panel->buildPresetMenu());
    // The name kick also stands in the Delete Preset submenu; an empty subMenu picks the item that
    // loads.
    const auto item = std::find_if (entries.begin(), entries.end(), [] (const MenuEntry& e) {
        return e.text == "kick" && e.subMenu.isEmpty();
    });
    ASSERT_NE (item, entries.end());
    panel->handlePresetMenuResult (item->id);
    const auto& row = EqFactoryPresets::parametricRows[10];
    EXPECT_FLOAT_EQ (eq->bands[2].gainDb, row.bands[2].gainDb);
    EXPECT_FLOAT_EQ (eq->bands[2].frequencyHz, row.bands[2].frequencyHz);
    // The saved item brings back gain and frequency only: Q stays at the 5.0 set by hand, and band
    // 3 stays switched off and therefore inactive.
    EXPECT_FLOAT_EQ (eq->bands[2].q, 5.0f);
    EXPECT_FALSE (eq->bands[3].enabled);
    EXPECT_FALSE (eq->parametricActive[3].load());
    EXPECT_EQ (panel->controls.presetName(), "kick");
    EXPECT_EQ (panel->controls.factoryRow(), 10);

    // LOAD reads the whole set, so the hand-set Q and the switch give way to the file's values.
    panel->loadPresetFile (file);
    EXPECT_FLOAT_EQ (eq->bands[2].q, row.bands[2].q);
    EXPECT_TRUE (eq->bands[3].enabled);
    EXPECT_TRUE (eq->parametricActive[3].load());
    EXPECT_TRUE (panel->strips[3].enableButton.getToggleState());
}

// A controller moved band 3 beyond its knob's span (the knob stands at the
// span's end): a preset holding exactly that end still reaches the band, as
// LOAD and as a saved preset of the menu, though the knob does not move.
TEST_F (EqPanelTest, APresetReachesABandWhoseKnobAlreadyStandsAtItsValue)
{
    const auto top = EQPanel::bandTable[3].maxHz;
    writeText (presetFolder().getChildFile ("top.eqpreset"),
               "<EQPreset mode=\"parametric\" freq3=\"" + juce::String (top) + "\"/>");
    for (const auto full : { true, false })
    {
        SCOPED_TRACE (full ? "LOAD" : "saved preset");
        // Repeated for each reader, because the first one brings the band back to the span's end
        // and the second needs the mismatch again.
        controls->setBandFrequency (3, 20000.0f);
        // Confirms the starting point: the knob stops at its end while the band is at 20000.
        // Setting a slider to the value it already has notifies nobody, so a reader that relied on
        // the knob alone would leave the band there.
        ASSERT_DOUBLE_EQ (panel->strips[3].freqKnob.getValue(), top);
        if (full)
            panel->loadPresetFile (presetFolder().getChildFile ("top.eqpreset"));
        else
            panel->loadSavedPreset (presetFolder().getChildFile ("top.eqpreset"));
        EXPECT_FLOAT_EQ (eq->bands[3].frequencyHz, (float) top);
    }
}

TEST_F (EqPanelTest, ModeAttributeMustReadExactlyGraphic)
{
    writeText (presetFolder().getChildFile ("a.eqpreset"), "<EQPreset mode=\"graphic\" g4=\"5\"/>");
    // The capital G makes this a parametric preset, so gain1 counts. It is loaded second, when the
    // panel is in graphic mode, so the change back has to come from this file.
    writeText (presetFolder().getChildFile ("b.eqpreset"), "<EQPreset mode=\"Graphic\" g4=\"5\" gain1=\"2\"/>");
    panel->loadSavedPreset (presetFolder().getChildFile ("a.eqpreset"));
    EXPECT_TRUE (panel->graphicMode);
    EXPECT_FLOAT_EQ (eq->graphicGainsDb[4], 5.0f);
    panel->loadPresetFile (presetFolder().getChildFile ("b.eqpreset"));
    EXPECT_FALSE (panel->graphicMode);
    EXPECT_FALSE (eq->graphicMode);
    EXPECT_FLOAT_EQ (eq->bands[1].gainDb, 2.0f);
}

TEST_F (EqPanelTest, MenuListsSavedPresetsOnlyWhenThereAreSome)
{
    const auto empty = entriesOf (panel->buildPresetMenu());
    std::map<juce::String, int> ids;
    // A text that is not in the menu reads back as id 0 from the map, which fails the comparisons
    // below.
    for (const auto& e : empty)
        ids[e.text] = e.id;
    EXPECT_EQ (ids["Save Preset..."], 1);
    EXPECT_EQ (ids["Load Preset..."], 2);
    EXPECT_EQ (ids["Reset to Default (INIT)"], 3);
    // The three commands and 30 factory entries, 33 in all, with nothing for saved files.
    EXPECT_EQ (empty.size(), 3u + 14u + 16u);
    for (const auto& e : empty)
        EXPECT_TRUE (e.section.isEmpty() && e.subMenu != "Delete Preset") << e.text;

    // Written out of order, so the sorted list expected below has to be the menu's own work.
    for (const auto* name : { "zulu", "Alpha", "mid" })
        writeText (presetFolder().getChildFile (juce::String (name) + ".eqpreset"), "<EQPreset gain0=\"1\"/>");
    // A preset of another kind in the same folder must not be listed.
    writeText (presetFolder().getChildFile ("other.twverb"), "<ReverbPreset/>");
    const auto three = entriesOf (panel->buildPresetMenu());
    juce::StringArray saved, deletable;
    for (const auto& e : three)
    {
        if (e.subMenu == "Delete Preset")
            deletable.add (e.text);
        else if (e.section == "Saved Presets")
            saved.add (e.text);
    }
    EXPECT_EQ (saved, juce::StringArray ({ "Alpha", "mid", "zulu" }));
    EXPECT_EQ (deletable, saved);
}

// 701 files: past the counts at which the old numbering ran into itself (a
// "Delete" id applying a factory row, a load id meaning a delete). Every item
// does what its text says, and no two share an id.
TEST_F (EqPanelTest, EveryItemOfABigMenuDoesWhatItsTextSays)
{
    constexpr int fileCount = 701;
    for (int i = 0; i < fileCount; ++i)
        writeText (presetFolder().getChildFile ("p" + juce::String (i).paddedLeft ('0', 4) + ".eqpreset"),
                   "<EQPreset mode=\"parametric\" gain0=\"" + juce::String (i % 24 - 12) + "\"/>");
    const auto entries = entriesOf (panel->buildPresetMenu());
    std::set<int> seen;
    for (const auto& e : entries)
        EXPECT_TRUE (seen.insert (e.id).second) << "id " << e.id << " twice";
    // Each file appears twice, once to load and once to delete, so 701 files add 1402 entries to
    // the 33 fixed ones.
    EXPECT_EQ (entries.size(), 3u + 14u + 16u + 2u * fileCount);

    for (const auto& e : entries)
    {
        if (e.id <= 3)
            continue;   // save, load and INIT: their own tests
        SCOPED_TRACE (e.text + " in " + e.subMenu);
        panel->handlePresetMenuResult (e.id);
        if (e.subMenu == "Delete Preset")
        {
            ASSERT_TRUE (dialogs->questionOpen());
            EXPECT_EQ (dialogs->questions.back().message, "Delete \"" + e.text + "\"?");
            // Declining keeps the folder as it was when the ids were collected, so they stay right
            // for the rest of the loop and the file count at the end holds.
            dialogs->answer (false);
            continue;
        }
        EXPECT_FALSE (dialogs->questionOpen());
        EXPECT_EQ (panel->controls.presetName(), e.text);
        if (e.section == "Saved Presets")
        {
            // Drops the leading p and repeats the sum used for writing: p0030 gives -6 again.
            EXPECT_FLOAT_EQ (eq->bands[0].gainDb, (float) (e.text.substring (1).getIntValue() % 24 - 12));
        }
    }
    EXPECT_EQ (listPresetFiles ("eqpreset").size(), fileCount);
}

TEST_F (EqPanelTest, DeleteRemovesTheFileAndCancelKeepsIt)
{
    for (const auto* name : { "keep", "lose" })
        writeText (presetFolder().getChildFile (juce::String (name) + ".eqpreset"), "<EQPreset/>");
    const auto entries = entriesOf (panel->buildPresetMenu());
    auto deleteIdOf = [&entries] (const juce::String& name) {
        for (const auto& e : entries)
            if (e.subMenu == "Delete Preset" && e.text == name)
                return e.id;
        // No menu item has id 0, which a popup menu uses for a dismissed menu, so a missing entry
        // opens no question.
        return 0;
    };

    panel->handlePresetMenuResult (deleteIdOf ("keep"));
    ASSERT_TRUE (dialogs->questionOpen());
    const auto& question = dialogs->questions.back();
    EXPECT_EQ (question.title, "Delete Preset");
    EXPECT_EQ (question.confirmText, "Delete");
    EXPECT_EQ (question.cancelText, "Cancel");
    dialogs->answer (false);
    EXPECT_TRUE (presetFolder().getChildFile ("keep.eqpreset").existsAsFile());

    panel->handlePresetMenuResult (deleteIdOf ("lose"));
    dialogs->answer (true);
    EXPECT_FALSE (presetFolder().getChildFile ("lose.eqpreset").exists());

    panel->handlePresetMenuResult (deleteIdOf ("lose"));   // already gone: nothing visible
    dialogs->answer (true);
    // One file left means that the repeated delete, made with an id from the old menu, did not
    // fall on keep instead.
    EXPECT_EQ (listPresetFiles ("eqpreset").size(), 1);
}

TEST_F (EqPanelTest, AnswersArrivingAfterThePanelIsGoneDoNothing)
{
    panel->showPresetMenu();
    ASSERT_TRUE (dialogs->menuOpen());
    // The pending answer lives in the dialogs object, so that object must outlast the panel.
    // Moving its owner leaves the address alone, and the dialogs pointer stays good.
    auto scripted = std::move (panel->presetDialogs);   // keep the dialogs, lose the panel
    panel.reset();
    // Id 1 is save, which would open a file chooser if the answer still reached a panel.
    dialogs->pick (1);
    EXPECT_FALSE (dialogs->chooserOpen());

    panel = std::make_unique<EQPanel> (*controls);
    panel->presetDialogs = std::move (scripted);
    panel->chooseAndLoadPreset();
    ASSERT_TRUE (dialogs->chooserOpen());
    scripted = std::move (panel->presetDialogs);
    panel.reset();
    // There is nothing left to compare here: the check is that the answer returns without touching
    // the destroyed panel.
    dialogs->choose (presetFolder().getChildFile ("anything.eqpreset"));
}

// SAVE over a preset the performer already has, when the folder refuses the
// write: the old file stays whole and the menu still lists it.
TEST_F (EqPanelTest, AFailedSaveLeavesThePreviousFileWhole)
{
    const auto kept = presetFolder().getChildFile ("Dub Room.eqpreset");
    panel->applyFactoryPreset (false, 2);
    // An empty File is what a failed save returns, so this makes sure there is a good file to
    // protect.
    ASSERT_NE (panel->savePresetFile (kept), juce::File());
    const auto before = kept.loadFileAsString();

    // A different row from the one on disk, so that an overwrite would show in the text compared
    // below.
    panel->applyFactoryPreset (false, 7);
    // What the window would show; the test's own, so nothing told here reaches another test.
    Notices notices;
    const ProgramNotices shown { notices };
    // The save is written on the presets' file thread: it meets the lock as a performer would.
    panel->controls.presetLibrary().saves().run ("obey", [] {
        test::obeyFilePermissionsOnThisThread();
        return true;
    });
    {
        const test::ReadOnlyFolder locked (presetFolder());
        test::runObeyingFilePermissions ([&] {
            panel->handlePresetMenuResult (1);
            ASSERT_TRUE (dialogs->chooserOpen());
            dialogs->choose (presetFolder().getChildFile ("Dub Room"));
        });
        // The wait must stay inside this block: once the folder is unlocked, a save still in the
        // queue could succeed.
        panel->controls.presetLibrary().saves().waitUntilIdle();
    }
    EXPECT_EQ (kept.loadFileAsString(), before);
    ASSERT_EQ (notices.current().size(), 1u);
    EXPECT_EQ (notices.current()[0].title, "Preset not saved");
    // The pattern takes in files of every name, so a leftover temporary file from the failed write
    // would be counted too.
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    const auto entries = entriesOf (panel->buildPresetMenu());
    EXPECT_TRUE (std::any_of (entries.begin(), entries.end(), [] (const MenuEntry& e) { return e.text == "Dub Room"; }));
}
