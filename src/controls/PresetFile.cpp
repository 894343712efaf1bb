/*
 * Reads, checks and writes preset XML while holding no state: each function works on its arguments
 * alone. A reader first gets the root element, or null, from readPresetFile, then takes each
 * number through readPresetNumber, which yields a value inside the caller's range or nothing.
 * Writing fixes the extension first, then hands the element to replaceFileWithXml.
 */
#include "controls/PresetFile.h"

#include "platform/FileReplace.h"
#include "platform/XmlFileReader.h"

#include <cmath>

namespace
{
constexpr int shownNameLength = 16;
constexpr int shortenedNameLength = 14;

// Written as a number: a sign, a digit or a point first ("1e3", "-2.5", ".5").
bool looksLikeNumber (const juce::String& text)
{
    // Blank text gives the terminating null here, which matches none of the tests below.
    const auto first = text.trimStart()[0];
    return juce::CharacterFunctions::isDigit (first) || first == '-' || first == '+' || first == '.';
}
}   // namespace

juce::String shortenPresetName (const juce::String& name)
{
    // A 17-character name becomes 14 characters and two points, so the result never exceeds 16.
    return name.length() <= shownNameLength ? name : name.substring (0, shortenedNameLength) + "..";
}

std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file, const juce::String& rootTag)
{
    // Presets are written at a few kilobytes: the reader's default limits (1 MiB,
    // nesting 32) leave them ample room.
    auto result = readXmlFile (file);
    // The outcome is tested first, so the root is dereferenced only after a successful parse.
    if (result.outcome != XmlReadResult::Outcome::parsed || ! result.root->getTagName().equalsIgnoreCase (rootTag))
        return nullptr;
    return std::move (result.root);
}

std::optional<double> readPresetNumber (const juce::XmlElement& preset, const juce::String& name,
                                        double lowest, double highest)
{
    if (! preset.hasAttribute (name))
        return std::nullopt;
    const auto text = preset.getStringAttribute (name);
    const auto value = text.getDoubleValue();
    // getDoubleValue turns "abc" into 0, which a preset could really hold, so the text itself is
    // tested as well.
    if (! looksLikeNumber (text) || ! std::isfinite (value))
        return std::nullopt;
    // With a range of 0..1, "1.7" gives 1.0 and "-3" gives 0.0.
    return juce::jlimit (lowest, highest, value);
}

juce::File writePresetFile (const juce::File& chosen, const juce::String& extension, const juce::XmlElement& preset)
{
    if (chosen == juce::File())
        return {};
    const auto target = chosen.withFileExtension (extension);
    return replaceFileWithXml (target, preset) ? target : juce::File();
}
