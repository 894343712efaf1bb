// The companion mapping document beside a session file: the controller and key
// mappings the session was played with.
#include "ui/main/MainComponent.h"

void MainComponent::writeSessionMappings (const juce::File& companion)
{
    if (onSessionMappings)
        onSessionMappings (true, companion);
}

void MainComponent::readSessionMappings (const juce::File& companion)
{
    if (onSessionMappings)
        onSessionMappings (false, companion);
}
