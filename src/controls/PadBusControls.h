#pragma once

#include "controls/ControlListeners.h"
#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>

#include <array>

// The pad bus's controls that both deck panels carry: VOLUME, each deck's
// echo send knob and the DELAY switch. One value each, as the engine has one
// pad bus: VOLUME is the bus level; DELAY is one switch both decks show; the
// echo send is the level of the deck whose knob or switch moved last (each
// deck keeps its own knob, so switching DELAY on brings back the level of the
// deck it was pressed on), 0 while DELAY is off. The panels and the mapper's
// targets call the setters; every view listens and shows the state through
// setters of its own that never call back.
//
// Message thread only. The engine's fields are atomics the render reads.
class PadBusControls
{
public:
    static constexpr float defaultVolume = SamplePadBank::defaultVolume;
    static constexpr float defaultDelayLevel = 0.5f;
    static constexpr int numDecks = 2;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A value changed (or the reset ran): show volume(), delayLevel() and delayOn().
        virtual void padBusChanged (const PadBusControls& controls) = 0;
    };

    // Writes `engine`, which outlives it. The engine starts at the defaults here.
    explicit PadBusControls (AudioEngine& engine);

    // A value that is not a number changes nothing; others are limited to 0..1.
    void setVolume (float volume);
    // Deck 0 or 1's knob: the send takes it while DELAY is on.
    void setDelayLevel (int deck, float level);
    // The mapper's level: both decks' knobs, and the send while DELAY is on.
    void setDelayLevelOnBoth (float level);
    // DELAY pressed on deck 0 or 1: on sends that deck's level, off sends nothing.
    void setDelayOn (int deck, bool on);
    // The first launch's state: VOLUME 0.8, both knobs at 0.5, DELAY on.
    void resetToDefaults();

    float volume() const noexcept { return volumeLevel; }
    float delayLevel (int deck) const noexcept;
    bool delayOn() const noexcept { return delaySwitch; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    static bool isDeck (int deck) noexcept { return deck >= 0 && deck < numDecks; }
    void sendLevelOf (int deck);
    void changed();

    AudioEngine& engine;
    float volumeLevel = defaultVolume;
    std::array<float, numDecks> delayLevels { defaultDelayLevel, defaultDelayLevel };
    bool delaySwitch = true;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (PadBusControls)
};
