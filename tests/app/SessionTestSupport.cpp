/*
 * Alters and compares XML documents for the session tests, and writes test files under HOME. Both
 * the altering and the comparing are recursive walks: one rewrites attributes in place, the other
 * appends a line per mismatch to a string handed down by reference, extending the path as it
 * descends.
 */
#include "app/SessionTestSupport.h"

#include <cmath>

namespace test
{
namespace
{
bool isFixedAttribute (const juce::String& name)
{
    return name == "index" || name == "path";
}

// The kind of value is read off its text: a '.' or an 'e' makes it a float, so "0.5" becomes about
// 0.45, while "48" becomes "49". The flag test comes before the int step, so an int that holds 1
// turns into 0, not 2.
juce::String changedValue (const juce::String& text)
{
    if (text.containsChar ('.') || text.containsChar ('e'))
    {
        const auto value = static_cast<float> (text.getDoubleValue());
        return juce::String (static_cast<double> (value == 0.0f ? 0.1f : value * 0.9f));
    }
    if (text == "0" || text == "1")
        return text == "0" ? "1" : "0";
    return juce::String (text.getIntValue() + 1);
}

void changeChildren (juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
    {
        // Setting an attribute that already exists replaces its value in place, so the index stays
        // good during the loop.
        for (int i = 0; i < child->getNumAttributes(); ++i)
            if (! isFixedAttribute (child->getAttributeName (i)))
                child->setAttribute (child->getAttributeName (i), changedValue (child->getAttributeValue (i)));
        changeChildren (*child);
    }
}

bool sameValue (const juce::String& a, const juce::String& b)
{
    if (a == b)
        return true;
    // The tolerance is absolute up to 1 and grows with the value beyond that: 1.0e-6 at 0.5, but
    // 4.4e-4 at 440.
    const auto x = static_cast<float> (a.getDoubleValue()), y = static_cast<float> (b.getDoubleValue());
    return std::abs (x - y) <= 1.0e-6f * juce::jmax (1.0f, std::abs (x));
}

void compareElements (const juce::XmlElement& expected, const juce::XmlElement& actual, const juce::String& where,
                      std::string& out)
{
    for (int i = 0; i < expected.getNumAttributes(); ++i)
    {
        const auto name = expected.getAttributeName (i);
        const auto a = expected.getAttributeValue (i), b = actual.getStringAttribute (name, "(missing)");
        if (! sameValue (a, b))
            out += (where + "." + name + ": " + a + " != " + b + "\n").toStdString();
    }
    for (int i = 0; i < expected.getNumChildElements(); ++i)
    {
        // Children are paired by position, so the number in the path counts siblings of every tag.
        // A child with no partner gives one line and is not descended into.
        const auto* child = expected.getChildElement (i);
        const auto* other = actual.getChildElement (i);
        const auto childWhere = where + "/" + child->getTagName() + "[" + juce::String (i) + "]";
        if (other == nullptr)
            out += (childWhere + ": missing\n").toStdString();
        else
            compareElements (*child, *other, childWhere, out);
    }
}
}   // namespace

void changeEveryValue (juce::XmlElement& document)
{
    changeChildren (document);
}

std::string describeDifferences (const juce::XmlElement& expected, const juce::XmlElement& actual)
{
    std::string out;
    compareElements (expected, actual, expected.getTagName(), out);
    return out;
}

juce::String sessionText (const juce::String& sections, const juce::String& root)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " version=\"1\">" + sections + "</" + root + ">\n";
}

juce::File writeHomeText (const juce::String& name, const juce::String& text)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    file.getParentDirectory().createDirectory();
    // Written as UTF-8 without a byte order mark, and the null line ending leaves line breaks as
    // given.
    file.replaceWithText (text, false, false, nullptr);
    return file;
}
}   // namespace test
