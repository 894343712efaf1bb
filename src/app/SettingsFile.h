#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// "settings.xml" in the application-data folder "Tarn Wick": the audio device,
// the colour theme, the display preferences and the compact player's background.
// Each reader takes what it owns from one parse; each writer re-reads the file
// and keeps every attribute it does not own, so writers never undo each other.
// A write goes to a file beside the target that is then renamed over it: a
// failed write leaves the previous file exactly as it was.
// Message thread only.
class SettingsFile
{
public:
    static constexpr const char* rootTag = "TarnWickHubSettings";

    static juce::File location();

    // The root element when the file passes the guarded reader (XmlFileReader.h,
    // default limits: 1 MiB, nesting 32) and its root is named rootTag (letter case
    // ignored); nullptr otherwise. A file that is there but refused is moved aside
    // as "settings.xml.refused-<date and time>" (RefusedFile.h) with one line on
    // standard error naming it, the copy and the reason, so the next writer starts
    // from the defaults without losing what the file held.
    static std::unique_ptr<juce::XmlElement> read();

    // Attribute readers: the fallback unless the value is what the key holds.
    // A null root gives the fallback.
    static juce::String readText (const juce::XmlElement* root, const juce::String& key,
                                  const juce::String& fallback = {});
    // Whole decimal numbers within 32 bits (colours are stored signed).
    static int readInt (const juce::XmlElement* root, const juce::String& key, int fallback);
    // Finite decimal numbers, with or without a point or an exponent; never
    // hexadecimal, whatever the locale.
    static double readDecimal (const juce::XmlElement* root, const juce::String& key, double fallback);

    // Keep-others write: starts from the current root (attributes in their order,
    // children too) or an empty one; `setAttributes` changes what this writer owns
    // (an existing attribute keeps its place, a new one goes last). Creates the
    // folder. False when the file could not be replaced.
    static bool writeKeepingOthers (const std::function<void (juce::XmlElement&)>& setAttributes);

    // Reset to defaults: a new file holding only uiTheme "Black", old file unread.
    static bool writeReset();

private:
    static bool replaceWith (const juce::XmlElement& root);
};
