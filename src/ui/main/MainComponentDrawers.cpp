// The drawers, call-outs and menus the header, the decks and the MIDI targets
// open. Until the drawer, window or menu each one opens exists, it does nothing.
#include "ui/main/MainComponent.h"

void MainComponent::showCueDeviceMenu() {}

void MainComponent::showSirenSlotMenu() {}

void MainComponent::togglePlaylistDrawer() {}

void MainComponent::closePlaylistDrawer() {}

void MainComponent::toggleMasterDrawer() {}

// Without an input drawer there is nothing for MIC, LINE or EXT IN to show:
// none of them stays lit.
void MainComponent::showMicSettings()
{
    for (auto* button : { &micButton, &lineButton, &extInButton })
        button->setToggleState (false, juce::dontSendNotification);
}

void MainComponent::showLineSettings() { showMicSettings(); }

void MainComponent::showAudioSettingsWindow() {}

void MainComponent::showVinylDelayCallout() {}
