// A folder read at its names' bytes: every name listed as it is on the disk,
// whatever its bytes (the framework's listing wrote past a string on some), and
// a name inside a folder whose own name is not UTF-8 names the file it is.

#include "platform/ByteNames.h"
#include "platform/FolderListing.h"
#include "platform/PathBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
juce::File listingFolder (const char* name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    folder.createDirectory();
    return folder;
}

juce::String namedBy (const std::string& text)
{
    return stringFromBytes (text.data(), text.size());
}

// The entry named exactly these bytes, or null.
const FolderEntry* entryNamed (const std::vector<FolderEntry>& entries, const juce::String& name)
{
    const auto found = std::find_if (entries.begin(), entries.end(), [&] (const FolderEntry& entry) {
        return std::strcmp (entry.name.toRawUTF8(), name.toRawUTF8()) == 0;
    });
    return found == entries.end() ? nullptr : &*found;
}

// A folder named in Latin-1, holding a WAV named in Latin-1 too.
const std::string latinFolderName = "Chanson fran\347aise", latinTrackName = "\340 la claire fontaine.wav";
}   // namespace

TEST (FolderListing, ListsEveryNameAtItsBytes)
{
    const auto folder = listingFolder ("listed");
    const auto names = test::byteNames();
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE (test::writeByteNamedFile (test::pathIn (folder, names[i].bytes), juce::MemoryBlock (i + 1, true)))
            << names[i].what;
    const auto inner = test::pathIn (folder, latinFolderName);
    ASSERT_EQ (::mkdir (inner.toRawUTF8(), 0755), 0);
    ASSERT_TRUE (test::writeByteNamedFile (pathInFolder (inner, namedBy (latinTrackName)), juce::MemoryBlock (7, true)));

    const auto entries = listFolder (folder.getFullPathName());
    EXPECT_EQ (entries.size(), names.size() + 1);   // never "." or ".."
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE (names[i].what);
        const auto* entry = entryNamed (entries, namedBy (names[i].bytes));
        ASSERT_NE (entry, nullptr);
        EXPECT_FALSE (entry->isFolder);
        EXPECT_EQ (entry->sizeBytes, static_cast<juce::int64> (i + 1));
        EXPECT_GT (entry->modified.toMilliseconds(), 0);
        EXPECT_TRUE (fileAtPath (pathInFolder (folder.getFullPathName(), entry->name)).existsAsFile());
    }

    const auto* latin = entryNamed (entries, namedBy (latinFolderName));
    ASSERT_NE (latin, nullptr);
    EXPECT_TRUE (latin->isFolder);
    const auto insideLatin = listFolder (pathInFolder (folder.getFullPathName(), latin->name));
    ASSERT_EQ (insideLatin.size(), 1u);
    EXPECT_EQ (test::shownBytes (insideLatin[0].name), test::shownBytes (namedBy (latinTrackName)));
    const auto track = pathInFolder (pathInFolder (folder.getFullPathName(), latin->name), insideLatin[0].name);
    EXPECT_EQ (test::shownBytes (track), test::shownBytes (pathInFolder (inner, namedBy (latinTrackName))));
    EXPECT_EQ (fileAtPath (track).getSize(), 7);
}

TEST (FolderListing, WhatCannotBeReadListsNothing)
{
    const auto folder = listingFolder ("unreadable");
    const auto file = folder.getChildFile ("a file.wav");
    ASSERT_TRUE (file.replaceWithText ("x"));
    for (const auto& path : { folder.getChildFile ("missing").getFullPathName(), file.getFullPathName(), juce::String() })
        EXPECT_TRUE (listFolder (path).empty()) << path;

    // A link to nowhere is listed, as a file of nothing.
    const auto link = folder.getChildFile ("gone.wav");
    ASSERT_EQ (::symlink ("/nowhere/at/all.wav", link.getFullPathName().toRawUTF8()), 0);
    const auto entries = listFolder (folder.getFullPathName());
    const auto* gone = entryNamed (entries, "gone.wav");
    ASSERT_NE (gone, nullptr);
    EXPECT_FALSE (gone->isFolder);
    EXPECT_EQ (gone->sizeBytes, 0);
}

// Preset and mapping lists: one extension, letter case ignored, read at the
// bytes ("x.wav\x80" is no ".wav" file though the framework reads it as one),
// no folders, in the program's order.
TEST (FolderListing, FilesOfOneExtensionAtTheirBytes)
{
    const auto folder = listingFolder ("presets");
    for (const auto* name : { "\200dub.twverb", "caf\351.TWVERB", "b.TwVerb", "A.twverb", "x.twverb\200", "y.twdelay",
                              "\340 bient\364t.twverb" })
        ASSERT_TRUE (test::writeByteNamedFile (test::pathIn (folder, name), juce::MemoryBlock (1, true)));
    ASSERT_TRUE (folder.getChildFile ("folder.twverb").createDirectory());

    juce::StringArray listed;
    for (const auto& file : filesWithExtension (folder, ".twverb"))
    {
        EXPECT_TRUE (file.existsAsFile()) << test::shownBytes (file.getFullPathName());
        listed.add (test::shownBytes (fileNameOf (file.getFullPathName())));
    }
    EXPECT_EQ (listed.joinIntoString (" | "), "A.twverb | b.TwVerb | caf\\xe9.TWVERB | \\xe0 bient\\xf4t.twverb | \\x80dub.twverb");
    EXPECT_TRUE (filesWithExtension (folder.getChildFile ("missing"), ".twverb").isEmpty());
}

// Every folder the program lists goes through the listing above: the
// framework's own (its iterators, findChildFiles, deleteRecursively, its file
// browser and choosers, which list through them) corrupts the heap on a name
// a performer's folder may hold.
TEST (FolderListing, NoSourceListsAFolderThroughTheFramework)
{
    // A name of the framework's listing, not one of its colour ids ("FileBrowserComponent::...ColourId").
    const auto namesFrameworkListing = [] (const std::string& code) {
        for (const auto* name : { "DirectoryIterator", "findChildFiles", "deleteRecursively", "getNumberOfChildFiles",
                                  "containsSubDirectories", "juce::FileChooser", "FileBrowserComponent", "DirectoryContentsList" })
            for (auto at = code.find (name); at != std::string::npos; at = code.find (name, at + 1))
                if (code.compare (at + std::strlen (name), 2, "::") != 0)
                    return true;
        return false;
    };
    const std::filesystem::path sources = std::filesystem::path (TWH_TEST_SOURCE_DIR).parent_path() / "src";
    std::vector<std::string> offences;
    for (const auto& item : std::filesystem::recursive_directory_iterator (sources))
    {
        const auto extension = item.path().extension();
        if (! item.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::ifstream in (item.path());
        std::string line;
        for (int number = 1; std::getline (in, line); ++number)
        {
            const auto code = line.substr (0, line.find ("//"));
            if (namesFrameworkListing (code))
                offences.push_back (item.path().string() + ":" + std::to_string (number) + ": " + line);
        }
    }
    std::string shown;
    for (const auto& offence : offences)
        shown += offence + "\n";
    EXPECT_TRUE (offences.empty()) << shown;
}
