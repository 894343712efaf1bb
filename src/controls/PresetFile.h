#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// What every effect's preset files share, below any window: the name a preset
// screen shows, reading a preset through the guarded XML reader, its numbers,
// and writing one beside the old file before it replaces it. Message thread
// (any thread that may touch files, never an audio thread).

// A preset's name as a preset screen shows it: whole up to 16 characters, else
// its first 14 and "..".
juce::String shortenPresetName (const juce::String& name);

// A preset file's root element, or null when the file is not one: missing, or
// refused by the guarded XML reader with its default limits (over 1 MiB, nested
// deeper than 32, entities, not UTF-8, not XML, unreadable, not a plain file),
// or with a root other than `rootTag` (letter case ignored), so that a stray XML
// file is never taken for a preset.
std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file, const juce::String& rootTag);

// A number attribute of a preset: nothing when it is missing, is not written as
// a number ("abc") or is not finite ("nan", "inf", "1e999"), so that the reader's
// default applies; otherwise the value limited to lowest..highest.
std::optional<double> readPresetNumber (const juce::XmlElement& preset, const juce::String& name,
                                        double lowest, double highest);

// Writes `preset` to `chosen` with its extension replaced by `extension`, beside
// the old file first and then over it (FileReplace.h): a failed write leaves the
// old file as it was. Returns the file written, or an empty File on failure.
juce::File writePresetFile (const juce::File& chosen, const juce::String& extension, const juce::XmlElement& preset);
