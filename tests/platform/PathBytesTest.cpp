// A path as the program stores it: every name, whatever its bytes, reads back as
// the same bytes from XML and from a file of lines; plain names are stored as
// they always were; a malformed stored path reads as nothing.

#include "platform/ByteNames.h"
#include "platform/PathBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
juce::File byteNamesFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("byte names");
    folder.createDirectory();
    return folder;
}

juce::String bytesOf (const char* text)
{
    return stringFromBytes (text, std::strlen (text));
}

// The attribute's text after the framework's XML writer and parser.
juce::String throughXml (const juce::String& value)
{
    juce::XmlElement track ("Track");
    track.setAttribute ("path", value);
    const auto parsed = juce::parseXML (track.toString());
    return parsed == nullptr ? juce::String ("(not parsed)") : parsed->getStringAttribute ("path");
}

// The line's text after a file of lines joined by CR LF and split again.
juce::String throughLines (const juce::String& value)
{
    juce::StringArray lines;
    lines.addLines ("/first.twh\r\n" + value + "\r\n/last.twh");
    return lines.size() == 3 ? lines[1] : juce::String ("(" + juce::String (lines.size()) + " lines)");
}
}   // namespace

TEST (PathBytes, EveryNameReadsBackAsItsOwnBytes)
{
    const auto folder = byteNamesFolder();
    for (const auto& name : test::byteNames())
    {
        SCOPED_TRACE (name.what);
        const auto path = test::pathIn (folder, name.bytes);
        ASSERT_TRUE (test::writeByteNamedFile (path, juce::MemoryBlock ("x", 1)));
        EXPECT_EQ (isPlainText (path), name.plain);

        const auto stored = storedPathText (path);
        if (name.plain)
        {
            EXPECT_EQ (test::shownBytes (stored), test::shownBytes (path));   // as always
        }
        else
        {
            EXPECT_TRUE (stored.startsWith ("file:///")) << test::shownBytes (stored);
        }
        EXPECT_TRUE (isPlainText (stored));
        for (const auto& carried : { throughXml (stored), throughLines (stored) })
        {
            const auto back = pathFromStoredText (carried);
            EXPECT_EQ (test::shownBytes (back), test::shownBytes (path));
            EXPECT_TRUE (fileAtPath (back).existsAsFile()) << test::shownBytes (back);
            EXPECT_EQ (test::shownBytes (fileAtPath (back).getFullPathName()), test::shownBytes (path));
        }

        // What a performer reads: valid text without controls, the name's own
        // characters where it has them.
        const auto shown = readableFileName (path, true);
        EXPECT_TRUE (isPlainText (shown)) << test::shownBytes (shown);
        if (name.plain)
        {
            EXPECT_EQ (shown + ".wav", juce::String::fromUTF8 (name.bytes.c_str()));
        }
    }
}

TEST (PathBytes, MalformedStoredPathsReadAsNothingAndOthersAsTheyAre)
{
    for (const auto* malformed : { "file://", "file://relative/x.wav", "file://host/x.wav", "file:///a%2", "file:///a%zz.wav",
                                   "file:///a%00b.wav", "file:///a%" })
        EXPECT_TRUE (pathFromStoredText (malformed).isEmpty()) << malformed;

    // Not in the scheme: as earlier versions wrote it, whatever it names.
    for (const auto* asWritten : { "/music/Dub.wav", "relative.wav", "", "/m/file:///x.wav", "FILE:///m/x.wav" })
        EXPECT_EQ (pathFromStoredText (asWritten), juce::String (asWritten));
    // Written by hand with letters beyond ASCII left as they are: their bytes.
    EXPECT_EQ (pathFromStoredText (juce::String::fromUTF8 ("file:///m/Caf\xc3\xa9%20%E9.wav")),
               test::pathIn (juce::File ("/m"), "Caf\xc3\xa9 \xe9.wav"));
}

// A folder named in Latin-1: its files' folder, names and neighbours are cut
// at the bytes, where the framework's own cuts go astray.
TEST (PathBytes, PartsOfAPathAreCutAtItsBytes)
{
    const auto inLatin1 = bytesOf ("/m/caf\xe9/set.night.twh");
    EXPECT_EQ (test::shownBytes (folderOf (inLatin1).getFullPathName()), "/m/caf\\xe9");
    EXPECT_EQ (test::shownBytes (fileNameOf (inLatin1)), "set.night.twh");
    EXPECT_EQ (test::shownBytes (fileNameOf (inLatin1, true)), "set.night");
    EXPECT_EQ (test::shownBytes (siblingOf (inLatin1, "set_midi.xml").getFullPathName()), "/m/caf\\xe9/set_midi.xml");
    EXPECT_EQ (folderOf ("/top.twh").getFullPathName(), "/");
    EXPECT_EQ (fileNameOf ("/m/.wav", true), ".wav");
    EXPECT_EQ (fileNameOf ("/m/v1.2/track", true), "track");
    EXPECT_EQ (readableFileName (bytesOf ("/m/caf\xe9.wav"), true), juce::String::fromUTF8 ("caf\xef\xbf\xbd"));
}
