#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Cleans the texts a radio server sends (ICY headers, in-stream titles): bytes of
// unknown encoding and length. At most maxBytes bytes are kept; the text is taken
// as UTF-8 when it is valid UTF-8 (a sequence cut by the cap is dropped), else as
// Latin-1; control characters are dropped. Any thread.
namespace streamtext
{
constexpr size_t maxHeaderValueBytes = 1024;
constexpr size_t maxMetadataBytes = 4080;   // the longest block the ICY protocol can carry: 255 x 16

juce::String clean (const char* bytes, size_t numBytes, size_t maxBytes);
}   // namespace streamtext
