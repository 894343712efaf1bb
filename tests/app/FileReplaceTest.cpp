// Replacing a user's file: the new content arrives whole, and whatever fails on
// the way, the old file stays byte for byte and no temporary is left behind.

#include "app/FileReplace.h"

#include "support/FilePermissions.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::XmlElement newDocument()
{
    juce::XmlElement root ("TarnWickHubSamplePads");
    root.createNewChildElement ("Pad")->setAttribute ("index", 2);
    return root;
}

juce::File temporaryOf (const juce::File& target)
{
    return target.getSiblingFile (target.getFileName() + ".tmp");
}

bool failingRename (const juce::File&, const juce::File&)
{
    return false;
}
} // namespace

// From no folder at all, an old file, or an old file with a stale temporary
// left by an interrupted save: the new document lands whole, in the framework's
// default text format, and no temporary stays.
TEST (FileReplace, NewDocumentReplacesTheTargetWholeAndNoTemporaryStays)
{
    struct Case { const char* what; bool oldFile, staleTemporary; };
    for (const auto c : { Case { "no folder yet", false, false }, Case { "old file", true, false },
                          Case { "old file and stale temporary", true, true } })
    {
        SCOPED_TRACE (c.what);
        const auto target = home().getChildFile (juce::String ("Tarn Wick ") + c.what).getChildFile ("pads.xml");
        if (c.oldFile)
        {
            target.getParentDirectory().createDirectory();
            target.replaceWithText ("<Old/>");
        }
        if (c.staleTemporary)
            temporaryOf (target).replaceWithText (juce::String::repeatedString ("stale ", 10000));

        ASSERT_TRUE (replaceFileWithXml (target, newDocument()));
        const auto text = target.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
        EXPECT_TRUE (text.contains ("<Pad index=\"2\"/>")) << text;
        EXPECT_FALSE (temporaryOf (target).exists());
        EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

// A rename that fails and a folder that cannot be written both end with the old
// file exactly as it was and nothing beside it.
TEST (FileReplace, FailedReplacementKeepsTheOldFileByteForByte)
{
    const auto oldBytes = juce::String ("<TarnWickHubSamplePads>\r\n  <Pad index=\"5\" path=\"/old.wav\"/>\r\n")
                          + "</TarnWickHubSamplePads>\r\n";
    struct Case { const char* what; bool readOnlyFolder; RenameFunction rename; };
    for (const auto c : { Case { "rename fails", false, failingRename }, Case { "read-only folder", true, renameOver } })
    {
        SCOPED_TRACE (c.what);
        const auto folder = home().getChildFile (c.what);
        const auto target = folder.getChildFile ("pads.xml");
        folder.createDirectory();
        ASSERT_TRUE (target.replaceWithText (oldBytes));

        bool replaced = true;
        {
            std::optional<test::ReadOnlyFolder> lock;
            if (c.readOnlyFolder)
                lock.emplace (folder);
            test::runObeyingFilePermissions ([&] {
                if (c.readOnlyFolder)
                {
                    EXPECT_FALSE (folder.getChildFile ("probe").create().wasOk()) << "the folder must really be read-only";
                }
                replaced = replaceFileWithXml (target, newDocument(), c.rename);
            });
        }
        EXPECT_FALSE (replaced);
        EXPECT_EQ (target.loadFileAsString(), oldBytes);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}
