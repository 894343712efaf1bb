// Making the deck show what its control objects and the engine hold (after a
// change, a session load, a reset or a pad change) and the reset of the deck's
// sound. Mirrors set controls without
// notifications, so a refresh can never echo back into the engine.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "controls/PadController.h"
#include "ui/decks/QuietShow.h"

#include <cmath>

void PlayerPanel::syncFromEngine()
{
    // The controls read the engine again and tell every view, this panel too
    // (the pitch fader with its readout: +2.5 % set before a save reads +2.5%
    // after the load).
    controls.followEngine();
    loopButton.setToggleState (player.isLooping(), juce::dontSendNotification);
    followEngineSends();

    refreshPadNames();
    followEngineKnobs();
    repaint();
}

void PlayerPanel::resetDeck()
{
    playButton.setToggleState (false, juce::dontSendNotification);
    // Empty rather than "No file loaded": the file is still remembered for the
    // radio face to show again.
    fileNameLabel.setText ({}, juce::dontSendNotification);
    radioMode = false;

    loopButton.setToggleState (false, juce::dontSendNotification);
    controls.resetDeck();
    syncFromEngine();
}

void PlayerPanel::refreshPadNames()
{
    if (pads == nullptr)
        return;
    for (size_t i = 0; i < padButtons.size(); ++i)
    {
        auto& button = padButtons[i];
        button.padName = pads->name ((int) i);
        button.padVolume = pads->volume ((int) i);
        button.repaint();
    }
}

//==============================================================================
void PlayerPanel::wireSoundControls()
{
    filter.wire();
    phaser.wire();
    levels.wire();
}

void PlayerPanel::showControls()
{
    filter.show();
    levels.showLevels();
    sends.show();
    showPlayControls();
}

// PHASER's light and its knob's look follow only a change, so what a click
// showed stays until the controls hold something else.
void PlayerPanel::showPlayControls()
{
    showToggleQuietly (phaseButton, controls.phaseHeld());
    if (phaserButton.getToggleState() != controls.phaserLit())
        phaser.showPhaser (controls.phaserLit());
    // The rate knob with the other knobs that follow the engine.
    followEngineKnobs();
    showToggleQuietly (rewindButton, controls.rewindHeld());
    levels.showPitch();
}
