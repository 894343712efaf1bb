// The deck timer: every 33 ms the panel follows what others change without
// telling it (the player's transport and file, the engine's sends, microphone
// and pads, the echo time, stale drag highlights, the siren slot flash). Each
// step compares before it sets or repaints, so an idle deck costs next to nothing.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "ui/look/LearnGlowPictures.h"

void PlayerPanel::tick()
{
    drops.endStaleHighlight();
    const auto showClear = transport.loaded() && ! radio.on;
    if (clearButton.isVisible() != showClear)
        clearButton.setVisible (showClear);
    for (auto* label : { &remainingTimeLabel, &elapsedTimeLabel })
        if (label->isVisible() == radio.on)
            label->setVisible (! radio.on);
    {
        // The clocks, the title and the meter lie beside and beneath the
        // deck's buttons and faders.
        const LearnGlowKeeper::ScopedRepaintBesideControls beside;
        if (! radio.on)
            titleLine.showClock();
        updateMeter();
    }
    if (const auto playing = isDeckPlaying(); playButton.getToggleState() != playing)
    {
        playButton.setToggleState (playing, juce::dontSendNotification);
        playButton.repaint();
    }
    followPlayerFile();
    sends.followEngine();
    transportRow.followMic();
    padRow.follow();
    followEngineKnobs();
    sirenFlash.keepPainted();
}

void PlayerPanel::updateMeter()
{
    if (radio.on && radioLevel > 0.0f)
        vuMeter.setLevels (radioLevel, radioLevel);
    else if (levelSourceL && levelSourceR)
        vuMeter.setLevels (levelSourceL(), levelSourceR());
    else
        vuMeter.setLevels (player.peakLeft.load(), player.peakRight.load());
}

// The thumbnail follows the player whichever route loaded or cleared its file.
void PlayerPanel::followPlayerFile()
{
    const auto path = player.getCurrentPath();
    if (path == thumbnailPath)
        return;
    thumbnailPath = path;
    thumbnail.showPlayerFile();
}

void PlayerPanel::followEngineKnobs()
{
    sends.followDelayKnob();
    if (phaserRateSource)
        phaser.followRate (phaserRateSource());
}
