/*
 * Keeps the volume, both decks' knob levels and the switch, and copies them to the engine's bus
 * volume and its single echo send. sendLevelOf picks which deck's level the send gets, so it runs
 * after the level or the switch has been stored.
 */
#include "controls/PadBusControls.h"

#include <cmath>

namespace
{
float unitLevel (float value) { return juce::jlimit (0.0f, 1.0f, value); }
}   // namespace

PadBusControls::PadBusControls (AudioEngine& e) : engine (e)
{
    engine.samplePads.masterVolume = volumeLevel;
    engine.sampleDelaySend = delayLevels[0];
}

float PadBusControls::delayLevel (int deck) const noexcept
{
    return isDeck (deck) ? delayLevels[(size_t) deck] : 0.0f;
}

void PadBusControls::setVolume (float volume)
{
    if (! std::isfinite (volume))
        return;
    volumeLevel = unitLevel (volume);
    engine.samplePads.masterVolume = volumeLevel;
    changed();
}

void PadBusControls::setDelayLevel (int deck, float level)
{
    if (! isDeck (deck) || ! std::isfinite (level))
        return;
    delayLevels[(size_t) deck] = unitLevel (level);
    // With DELAY off, 0.7 on deck 1 is stored but the send stays 0; switching on from deck 1 then
    // sends 0.7.
    sendLevelOf (deck);
    changed();
}

void PadBusControls::setDelayLevelOnBoth (float level)
{
    if (! std::isfinite (level))
        return;
    delayLevels.fill (unitLevel (level));
    // Both levels are equal now, so deck 0 stands for either.
    sendLevelOf (0);
    changed();
}

void PadBusControls::setDelayOn (int deck, bool on)
{
    if (! isDeck (deck))
        return;
    delaySwitch = on;
    sendLevelOf (deck);
    changed();
}

void PadBusControls::resetToDefaults()
{
    volumeLevel = defaultVolume;
    delayLevels.fill (defaultDelayLevel);
    delaySwitch = true;
    engine.samplePads.masterVolume = volumeLevel;
    sendLevelOf (0);
    changed();
}

void PadBusControls::sendLevelOf (int deck)
{
    // Indexes without a check: callers pass 0 or a deck that isDeck has accepted.
    engine.sampleDelaySend = delaySwitch ? delayLevels[(size_t) deck] : 0.0f;
}

void PadBusControls::changed()
{
    listeners.tell ([this] (Listener& l) { l.padBusChanged (*this); });
}
