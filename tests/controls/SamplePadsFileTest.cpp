// The sample-pad file: pads come back into their slots, only loaded pads with a
// path are written, and a damaged or hostile file loads nothing it should not.

#include "controls/SamplePadsFile.h"

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "support/FilePermissions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::File padsFile()
{
    return test::homeFile ("sample_pads.xml");
}

juce::File writeSound (const juce::String& name)
{
    return test::writePadFile (name, test::levels ({ 0.5f }, 480));
}

// Which pads hold which file names ("-" for none), for one-line comparisons.
juce::String slotsOf (const SamplePadFiles& files)
{
    juce::StringArray slots;
    for (const auto& file : files)
        slots.add (file == juce::File() ? "-" : file.getFileName());
    return slots.joinIntoString (" ");
}

juce::String padXml (const juce::String& index, const juce::String& path, const juce::String& tag = "Pad")
{
    return "<" + tag + " index=\"" + index + "\" path=\"" + path + "\"/>";
}

juce::String document (const juce::String& children, const juce::String& root = "TarnWickHubSamplePads")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + children + "</" + root + ">\n";
}
}   // namespace

// Pads 0, 3 and 7 saved and read into a fresh bank come back into the same slots;
// the file lists them in pad order, index before path.
TEST (SamplePadsFile, PadsRoundTripIntoTheirSlots)
{
    SamplePadBank saved;
    for (const int pad : { 7, 0, 3 })
        ASSERT_TRUE (saved.loadPad (pad, writeSound ("pad" + juce::String (pad) + ".wav")));
    ASSERT_TRUE (writeSamplePadsFile (saved, padsFile()));

    const auto text = padsFile().loadFileAsString();
    EXPECT_LT (text.indexOf ("index=\"0\" path="), text.indexOf ("index=\"3\""));
    EXPECT_LT (text.indexOf ("index=\"3\""), text.indexOf ("index=\"7\""));

    SamplePadBank restored;
    readSamplePadsFile (restored, padsFile());
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        const auto& original = saved.pads[static_cast<size_t> (pad)];
        const auto& back = restored.pads[static_cast<size_t> (pad)];
        EXPECT_EQ (back.loaded.load(), original.loaded.load());
        EXPECT_EQ (back.path, original.path);
        EXPECT_EQ (back.name, original.name);
    }
}

// A cleared pad drops out at the next save; a loaded pad without a path is never written.
TEST (SamplePadsFile, OnlyLoadedPadsWithAPathAreWritten)
{
    SamplePadBank bank;
    ASSERT_TRUE (bank.loadPad (1, writeSound ("kept.wav")));
    ASSERT_TRUE (bank.loadPad (4, writeSound ("cleared.wav")));
    ASSERT_TRUE (writeSamplePadsFile (bank, padsFile()));
    EXPECT_EQ (slotsOf (findSamplePadFiles (padsFile())), "- kept.wav - - cleared.wav - - -");

    bank.clearPad (4);
    bank.pads[6].loaded = true;   // loaded, but with no path to remember
    ASSERT_TRUE (writeSamplePadsFile (bank, padsFile()));
    EXPECT_EQ (slotsOf (findSamplePadFiles (padsFile())), "- kept.wav - - - - - -");
    EXPECT_EQ (padsFile().loadFileAsString().indexOf ("<Pad"), padsFile().loadFileAsString().lastIndexOf ("<Pad"));
}

// Nothing in the file is trusted: each case names what it asks for and what may
// come of it.
TEST (SamplePadsFile, DamagedOrHostileFilesAskOnlyForWhatIsValid)
{
    const auto a = writeSound ("a.wav").getFullPathName();
    const auto b = writeSound ("b.wav").getFullPathName();
    test::homeFile ("folder.wav").createDirectory();
    mkfifo (test::homeFile ("pipe.wav").getFullPathName().toRawUTF8(), 0600);
    const auto valid = document (padXml ("1", a));
    const auto oversized = document (padXml ("1", a) + "<!--" + juce::String::repeatedString ("x", 1024 * 1024) + "-->");

    struct Case
    {
        const char* what;
        juce::String text;
        const char* slots;
    };
    const Case cases[] = {
        { "valid", valid, "- a.wav - - - - - -" },
        { "any child tag counts", document (padXml ("4", a, "Sample")), "- - - - a.wav - - -" },
        { "foreign root", document (padXml ("1", a), "TarnWickHubMidi"), "- - - - - - - -" },
        { "root in other case", document (padXml ("1", a), "tarnwickhubsamplepads"), "- - - - - - - -" },
        { "empty file", "", "- - - - - - - -" },
        { "cut short", valid.substring (0, valid.length() / 2), "- - - - - - - -" },
        { "DOCTYPE", "<!DOCTYPE TarnWickHubSamplePads [<!ENTITY p \"" + a + "\">]>" + document (padXml ("1", "&p;")),
          "- - - - - - - -" },
        { "over 1 MiB", oversized, "- - - - - - - -" },
        { "index not a number", document (padXml ("abc", a)), "- - - - - - - -" },
        { "indices outside 0..7", document (padXml ("8", a) + padXml ("-1", a) + padXml ("3.5", a) + padXml (" 3", a)),
          "- - - - - - - -" },
        { "index missing", document ("<Pad path=\"" + a + "\"/>"), "- - - - - - - -" },
        { "relative path", document (padXml ("1", "a.wav")), "- - - - - - - -" },
        { "home-relative path", document (padXml ("1", "~/a.wav")), "- - - - - - - -" },
        { "not a regular file", document (padXml ("1", test::homeFile ("folder.wav").getFullPathName()) + padXml ("2", test::homeFile ("pipe.wav").getFullPathName()) + padXml ("3", test::homeFile ("gone.wav").getFullPathName())),
          "- - - - - - - -" },
        { "later duplicate wins", document (padXml ("2", a) + padXml ("2", b)), "- - b.wav - - - - -" },
        { "later invalid duplicate is skipped", document (padXml ("2", a) + padXml ("2", "nowhere.wav")),
          "- - a.wav - - - - -" },
        { "thousands of children", document (juce::String::repeatedString (padXml ("5", a), 5000)),
          "- - - - - a.wav - -" },
    };

    // Relative paths must not find the files through the working folder.
    const auto previousFolder = juce::File::getCurrentWorkingDirectory();
    test::homeFile ({}).setAsCurrentWorkingDirectory();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (padsFile().replaceWithText (c.text, false, false, "\n"));
        EXPECT_EQ (slotsOf (findSamplePadFiles (padsFile())), juce::String (c.slots));
    }
    previousFolder.setAsCurrentWorkingDirectory();
}

// Reading loads what the file names and leaves every other pad as it was; a
// file that is missing loads nothing and changes nothing.
TEST (SamplePadsFile, ReadingLoadsNamedPadsAndLeavesTheOthersAlone)
{
    SamplePadBank bank;
    ASSERT_TRUE (bank.loadPad (6, writeSound ("before.wav")));
    readSamplePadsFile (bank, padsFile());
    EXPECT_EQ (bank.pads[6].name, "before");

    ASSERT_TRUE (padsFile().replaceWithText (document (padXml ("1", writeSound ("named.wav").getFullPathName())
                                                       + padXml ("2", test::homeFile ("text.wav").getFullPathName()))));
    test::homeFile ("text.wav").replaceWithText ("not audio");
    readSamplePadsFile (bank, padsFile());
    EXPECT_EQ (bank.pads[1].name, "named");
    EXPECT_FALSE (bank.pads[2].loaded.load());
    EXPECT_EQ (bank.pads[6].name, "before");
}

// Saving to the real location makes the "Tarn Wick" folder, overwrites a stale
// temporary and removes it; an unwritable folder fails silently and keeps the
// previous file.
TEST (SamplePadsFile, SaveReplacesTheFileInItsFolderAndKeepsItWhenItCannot)
{
    SamplePadBank bank;
    ASSERT_TRUE (bank.loadPad (0, writeSound ("first.wav")));
    const auto target = getSamplePadsFile();
    const auto stale = target.getSiblingFile ("sample_pads.xml.tmp");
    ASSERT_TRUE (writeSamplePadsFile (bank));
    ASSERT_TRUE (stale.replaceWithText ("half a save from a crash"));

    ASSERT_TRUE (bank.loadPad (1, writeSound ("second.wav")));
    ASSERT_TRUE (writeSamplePadsFile (bank));
    EXPECT_EQ (slotsOf (findSamplePadFiles (target)), "first.wav second.wav - - - - - -");
    EXPECT_FALSE (stale.exists());

    const auto before = target.loadFileAsString();
    bank.clearPad (0);
    bool saved = true;
    {
        test::ReadOnlyFolder lock (target.getParentDirectory());
        test::runObeyingFilePermissions ([&] { saved = writeSamplePadsFile (bank); });
    }
    EXPECT_FALSE (saved);
    EXPECT_EQ (target.loadFileAsString(), before);
    EXPECT_FALSE (stale.exists());
}

// A pad file that is refused (one bad byte) names nothing, and is moved aside
// whole with one line saying which file and why, so the next pad save, which
// holds only the pads loaded since, never replaces it.
TEST (SamplePadsFile, ARefusedFileIsKeptAsideAndToldBeforeTheNextSave)
{
    const auto refused = document (padXml ("1", writeSound ("a.wav").getFullPathName())).toStdString() + "\xff";
    ASSERT_TRUE (padsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (padsFile().replaceWithData (refused.data(), refused.size()));

    testing::internal::CaptureStderr();
    EXPECT_EQ (slotsOf (findSamplePadFiles (padsFile())), "- - - - - - - -");
    const auto told = juce::String (testing::internal::GetCapturedStderr());
    const auto kept = padsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "sample_pads.xml.refused-*");
    ASSERT_EQ (kept.size(), 1);
    const auto bytesOf = [] (const juce::File& file) {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return std::string (static_cast<const char*> (data.getData()), data.getSize());
    };
    EXPECT_EQ (bytesOf (kept[0]), refused);
    EXPECT_EQ (told, "Tarn Wick Hub: sample-pad file \"" + padsFile().getFullPathName() + "\" not used (not UTF-8); kept as \""
                         + kept[0].getFileName() + "\", using the defaults\n");

    SamplePadBank bank;
    ASSERT_TRUE (bank.loadPad (0, writeSound ("b.wav")));
    ASSERT_TRUE (writeSamplePadsFile (bank, padsFile()));
    EXPECT_EQ (slotsOf (findSamplePadFiles (padsFile())), "b.wav - - - - - - -");
    EXPECT_EQ (bytesOf (kept[0]), refused);
}
