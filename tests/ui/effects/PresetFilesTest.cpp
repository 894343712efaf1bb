// What every effect panel's presets share: names on the preset screen, menu ids,
// numbers read from files, writing beside then replacing, refused files.

#include "ui/effects/PresetFiles.h"

#include "platform/AppFolders.h"
#include "support/FilePermissions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::File folder()
{
    auto f = getPresetFolder();
    f.createDirectory();
    return f;
}
}   // namespace

TEST (PresetFiles, NamesLongerThanSixteenCharactersAreShortened)
{
    struct Case
    {
        const char* name;
        const char* shown;
    };
    for (const auto c : { Case { "", "" }, Case { "Crystal Top", "Crystal Top" }, Case { "Flat / Reference", "Flat / Reference" },
                          Case { "Telephone / Lo-Fi", "Telephone / Lo.." }, Case { "Vocal / Toast Presence", "Vocal / Toast .." } })
        EXPECT_EQ (shortenPresetName (c.name), c.shown) << c.name;
}

TEST (PresetFiles, MenuIdsNeverMeanTwoThings)
{
    const PresetFileMenuIds ids { 1000 };
    using Action = PresetFileMenuIds::Action;
    struct Case
    {
        int id, fileCount;
        Action action;
        int index;
    };
    for (const auto c : { Case { 999, 5, Action::none, -1 }, Case { 1000, 5, Action::load, 0 }, Case { 1001, 5, Action::remove, 0 },
                          Case { 1008, 5, Action::load, 4 }, Case { 1009, 5, Action::remove, 4 }, Case { 1010, 5, Action::none, -1 },
                          Case { 1000, 0, Action::none, -1 }, Case { 0, 5, Action::none, -1 }, Case { -1000, 5, Action::none, -1 } })
    {
        SCOPED_TRACE (c.id);
        const auto item = ids.decode (c.id, c.fileCount);
        EXPECT_EQ (item.action, c.action);
        EXPECT_EQ (item.index, c.index);
    }
    for (const auto count : { 1, 3, 500, 701, 100000 })
        for (const auto i : { 0, count / 2, count - 1 })
        {
            const auto load = ids.decode (ids.loadId (i), count), remove = ids.decode (ids.deleteId (i), count);
            EXPECT_TRUE (load.action == Action::load && load.index == i);
            EXPECT_TRUE (remove.action == Action::remove && remove.index == i);
        }
}

TEST (PresetFiles, NumbersMustBeFiniteNumbersAndAreLimited)
{
    const auto preset = juce::parseXML ("<P a=\"2.5\" b=\"-40\" c=\"nan\" d=\"inf\" e=\"1e999\" f=\"abc\" g=\"\" h=\" .5\" i=\"-inf\"/>");
    ASSERT_NE (preset, nullptr);
    struct Case
    {
        const char* name;
        std::optional<double> expected;
    };
    for (const auto& c : { Case { "a", 2.5 }, Case { "b", -12.0 }, Case { "c", {} }, Case { "d", {} }, Case { "e", {} },
                           Case { "f", {} }, Case { "g", {} }, Case { "h", 0.5 }, Case { "i", {} }, Case { "missing", {} } })
        EXPECT_EQ (readPresetNumber (*preset, c.name, -12.0, 12.0), c.expected) << c.name;
}

TEST (PresetFiles, ReaderTakesOnlyItsOwnRootAndRefusesWhatCouldHurtTheParser)
{
    const auto file = folder().getChildFile ("x.eqpreset");
    struct Case
    {
        const char* what;
        juce::String text;
        bool read;
    };
    const Case cases[] = {
        { "own root", "<EQPreset a=\"1\"/>", true },
        { "own root, other case, with declaration", "<?xml version=\"1.0\"?>\r\n<Eqpreset/>", true },
        { "another root", "<ReverbPreset/>", false },
        { "DOCTYPE", "<!DOCTYPE EQPreset SYSTEM \"/dev/zero\"><EQPreset/>", false },
        { "nesting at 32", "<EQPreset>" + juce::String::repeatedString ("<a>", 31) + juce::String::repeatedString ("</a>", 31) + "</EQPreset>", true },
        { "nesting past 32", "<EQPreset>" + juce::String::repeatedString ("<a>", 40) + juce::String::repeatedString ("</a>", 40) + "</EQPreset>", false },
        { "1 MiB + 1", "<EQPreset/>" + juce::String::repeatedString (" ", 1024 * 1024 - 10), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_EQ (readPresetFile (file, "EQPreset") != nullptr, c.read);
    }

    static const char notUtf8Text[] = "<EQPreset a=\"\xff\xfe\"/>";
    juce::MemoryBlock notUtf8 (notUtf8Text, sizeof (notUtf8Text) - 1);
    ASSERT_TRUE (file.replaceWithData (notUtf8.getData(), notUtf8.getSize()));
    EXPECT_EQ (readPresetFile (file, "EQPreset"), nullptr);

    ASSERT_TRUE (file.replaceWithText ("<EQPreset/>"));
    ::chmod (file.getFullPathName().toRawUTF8(), 0);
    bool read = true;
    test::runObeyingFilePermissions ([&] { read = readPresetFile (file, "EQPreset") != nullptr; });
    EXPECT_FALSE (read);
}

TEST (PresetFiles, AFailedWriteLeavesTheOldFileWhole)
{
    const auto old = folder().getChildFile ("keep.eqpreset");
    ASSERT_TRUE (old.replaceWithText ("old"));
    juce::XmlElement preset ("EQPreset");
    preset.setAttribute ("mode", "graphic");

    juce::File written;
    {
        const test::ReadOnlyFolder locked (folder());
        test::runObeyingFilePermissions ([&] { written = writePresetFile (old, "eqpreset", preset); });
    }
    EXPECT_EQ (written, juce::File());
    EXPECT_EQ (old.loadFileAsString(), "old");
    EXPECT_FALSE (folder().getChildFile ("keep.eqpreset.tmp").exists());

    EXPECT_EQ (writePresetFile (old.withFileExtension ("txt"), "eqpreset", preset), old);
    EXPECT_TRUE (old.loadFileAsString().contains ("<EQPreset mode=\"graphic\"/>"));
    EXPECT_EQ (writePresetFile ({}, "eqpreset", preset), juce::File());
}

// One dispatch for every panel's preset menu: each id reaches exactly the
// action it names, and factory rows are asked before the saved files.
TEST (PresetFiles, MenuResultsReachTheirOneAction)
{
    const juce::Array<juce::File> files { juce::File ("/presets/a.x"), juce::File ("/presets/b.x") };
    constexpr PresetFileMenuIds ids { 1000 };
    juce::StringArray log;
    const PresetMenuActions actions {
        [&] { log.add ("save"); },
        [&] { log.add ("load"); },
        [&] { log.add ("reset"); },
        [&] (int id) {
            if (id < 800 || id > 811)
                return false;
            log.add ("row " + juce::String (id - 800));
            return true;
        },
        [&] (const juce::File& f) { log.add ("open " + f.getFileName()); },
        [&] (const juce::File& f) { log.add ("delete " + f.getFileName()); },
    };
    struct Case
    {
        int id;
        const char* expected;   // "" for nothing
    };
    const Case cases[] = { { 0, "" }, { -3, "" }, { 1, "save" }, { 2, "load" }, { 3, "reset" }, { 4, "" }, { 805, "row 5" }, { 812, "" }, { 1000, "open a.x" }, { 1001, "delete a.x" }, { 1003, "delete b.x" }, { 1004, "" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        log.clear();
        dispatchPresetMenuResult (c.id, files, ids, actions);
        EXPECT_EQ (log.joinIntoString ("|"), c.expected);
    }
    log.clear();
    dispatchPresetMenuResult (1, files, ids, {});
    EXPECT_TRUE (log.isEmpty()) << "a panel without an action for an item ignores it";
}
