#pragma once

#include <juce_core/juce_core.h>

// Replacing a user's file without ever losing it: the new content is written
// beside the target (target name + ".tmp") and then renamed over it in one step,
// so the target holds either the whole old content or the whole new content,
// whatever fails or crashes on the way. Used by the settings, sample-pad and
// mapping writers.
// Message thread (or any thread, as long as one writer at a time owns a target).

// Renames `from` onto `to` in one step, replacing `to`; false when it could not.
using RenameFunction = bool (*) (const juce::File& from, const juce::File& to);

// The rename of the file system: atomic within one folder.
bool renameOver (const juce::File& from, const juce::File& to);

// Writes the document with the framework's XML writer in its default format
// (declaration, UTF-8, CR LF line ends) to target + ".tmp", synced to the disk,
// then renames that
// over the target; creates the target's folder when missing. On any failure the
// target is left byte for byte as it was, no temporary file stays behind, and
// the result is false. `rename` lets tests make the last step fail.
bool replaceFileWithXml (const juce::File& target, const juce::XmlElement& document,
                         RenameFunction rename = renameOver);

// The same for plain text, written as its UTF-8 bytes (no byte-order mark). The
// target's folder must exist: none is created.
bool replaceFileWithText (const juce::File& target, const juce::String& text, RenameFunction rename = renameOver);
