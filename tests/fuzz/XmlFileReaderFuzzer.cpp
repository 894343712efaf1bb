// libFuzzer target for the guarded XML reader: any bytes, as a file on disk may
// hold them, go through the pre-scan and, where it accepts, the framework's
// parser. A crash, a hang, a sanitizer report or a broken promise below is a find.

#include "platform/XmlFileReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// Element levels of a parsed tree, the root being one (text is no level).
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The default limits (settings, pads, presets) and the tightest later format
    // (sessions and playlists: nesting 8), so both edges of the depth count are hit.
    for (const auto limits : { XmlLimits {}, XmlLimits { 64 * 1024 * 1024, 8 } })
    {
        const auto result = parseXmlBytes (data, size, limits);
        const auto parsed = result.outcome == XmlReadResult::Outcome::parsed;
        if (parsed != (result.root != nullptr) || parsed == result.reason.isNotEmpty()
            || result.outcome == XmlReadResult::Outcome::missing)
            std::abort();
        // The promise the pre-scan makes: the parser never nests deeper than it counted.
        if (parsed && depthOf (*result.root) > limits.maxDepth)
            std::abort();
    }
    return 0;
}
