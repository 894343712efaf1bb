// The guarded XML reader on documents in memory: what the pre-scan refuses and
// why, what it lets through to the parser, and that every file our own writer
// makes comes back whole.

#include "platform/FileReplace.h"
#include "platform/XmlFileReader.h"
#include "platform/PathBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using ReadOutcome = XmlReadResult::Outcome;

constexpr const char* parsed = nullptr;   // expected reason of a document that parses

std::string repeated (const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// `depth` elements nested in one another, closed; the innermost is self-closing.
std::string nestedDocument (int depth)
{
    return repeated ("<a>", depth - 1) + "<a/>" + repeated ("</a>", depth - 1);
}

juce::String reasonOf (const std::string& text, const XmlLimits& limits = {})
{
    const auto result = parseXmlBytes (text.data(), text.size(), limits);
    EXPECT_EQ (result.outcome == ReadOutcome::parsed, result.root != nullptr);
    EXPECT_NE (result.outcome, ReadOutcome::missing);
    return result.reason;
}
}   // namespace

TEST (XmlFileReader, PreScanRefusesWhatTheParserCannotSurviveAndPassesPlainXml)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        { "plain", "<r/>", parsed },
        { "byte-order mark and declaration", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<r/>\r\n", parsed },
        { "space before the declaration", " \n<?xml version=\"1.0\"?><r/>", parsed },
        { "comments, CDATA, references, quotes",
          "<!-- <a><a> --><r a='1' b=\"2 > 1 &amp; 'x'\"><!-- <b> --><![CDATA[<c><c> & ]]>"
          "t &amp;&lt;&gt;&quot;&apos;&#233;&#x1F600;&#9;</r><!-- after -->\n",
          parsed },
        { "non-ASCII text and values", "<r k=\"\xf0\x9f\x98\x80\">\xe2\x82\xac \xc3\xa9</r>", parsed },
        // What the parser would hang on, recurse through or look up.
        { "instruction inside the root", "<TarnWickHubSettings><?x?>b</TarnWickHubSettings>", "processing instructions are not allowed" },
        { "instruction before the root", "<?xml-stylesheet href=\"x\"?><r/>", "processing instructions are not allowed" },
        { "instruction after the root", "<r/><?x?>", "processing instructions are not allowed" },
        { "DOCTYPE", "<!DOCTYPE r><r/>", "external entities are not allowed" },
        { "doctype in lower case", "<!doctype r><r/>", "external entities are not allowed" },
        { "entity declared inside the root", "<r><!ENTITY x \"y\"></r>", "external entities are not allowed" },
        { "unknown entity", "<r>&foo;</r>", "not XML" },
        { "entity name holding markup", "<r>&<a><a>;</r>", "not XML" },
        { "upper-case entity", "<r>&AMP;</r>", "not XML" },
        { "character NUL", "<r a=\"&#0;\"/>", "not XML" },
        // The framework's writer makes one of a name's bytes ED A0 80: judged where it is used.
        { "surrogate reference", "<r a=\"&#55296;\">&#xDFFF;</r>", parsed },
        { "reference past U+10FFFF", "<r>&#x110000;</r>", "not XML" },
        { "reference of too many digits", "<r>&#00000065;</r>", "not XML" },
        { "empty reference", "<r>&#;</r>", "not XML" },
        { "reference without semicolon", "<r>&#x41</r>", "not XML" },
        { "'<' in an attribute", "<r a=\"<b><b>\"/>", "not XML" },
        { "quote without a name", "<r \"<b><b>\"></r>", "not XML" },
        { "unquoted attribute", "<r a=1/>", "not XML" },
        { "gap after '<'", "<r>< b/></r>", "not XML" },
        { "text after the root", "<r></r>junk", "not XML" },
        { "two roots", "<r/><r/>", "not XML" },
        { "text before the root", "x<r/>", "not XML" },
        { "cut short", "<r><a>", "not XML" },
        { "comment never closed", "<r><!-- x</r>", "not XML" },
        { "CDATA never closed", "<r><![CDATA[x</r>", "not XML" },
        { "no root", "<?xml version=\"1.0\"?>\n<!-- only -->", "not XML" },
        { "nothing", "", "not XML" },
        { "control character", "<r>\x01</r>", "not XML" },
        { "NUL byte", std::string ("<r>\0</r>", 8), "not XML" },
        { "overlong form", "<r>\xc0\x80</r>", "not UTF-8" },
        { "encoded surrogate", "<r a=\"\xed\xa0\x80\"/>", "not UTF-8" },
        { "past U+10FFFF", "<r>\xf4\x90\x80\x80</r>", "not UTF-8" },
        { "lone continuation byte in a name", "<r\x80/>", "not UTF-8" },
        { "sequence cut by the end", "<r/><!-- \xe2\x82", "not UTF-8" },
        { "Latin-1 in a comment", "<r><!-- caf\xe9 --></r>", "not UTF-8" },
        { "UTF-16 with BOM", std::string ("\xff\xfe<\0r\0/\0>\0", 10), "not UTF-8" },
        { "first fault wins", "<!DOCTYPE r>\xff<r/>", "external entities are not allowed" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (reasonOf (c.text), juce::String (c.reason));
    }
}

// Nesting counts every element, self-closing ones too; each format sets its own limits.
TEST (XmlFileReader, LimitsHoldExactlyAtTheirEdge)
{
    struct Case
    {
        const char* what;
        std::string text;
        XmlLimits limits;
        const char* reason;
    };
    const std::string playlistRow = "<Track path=\"/music/a track with a long name.flac\" bpm=\"87.5\" key=\"Am\"/>\n";
    const auto bigPlaylist = "<P><L><L><L><L><L><L>" + repeated (playlistRow, 30000) + "</L></L></L></L></L></L></P>";
    const Case cases[] = {
        { "32 deep", nestedDocument (32), {}, parsed },
        { "33 deep", nestedDocument (33), {}, "nested too deep" },
        { "self-closing 33rd", "<a>" + nestedDocument (32) + "</a>", {}, "nested too deep" },
        { "50 000 deep, never closed", repeated ("<a>", 50000), {}, "nested too deep" },
        { "exactly the size", "<r>" + std::string (1000 - 7, 'x') + "</r>", { 1000, 32 }, parsed },
        { "one byte over", "<r>" + std::string (1000 - 6, 'x') + "</r>", { 1000, 32 }, "too large" },
        { "2 MiB playlist, 8 deep", bigPlaylist, { 64 * 1024 * 1024, 8 }, parsed },
        { "playlist 9 deep", "<x>" + bigPlaylist + "</x>", { 64 * 1024 * 1024, 8 }, "nested too deep" },
        { "2 MiB over the default size", bigPlaylist, {}, "too large" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (reasonOf (c.text, c.limits), juce::String (c.reason));
    }
}

// Whatever a user types into a name or a path, the file our writer makes from it
// is read back whole: the guard must never refuse a file of the program's own.
TEST (XmlFileReader, EveryFileOurWriterMakesReadsBackWhole)
{
    juce::String everyAscii;
    for (juce::juce_wchar c = 1; c < 128; ++c)
        everyAscii += juce::String::charToString (c);

    juce::XmlElement root ("TarnWickHubSession");
    root.setAttribute ("ascii", everyAscii);
    root.setAttribute ("unicode", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xf0\x9f\x98\x80 \xef\xbf\xbd \xef\xbf\xbe")));
    root.setAttribute ("long", juce::String::repeatedString ("/a/path", 20000));
    // A file name's bytes that are an encoded surrogate, held as the listing gave them.
    root.setAttribute ("surrogate", stringFromBytes ("/m/\xed\xa0\x80.wav", 10));
    auto* element = &root;
    for (int depth = 2; depth <= 32; ++depth)
    {
        element = element->createNewChildElement ("Level" + juce::String (depth));
        element->setAttribute ("depth", depth);
    }
    // The parser reads a line end in text as one '\n', as XML asks.
    element->addTextElement ("text < & > \" ' " + everyAscii.removeCharacters ("\r"));

    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("own.xml");
    ASSERT_TRUE (replaceFileWithXml (file, root));
    const auto result = readXmlFile (file);
    ASSERT_EQ (result.outcome, ReadOutcome::parsed) << result.reason;
    EXPECT_TRUE (result.root->isEquivalentTo (&root, false));
}
