// The companion mapping document beside a session file: the controller and key
// mappings the session was played with. It is written with the session
// (SessionDocument.h, writeSessionFiles); here it is read back.
#include "ui/main/MainComponent.h"

#include "app/RefusedFile.h"
#include "app/SessionDocument.h"
#include "midi/MappingDocument.h"

std::unique_ptr<juce::XmlElement> MainComponent::readSessionCompanion (const juce::File& sessionFile)
{
    // A companion written after its session belongs to a save cut off before it
    // replaced the session: it is not this session's.
    const auto companion = getSessionCompanionFile (sessionFile);
    if (companion.existsAsFile() && ! isCompanionOfSession (sessionFile, companion))
    {
        tellRefusedFile (companion, "session mapping file", "newer than its session");
        return {};
    }
    return readMappingDocument (companion);
}

void MainComponent::applySessionMappings (const juce::File& sessionFile, const juce::XmlElement* mappings)
{
    // A missing, unreadable or foreign companion leaves the current mappings;
    // loaded ones reach the mapping file only at its next save.
    if (mappings != nullptr)
        midiMapper.readFromXml (*mappings);
    if (onSessionMappings)
        onSessionMappings (false, getSessionCompanionFile (sessionFile));
}
