// The companion mapping document beside a session file: the controller and key
// mappings the session was played with.
#include "ui/main/MainComponent.h"

#include "app/FileReplace.h"
#include "midi/MappingDocument.h"

void MainComponent::writeSessionMappings (const juce::File& companion)
{
    // Written with every save, also with no mappings, so a session never picks
    // up an older companion's mappings. A failed write keeps the old companion
    // and is silent: the session itself was saved.
    if (const auto document = makeMappingDocument (midiMapper))
        replaceFileWithXml (companion, *document);
    if (onSessionMappings)
        onSessionMappings (true, companion);
}

void MainComponent::readSessionMappings (const juce::File& companion)
{
    // A missing, unreadable or foreign companion leaves the current mappings;
    // loaded ones reach the mapping file only at its next save.
    if (const auto root = readMappingDocument (companion))
        midiMapper.readFromXml (*root);
    if (onSessionMappings)
        onSessionMappings (false, companion);
}
