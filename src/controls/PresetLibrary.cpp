/*
 * Ties one kind of preset file to its extension, root tag and case rule, which are set at
 * construction and applied to the files the caller names. Listing, reading and the plain write run
 * on the caller's thread, while writeLater hands a snapshot to a FileWorker. The shown name is
 * separate state that reading and writing leave alone, so the caller sets it once a preset has
 * been applied.
 */
#include "controls/PresetLibrary.h"

#include "platform/AppFolders.h"
#include "platform/FileReplace.h"
#include "platform/Notices.h"

PresetLibrary::PresetLibrary (juce::String extension, juce::String root, Root caseOfRoot)
    : fileExtension (std::move (extension)), rootTag (std::move (root)), rootCase (caseOfRoot)
{
}

juce::Array<juce::File> PresetLibrary::list() const
{
    return listPresetFiles (fileExtension);
}

std::unique_ptr<juce::XmlElement> PresetLibrary::read (const juce::File& file) const
{
    if (file == juce::File())
        return nullptr;
    auto preset = readPresetFile (file, rootTag);
    // readPresetFile ignores letter case, so a root "eqpreset" gets past it for "EQPreset" and is
    // refused only here, when the rule is exact.
    if (preset != nullptr && rootCase == Root::exact && preset->getTagName() != rootTag)
        return nullptr;
    return preset;
}

juce::File PresetLibrary::write (const juce::File& chosen, const juce::XmlElement& preset) const
{
    return writePresetFile (chosen, fileExtension, preset);
}

void PresetLibrary::writeLater (const juce::File& chosen, juce::XmlElement preset,
                                std::function<void (const juce::File&)> written)
{
    if (chosen == juce::File())
        return;
    const auto target = chosen.withFileExtension (fileExtension);
    // Shared, so that copying the job copies no XML and the element lives as long as the job needs
    // it.
    auto snapshot = std::make_shared<const juce::XmlElement> (std::move (preset));
    FileWorker::Completion told;
    // The target is captured by value because this runs after writeLater has returned.
    if (written)
        told = [target, written = std::move (written)] (bool done) { written (done ? target : juce::File()); };
    saves().run (
        target.getFullPathName(),
        [target, snapshot] {
            // Told here, on the file thread, so the performer hears of it even
            // when the panel has gone meanwhile.
            const auto replaced = replaceFileWithXml (target, *snapshot);
            if (! replaced)
                tellNotSaved ("Preset", target, replaced.failure);
            return replaced.done;
        },
        std::move (told));
}

FileWorker& PresetLibrary::saves()
{
    // No lock guards this creation, so first use belongs on the message thread.
    if (saveThread == nullptr)
        saveThread = std::make_unique<FileWorker>();
    return *saveThread;
}

bool PresetLibrary::remove (const juce::File& file)
{
    // A folder fails the first test, so deleteFile is reached only for a plain file.
    return file.existsAsFile() && file.deleteFile();
}

juce::String PresetLibrary::screenText() const
{
    return shown.isEmpty() ? juce::String ("PRESET") : shortenPresetName (shown);
}
