// Hostile files in the places of "settings.xml" and "sample_pads.xml", read by
// both readers and by the guarded reader beneath them: each gives its fallback,
// keeps the file as it was (moved aside when refused, so no write replaces it),
// never blocks and never reads past the size limit.

#include "platform/AppFolders.h"
#include "controls/SamplePadsFile.h"
#include "app/SettingsFile.h"
#include "platform/XmlFileReader.h"
#include "support/FilePermissions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Outcome = XmlReadResult::Outcome;
constexpr size_t limitBytes = 1024 * 1024;   // the default limit both files use

juce::File homeFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
}

// What each reader takes when it accepts the file: the theme and pad 0.
std::string payload (const std::string& root)
{
    // Leaves the root element open, so each caller adds its own content and closing tag. A row can
    // break the document after a payload that is good in itself.
    return "<" + root + " uiTheme=\"Carbon\"><Pad index=\"0\" path=\"" + homeFile ("pad.wav").getFullPathName().toStdString()
           + "\"/>";
}

// Gives an empty string for zero times, which is what a document of depth 1 relies on.
std::string repeated (const std::string& text, size_t times)
{
    std::string all;
    all.reserve (text.size() * times);
    for (size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// A document of `depth` levels (the root is one) carrying the payload, padded by
// a comment to `totalBytes` when that is given.
std::string document (const std::string& root, int depth = 2, size_t totalBytes = 0)
{
    // The root counts as level one, so depth 32 writes 31 nested elements and depth 33 writes 32.
    // The depth must be at least 1, because a negative difference would wrap to a huge size_t.
    const auto levels = static_cast<size_t> (depth - 1);
    const auto head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + payload (root) + repeated ("<a>", levels);
    const auto tail = repeated ("</a>", levels) + "</" + root + ">\r\n";
    const std::string open = "<!--", close = "-->";
    if (totalBytes == 0)
        return head + tail;
    // The 7 is the length of the comment's two marks, 4 + 3, so head, marks, filler and tail add
    // up to exactly totalBytes. A total smaller than head, tail and marks together would wrap the
    // unsigned subtraction. The filler sits in the innermost element and adds no depth.
    return head + open + std::string (totalBytes - head.size() - tail.size() - 7, 'x') + close + tail;
}

using Maker = std::function<void (const juce::File& target, const std::string& root)>;

// Turns a text generator into a Maker. The root name arrives only when the file is made, so one
// table row serves both the settings and the pads file.
Maker bytes (std::function<std::string (const std::string& root)> content)
{
    return [content] (const juce::File& target, const std::string& root) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before a reader opens it.
        std::ofstream (target.getFullPathName().toStdString(), std::ios::binary) << content (root);
    };
}

// Little-endian UTF-16 for ASCII input only: after the mark FF FE, each character is followed by a
// zero byte, so "<" becomes 3C 00.
std::string utf16WithByteOrderMark (const std::string& ascii)
{
    std::string wide = "\xff\xfe";
    for (const auto c : ascii)
        wide += std::string { c, '\0' };
    return wide;
}

// The bytes the process has read so far, as the kernel counts them.
long long bytesReadByProcess()
{
    // The rchar counter takes in what read calls return even when the page cache serves it, so a
    // file written a moment ago still counts. It covers the whole process, which is why the caller
    // allows some slack.
    std::ifstream io ("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// Enough to tell the file's kind and whether anything was written or taken away.
std::string fingerprint (const juce::File& file)
{
    struct stat status
    {
    };
    // lstat describes a link itself and not what it points to, so the link to /dev/zero is
    // compared as a link.
    if (lstat (file.getFullPathName().toRawUTF8(), &status) != 0)
        return "gone";
    // Neither path nor times go into the print, so a file that was only renamed keeps the same
    // one. The block count would show a sparse file being filled in.
    auto print = std::to_string (status.st_mode) + " " + std::to_string (status.st_size) + " "
                 + std::to_string (status.st_blocks);
    // Only regular files are opened, since opening a FIFO without a writer would block and a
    // device could be endless. The size bound keeps the 2 GB file out of memory, yet still
    // compares the content of the file one byte over the limit.
    if (S_ISREG (status.st_mode) && static_cast<size_t> (status.st_size) <= 2 * limitBytes)
    {
        std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
        print += " " + std::string (std::istreambuf_iterator<char> (in), {});
    }
    return print;
}

struct HostileFile
{
    // Also the key by which movable() knows the folder and the FIFO, so renaming either of those
    // rows changes what the test expects.
    const char* what;
    Maker make;           // nullptr: no file
    const char* reason;   // nullptr: read; "" : missing
};

// The copy a refused file was moved to, or juce::File().
juce::File keptCopyOf (const juce::File& target)
{
    const auto kept = target.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false,
                                                                  target.getFileName() + ".refused-*");
    // No copy, or more than one, gives an empty File. Its fingerprint is "gone", so the comparison
    // in readAs fails instead of picking one of several.
    return kept.size() == 1 ? kept[0] : juce::File();
}

// A refused file that could hold the user's data is moved aside whole.
bool keptAside (const HostileFile& c) { return c.reason != nullptr && *c.reason != 0 && c.make != nullptr; }
// A folder and a FIFO are refused but stay where they are. The link to /dev/zero does count as
// movable: the link itself is moved.
bool movable (const HostileFile& c) { return juce::String (c.what) != "a folder" && juce::String (c.what) != "a FIFO without a writer"; }

// The readers see the file as the user would: without root's power over permissions.
void readAs (const HostileFile& c, const juce::File& target, const std::function<void()>& readAll)
{
    // Taken before the counter is first read, so the test's own reading of the file is not charged
    // to the readers.
    const auto before = fingerprint (target);
    // Capped at one byte over the limit, so a huge file does not earn a huge allowance.
    const auto fileBytes = static_cast<long long> (std::min<juce::int64> (target.getSize(), limitBytes + 1));
    const auto readBefore = bytesReadByProcess();
    test::runObeyingFilePermissions (readAll);   // a reader that blocked would hang here
    const auto bytesRead = bytesReadByProcess() - readBefore;

    const auto moved = keptAside (c) && movable (c);
    // The same print is expected at whichever path the file should now have, which proves both
    // that it was moved or left as due and that its content is unchanged.
    EXPECT_EQ (fingerprint (moved ? keptCopyOf (target) : target), before) << c.what;
    if (moved)
    {
        // Nothing may have been written in the old place, not even a file of defaults.
        EXPECT_EQ (fingerprint (target), "gone");
    }
    constexpr long long slack = 64 * 1024;   // the process's own small reads meanwhile
    // For the 2 GB file this allows 3 * 1,048,577 + 65,536 = 3,211,267 bytes; for a missing file
    // just the 65,536 of slack.
    EXPECT_LE (bytesRead, 3 * fileBytes + slack) << "read past the limit";
}
}   // namespace

TEST (HostileXmlFiles, EveryReaderFallsBackLeavesTheFileAndNeverBlocksOrOverreads)
{
    homeFile ("pad.wav").replaceWithText ("any regular file will do");
    const auto sparse = [] (const juce::File& target, const std::string&) {
        // Made with truncate, never written: it takes no disk space.
        std::ofstream (target.getFullPathName().toStdString());
        // The 2LL keeps the product, 2^31, from overflowing int. A failed ASSERT inside a Maker
        // leaves only that Maker, and the case goes on to its checks.
        ASSERT_EQ (::truncate (target.getFullPathName().toRawUTF8(), 2LL * 1024 * 1024 * 1024), 0);
    };
    // The inner lambda copies both strings, because it runs long after the temporaries passed here
    // are gone.
    const auto entity = [] (const std::string& definitions, const std::string& use) {
        return bytes ([=] (const std::string& root) {
            return "<!DOCTYPE " + root + " [" + definitions + "]>\n" + payload (root) + use + "</" + root + ">";
        });
    };
    // Each level multiplies by ten: a is 20 characters, b 200, c 2,000 and d 20,000.
    const auto laughs = "<!ENTITY a \"" + repeated ("ha", 10) + "\">" + "<!ENTITY b \"" + repeated ("&a;", 10) + "\">"
                        + "<!ENTITY c \"" + repeated ("&b;", 10) + "\">" + "<!ENTITY d \"" + repeated ("&c;", 10) + "\">";

    // Limits come in pairs, the last accepted value beside the first refused one: 1 MiB and one
    // byte more, depth 32 and 33. Some rows break two rules and so pin which reason is given: the
    // unclosed nested ones must report depth, and bad UTF-8 after a DOCTYPE must report the
    // DOCTYPE's reason. In the bytes C3 28, C3 announces a two-byte character, but 28 cannot
    // continue one.
    const HostileFile cases[] = {
        { "missing", nullptr, "" },
        { "valid", bytes ([] (const std::string& r) { return document (r); }), nullptr },
        { "UTF-8 byte-order mark", bytes ([] (const std::string& r) { return "\xef\xbb\xbf" + document (r); }), nullptr },
        { "0 bytes", bytes ([] (const std::string&) { return ""; }), "not XML" },
        { "declaration only", bytes ([] (const std::string&) { return "<?xml version=\"1.0\"?>\r\n"; }), "not XML" },
        { "exactly 1 MiB", bytes ([] (const std::string& r) { return document (r, 2, limitBytes); }), nullptr },
        { "1 MiB + 1", bytes ([] (const std::string& r) { return document (r, 2, limitBytes + 1); }), "too large" },
        { "2 GB sparse", sparse, "too large" },
        { "nesting at the limit", bytes ([] (const std::string& r) { return document (r, 32); }), nullptr },
        { "one over the limit", bytes ([] (const std::string& r) { return document (r, 33); }), "nested too deep" },
        { "50 000 nested", bytes ([] (const std::string& r) { return payload (r) + repeated ("<a>", 50000); }), "nested too deep" },
        { "300 000 nested", bytes ([] (const std::string& r) { return payload (r) + repeated ("<a>", 300000); }), "nested too deep" },
        { "billion laughs", entity (laughs, "&d;"), "external entities are not allowed" },
        { "recursive entity", entity ("<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">", "&a;"), "external entities are not allowed" },
        { "external entity /etc/passwd", entity ("<!ENTITY x SYSTEM \"/etc/passwd\">", "&x;"), "external entities are not allowed" },
        { "external DTD /dev/zero", bytes ([] (const std::string& r) { return "<!DOCTYPE " + r + " SYSTEM \"/dev/zero\">\n" + payload (r) + "&x;</" + r + ">"; }),
          "external entities are not allowed" },
        { "instruction inside the root", bytes ([] (const std::string& r) { return payload (r) + "<?x?>b</" + r + ">"; }),
          "processing instructions are not allowed" },
        { "invalid UTF-8", bytes ([] (const std::string& r) { return payload (r) + "\xc3\x28</" + r + ">"; }), "not UTF-8" },
        { "invalid UTF-8 after a DOCTYPE", bytes ([] (const std::string& r) { return "<!DOCTYPE " + r + ">\n" + payload (r) + "\xc3\x28</" + r + ">"; }),
          "external entities are not allowed" },
        { "UTF-16 with BOM", bytes ([] (const std::string& r) { return utf16WithByteOrderMark (document (r)); }), "not UTF-8" },
        { "a folder", [] (const juce::File& t, const std::string&) { t.createDirectory(); }, "not a regular file" },
        { "a FIFO without a writer", [] (const juce::File& t, const std::string&) { mkfifo (t.getFullPathName().toRawUTF8(), 0600); }, "not a regular file" },
        { "a link to /dev/zero", [] (const juce::File& t, const std::string&) { ASSERT_EQ (symlink ("/dev/zero", t.getFullPathName().toRawUTF8()), 0); }, "not a regular file" },
        { "no read permission", [] (const juce::File& t, const std::string& r) {
              // Written first and locked afterwards, since a file with mode 0 could not be opened
              // for writing without root's power.
              bytes ([] (const std::string& root) { return document (root); }) (t, r);
              chmod (t.getFullPathName().toRawUTF8(), 0); }, "unreadable" },
    };

    const auto settings = SettingsFile::location();
    const auto pads = getSamplePadsFile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Also clears away copies kept by the case before, because keptCopyOf accepts exactly one
        // match.
        settings.getParentDirectory().deleteRecursively();
        settings.getParentDirectory().createDirectory();
        SettingsFile::read();   // with no file: the next refusal is told even if the last was the same
        if (c.make != nullptr)
        {
            c.make (settings, SettingsFile::rootTag);
            c.make (pads, "TarnWickHubSamplePads");
        }

        XmlReadResult direct;
        std::unique_ptr<juce::XmlElement> settingsRoot;
        testing::internal::CaptureStderr();
        readAs (c, settings, [&] {
            // The direct read goes first, while the file is still at its path; by the end of this
            // call a movable refused file is gone from there.
            direct = readXmlFile (settings);
            settingsRoot = SettingsFile::read();
        });
        // Capture ends before the pads are read, so the text compared below comes from the
        // settings reads alone.
        const auto told = testing::internal::GetCapturedStderr();
        SamplePadFiles padFiles;
        readAs (c, pads, [&] { padFiles = findSamplePadFiles (pads); });

        const auto accepted = c.reason == nullptr;
        // Acceptance is tested first because its reason is a null pointer, which the next test
        // would dereference.
        EXPECT_EQ (direct.outcome, accepted ? Outcome::parsed : *c.reason == 0 ? Outcome::missing
                                                                               : Outcome::refused);
        EXPECT_EQ (direct.reason, juce::String (accepted ? "" : c.reason));
        EXPECT_EQ (SettingsFile::readText (settingsRoot.get(), "uiTheme", "Black"), accepted ? "Carbon" : "Black");
        EXPECT_EQ (padFiles[0], accepted ? homeFile ("pad.wav") : juce::File());
        // An accepted case has no reason text, so an empty one stands in to keep a null pointer
        // out of the string; the line is not compared then.
        const auto refusedLine = "Tarn Wick Hub: settings file \"" + settings.getFullPathName().toStdString() + "\" not used ("
                                 + (accepted ? "" : c.reason) + "); ";
        // Three endings: silence for a file that was read or missing, a line naming the kept copy
        // for one moved aside, and a line without a copy for the folder and the FIFO.
        if (accepted || *c.reason == 0)
            EXPECT_EQ (told, "");
        else if (movable (c))
            EXPECT_EQ (told, refusedLine + "kept as \"" + keptCopyOf (settings).getFileName().toStdString()
                                 + "\", using the defaults\n");
        else
            EXPECT_EQ (told, refusedLine + "using the defaults\n");
    }
}
