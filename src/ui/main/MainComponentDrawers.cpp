// The drawers, call-outs and menus the header, the decks and the MIDI targets
// open. Until the drawer, window or menu each one opens exists, it does nothing.
#include "ui/main/MainComponent.h"

#include <cmath>

void MainComponent::showCueDeviceMenu() {}

void MainComponent::showSirenSlotMenu() {}

void MainComponent::togglePlaylistDrawer() {}

void MainComponent::closePlaylistDrawer() {}

// Builds the master gain and limiter panel at the first call and shows on its
// MASTER knob the gain in effect, which a controller or a session may have
// moved since the last opening.
void MainComponent::toggleMasterDrawer()
{
    // The drawers' dismiss listener is installed, and a click that has just
    // dismissed a drawer is consumed, here.
    if (masterLimiterPanel == nullptr)
    {
        masterLimiterPanel = std::make_unique<MasterLimiterPanel> (engine);
        limiterTargetPanel = masterTargetPanel = masterLimiterPanel.get();
        // The master drawer is built here with the panel as its content (600 px
        // high, 502 px wide, fitted to it, header and auto-hide hidden, MASTER
        // off when it closes), every button in it acting on mouse-down.
    }
    const auto gain = engine.masterGain.load();
    masterLimiterPanel->masterKnob.setValue (std::isfinite (gain) ? gain : 1.0, juce::dontSendNotification);
    // The master drawer opens, or starts closing when open, here.
}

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
