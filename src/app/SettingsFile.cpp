#include "platform/Notices.h"
#include "app/SettingsFile.h"

#include "platform/FileReplace.h"
#include "platform/RefusedFile.h"
#include "platform/XmlFileReader.h"
#include "platform/UserFolders.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
constexpr const char* fileName = "settings.xml";

// The text of a present attribute, trimmed; empty when the root or key is missing.
juce::String rawValue (const juce::XmlElement* root, const juce::String& key)
{
    if (root == nullptr || ! root->hasAttribute (key))
        return {};
    return root->getStringAttribute (key).trim();
}

}   // namespace

juce::File SettingsFile::location()
{
    return getAppDataFolder().getChildFile (fileName);
}

std::unique_ptr<juce::XmlElement> SettingsFile::read()
{
    const auto file = location();
    auto result = readXmlFile (file);
    if (result.outcome == XmlReadResult::Outcome::parsed && ! result.root->getTagName().equalsIgnoreCase (rootTag))
        result = { XmlReadResult::Outcome::refused, nullptr, "its root element is not " + juce::String (rootTag) };
    // Moved aside before any writer can replace it: the next write then starts
    // from the defaults, and the performer's settings stay in the kept copy.
    if (result.outcome == XmlReadResult::Outcome::refused)
        keepRefusedFile (file, "settings file", result.reason);
    return std::move (result.root);
}

juce::String SettingsFile::readText (const juce::XmlElement* root, const juce::String& key, const juce::String& fallback)
{
    if (root == nullptr || ! root->hasAttribute (key))
        return fallback;
    return root->getStringAttribute (key);
}

int SettingsFile::readInt (const juce::XmlElement* root, const juce::String& key, int fallback)
{
    const auto text = rawValue (root, key);
    if (text.isEmpty())
        return fallback;

    // The whole text must be one decimal integer: "1e999", "12abc" and "nan" are not.
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    errno = 0;
    const auto value = std::strtoll (utf8.c_str(), &end, 10);
    if (errno != 0 || end == utf8.c_str() || *end != '\0'
        || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int> (value);
}

double SettingsFile::readDecimal (const juce::XmlElement* root, const juce::String& key, double fallback)
{
    const auto text = rawValue (root, key);
    if (text.isEmpty())
        return fallback;

    // The whole text must be one decimal number ("48000.0", "-1.5", "4.41e4"): not
    // hexadecimal ("0x7fffffff" is no sample rate), not "inf" or "nan", and read
    // the same whatever the user's locale writes as a decimal point.
    auto utf8 = text.toStdString();
    if (utf8.size() > 1 && utf8[0] == '+' && utf8[1] != '-')
        utf8.erase (0, 1);
    double value = 0.0;
    const auto* end = utf8.data() + utf8.size();
    const auto [stop, error] = std::from_chars (utf8.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || ! std::isfinite (value))
        return fallback;
    return value;
}

bool SettingsFile::writeKeepingOthers (const std::function<void (juce::XmlElement&)>& setAttributes)
{
    auto root = read();
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (rootTag);
    if (setAttributes)
        setAttributes (*root);
    return replaceWith (*root);
}

bool SettingsFile::writeReset()
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("uiTheme", "Black");
    return replaceWith (root);
}

bool SettingsFile::replaceWith (const juce::XmlElement& root)
{
    // Every writer's choice (a theme, a colour, the audio device) is lost at the
    // next start when this fails: the performer is told now.
    const auto written = replaceFileWithXml (location(), root);
    if (! written)
        tellNotSaved ("Settings", location(), written.failure);
    return written;
}
