// Files whose names hold bytes that are no text (old collections, copies from
// other systems) or characters a file must carry with care: a session that
// names them on its decks, pads and playlist is saved, read back after a
// restart through the recent list, and every track is there and plays. A
// session an earlier version wrote with such a name reads whole.

#include "app/RecentSessions.h"
#include "app/SessionDocument.h"
#include "app/SessionTestSupport.h"
#include "platform/ByteNames.h"
#include "platform/PathBytes.h"
#include "ui/main/MainDeckRig.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

namespace
{
class MainSessionByteNames : public test::MainDeckTest
{
protected:
    // Where the table holds the name described so.
    static int named (const char* what)
    {
        const auto names = test::byteNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (juce::String (names[i].what) == what)
                return static_cast<int> (i);
        ADD_FAILURE() << what;
        return 0;
    }

    PlaylistPanel& playlist() { return *main->playlistPanel; }

    // A folder (named in Latin-1 by default) holding a short tone under every
    // byte name; the paths as its listing gives them, in the table's order.
    static juce::StringArray writeOldCollection (const std::string& folderName = "M\xfasica vieja")
    {
        const auto folderPath = test::pathIn (test::homeFile (""), folderName);
        ::mkdir (folderPath.toRawUTF8(), 0755);
        juce::MemoryBlock tone;
        EXPECT_TRUE (wav ("tone.wav", 2.0).loadFileAsData (tone));
        juce::StringArray paths;
        for (const auto& name : test::byteNames())
        {
            paths.add (test::pathIn (fileAtPath (folderPath), name.bytes));
            EXPECT_TRUE (test::writeByteNamedFile (paths[paths.size() - 1], tone)) << name.what;
        }
        return paths;
    }

    // The loudest sample deck 2 renders once the entry is loaded there and started.
    float peakOfEntryOnDeck2 (int entry)
    {
        const auto path = playlist().getTrackPath (entry);
        playlist().decks.loadEntryToDeck (entry, 1, true);
        const auto loaded = [&] { return std::strcmp (player (1).getCurrentPath().toRawUTF8(), path.toRawUTF8()) == 0; };
        if (! test::runMessageLoopUntil ([&] { return player (1).isPlaying() && loaded(); }))
            return -1.0f;
        juce::AudioBuffer<float> out (2, block);
        auto peak = 0.0f;
        for (int b = 0; b < 30; ++b)
        {
            test::waitForReadAhead (player (1));
            engine().getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, block));
            if (b >= 10)   // past the fade-in
                peak = juce::jmax (peak, out.getMagnitude (0, block));
        }
        player (1).stop();
        return peak;
    }
};
}   // namespace

TEST_F (MainSessionByteNames, EveryTrackComesBackIntactAndPlaysAfterARestart)
{
    const auto paths = writeOldCollection();
    const auto names = test::byteNames();
    playlist().addFilesInOrder (paths);
    ASSERT_EQ (playlist().getNumEntries(), paths.size());
    for (const auto index : { 2, 4 })
        playlist().setPlayed (index);
    ASSERT_TRUE (player (0).loadFile (fileAtPath (paths[named ("Latin-1")])));             // Latin-1
    engine().samplePads.loadPad (0, fileAtPath (paths[named ("an encoded surrogate")]));   // the encoded surrogate
    // The session's own name holds a Latin-1 byte and a line break: the recent list carries it too.
    const auto session = test::pathIn (getSessionsFolder(), "Noche \xe9\nDos.twh");
    ASSERT_TRUE (saveSessionAndWait (fileAtPath (session)));

    // Written as the reader takes it back: plain names as always, the others' bytes in a file URI.
    const auto document = juce::parseXML (fileAtPath (session).loadFileAsString());
    ASSERT_NE (document, nullptr);
    const auto* tracks = findSessionSection (*document, "Playlist");
    ASSERT_NE (tracks, nullptr);
    ASSERT_EQ (tracks->getNumChildElements(), paths.size());
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ (tracks->getChildElement (i)->getStringAttribute ("path"), storedPathText (paths[i])) << names[(size_t) i].what;
    EXPECT_TRUE (getSessionCompanionFile (fileAtPath (session)).existsAsFile());

    restart();
    const auto recent = getRecentSessions();
    ASSERT_EQ (recent.size(), 1);
    EXPECT_EQ (test::shownBytes (recent[0]), test::shownBytes (session));
    main->menus.session.handleSessionMenuResult (100, recent);
    waitForSessionWrites();
    EXPECT_TRUE (main->core.notices.current().empty());

    ASSERT_EQ (playlist().getNumEntries(), paths.size());
    for (int i = 0; i < paths.size(); ++i)
    {
        SCOPED_TRACE (names[(size_t) i].what);
        EXPECT_EQ (test::shownBytes (playlist().getTrackPath (i)), test::shownBytes (paths[i]));
        EXPECT_FALSE (playlist().getEntry (i).missing);
        EXPECT_EQ (playlist().isPlayed (i), i == 2 || i == 4);
        EXPECT_GT (peakOfEntryOnDeck2 (i), 0.05f);
    }
    EXPECT_EQ (test::shownBytes (player (0).getCurrentPath()), test::shownBytes (paths[named ("Latin-1")]));
    EXPECT_EQ (test::shownBytes (engine().samplePads.pads[0].path), test::shownBytes (paths[named ("an encoded surrogate")]));
}

// A session saved before names were stored so: the framework's writer put the
// surrogate's bytes as a reference XML has no character for, and the reader
// refused the whole set. It reads whole now, with that track intact and
// playable; a stored path that cannot be read leaves out that one track.
TEST_F (MainSessionByteNames, ASessionOfAnEarlierVersionReadsWholeAndAMalformedPathLosesOnlyItsTrack)
{
    // In a folder of plain text: the earlier writer turned a Latin-1 byte into a line break.
    const auto paths = writeOldCollection ("Old collection");
    const auto surrogate = paths[named ("an encoded surrogate")];
    juce::XmlElement track ("Track");
    track.setAttribute ("path", surrogate);   // as the earlier writer stored it
    ASSERT_TRUE (track.toString().contains ("&#55296;"));
    const auto file = test::writeHomeText ("earlier.twh",
                                           test::sessionText ("<Master gain=\"0.25\"/><Playlist>" + track.toString (juce::XmlElement::TextFormat().withoutHeader())
                                                              + "<Track path=\"file:///m/broken%zz.wav\"/><Track path=\""
                                                              + storedPathText (paths[named ("Latin-1")]) + "\"/></Playlist>"));
    ASSERT_TRUE (loadSessionAndWait (file));
    EXPECT_FLOAT_EQ (engine().masterGain.load(), 0.25f);
    ASSERT_EQ (playlist().getNumEntries(), 2);
    EXPECT_EQ (test::shownBytes (playlist().getTrackPath (0)), test::shownBytes (surrogate));
    EXPECT_FALSE (playlist().getEntry (0).missing);
    EXPECT_EQ (test::shownBytes (playlist().getTrackPath (1)), test::shownBytes (paths[named ("Latin-1")]));
    EXPECT_GT (peakOfEntryOnDeck2 (0), 0.05f);
}
