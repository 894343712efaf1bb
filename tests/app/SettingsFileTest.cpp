#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace
{
juce::File settingsFolder() { return SettingsFile::location().getParentDirectory(); }

void writeRaw (const std::string& bytes)
{
    settingsFolder().createDirectory();
    SettingsFile::location().replaceWithData (bytes.data(), bytes.size());
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

void writeOneAudioKey()
{
    SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("audioSampleRate", 44100.0); });
}
} // namespace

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
    struct Case { const char* name; const char* content; };   // nullptr content: no folder at all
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
        settingsFolder().deleteRecursively();
        if (c.content != nullptr)
            writeRaw (c.content);

        EXPECT_EQ (SettingsFile::read(), nullptr);
        EXPECT_EQ (SettingsFile::readInt (nullptr, "compactBg", -15329770), -15329770);

        ASSERT_TRUE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("knobRingAmber", 1); }));
        const auto root = SettingsFile::read();
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getNumAttributes(), 1);
        EXPECT_EQ (root->getStringAttribute ("knobRingAmber"), "1");
    }
}

// Every reader and writer reads the file, so a refused one is told once on standard
// error, however often it is read; reading never changes it; the program's own
// next write replaces it.
TEST (SettingsFile, ARefusedFileIsToldOnceAndStaysUntilTheNextWrite)
{
    std::string deep = "<TarnWickHubSettings uiTheme=\"Carbon\">";
    for (int level = 0; level < 40; ++level)
        deep += "<a>";
    writeRaw (deep);
    const auto before = bytesOf (SettingsFile::location());

    testing::internal::CaptureStderr();
    EXPECT_EQ (SettingsFile::read(), nullptr);
    EXPECT_EQ (SettingsFile::read(), nullptr);
    const auto told = juce::String (testing::internal::GetCapturedStderr());
    EXPECT_EQ (juce::StringArray::fromLines (told.trimEnd()).size(), 1) << told;
    EXPECT_TRUE (told.contains (SettingsFile::location().getFullPathName() + "\" not used (nested too deep)")) << told;
    EXPECT_EQ (bytesOf (SettingsFile::location()), before);

    writeOneAudioKey();
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumAttributes(), 1);
}

TEST (SettingsFile, AFolderNamedLikeTheFileReadsAsMissingAndSurvivesAWrite)
{
    SettingsFile::location().createDirectory();
    const auto inside = SettingsFile::location().getChildFile ("keep.txt");
    inside.replaceWithText ("mine");

    EXPECT_EQ (SettingsFile::read(), nullptr);
    EXPECT_FALSE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("uiTheme", "Carbon"); }));
    EXPECT_TRUE (SettingsFile::location().isDirectory());
    EXPECT_EQ (inside.loadFileAsString(), "mine");
    EXPECT_EQ (settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);   // no temporary left
}

TEST (SettingsFile, RootNameInOtherLetterCaseIsStillOurs)
{
    writeRaw ("<tarnwickhubsettings uiTheme=\"Carbon\"/>");
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (SettingsFile::readText (root.get(), "uiTheme"), "Carbon");

    writeOneAudioKey();
    const auto after = SettingsFile::read();
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (SettingsFile::readText (after.get(), "uiTheme"), "Carbon");
    EXPECT_EQ (SettingsFile::readText (after.get(), "audioSampleRate"), "44100.0");
}

TEST (SettingsFile, NumbersThatAreNotNumbersGiveTheFallback)
{
    struct Case { const char* text; bool isInt; bool isDecimal; double value; };
    const Case cases[] = {
        { "abc", false, false, 0 },   { "nan", false, false, 0 },    { "NaN", false, false, 0 },
        { "inf", false, false, 0 },   { "-inf", false, false, 0 },   { "1e999", false, false, 0 },
        { "", false, false, 0 },      { "12abc", false, false, 0 },  { "99999999999", false, true, 99999999999.0 },
        { "-5", true, true, -5 },     { "48000", true, true, 48000 }, { "44100.0", false, true, 44100 },
        { " 256 ", true, true, 256 }, { "-15329770", true, true, -15329770 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::XmlElement root (SettingsFile::rootTag);
        root.setAttribute ("key", c.text);
        EXPECT_EQ (SettingsFile::readInt (&root, "key", 7), c.isInt ? static_cast<int> (c.value) : 7);
        EXPECT_EQ (SettingsFile::readDecimal (&root, "key", 7.5), c.isDecimal ? c.value : 7.5);
    }
    juce::XmlElement empty (SettingsFile::rootTag);
    EXPECT_EQ (SettingsFile::readInt (&empty, "missing", 3), 3);
    EXPECT_EQ (SettingsFile::readText (&empty, "missing", "dflt"), "dflt");
}

TEST (SettingsFile, KeepOthersWriteKeepsOrderAppendsNewKeysAndWritesCrLf)
{
    writeRaw ("<?xml version=\"1.0\"?>\n<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"-15329770\">"
              "<Child a=\"1\"/></TarnWickHubSettings>");
    SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
        root.setAttribute ("audioOutputDevice", "system");
        root.setAttribute ("audioSampleRate", 44100.0);
        root.setAttribute ("uiTheme", "SunsetDub");
    });

    const auto text = SettingsFile::location().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubSettings "));
    EXPECT_TRUE (text.endsWith ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_LT (text.indexOf ("uiTheme=\"SunsetDub\""), text.indexOf ("compactBg=\"-15329770\""));
    EXPECT_LT (text.indexOf ("compactBg="), text.indexOf ("audioOutputDevice=\"system\""));
    EXPECT_LT (text.indexOf ("audioOutputDevice="), text.indexOf ("audioSampleRate=\"44100.0\""));
    EXPECT_TRUE (text.contains ("<Child a=\"1\"/>"));

    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (SettingsFile::readDecimal (root.get(), "audioSampleRate", 0.0), 44100.0);
}

TEST (SettingsFile, ResetWritesOnlyTheBlackTheme)
{
    writeRaw ("<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"1\" audioBufferSize=\"256\"/>");
    ASSERT_TRUE (SettingsFile::writeReset());
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumAttributes(), 1);
    EXPECT_EQ (root->getStringAttribute ("uiTheme"), "Black");
}

TEST (SettingsFile, AWriteThatFailsHalfWayLeavesTheOldFileByteForByte)
{
    writeRaw ("<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"-15329770\" knobRingAmber=\"1\"/>\r\n");
    const auto before = bytesOf (SettingsFile::location());

    // As a full disk would: the new text cannot be written out past 16 bytes.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    getrlimit (RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    tiny.rlim_cur = 16;
    setrlimit (RLIMIT_FSIZE, &tiny);
    const auto written = SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
        root.setAttribute ("audioOutputDevice", "a device name long enough to cross the limit");
    });
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (bytesOf (SettingsFile::location()), before);
    EXPECT_EQ (settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);   // no temporary left
}
