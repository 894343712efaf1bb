#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Every reader of an XML file from disk goes through readXmlFile: settings, sample
// pads, and each later format (presets, sessions, mappings, playlists) with its own
// limits. A file a performer was sent, or one a crash or another program left
// behind, must never crash or freeze the program, so the reader
//   - opens without blocking and reads only regular files (a folder, a pipe or a
//     device in the file's place is refused unread),
//   - refuses a file over the size limit without reading past it,
//   - checks the raw bytes in one linear pass (XmlPreScan.h) before the framework's
//     parser sees them: UTF-8 only, no DOCTYPE or entities, no processing
//     instruction but the leading declaration, nesting within the limit,
//   - hands the parser the checked text, never the file, so nothing outside the
//     file is ever read.
// A refusal leaves the file on disk untouched; what to do next (defaults, a
// message) is the caller's decision.
// Any thread: it touches nothing shared, so readers may run on background threads.

struct XmlLimits
{
    size_t maxBytes = 1024 * 1024;   // larger files are refused unread
    int maxDepth = 32;               // elements nested deeper are refused; the root is depth 1
};

struct XmlReadResult
{
    enum class Outcome
    {
        parsed,    // root holds the document's root element
        missing,   // no file there: not an error, a first start
        refused    // the file is there but not used; reason says why
    };

    Outcome outcome = Outcome::missing;
    std::unique_ptr<juce::XmlElement> root;
    // Empty unless refused: "too large", "not XML", "not UTF-8", "nested too deep",
    // "external entities are not allowed", "processing instructions are not allowed",
    // "not a regular file" or "unreadable".
    juce::String reason;
};

XmlReadResult readXmlFile (const juce::File& file, const XmlLimits& limits = {});

// The same checks and parse for a document already in memory (bytes from
// elsewhere, the fuzz target). Never missing.
XmlReadResult parseXmlBytes (const void* data, size_t size, const XmlLimits& limits = {});
