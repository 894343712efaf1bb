// Mapping presets, export and import: the preset menu, the arrows, saving under
// a legal name, deleting, and exchanging documents with other places, each
// with the files it leaves; hostile preset and import files; results arriving
// after the editor has gone.

#include "midi/HostileMappingCases.h"
#include "ui/midi/MappingEditorRig.h"

#include "platform/AppFolders.h"
#include "platform/ByteNames.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace
{
using test::MappingEditorRig;

// Every item of a menu and its sub-menus, as "id text".
juce::StringArray itemsOf (const juce::PopupMenu& menu)
{
    juce::StringArray items;
    // The second iterator argument makes it descend into sub-menus, so load and delete items are
    // found at whatever depth they sit.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        // Separators and the headings that open a sub-menu are dropped, leaving the items that can
        // be chosen. A ticked item gets " *", so "101 b *" means item 101 is shown as the current
        // preset.
        if (! item.isSeparator && item.subMenu == nullptr)
            items.add (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : ""));
    }
    return items;
}

// The control change number serves as the document's fingerprint: a case writes a different one
// into each preset and reads it back from the mapper to tell which file was loaded.
juce::String keyedVolume (int cc) { return test::documentWith ("<Map cc=\"" + juce::String (cc) + "\" ch=\"0\" param=\"d1_vol\"/>"); }

juce::StringArray presetNames (const MidiMappingEditor& editor)
{
    juce::StringArray names;
    // Keeps the editor's own order, so comparing the result with a literal list checks the sorting
    // as well as the contents.
    for (const auto& file : editor.presetFiles)
        names.add (file.getFileNameWithoutExtension());
    return names;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores; run receives a rig whose editor is already open.
struct PresetCase
{
    const char* name;
    std::function<void (MappingEditorRig&)> run;
};

// The lambdas capture nothing and share no state. A failing ASSERT inside one returns from that
// lambda only, which still ends the case because the test body does nothing after the call.
const PresetCase presetCases[] = {
    { "EmptyFolderMenuAndArrows",
      [] (MappingEditorRig& rig) {
          EXPECT_EQ (itemsOf (rig.editor->buildPresetMenu()), juce::StringArray ({ "1 Save current as...", "2 Reveal presets folder" }));
          // With no presets there is nothing to wrap to: both directions must leave the index at
          // -1 and report no change, rather than computing an index into an empty list.
          rig.editor->stepPreset (1);
          rig.editor->stepPreset (-1);
          EXPECT_EQ (rig.editor->currentPresetIndex, -1);
          EXPECT_EQ (rig.changes, 0);
      } },
    { "OrderAndArrowsWrapping",
      [] (MappingEditorRig& rig) {
          // Written out of order and in mixed case. A plain byte comparison would put "B" before
          // "a", so the expected a, B, c shows that case is ignored.
          rig.writePreset ("c", keyedVolume (3));
          rig.writePreset ("B", keyedVolume (2));
          rig.writePreset ("a", keyedVolume (1));
          rig.editor->refreshPresetList();
          EXPECT_EQ (presetNames (*rig.editor), juce::StringArray ({ "a", "B", "c" }));
          // No preset is current yet, so the index is -1 and one step forward lands on 0, which is
          // "a".
          rig.editor->stepPreset (1);
          EXPECT_EQ (rig.editor->currentPresetName, "a");
          EXPECT_EQ (rig.f.mapper->midiMappings.begin()->second.number, 1);
          // Back to "none current": a step backwards from -1 must go to the last preset, index 2,
          // and not to -2.
          rig.editor->currentPresetIndex = -1;
          rig.editor->stepPreset (-1);
          EXPECT_EQ (rig.editor->currentPresetName, "c");
          // From index 2 of three presets, a step forward wraps round to 0.
          rig.editor->stepPreset (1);
          EXPECT_EQ (rig.editor->currentPresetName, "a");
          // One change for each of the three steps; refreshing the list and setting the index by
          // hand count for nothing.
          EXPECT_EQ (rig.changes, 3);
          EXPECT_EQ (rig.editor->rows.size(), 1u);
      } },
    { "TrimmedLegalNameBecomesCurrentAndTouchesNoMapping",
      [] (MappingEditorRig& rig) {
          rig.f.map (7, 0, "d1_vol");
          rig.editor->showSavePresetDialog();
          // The outer spaces are trimmed and ':' and '/' removed, while the inner characters stay,
          // giving "LiveSet2". Were the slash kept, it would name a file inside a sub-folder.
          rig.script.typeName ("  Live:Set/2  ");
          EXPECT_TRUE (rig.presetsFolder().getChildFile ("LiveSet2.xml").existsAsFile());
          EXPECT_EQ (rig.editor->currentPresetName, "LiveSet2");
          EXPECT_EQ (rig.editor->currentPresetIndex, 0);
          // Saving a preset only copies the live mappings out. It is not a change to them, so
          // neither the change callback nor the main mappings file may be touched.
          EXPECT_EQ (rig.changes, 0);
          EXPECT_FALSE (getMidiMappingsFile().exists());
          EXPECT_EQ (rig.f.mapper->midiMappings.size(), 1u);
      } },
    { "CancelledSaveWritesNothing",
      [] (MappingEditorRig& rig) {
          rig.editor->showSavePresetDialog();
          // The false stands for the dialog being dismissed: the text was typed but must not be
          // used.
          rig.script.typeName ("kept", false);
          EXPECT_TRUE (rig.editor->presetFiles.isEmpty());
      } },
    { "DeletingTheCurrentPresetClearsIt",
      [] (MappingEditorRig& rig) {
          rig.writePreset ("a", keyedVolume (1));
          rig.writePreset ("b", keyedVolume (2));
          rig.editor->refreshPresetList();
          // Menu ids carry the list index: 100 + index loads and 1000 + index deletes. With a and
          // b listed, b is index 1, hence 101 here and 1001 below.
          rig.editor->handlePresetMenuResult (101);   // load b
          EXPECT_EQ (rig.editor->currentPresetName, "b");
          EXPECT_TRUE (itemsOf (rig.editor->buildPresetMenu()).contains ("101 b *"));
          rig.editor->handlePresetMenuResult (1001);   // delete b
          EXPECT_FALSE (rig.presetsFolder().getChildFile ("b.xml").exists());
          // Index and name must be reset together. An index left at 1 would point past the end of
          // the list, which now holds only "a".
          EXPECT_EQ (rig.editor->currentPresetIndex, -1);
          EXPECT_EQ (rig.editor->currentPresetName, "select preset");
          EXPECT_EQ (presetNames (*rig.editor), juce::StringArray ({ "a" }));
      } },
    { "AFileDeletedBetweenMenuAndChoiceLoadsNothing",
      [] (MappingEditorRig& rig) {
          rig.writePreset ("a", keyedVolume (1)).deleteFile();
          // Ids 100 and 1000 both mean index 0, once to load and once to delete. With the file no
          // longer on disk, neither may alter the mapper or report a change.
          rig.editor->handlePresetMenuResult (100);
          rig.editor->handlePresetMenuResult (1000);
          EXPECT_TRUE (rig.f.mapper->midiMappings.empty());
          EXPECT_EQ (rig.changes, 0);
      } },
    { "ImportingAnotherRootChangesNothing",
      [] (MappingEditorRig& rig) {
          rig.f.map (7, 0, "d1_vol");
          const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
          // Both texts are well-formed XML, so it is the root element's name that has to make the
          // import refuse them. The mapping made above must survive both attempts.
          for (const auto* text : { "<TarnWickHubSettings theme=\"5\"/>", "<TarnWickHubPlaylist><Track/></TarnWickHubPlaylist>" })
          {
              const auto file = home.getChildFile ("other.xml");
              file.replaceWithText (text);
              rig.editor->importMapping();
              rig.script.choose (file);
          }
          EXPECT_EQ (rig.f.mapper->midiMappings.size(), 1u);
          EXPECT_EQ (rig.changes, 0);
      } },
    { "ImportReplacesEverythingAndLeavesNoPresetCurrent",
      [] (MappingEditorRig& rig) {
          rig.writePreset ("a", keyedVolume (1));
          rig.editor->refreshPresetList();
          // Makes a preset current first; otherwise the index of -1 expected after the import
          // would prove nothing.
          rig.editor->loadPreset (0);
          const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("in.xml");
          file.replaceWithText (test::documentWith ("<Map cc=\"9\" ch=\"1\" param=\"pad\"/>", "<Key code=\"97\" param=\"pad\"/>"));
          rig.editor->importMapping();
          rig.script.choose (file);
          // The preset's cc 1 mapping must be gone, not merged with the imported one. One control
          // change and one key give the two rows checked below.
          EXPECT_EQ (rig.f.mapper->midiMappings.size(), 1u);
          EXPECT_EQ (rig.f.mapper->midiMappings.begin()->second.param, "pad");
          EXPECT_EQ (rig.editor->currentPresetIndex, -1);
          EXPECT_EQ (rig.editor->rows.size(), 2u);
      } },
    { "ExportWithoutExtensionWritesXml",
      [] (MappingEditorRig& rig) {
          rig.f.map (7, 0, "d1_vol");
          const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
          rig.editor->exportMapping();
          EXPECT_EQ (rig.script.exportSuggestions.back().getFileName(), "Tarn Wick Mapping.xml");
          // The chosen name has no extension. The document must land in "set.xml" and nothing may
          // be left under the bare name.
          rig.script.choose (home.getChildFile ("set"));
          EXPECT_FALSE (home.getChildFile ("set").exists());
          const auto root = readMappingDocument (home.getChildFile ("set.xml"));
          ASSERT_NE (root, nullptr);
          EXPECT_TRUE (root->toString().contains ("d1_vol"));
      } },
    { "APresetWithoutKeyMappingsClearsKeys",
      [] (MappingEditorRig& rig) {
          // A key mapping that the preset does not mention. Loading replaces the whole state, so a
          // document with no key section has to empty this map instead of leaving it alone.
          rig.f.mapper->keyMappings[97] = "pad";
          rig.writePreset ("a", "<TarnWickHubMidi><MidiMappings><Map cc=\"1\" param=\"d1_vol\"/></MidiMappings></TarnWickHubMidi>");
          rig.editor->stepPreset (1);
          EXPECT_TRUE (rig.f.mapper->keyMappings.empty());
          EXPECT_EQ (rig.f.mapper->midiMappings.size(), 1u);
      } },
    { "NamesThatNameNoFileSaveNothing",
      [] (MappingEditorRig& rig) {
          // After illegal characters and blanks are removed, these leave nothing, or only dots,
          // which would name a folder or a file with no proper name.
          for (const auto* name : { "///", ":::", "   ", "", "..", " . " })
          {
              rig.editor->savePreset (name);
              EXPECT_EQ (rig.presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 0) << name;
              // Counts hidden entries too, so that a stray ".xml" on a system where a leading dot
              // hides a file would still be noticed.
              EXPECT_EQ (rig.presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << name;
          }
          // An overlong name is shortened, not refused. The limit applies to the whole file name,
          // so the ".xml" has to fit within the 255 as well.
          rig.editor->savePreset (juce::String::repeatedString ("x", 300));
          ASSERT_EQ (rig.editor->presetFiles.size(), 1);
          EXPECT_LE (rig.editor->presetFiles[0].getFileName().length(), 255);
      } },
    { "AFailedWriteKeepsTheOldPreset",
      [] (MappingEditorRig& rig) {
          const auto old = rig.writePreset ("set", keyedVolume (1));
          const auto before = old.loadFileAsString();
          // Makes the live mappings differ from the stored preset, so that an overwritten file
          // could not pass for the old one.
          rig.f.map (9, 0, "pad");
          // Forces the final rename to fail. The old preset must then be intact, and the count of
          // one file shows that no half-finished copy stays beside it.
          rig.editor->renameForWrites = [] (const juce::File&, const juce::File&) { return false; };
          rig.editor->savePreset ("set");
          EXPECT_EQ (old.loadFileAsString(), before);
          EXPECT_EQ (rig.presetsFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
      } },
    { "AnExistingXmlOfTheTypedNameIsReplacedOnlyWhenAsked",
      [] (MappingEditorRig& rig) {
          rig.f.map (9, 0, "pad");
          const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
          const auto existing = home.getChildFile ("set.xml");
          existing.replaceWithText ("keep me");
          rig.editor->exportMapping();
          rig.script.choose (home.getChildFile ("set"));
          // The dialog was given "set", but the file to be written is "set.xml", which the user
          // never picked. The editor therefore has to ask about that file itself before replacing
          // it.
          ASSERT_EQ (rig.script.replaceAsks.size(), 1u);
          EXPECT_EQ (rig.script.replaceAsks[0], existing);
          rig.script.answer (false);
          EXPECT_EQ (existing.loadFileAsString(), "keep me");
          rig.editor->exportMapping();
          rig.script.choose (home.getChildFile ("set"));
          rig.script.answer (true);
          EXPECT_TRUE (existing.loadFileAsString().contains ("pad"));
      } },
    { "MoreThan900PresetsNeverOfferADeleteAsALoad",
      [] (MappingEditorRig& rig) {
          // Gives indices 0 to 900. Index 900 would get load id 1000, which is the delete id of
          // index 0, so the menu must stop at index 899, with ids 999 and 1899. Zero padding keeps
          // name order equal to number order.
          for (int i = 0; i < 901; ++i)
              rig.writePreset (juce::String (i).paddedLeft ('0', 4), keyedVolume (1));
          const auto items = itemsOf (rig.editor->buildPresetMenu());
          EXPECT_TRUE (items.contains ("999 0899"));
          EXPECT_FALSE (items.contains ("1000 0900"));   // no load item lands on a delete id
          EXPECT_TRUE (items.contains ("1899 0899"));
          EXPECT_FALSE (items.contains ("1900 0900"));
          rig.editor->handlePresetMenuResult (999);
          // All 901 files are still there, so the highest load id was not taken for a delete.
          EXPECT_EQ (rig.presetsFolder().getNumberOfChildFiles (juce::File::findFiles), 901);
          EXPECT_EQ (rig.editor->currentPresetName, "0899");
          rig.editor->stepPreset (1);   // the arrows still reach the rest
          EXPECT_EQ (rig.editor->currentPresetName, "0900");
      } },
    { "NamesThatAreNotTextListAndShowReadably",
      [] (MappingEditorRig& rig) {
          const auto document = keyedVolume (4);
          // These names hold single bytes that are not valid UTF-8, so they are written through a
          // raw byte path. In the third the bad byte sits in the extension, which is then no
          // longer "xml".
          for (const auto* name : { "\200map.xml", "caf\351.xml", "x.xml\200" })
              ASSERT_TRUE (test::writeByteNamedFile (test::pathIn (rig.presetsFolder(), name),
                                                     juce::MemoryBlock (document.toRawUTF8(), document.getNumBytesAsUTF8())));
          const auto items = itemsOf (rig.editor->buildPresetMenu());
          // Each undecodable byte is shown as U+FFFD, the bytes ef bf bd. That character sorts
          // after "c", so "caf" comes first and gets id 100.
          EXPECT_TRUE (items.contains (juce::String::fromUTF8 ("100 caf\xef\xbf\xbd"))) << items.joinIntoString (" | ");
          EXPECT_TRUE (items.contains (juce::String::fromUTF8 ("101 \xef\xbf\xbdmap"))) << items.joinIntoString (" | ");
          EXPECT_EQ (rig.editor->presetFiles.size(), 2);   // "x.xml\x80" is no mapping file
          // Loading must open the file by its real bytes although its shown name differs from
          // them; the control change number 4 below proves that the contents were read.
          rig.editor->handlePresetMenuResult (101);
          EXPECT_EQ (rig.editor->currentPresetName, juce::String::fromUTF8 ("\xef\xbf\xbdmap"));
          EXPECT_EQ (rig.f.mapper->midiMappings.begin()->second.number, 4);
          EXPECT_EQ (rig.changes, 1);
      } },
    { "RevealShowsThePresetFolder",
      [] (MappingEditorRig& rig) {
          rig.editor->handlePresetMenuResult (2);
          ASSERT_EQ (rig.script.revealed.size(), 1u);
          EXPECT_EQ (rig.script.revealed[0], rig.presetsFolder());
          EXPECT_EQ (rig.presetsFolder().getFileName(), "MidiPresets");
      } },
};

class MappingPresets : public testing::TestWithParam<PresetCase>
{
};

TEST_P (MappingPresets, Behave)
{
    MappingEditorRig rig;
    // The editor opens before the case runs, so presets written by a case appear after that and
    // have to be picked up by a later re-reading of the folder.
    rig.open();
    GetParam().run (rig);
}

INSTANTIATE_TEST_SUITE_P (Cases, MappingPresets, testing::ValuesIn (presetCases),
                          [] (const testing::TestParamInfo<PresetCase>& row) { return std::string (row.param.name); });

//==============================================================================
class HostilePreset : public testing::TestWithParam<test::HostileCase>
{
};

// Sends the same hostile file through both ways in, stepping to it as a preset and importing it,
// and expects the same surviving mappings from each.
TEST_P (HostilePreset, LoadsOnlyTheSoundPartAsPresetAndAsImport)
{
    const auto& c = GetParam();
    for (const auto asImport : { false, true })
    {
        // A new rig for each pass, so mappings left by the first route cannot be counted in the
        // second.
        MappingEditorRig rig;
        rig.f.add ("t", test::MapperFixture::Kind::continuous);
        rig.f.add ("first", test::MapperFixture::Kind::continuous);
        rig.open();
        const auto file = asImport ? juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("in.xml")
                                   : rig.presetsFolder().getChildFile ("hostile.xml");
        // Clears the path first, since a case may need a folder at a place where a file could
        // already be.
        file.deleteRecursively();
        if (c.folder)
            ASSERT_TRUE (file.createDirectory());
        else
        {
            // Written as raw bytes, not as text, so that broken encodings reach the disk
            // unaltered.
            const auto bytes = c.content();
            ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        }
        if (asImport)
        {
            rig.editor->importMapping();
            rig.script.choose (file);
        }
        else
            rig.editor->stepPreset (1);
        EXPECT_EQ (rig.f.mapper->midiMappings.size(), c.midiMappings) << asImport;
        EXPECT_EQ (rig.f.mapper->keyMappings.size(), c.keyMappings) << asImport;
        // The editor shows one row per mapping of either kind, so its rows must agree with what
        // the mapper kept.
        EXPECT_EQ (rig.editor->rows.size(), c.midiMappings + c.keyMappings) << asImport;
    }
}

INSTANTIATE_TEST_SUITE_P (Files, HostilePreset, testing::ValuesIn (test::hostileCases),
                          [] (const testing::TestParamInfo<test::HostileCase>& row) { return std::string (row.param.name); });

//==============================================================================
TEST (MappingPresetResults, ArrivingAfterTheEditorHasGoneDoNothing)
{
    MappingEditorRig rig;
    rig.f.map (7, 0, "d1_vol");
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto importFile = home.getChildFile ("in.xml");
    // Aims at a different target from the mapping above, so a late import that took effect would
    // show up as "pad".
    importFile.replaceWithText (test::documentWith ("<Map cc=\"9\" param=\"pad\"/>"));

    // Splits each dialog in two: start opens it from the editor, answer delivers the user's choice
    // later, when that editor no longer exists.
    struct Step
    {
        const char* name;
        std::function<void (MidiMappingEditor&)> start;
        std::function<void (ScriptedMappingDialogs&)> answer;
    };
    const Step steps[] = {
        { "Save", [] (MidiMappingEditor& e) { e.showSavePresetDialog(); }, [] (ScriptedMappingDialogs& s) { s.typeName ("late"); } },
        { "ClearAll", [] (MidiMappingEditor& e) { e.confirmClearAll(); }, [] (ScriptedMappingDialogs& s) { s.answer (true); } },
        { "Export", [] (MidiMappingEditor& e) { e.exportMapping(); }, [&] (ScriptedMappingDialogs& s) { s.choose (home.getChildFile ("late.xml")); } },
        { "Import", [] (MidiMappingEditor& e) { e.importMapping(); }, [&] (ScriptedMappingDialogs& s) { s.choose (importFile); } },
    };
    for (const auto& step : steps)
    {
        // A new editor for each step, but the mapper and the change count carry over, so the final
        // check for zero changes covers all four steps.
        rig.open();
        step.start (*rig.editor);
        // Destroys the editor while its dialog is still waiting. The answer that follows must
        // notice this and not reach into the destroyed object.
        rig.editor = nullptr;
        step.answer (rig.script);
        EXPECT_EQ (rig.f.mapper->midiMappings.size(), 1u) << step.name;
        EXPECT_EQ (rig.f.mapper->midiMappings.begin()->second.param, "d1_vol") << step.name;
    }
    EXPECT_EQ (rig.changes, 0);
    EXPECT_FALSE (home.getChildFile ("late.xml").exists());
    // Asked of the class because no editor is left; it shows that the late save wrote no preset.
    EXPECT_EQ (MidiMappingEditor::getMidiPresetsFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (MappingPresetFolder, AFolderThatIsAFileListsNothingAndSavesNothing)
{
    MappingEditorRig rig;
    const auto folder = getAppDataFolder().getChildFile ("MidiPresets");
    // The parent folder has to exist before a file can be written in it. The plain file is put in
    // place before the editor opens, so the editor finds it there from the start.
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    rig.open();
    rig.editor->savePreset ("set");
    rig.editor->stepPreset (1);
    EXPECT_TRUE (rig.editor->presetFiles.isEmpty());
    EXPECT_EQ (rig.editor->currentPresetIndex, -1);
    // The file in the folder's place must not be deleted or overwritten to make room for a real
    // folder.
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
}
}   // namespace
