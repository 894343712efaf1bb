#pragma once

#include <cstddef>

// One linear pass over the raw bytes of an XML document before the framework's
// parser sees them. That parser recurses once per nested element, follows DTDs,
// loops for ever on a processing instruction inside an element and misreads
// invalid UTF-8, so the scan refuses, in document order, the first of:
//   - bytes that are not UTF-8 (an overlong form, a surrogate, a cut sequence),
//   - a DOCTYPE or an entity declaration (no entity is ever expanded),
//   - a processing instruction other than the leading XML declaration,
//   - an element nested deeper than `maxDepth` (the root is depth 1),
//   - anything else that is not plain well-formed markup: control characters,
//     unknown entity references, references to NUL or past U+10FFFF, a '<'
//     inside a tag or an attribute value, text outside the root, a document cut
//     short.
// Where the scan accepts, the framework's parser never nests deeper than the scan
// counted. End-tag names are not matched against their start tags: the parser does
// not need that to stay safe, and callers check the elements they use.
// Any thread: reads only its arguments.
namespace xmlPreScan
{
constexpr const char* notXml = "not XML";
constexpr const char* notUtf8 = "not UTF-8";
constexpr const char* nestedTooDeep = "nested too deep";
constexpr const char* entitiesRefused = "external entities are not allowed";
constexpr const char* instructionsRefused = "processing instructions are not allowed";

// Null when the document may be parsed; otherwise one of the reasons above.
// A leading UTF-8 byte-order mark is allowed.
const char* findHazard (const char* data, size_t size, int maxDepth) noexcept;
}   // namespace xmlPreScan
