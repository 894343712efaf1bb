/*
 * Moves values between the engine's members and the attributes of a session's XML elements. The
 * two list functions walk a SessionFields list in order and let std::visit pick the code for each
 * member's type, which for floats and flags ends in the same single-value functions that the
 * sections call directly. Readers report no error: unusable input turns into a fallback, an index
 * of -1 or an empty path, and the caller decides what that means. The path functions also look at
 * the disk, so their answer holds for the moment of the call.
 */
#include "app/SessionFields.h"

#include "platform/PathBytes.h"
#include "platform/RegularFile.h"

#include <cmath>

namespace
{
// Overloads that let std::visit write and read each member kind.
struct FieldWriter
{
    juce::XmlElement& section;
    const SessionField& field;

    // The pointer type picks the overload, and std::visit needs one for every alternative of
    // SessionField::Member. A new alternative will not compile until both this struct and
    // FieldReader handle it.
    void operator() (std::atomic<float>* member) const { writeSessionFloat (section, field.name, member->load()); }
    void operator() (float* member) const { writeSessionFloat (section, field.name, *member); }
    void operator() (std::atomic<bool>* member) const { writeSessionFlag (section, field.name, member->load()); }
    void operator() (bool* member) const { writeSessionFlag (section, field.name, *member); }
    void operator() (std::atomic<int>* member) const { section.setAttribute (field.name, member->load()); }
    void operator() (int* member) const { section.setAttribute (field.name, *member); }
};

struct FieldReader
{
    const juce::XmlElement& section;
    const SessionField& field;

    float value() const { return readSessionFloat (section, field.name, field.fallback, field.minimum, field.maximum); }
    void operator() (std::atomic<float>* member) const { member->store (value()); }
    void operator() (float* member) const { *member = value(); }
    // The fallback is a float for every kind of member, so for a flag 0 means off and any other
    // number on.
    bool flag() const { return readSessionFlag (section, field.name, field.fallback != 0.0f); }
    void operator() (std::atomic<bool>* member) const { member->store (flag()); }
    void operator() (bool* member) const { *member = flag(); }
    // A fallback of 3 is held as 3.0f and cast back to 3; minimum and maximum apply to floats
    // alone.
    int integer() const { return readSessionInt (section, field.name, static_cast<int> (field.fallback)); }
    void operator() (std::atomic<int>* member) const { member->store (integer()); }
    void operator() (int* member) const { *member = integer(); }
};
}   // namespace

void writeSessionFields (juce::XmlElement& section, const SessionFields& fields)
{
    for (const auto& field : fields)
        std::visit (FieldWriter { section, field }, field.member);
}

// Stores through each field's pointer, so no setter runs. A section whose members feed derived
// state has to make its update calls afterwards.
void readSessionFields (const juce::XmlElement& section, const SessionFields& fields)
{
    for (const auto& field : fields)
        std::visit (FieldReader { section, field }, field.member);
}

void writeSessionFloat (juce::XmlElement& section, const juce::String& name, float value)
{
    section.setAttribute (name, static_cast<double> (value));
}

void writeSessionFlag (juce::XmlElement& section, const juce::String& name, bool value)
{
    section.setAttribute (name, value ? 1 : 0);
}

float readSessionFloat (const juce::XmlElement& section, const juce::String& name, float fallback, float minimum,
                        float maximum)
{
    if (! section.hasAttribute (name))
        return fallback;
    const auto wide = section.getDoubleAttribute (name, fallback);
    // Narrowed before the test: 1e300 is a finite double but an infinite float.
    const auto value = static_cast<float> (wide);
    if (! std::isfinite (wide) || ! std::isfinite (value))
        return fallback;
    // With limits 0 and 4 a stored 5 gives 4. The fallback returns above skip this step, so a
    // fallback is handed back exactly as given.
    return juce::jlimit (minimum, maximum, value);
}

bool readSessionFlag (const juce::XmlElement& section, const juce::String& name, bool fallback)
{
    return section.getBoolAttribute (name, fallback);
}

int readSessionInt (const juce::XmlElement& section, const juce::String& name, int fallback)
{
    return section.getIntAttribute (name, fallback);
}

int readSessionIndex (const juce::XmlElement& child, int count)
{
    // Digits only: "abc" or "" must not read as 0 and land on the first slot.
    const auto text = child.getStringAttribute ("index").trim();
    // Three digits at most keeps getIntValue far from overflow, and the digit test also turns away
    // a minus sign.
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return -1;
    const auto index = text.getIntValue();
    // With a count of 2, the text 1 gives 1 and the text 2 gives -1.
    return index < count ? index : -1;
}

juce::String readSessionPath (const juce::XmlElement& element, const juce::String& name)
{
    return pathFromStoredText (element.getStringAttribute (name));
}

void writeSessionPath (juce::XmlElement& element, const juce::String& path, const juce::String& name)
{
    element.setAttribute (name, storedPathText (path));
}

juce::String readSessionFilePath (const juce::XmlElement& element, const juce::String& name)
{
    const auto path = readSessionPath (element, name);
    return isRegularFile (path) ? path : juce::String();
}

bool isMissingSessionFile (const juce::XmlElement& element, const juce::String& name)
{
    const auto path = readSessionPath (element, name);
    // Empty, malformed or relative text does not count as missing, so loadDeckFile keeps the
    // deck's tune in those cases and unloads it just for an absolute path with no regular file.
    return isAbsoluteFilePath (path) && ! isRegularFile (path);
}
