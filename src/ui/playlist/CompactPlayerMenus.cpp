#include "ui/playlist/CompactPlayerComponent.h"

#include "app/SettingsFile.h"

// The menus and the equaliser preset list come next; the colour is read and
// written as before.

void CompactPlayerComponent::rebuildEqPresetList() {}
void CompactPlayerComponent::stepEqPreset (int) {}
void CompactPlayerComponent::applyEqPreset (const EqPresetMenuEntry&) {}
void CompactPlayerComponent::showEqPresetMenu() {}
void CompactPlayerComponent::showRadioMenu() {}
void CompactPlayerComponent::showPadMenu (int) {}
void CompactPlayerComponent::chooseSampleForPad (int) {}
void CompactPlayerComponent::showBackgroundMenu() {}
void CompactPlayerComponent::showCustomColourChooser() {}

void CompactPlayerComponent::loadBackgroundColour()
{
    // A missing or foreign file leaves the colour as it is.
    if (const auto settings = SettingsFile::read())
        compactBackgroundColour = static_cast<juce::uint32> (
            SettingsFile::readInt (settings.get(), "compactBg", static_cast<int> (defaultBackground)));
}

void CompactPlayerComponent::saveBackgroundColour()
{
    const auto argb = compactBackgroundColour;
    SettingsFile::writeKeepingOthers ([argb] (juce::XmlElement& root) {
        root.setAttribute ("compactBg", static_cast<int> (argb));   // signed decimal ARGB
    });
}

void CompactPlayerComponent::changeListenerCallback (juce::ChangeBroadcaster*) {}
