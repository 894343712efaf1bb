// The deck panels' phaser, pad-section and radio-level callbacks: each writes
// one engine field, clamped, for the audio thread to take at its next block.
#include "ui/main/MainComponent.h"

#include <cmath>

namespace
{
// A value from a panel or a mapping, clamped; nothing is stored when it is not a number.
void storeClamped (std::atomic<float>& field, float value, float minimum, float maximum)
{
    if (std::isfinite (value))
        field.store (juce::jlimit (minimum, maximum, value));
}

void wirePhaser (PlayerPanel& panel, Phaser& phaser)
{
    panel.phaserRateSource = [&phaser] { return phaser.rate.load(); };
    panel.onPhaserToggled = [&phaser] (bool on) { phaser.enabled.store (on); };
    panel.onPhase = [&phaser] (bool held) { phaser.phaseHeld.store (held); };
    panel.onPhaserAmountChanged = [&phaser] (float hz) {
        storeClamped (phaser.rate, hz, Phaser::minRateHz, Phaser::maxRateHz);
    };
}
} // namespace

void MainComponent::wireDeckSoundCallbacks()
{
    wirePhaser (*deck1Panel, engine.deck1Phaser);
    wirePhaser (*deck2Panel, engine.deck2Phaser);

    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        // The pad bus is one for both decks: either deck's knobs set it.
        panel->onSampleVolumeChanged = [this] (float v) { storeClamped (engine.samplePads.masterVolume, v, 0.0f, 1.0f); };
        panel->onSampleDelaySendChanged = [this] (float v) { storeClamped (engine.sampleDelaySend, v, 0.0f, 1.0f); };
        // On brings back the level of the deck whose switch was pressed.
        panel->onSampleDelaySendToggled = [this, panel] (bool on) {
            const auto level = panel->padDelayKnob != nullptr ? (float) panel->padDelayKnob->getSlider().getValue() : 0.5f;
            storeClamped (engine.sampleDelaySend, on ? level : 0.0f, 0.0f, 1.0f);
        };
    }
    // Deck 1's volume knob sets the station's level while it plays the radio.
    deck1Panel->onRadioVolumeChanged = [this] (float v) { storeClamped (engine.radioVolume, v, 0.0f, 1.0f); };
    // The phaser and pad knobs were built at their defaults: they show the engine from the start.
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        panel->followEngineKnobs();
}

void MainComponent::refreshDeckPadNames()
{
    deck1Panel->refreshPadNames();
    deck2Panel->refreshPadNames();
}
