/*
 * Exercises the settings store against real files: the tests plant raw bytes, a link or a folder
 * where settings.xml belongs, call SettingsFile, then check both what it returns and what is left
 * on disk. Planting and reading back go round SettingsFile itself, so content that its writers
 * would not produce can be tried and results compared byte by byte. The one path from
 * SettingsFile::location() is the state they share, and several tests count entries in its folder,
 * so these need the folder to start out empty.
 */
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
juce::File settingsFolder() { return SettingsFile::location().getParentDirectory(); }

void writeRaw (const std::string& bytes)
{
    settingsFolder().createDirectory();
    // The length is passed along, so the bytes land as they are, with no text conversion and no
    // line ends changed.
    SettingsFile::location().replaceWithData (bytes.data(), bytes.size());
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// Stands for a second, independent writer that knows one key only; tests call it to see whether
// the keys of others survive.
void writeOneAudioKey()
{
    SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("audioSampleRate", 44100.0); });
}
}   // namespace

TEST (SettingsFile, LivesInTheAppDataFolderUnderHome)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_TRUE (SettingsFile::location().isAChildOf (home));
    EXPECT_EQ (SettingsFile::location().getFileName(), "settings.xml");
    EXPECT_EQ (settingsFolder().getFileName(), "Tarn Wick");
}

// Files the reader must shrug off; each is then replaced by the next keep-others
// write with a file holding only that writer's keys.
TEST (SettingsFile, UnusableFilesReadAsMissingAndAreReplacedByTheNextWriter)
{
    struct Case
    {
        // The name labels a failure; the content is what lies on disk before the read.
        const char* name;
        const char* content;
    };   // nullptr content: no folder at all
    const Case cases[] = {
        { "no folder", nullptr },
        { "empty file", "" },
        { "not XML", "\x01\x02 this is { not xml <<" },
        { "cut short", "<?xml version=\"1.0\"?>\n<TarnWickHubSettings uiTheme=\"Car" },
        { "foreign root", "<SomethingElse uiTheme=\"Carbon\" compactBg=\"5\"/>" },
        { "stray bytes", "\xff\xfe<\xc3T" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each round starts with no folder at all. That makes the "no folder" case real, so its
        // write has to create the folder, and it clears away whatever the round before left
        // behind.
        settingsFolder().deleteRecursively();
        if (c.content != nullptr)
            writeRaw (c.content);

        // A missing file and an unusable one look the same to the caller: null. readInt accepts
        // that null and gives the fallback, so callers need no check in between.
        EXPECT_EQ (SettingsFile::read(), nullptr);
        EXPECT_EQ (SettingsFile::readInt (nullptr, "compactBg", -15329770), -15329770);

        ASSERT_TRUE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("knobRingAmber", 1); }));
        const auto root = SettingsFile::read();
        ASSERT_NE (root, nullptr);
        // The count proves that nothing is merged from a refused file: "foreign root" held uiTheme
        // and compactBg, yet only the new key is there afterwards.
        EXPECT_EQ (root->getNumAttributes(), 1);
        EXPECT_EQ (root->getStringAttribute ("knobRingAmber"), "1");
    }
}

namespace
{
// Copies kept aside in the settings folder, oldest name first.
juce::Array<juce::File> keptCopies()
{
    // The search covers files directly in the folder, not below it. Sorting gives a stable order,
    // since a directory listing promises none.
    auto kept = settingsFolder().findChildFiles (juce::File::findFiles, false, "settings.xml.refused-*");
    kept.sort();
    return kept;
}
}   // namespace

// Eight settings and one bad byte: the file is refused, and before any writer can
// replace it, it is moved aside whole under a name that says so and told once
// on standard error. The next write starts from the defaults; no later write,
// nor a second refused file in the same second, touches the kept copy.
TEST (SettingsFile, ARefusedFileIsKeptAsideToldOnceAndNeverOverwritten)
{
    // Everything here is well formed except the byte \xff before the closing "/>", which can never
    // occur in UTF-8. The eight settings are what a user would lose if the file were simply
    // replaced.
    const std::string eightSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubSettings "
                                      "audioOutputDevice=\"system\" audioSampleRate=\"48000.0\" audioBufferSize=\"256\" "
                                      "uiTheme=\"Custom\" customPalette=\"bg:ff101010;\" knobRingAmber=\"1\" "
                                      "waveformMono=\"1\" compactBg=\"-15329770\"\xff/>\r\n";
    writeRaw (eightSettings);
    // Taken before the first read, because that read moves the file away.
    const auto before = bytesOf (SettingsFile::location());

    // The capture spans both reads. The first moves the file aside and says so; the second finds
    // nothing at the path, so it must return null again without a second line.
    testing::internal::CaptureStderr();
    EXPECT_EQ (SettingsFile::read(), nullptr);
    EXPECT_EQ (SettingsFile::read(), nullptr);
    const auto told = juce::String (testing::internal::GetCapturedStderr());
    const auto kept = keptCopies();
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (bytesOf (kept[0]), before);
    // The file was moved, not copied: the path is free before any writer runs.
    EXPECT_FALSE (SettingsFile::location().exists());
    EXPECT_EQ (juce::StringArray::fromLines (told.trimEnd()).size(), 1) << told;
    // The message has to give the full path, the reason and the new name, so that the user can
    // find the copy.
    EXPECT_TRUE (told.contains (SettingsFile::location().getFullPathName() + "\" not used (not UTF-8); kept as \""
                                + kept[0].getFileName() + "\""))
        << told;

    // Two separate writers follow, and the second has to keep what the first wrote, hence two
    // attributes below: uiTheme and audioSampleRate. None of the eight old settings return.
    ASSERT_TRUE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("uiTheme", "Carbon"); }));
    writeOneAudioKey();
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumAttributes(), 2);
    EXPECT_EQ (bytesOf (kept[0]), before);

    // This time the text is valid UTF-8 but its elements are never closed, so it is refused for
    // another reason than the first file.
    writeRaw ("<TarnWickHubSettings uiTheme=\"Carbon\"><a><a>");   // refused again, the same second or not
    EXPECT_EQ (SettingsFile::read(), nullptr);
    // The reset is the other way to write; it too must leave the kept copies alone.
    ASSERT_TRUE (SettingsFile::writeReset());
    const auto both = keptCopies();
    // Two copies mean that the second got a name of its own even if both were refused within one
    // second; with a shared name the first would have been overwritten.
    ASSERT_EQ (both.size(), 2);
    EXPECT_TRUE (both.contains (kept[0]));
    EXPECT_EQ (bytesOf (kept[0]), before);
}

// Dotfiles kept in one folder: a settings.xml that is a link stays a link through
// every write, and the file it points to holds what was written.
TEST (SettingsFile, ALinkedSettingsFileStaysALinkThroughEveryWrite)
{
    const auto dotfiles = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("dotfiles");
    ASSERT_TRUE (dotfiles.createDirectory());
    const auto real = dotfiles.getChildFile ("twh-settings.xml");
    ASSERT_TRUE (real.replaceWithText ("<TarnWickHubSettings uiTheme=\"Carbon\"/>"));
    settingsFolder().createDirectory();
    // symlink fails if something already exists at the path, so no settings file may be written
    // before this point.
    ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), SettingsFile::location().getFullPathName().toRawUTF8()), 0);

    writeOneAudioKey();
    ASSERT_TRUE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("knobRingAmber", 1); }));
    // Renaming a finished temporary file over settings.xml would put a plain file in place of the
    // link, so the write has to end up at the link's target.
    EXPECT_TRUE (SettingsFile::location().isSymbolicLink());
    EXPECT_EQ (SettingsFile::location().getLinkedTarget(), real);
    // Parsed from the target itself, not through the link. The old theme and the keys of both
    // writers must be there together.
    const auto root = juce::parseXML (real);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("uiTheme"), "Carbon");
    EXPECT_EQ (root->getStringAttribute ("audioSampleRate"), "44100.0");
    EXPECT_EQ (root->getStringAttribute ("knobRingAmber"), "1");
    // The one entry is the link; neither a temporary file nor a copy kept aside may lie next to
    // it.
    EXPECT_EQ (settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (SettingsFile, AFolderNamedLikeTheFileReadsAsMissingAndSurvivesAWrite)
{
    // Creating this folder also creates the settings folder above it, so no separate step is
    // needed.
    SettingsFile::location().createDirectory();
    const auto inside = SettingsFile::location().getChildFile ("keep.txt");
    inside.replaceWithText ("mine");

    EXPECT_EQ (SettingsFile::read(), nullptr);
    // Unlike a refused file, a folder is not moved aside to make room: the write reports failure
    // and the folder keeps its contents.
    EXPECT_FALSE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("uiTheme", "Carbon"); }));
    EXPECT_TRUE (SettingsFile::location().isDirectory());
    EXPECT_EQ (inside.loadFileAsString(), "mine");
    EXPECT_EQ (settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);   // no temporary left
}

TEST (SettingsFile, RootNameInOtherLetterCaseIsStillOurs)
{
    // Root names are matched without regard to case, though XML itself tells the two spellings
    // apart.
    writeRaw ("<tarnwickhubsettings uiTheme=\"Carbon\"/>");
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (SettingsFile::readText (root.get(), "uiTheme"), "Carbon");

    // A writer has to accept the spelling as well; if it took the root for foreign it would start
    // afresh, and uiTheme would be gone.
    writeOneAudioKey();
    const auto after = SettingsFile::read();
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (SettingsFile::readText (after.get(), "uiTheme"), "Carbon");
    EXPECT_EQ (SettingsFile::readText (after.get(), "audioSampleRate"), "44100.0");
}

TEST (SettingsFile, NumbersThatAreNotNumbersGiveTheFallback)
{
    // The value counts only where a flag is true; in the other rows the fallback is expected and
    // the 0 is a filler.
    struct Case
    {
        const char* text;
        bool isInt;
        bool isDecimal;
        double value;
    };
    // The whole text must be a plain decimal number, with spaces around it and one leading sign
    // allowed. "99999999999" is above 2147483647, so it reads as a decimal but not as an int;
    // "44100.0" is no int either, although its value is whole. "1e999" is too large for a double,
    // and hexadecimal forms are refused by both readers.
    const Case cases[] = {
        { "abc", false, false, 0 },
        { "nan", false, false, 0 },
        { "NaN", false, false, 0 },
        { "inf", false, false, 0 },
        { "-inf", false, false, 0 },
        { "1e999", false, false, 0 },
        { "", false, false, 0 },
        { "12abc", false, false, 0 },
        { "99999999999", false, true, 99999999999.0 },
        { "-5", true, true, -5 },
        { "48000", true, true, 48000 },
        { "44100.0", false, true, 44100 },
        { " 256 ", true, true, 256 },
        { "-15329770", true, true, -15329770 },
        { "0x7fffffff", false, false, 0 },
        { "0X1P4", false, false, 0 },
        { "0x", false, false, 0 },
        { "+48000", true, true, 48000 },
        { "4.41e4", false, true, 44100 },
        { ".5", false, true, 0.5 },
        { "+-5", false, false, 0 },
        { "4 8000", false, false, 0 },
        { "infinity", false, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::XmlElement root (SettingsFile::rootTag);
        root.setAttribute ("key", c.text);
        // The fallbacks 7 and 7.5 occur nowhere in the table, so a fallback cannot be mistaken for
        // a parsed value.
        EXPECT_EQ (SettingsFile::readInt (&root, "key", 7), c.isInt ? static_cast<int> (c.value) : 7);
        EXPECT_EQ (SettingsFile::readDecimal (&root, "key", 7.5), c.isDecimal ? c.value : 7.5);
    }
    // Here the attribute is absent, not present with bad text; the result is the fallback all the
    // same.
    juce::XmlElement empty (SettingsFile::rootTag);
    EXPECT_EQ (SettingsFile::readInt (&empty, "missing", 3), 3);
    EXPECT_EQ (SettingsFile::readText (&empty, "missing", "dflt"), "dflt");
}

TEST (SettingsFile, KeepOthersWriteKeepsOrderAppendsNewKeysAndWritesCrLf)
{
    // The input differs from the expected output on purpose: bare line feeds and a declaration
    // without an encoding. The writer must produce its own format and not carry over what it
    // found.
    writeRaw ("<?xml version=\"1.0\"?>\n<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"-15329770\">"
              "<Child a=\"1\"/></TarnWickHubSettings>");
    // One existing key and two new ones, with the existing key set last, so its place in the file
    // cannot come from the order of these calls.
    SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
        root.setAttribute ("audioOutputDevice", "system");
        root.setAttribute ("audioSampleRate", 44100.0);
        root.setAttribute ("uiTheme", "SunsetDub");
    });

    const auto text = SettingsFile::location().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubSettings "));
    EXPECT_TRUE (text.endsWith ("\r\n"));
    // With the CR LF pairs taken out, a line feed that is left would be a bare one.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // The three comparisons chain into one order: uiTheme, compactBg, audioOutputDevice,
    // audioSampleRate. A changed key keeps its place, and new keys follow in the order in which
    // they were set.
    EXPECT_LT (text.indexOf ("uiTheme=\"SunsetDub\""), text.indexOf ("compactBg=\"-15329770\""));
    EXPECT_LT (text.indexOf ("compactBg="), text.indexOf ("audioOutputDevice=\"system\""));
    EXPECT_LT (text.indexOf ("audioOutputDevice="), text.indexOf ("audioSampleRate=\"44100.0\""));
    // Child elements that the writer knows nothing about come through too.
    EXPECT_TRUE (text.contains ("<Child a=\"1\"/>"));

    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (SettingsFile::readDecimal (root.get(), "audioSampleRate", 0.0), 44100.0);
}

TEST (SettingsFile, ResetWritesOnlyTheBlackTheme)
{
    // Three settings go in and one comes out, so the reset starts from an empty root and does not
    // merge as the keep-others write does.
    writeRaw ("<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"1\" audioBufferSize=\"256\"/>");
    ASSERT_TRUE (SettingsFile::writeReset());
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumAttributes(), 1);
    EXPECT_EQ (root->getStringAttribute ("uiTheme"), "Black");
}

TEST (SettingsFile, AWriteThatFailsHalfWayLeavesTheOldFileByteForByte)
{
    // Planted before the limit is lowered, since this write is subject to it as well.
    writeRaw ("<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"-15329770\" knobRingAmber=\"1\"/>\r\n");
    const auto before = bytesOf (SettingsFile::location());

    // As a full disk would: the new text cannot be written out past 16 bytes.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    // The lowered limit is a copy of the current one with only the soft part changed. A process
    // without privileges cannot raise its hard limit again, so lowering that would make the
    // restore below fail.
    rlimit previous {};
    getrlimit (RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // The XML declaration alone is 38 characters long, so the write breaks off inside the first
    // line.
    tiny.rlim_cur = 16;
    setrlimit (RLIMIT_FSIZE, &tiny);
    const auto written = SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
        root.setAttribute ("audioOutputDevice", "a device name long enough to cross the limit");
    });
    // The limit holds for the whole process, so it is lifted before anything is checked; the
    // result waits in a variable until then. The signal is ignored throughout because its default
    // action would end the process, whereas ignored it lets the write return an error.
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (bytesOf (SettingsFile::location()), before);
    EXPECT_EQ (settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);   // no temporary left
}
