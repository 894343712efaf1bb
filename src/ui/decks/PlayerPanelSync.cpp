// Making the deck show what its control objects and the engine hold (after a
// change, a session load, a reset or a pad change, the echo's mode) and the
// reset of the deck's sound. Mirrors set controls without notifications, so a
// refresh can never echo back into the engine.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "ui/decks/QuietShow.h"

#include <cmath>

void PlayerPanel::syncFromEngine()
{
    // The controls read the engine again and tell every view, this panel too
    // (the pitch fader with its readout: +2.5 % set before a save reads +2.5%
    // after the load).
    controls.followEngine();
    loopButton.setToggleState (player.isLooping(), juce::dontSendNotification);
    sends.followEngine();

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
    radio.on = false;

    loopButton.setToggleState (false, juce::dontSendNotification);
    controls.resetDeck();
    syncFromEngine();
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

//==============================================================================
// The delay knob's switch between the echo's feedback and its time, as the
// echo's controls say this deck sweeps.
void PlayerPanel::showDelayKnobMode (bool timeMode)
{
    delayKnobTimeMode = timeMode;
    sends.showDelayKnobMode();
    resized();
}

void PlayerPanel::delayChanged (const DelayControls&)
{
    if (const auto sweeping = echo.sweeping (isDeckOne ? 0 : 1); sweeping != delayKnobTimeMode)
        showDelayKnobMode (sweeping);
    else
        refreshDelayKnob();
    setEchoBands (echo.bandOn (0), echo.bandOn (1), echo.bandOn (2));
}
