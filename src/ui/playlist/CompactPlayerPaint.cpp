#include "ui/playlist/CompactPlayerComponent.h"

void CompactPlayerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (compactBackgroundColour));
}
