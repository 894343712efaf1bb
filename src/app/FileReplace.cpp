#include "app/FileReplace.h"

#include <cstdio>

bool renameOver (const juce::File& from, const juce::File& to)
{
    // Not the framework's replaceFileIn: when its rename fails it falls back to a
    // copy over the target, and a copy that fails half-way can leave the target
    // cut short or deleted. A bare rename either replaces the file whole or leaves it.
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

bool replaceFileWithXml (const juce::File& target, const juce::XmlElement& document, RenameFunction rename)
{
    if (target.getParentDirectory().createDirectory().failed())
        return false;

    // A stale temporary from an interrupted save is simply written over.
    const auto temporary = target.getSiblingFile (target.getFileName() + ".tmp");
    if (document.writeTo (temporary) && rename != nullptr && rename (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}
