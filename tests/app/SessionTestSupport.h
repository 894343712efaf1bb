#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Helpers for the session tests: documents changed value by value and compared
// attribute by attribute, so a member that one side forgets shows up by name.
namespace test
{
// Moves every value of the document away from what it holds: a flag flips, an
// int grows by one, a float becomes 0.9 x itself (0.1 when it is 0). Root
// attributes, `index` and `path` stay.
void changeEveryValue (juce::XmlElement& document);

// "Section[child].attribute: a != b" for each attribute that differs between
// the two documents (floats compared as floats, within a millionth), one line each.
std::string describeDifferences (const juce::XmlElement& expected, const juce::XmlElement& actual);

// A session document of these sections under `root`, as text.
juce::String sessionText (const juce::String& sections, const juce::String& root = "TarnWickHubSession");

// Writes text (or bytes) into HOME under `name` and returns the file.
juce::File writeHomeText (const juce::String& name, const juce::String& text);
}   // namespace test
