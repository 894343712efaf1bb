#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>
#include <limits>
#include <variant>

// One attribute of a session section bound to the member it saves and restores,
// so each section's writer and reader walk the same list and cannot drift apart.
// A float is written through the framework's double setter, a flag as 0 or 1, an
// int as decimal text. On reading, a missing attribute or one whose value is not
// a finite float (nan, inf, 1e999, -1e300) takes `fallback`; a float is then
// limited to minimum..maximum, so nothing a hostile file holds reaches the
// engine unchecked.
// Message thread.
struct SessionField
{
    using Member = std::variant<std::atomic<float>*, std::atomic<bool>*, std::atomic<int>*, float*, bool*, int*>;

    juce::String name;
    Member member;
    float fallback = 0.0f;
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
};

using SessionFields = std::vector<SessionField>;

void writeSessionFields (juce::XmlElement& section, const SessionFields& fields);
void readSessionFields (const juce::XmlElement& section, const SessionFields& fields);

// The single values beneath the tables, for the sections' own extras.
void writeSessionFloat (juce::XmlElement& section, const juce::String& name, float value);
void writeSessionFlag (juce::XmlElement& section, const juce::String& name, bool value);
// A finite float limited to minimum..maximum, else fallback.
float readSessionFloat (const juce::XmlElement& section, const juce::String& name, float fallback,
                        float minimum = std::numeric_limits<float>::lowest(),
                        float maximum = std::numeric_limits<float>::max());
bool readSessionFlag (const juce::XmlElement& section, const juce::String& name, bool fallback);
int readSessionInt (const juce::XmlElement& section, const juce::String& name, int fallback);
// The `index` of a Band, Pad, Deck or Slot child, or -1 when it is missing, not
// written in digits, or outside 0..count-1.
int readSessionIndex (const juce::XmlElement& child, int count);
// A path as the session stores it (platform/PathBytes.h): plain text as it is,
// any other name's bytes in a file URI; read back to the same bytes, or empty
// when the stored text is malformed (that one place is left as if unnamed).
juce::String readSessionPath (const juce::XmlElement& element, const juce::String& name = "path");
void writeSessionPath (juce::XmlElement& element, const juce::String& path, const juce::String& name = "path");
// An absolute path of an existing regular file, else empty: paths in a session
// are never resolved against the working folder, and a pipe or device is refused.
juce::String readSessionFilePath (const juce::XmlElement& element, const juce::String& name = "path");
// The element names a file by absolute path and no regular file is there now
// (moved, deleted, on a drive not plugged in).
bool isMissingSessionFile (const juce::XmlElement& element, const juce::String& name = "path");
