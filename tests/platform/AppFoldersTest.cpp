// The program's files inside app data / "Tarn Wick", and the preset listing.

#include "platform/AppFolders.h"
#include "platform/ByteNames.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace
{
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
}   // namespace

// With HOME and the XDG folders in the test's own temporary home, the files
// land in its "Tarn Wick" folder, and asking for them creates nothing.
TEST (AppFolders, FilesLandInTheAppDataFolderAndNothingIsCreated)
{
    struct Case
    {
        juce::File file;
        const char* name;
    };
    for (const auto& c : { Case { getSamplePadsFile(), "sample_pads.xml" },
                           Case { getMidiMappingsFile(), "midi_mappings.xml" } })
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.file.getFileName(), c.name);
        EXPECT_EQ (c.file.getParentDirectory(), getAppDataFolder());
        EXPECT_EQ (getAppDataFolder().getFileName(), "Tarn Wick");
        EXPECT_TRUE (c.file.isAChildOf (home()));
    }
    EXPECT_FALSE (getAppDataFolder().exists());
}

// The listing makes "Presets" when it is missing, and lists the files of one
// kind only: letter case ignored, folders and sub-folders left out, sorted by
// name ignoring case.
TEST (AppFolders, PresetListingCreatesTheFolderAndSortsOneKindIgnoringCase)
{
    const auto presets = getAppDataFolder().getChildFile ("Presets");
    EXPECT_TRUE (listPresetFiles ("twverb").isEmpty());
    EXPECT_TRUE (presets.isDirectory());

    for (const auto* name : { "c.twverb", "B.TWVERB", "a2.TwVerb", "dub.twdelay", "twverb", "x.twverb.bak" })
        presets.getChildFile (name).replaceWithText ("x");
    presets.getChildFile ("folder.twverb").createDirectory();
    presets.getChildFile ("sub").getChildFile ("deep.twverb").create();

    juce::StringArray names;
    for (const auto& file : listPresetFiles ("twverb"))
        names.add (file.getFileName());
    EXPECT_EQ (names.joinIntoString (" "), "a2.TwVerb B.TWVERB c.twverb");
    EXPECT_EQ (listPresetFiles ("twdelay").size(), 1);
    EXPECT_TRUE (listPresetFiles ("eqpreset").isEmpty());
}

// Presets copied from another system keep names that are not UTF-8: each is
// listed as the very file it is (the framework's listing left out a name
// starting with a lone 0x80 and wrote past the string it made of it).
TEST (AppFolders, PresetListingTakesNamesThatAreNotText)
{
    const auto presets = getAppDataFolder().getChildFile ("Presets");
    ASSERT_TRUE (presets.createDirectory());
    for (const auto* name : { "\200dub.twverb", "\340 bient\364t.twverb", "\300\257slash.twverb", "\355\240\200half.twverb",
                              "\377\376bom.TWVERB", "x.twverb\200" })
        ASSERT_TRUE (test::writeByteNamedFile (test::pathIn (presets, name), juce::MemoryBlock ("x", 1)));

    juce::StringArray listed;
    for (const auto& file : listPresetFiles ("twverb"))
    {
        EXPECT_TRUE (file.existsAsFile()) << test::shownBytes (file.getFullPathName());
        listed.add (juce::String (test::shownBytes (fileNameOf (file.getFullPathName()))));
    }
    // In the order of their readable names, U+FFFD for each byte that is no text.
    EXPECT_EQ (listed.joinIntoString (" | "), "\\xe0 bient\\xf4t.twverb | \\x80dub.twverb | \\xff\\xfebom.TWVERB | "
                                              "\\xc0\\xafslash.twverb | \\xed\\xa0\\x80half.twverb");
}

// A "Presets" that cannot be a folder lists nothing and does not fail.
TEST (AppFolders, PresetListingWithoutAUsableFolderListsNothing)
{
    getAppDataFolder().createDirectory();
    getAppDataFolder().getChildFile ("Presets").replaceWithText ("a file where the folder should be");
    EXPECT_TRUE (listPresetFiles ("twsiren").isEmpty());
}
