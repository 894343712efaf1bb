#include "ui/effects/PresetFiles.h"

#include "app/FileReplace.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace
{
constexpr int shownNameLength = 16;
constexpr int shortenedNameLength = 14;

// Presets are written at a few kilobytes; anything near these is not ours.
constexpr size_t maxPresetBytes = 1024 * 1024;
constexpr int maxPresetNesting = 32;

// Nesting of a document's elements, counted on the raw text: every "<name" opens,
// every "</" and "/>" closes. Good enough to refuse what would overflow the parser.
int deepestNesting (const juce::String& text)
{
    int depth = 0, deepest = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p, next = *(p + 1);
        if (c == '<' && next == '/')
            --depth;
        else if (c == '/' && next == '>')
            --depth;
        else if (c == '<' && next != '!' && next != '?')
            deepest = std::max (deepest, ++depth);
    }
    return deepest;
}

// The one place a preset file's bytes become XML: a plain file of at most
// 1 MiB, without DOCTYPE or processing instructions past the declaration and not
// nested deeper than the parser can take, parsed from memory (never from the
// file, so nothing outside it is ever read).
std::unique_ptr<juce::XmlElement> readGuardedXml (const juce::File& file)
{
    std::error_code error;
    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return nullptr;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;
    juce::MemoryBlock bytes;
    // One byte more than allowed tells an over-long file, however it grew.
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxPresetBytes + 1));
    if (bytes.getSize() > maxPresetBytes
        || ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()))
        return nullptr;

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    const auto body = text.trimStart().startsWith ("<?xml") ? text.fromFirstOccurrenceOf ("?>", false, false) : text;
    if (body.contains ("<!DOCTYPE") || body.contains ("<!ENTITY") || body.contains ("<?")
        || deepestNesting (body) > maxPresetNesting)
        return nullptr;
    return juce::parseXML (text);
}

// Written as a number: a sign, a digit or a point first ("1e3", "-2.5", ".5").
bool looksLikeNumber (const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return juce::CharacterFunctions::isDigit (first) || first == '-' || first == '+' || first == '.';
}
} // namespace

juce::String shortenPresetName (const juce::String& name)
{
    return name.length() <= shownNameLength ? name : name.substring (0, shortenedNameLength) + "..";
}

std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file, const juce::String& rootTag)
{
    auto root = readGuardedXml (file);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag))
        return nullptr;
    return root;
}

std::optional<double> readPresetNumber (const juce::XmlElement& preset, const juce::String& name,
                                        double lowest, double highest)
{
    if (! preset.hasAttribute (name))
        return std::nullopt;
    const auto text = preset.getStringAttribute (name);
    const auto value = text.getDoubleValue();
    if (! looksLikeNumber (text) || ! std::isfinite (value))
        return std::nullopt;
    return juce::jlimit (lowest, highest, value);
}

juce::File writePresetFile (const juce::File& chosen, const juce::String& extension, const juce::XmlElement& preset)
{
    if (chosen == juce::File())
        return {};
    const auto target = chosen.withFileExtension (extension);
    return replaceFileWithXml (target, preset) ? target : juce::File();
}

PresetFileMenuIds::Item PresetFileMenuIds::decode (int id, int fileCount) const noexcept
{
    if (id < first)
        return {};
    const auto offset = id - first;
    const auto index = offset / 2;
    if (index >= fileCount)
        return {};
    return { offset % 2 == 0 ? Action::load : Action::remove, index };
}

void addSavedPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& files, PresetFileMenuIds ids)
{
    if (files.isEmpty())
        return;
    menu.addSeparator();
    menu.addSectionHeader ("Saved Presets");
    juce::PopupMenu deleteMenu;
    for (int i = 0; i < files.size(); ++i)
    {
        const auto name = files.getReference (i).getFileNameWithoutExtension();
        menu.addItem (ids.loadId (i), name);
        deleteMenu.addItem (ids.deleteId (i), name);
    }
    menu.addSeparator();
    menu.addSubMenu ("Delete Preset", deleteMenu);
}

void askToDeletePreset (PresetDialogs& dialogs, const juce::File& file, std::function<void (bool)> afterwards)
{
    const auto name = file.getFileNameWithoutExtension();
    dialogs.ask ({ "Delete Preset", "Delete \"" + name + "\"?", "Delete", "Cancel" },
                 [file, afterwards = std::move (afterwards)] (bool confirmed) {
                     const auto deleted = confirmed && file.existsAsFile() && file.deleteFile();
                     if (afterwards)
                         afterwards (deleted);
                 });
}
