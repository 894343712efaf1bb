#include "platform/StreamText.h"

#include <gtest/gtest.h>

#include <string>

TEST (StreamText, TagBytesBecomeCleanUtf8)
{
    struct Case
    {
        std::string bytes;
        size_t maxBytes;
        const char* expectedUtf8;
    };
    const Case cases[] = {
        { "Dub \xe2\x99\xaa Caf\xc3\xa9", 1024, "Dub \xe2\x99\xaa Caf\xc3\xa9" },   // valid UTF-8 stays
        { "Caf\xe9 Ol\xe9", 1024, "Caf\xc3\xa9 Ol\xc3\xa9" },                       // Latin-1 when not UTF-8
        { "A\x01"
          "B\tC\r\nD\x7f"
          "E",
          1024, "ABCDE" },                      // control characters dropped
        { "Latin\x85One", 1024, "LatinOne" },   // C1 controls too
        { "Title\0padding", 1024, "Title" },    // a NUL ends the text
        { "abcdefgh", 5, "abcde" },             // capped
        { "ab\xe2\x99\xaa", 4, "ab" },          // a sequence cut by the cap is dropped
        { "", 1024, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedUtf8);
        EXPECT_EQ (streamtext::clean (c.bytes.data(), c.bytes.size(), c.maxBytes), juce::String::fromUTF8 (c.expectedUtf8));
    }
    EXPECT_EQ (streamtext::clean (nullptr, 10, 1024), juce::String());
}
