#pragma once

#include "controls/ControlListeners.h"
#include "controls/FilterKnobLaw.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

class AudioFilePlayer;
class DeckFilter;
class Phaser;
class SpringReverb;
class TapeDelay;

// One deck's controls as a performer sets them: VOLUME, TRIM, the filter (its
// knob, LP, HP, MORPH, STEP, ON and Q), the deck's sends into the main echo and
// the spring reverb (DELAY and REVERB, each a switch and a level), the phaser
// (PHASER, its rate and PHASE held), the pitch fader and REWIND held. The
// levels, Q, the switches, the phaser and the pitch live in the engine; this
// object keeps what the engine does not (the filter knob's position, LP, HP,
// MORPH and STEP, TRIM in dB, REWIND held), applies the laws (the filter
// knob's law, the knobs' ranges and steps) and tells every view. The deck's
// panel and the mapper's targets call it, so a mapped deck control works
// without a window.
//
// The filter knob runs from -1 to +1; LP or HP locks its whole travel to one
// type (open at +1 for LP, at -1 for HP), MORPH sweeps a low-pass downwards and
// a high-pass upwards from an open centre. STEP puts the knob on detents:
// eighths of its travel in MORPH, quarters when locked. The filter runs only
// while ON is lit and the knob is off its open position.
//
// Message thread only. The engine's fields are atomics the render reads.
class DeckControls
{
public:
    static constexpr float minTrimDb = -12.0f, maxTrimDb = 12.0f;
    // The pitch fader's reach either way, in percent.
    static constexpr float maxPitchPercent = 18.0f;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A value changed (or the engine was read again): show what the getters say.
        virtual void deckChanged (const DeckControls& controls) = 0;
    };

    // Deck 0 or 1 (deck 1 or 2 to the performer) on its player and filter and
    // the shared echo and reverb, all of which outlive it. Building it leaves
    // the filter as a fresh deck starts: bypassed, low-pass, at Q 0.707.
    DeckControls (int deck, AudioFilePlayer& player, DeckFilter& filter, Phaser& phaser, TapeDelay& delay,
                  SpringReverb& reverb);

    int deck() const noexcept { return deckIndex; }

    // Values that are not numbers change nothing; the others are limited to
    // what their control reaches. VOLUME moves in thousandths; TRIM in dB
    // (-12..+12) writes the player's gain.
    void setVolume (float volume);
    void setTrimDb (float dB);
    void setResonance (float q);
    void setDelaySendLevel (float level);
    void setReverbSendLevel (float level);
    // A send's switch; its level is kept whether on or off.
    void setDelaySendOn (bool on);
    void setReverbSendOn (bool on);

    // The filter knob at `position` (-1..1, on its detent while STEP is lit).
    // The same position again writes nothing.
    void setFilterKnob (double position);
    // ON: lit runs the filter where the knob stands, dark bypasses it.
    void setFilterOn (bool on);
    // STEP: the knob falls on its nearest detent and the filter is set there.
    void setStepped (bool stepped);
    // LP or HP lit locks the knob to that type at its open end; either put out
    // returns to MORPH at the centre. Either way the filter rests bypassed
    // until the knob moves.
    void lockFilter (bool highPass, bool on);
    // MORPH lit: LP and HP go out and the knob rests open at the centre. Put
    // out, only MORPH's light goes (the knob keeps the morph law).
    void setMorph (bool on);

    // The engine was written elsewhere (a session, the reset): a running filter
    // comes back locked to its type with the knob where it runs that cutoff and
    // ON lit; an idle one comes back as MORPH at the centre, ON as it was.
    // TRIM is read back from the player's gain. Views are told.
    void followEngine();
    // A session's STEP, kept without writing the filter (followEngine places the knob).
    void restoreStepped (bool stepped);
    // The deck's sound as a fresh deck's: VOLUME and TRIM at unity, the filter
    // bypassed in MORPH without STEP, both send levels full (their switches
    // stay), PHASE and REWIND let go.
    void resetDeck();

    // What the deck's volume also sets (deck 1's radio level while its panel
    // shows the radio), given the volume written; empty: nothing.
    std::function<void (float volume)> volumeAlsoSets;

    // PHASER: the deck's phaser on or off.
    void setPhaserOn (bool on);
    // The phaser's sweep rate in Hz (0.1..3).
    void setPhaserRate (float hz);
    // PHASE: the phaser runs while held, whatever PHASER says; PHASER shows lit meanwhile.
    void setPhaseHeld (bool held);
    // The pitch fader in percent (-18..+18, positive plays faster), on the
    // fader's tenths.
    void setPitchPercent (float percent);
    // REWIND held or let go: the deck's backspin starts or ends (rewindDrives).
    void setRewindHeld (bool held);
    // What REWIND starts and ends in the engine; empty: nothing.
    std::function<void (bool held)> rewindDrives;

    float volume() const noexcept;
    float trimDb() const noexcept { return trim; }
    // The player's gain as the engine holds it (a session may have set one TRIM never gives).
    float trimGain() const noexcept;
    float resonance() const noexcept;
    float delaySendLevel() const noexcept;
    float reverbSendLevel() const noexcept;
    bool delaySendOn() const noexcept;
    bool reverbSendOn() const noexcept;
    bool phaserOn() const noexcept;
    float phaserRate() const noexcept;
    bool phaseHeld() const noexcept;
    // PHASER as the deck shows it: on, or lit while PHASE holds.
    bool phaserLit() const noexcept { return phaserOn() || phaseHeld(); }
    float pitchPercent() const noexcept;
    bool rewindHeld() const noexcept { return rewinding; }

    double filterKnob() const noexcept { return knob; }
    FilterKnobMode filterMode() const noexcept { return mode; }
    bool morphLit() const noexcept { return morph; }
    bool stepped() const noexcept { return step; }
    bool filterOn() const noexcept { return on; }
    // The knob's detent spacing now (0: continuous).
    double knobInterval() const noexcept;
    // The filter the knob runs at `position` with the present mode and STEP.
    FilterSetting settingAt (double position) const;
    // Where the knob stands to run `cutoffHz` in the present mode and STEP
    // (the centre in MORPH or for a value that is not a number).
    double knobPositionFor (float cutoffHz) const;

    // The player's gain a trim of `dB` runs: silence at -100 dB and below, at most x4.
    static float trimGainFor (float dB);

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    double onDetent (double position) const;
    // The filter as the knob, mode, STEP and ON say.
    void applyFilter();
    void changed();

    const int deckIndex;
    AudioFilePlayer& player;
    DeckFilter& filter;
    Phaser& phaser;
    std::atomic<float>& delayLevel;
    std::atomic<float>& reverbLevel;
    std::atomic<bool>& delaySwitch;
    std::atomic<bool>& reverbSwitch;

    double knob = 0.0;
    FilterKnobMode mode = FilterKnobMode::morph;
    bool morph = true, step = false, on = false, rewinding = false;
    float trim = 0.0f;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (DeckControls)
};
