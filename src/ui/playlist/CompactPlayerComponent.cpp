#include "ui/playlist/CompactPlayerComponent.h"

#include "app/SettingsFile.h"

CompactPlayerComponent::CompactPlayerComponent()
{
    // A missing or foreign file leaves the colour as it is.
    if (const auto settings = SettingsFile::read())
        compactBg = static_cast<juce::uint32> (
            SettingsFile::readInt (settings.get(), "compactBg", static_cast<int> (defaultBackground)));
}

int CompactPlayerComponent::getCompactHeight() const noexcept
{
    return baseHeight + (crossoverPadsShown ? padsSectionHeight : 0) + (playlistShown ? playlistHeight : 0);
}

void CompactPlayerComponent::setSectionsShown (bool crossoverPads, bool playlist)
{
    if (crossoverPads == crossoverPadsShown && playlist == playlistShown)
        return;
    crossoverPadsShown = crossoverPads;
    playlistShown = playlist;
    if (onHeightChanged)
        onHeightChanged (getCompactHeight());
}

void CompactPlayerComponent::setBackgroundColour (juce::uint32 argb)
{
    compactBg = argb;
    SettingsFile::writeKeepingOthers ([argb] (juce::XmlElement& root) {
        root.setAttribute ("compactBg", static_cast<int> (argb));   // signed decimal ARGB
    });
    repaint();
}

void CompactPlayerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (compactBg));
}
