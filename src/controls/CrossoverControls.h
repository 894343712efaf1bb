#pragma once

#include "controls/ControlListeners.h"
#include "engine/BandCrossover.h"

#include <juce_core/juce_core.h>

#include <functional>

// The four-band crossover (SUB, BASS, MID, HIGH) as a performer sets it: each
// band's gain, KILL and SOLO, the three split frequencies, the filter type, and
// the two behaviours of the panel's own buttons, EXCLUSIVE SOLO and LINK
// ADJACENT (SUB with BASS, MID with HIGH). The band and split values live in the
// engine (a session, a deck gesture or a controller write them there too);
// this object applies the laws (the gains' reach, the buttons' rules, a split
// carrying the main echo's band corner with it), writes the engine and tells
// every view what changed. The crossover panel, its settings dialog, the
// equaliser's trims and the mapper's targets call it, so a mapped control
// works and is shown alike with or without a window.
//
// Message thread only. The crossover's gains and flags are atomics; its
// splits hand their filters over as its own contract says.
class CrossoverControls
{
public:
    static constexpr int numBands = BandCrossover::numBands;
    static constexpr int numSplits = BandCrossover::numSplits;
    // What any control may give a band: the fader's -24 dB to the trims' +12.
    static constexpr float lowestGainDb = -24.0f, highestGainDb = 12.0f;

    // What a telling is about; `index` names the band or split.
    enum class Part
    {
        gain,        // a band's gain
        switches,    // KILL and SOLO (of any band: the rules reach others)
        split,       // a split frequency
        behaviour,   // EXCLUSIVE SOLO, LINK ADJACENT, the filter type
        everything   // the engine was written elsewhere
    };
    struct Change
    {
        Part part;
        int index = -1;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void crossoverChanged (const CrossoverControls& controls, Change change) = 0;
    };

    // Split s moved to `hz` (applied): keeps what follows the splits in step
    // (the main echo's band corners). May be empty.
    using SplitFollower = std::function<void (int split, float hz)>;

    // Writes `crossover`, which outlives it; building it writes nothing.
    explicit CrossoverControls (BandCrossover& crossover, SplitFollower followSplit = {});

    // Switches the crossover on (it has no power switch of its own once shown).
    void switchOn();

    // A band outside 0..3 or a gain that is not a number changes nothing; a
    // gain is limited to lowestGainDb..highestGainDb.
    void setBandGain (int band, float gainDb);
    // Only the band's own flag, as a controller sets it: no rule of the buttons.
    void setKillFlag (int band, bool killed);
    void setSoloFlag (int band, bool soloed);
    // The KILL button: a kill ends the band's solo; under LINK ADJACENT the
    // partner band follows (killed, its solo ended, or both back).
    void pressKill (int band, bool killed);
    // The SOLO button: under EXCLUSIVE SOLO a solo ends the band's kill and
    // every other band's solo; under LINK ADJACENT the partner follows (and a
    // solo ends its kill).
    void pressSolo (int band, bool soloed);

    // Split 0..2 to `hz`, limited to 20..20000 Hz; the follower is told of the
    // frequency applied. A split outside 0..2 or a non-number changes nothing.
    void setSplitFrequency (int split, float hz);
    void setExclusiveSolo (bool on);
    void setLinkAdjacent (bool on);
    void setFirMode (bool fir);

    // The engine was written elsewhere (a session, the reset): every view shows it.
    void followEngine();

    float bandGain (int band) const noexcept;
    bool killed (int band) const noexcept;
    bool soloed (int band) const noexcept;
    float splitFrequency (int split) const noexcept;
    bool exclusiveSolo() const noexcept { return soloIsExclusive; }
    bool linkAdjacent() const noexcept { return pairsLinked; }
    const BandCrossover& crossover() const noexcept { return bands; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    static int linkPartner (int band) noexcept { return band ^ 1; }

private:
    void tell (Change change);

    BandCrossover& bands;
    SplitFollower followSplit;
    bool soloIsExclusive = true;
    bool pairsLinked = false;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (CrossoverControls)
};
