#pragma once

#include "controls/ControlListeners.h"
#include "controls/PresetLibrary.h"
#include "engine/TapTempo.h"
#include "engine/TapeDelay.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

// The main echo as a performer sets it: TIME (milliseconds, or a note division
// of the tempo while SYNC is on, with DOT), FEEDBACK, WET, TONE, OUTPUT, the
// tape character, the LOW / MID / HIGH bands, SEND 1 / 2, INF, S+H, DELAY, TAP,
// the twelve factory rows with their arrows, ".twdelay" files and INIT. The
// echo's values live in the engine (a session, the decks and DUB IT write them
// there too); this object holds what the engine does not (SYNC, the division,
// DOT, the row and the preset's name), applies the laws, writes the engine and
// tells every view. The delay panel and the mapper's targets both call it, so a
// mapped control works with or without a window.
//
// Message thread only. The echo's fields are atomics the render reads.
class DelayControls final : public PresetControls
{
public:
    // A note division of tempo sync: its name and its share of a whole note
    // (four beats). Division ids run 1..numDivisions.
    struct Division
    {
        const char* label;
        float factor;
    };
    static constexpr int numDivisions = 19;
    static constexpr int defaultDivisionId = 12;   // "1/8 D": 375 ms at 120 BPM
    static const std::array<Division, numDivisions> divisions;

    // TIME in milliseconds reaches 1..1000 ms with 500 ms at the middle of its travel.
    static constexpr double minTimeMs = 1.0, maxTimeMs = 1000.0, middleTimeMs = 500.0;
    static constexpr float initTimeMs = 375.0f, initFeedback = 0.31f;

    // The echo time of division `id` (held to 1..19) at `bpm`, 1..1000 ms.
    static double syncedTimeMs (double bpm, int id, bool dotted);

    // The tape character's values a controller reaches, each over its own range.
    enum class Tape
    {
        wowRate,
        wowDepth,
        flutterRate,
        flutterDepth,
        saturation,
        tapeLowPass,
        sandHRate,
        sandHDepth
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A value, SYNC, the division, DOT, the row or the name changed: show them.
        virtual void delayChanged (const DelayControls& controls) = 0;
        // SYNC asked for a tempo: the readout says it is looking for one.
        virtual void delayTempoAsked() {}
        // The tempo now counts (TAP, an answer, a synced time): the readout shows it.
        virtual void delayTempoShown() {}
    };

    // Writes `echo` and `tempo`, which outlive it; building it writes nothing.
    DelayControls (TapeDelay& echo, TapTempo& tempo);

    // Asks for the tempo of the deck that plays (SYNC); null asks nobody.
    std::function<void()> requestTempo;

    // TIME in milliseconds (SYNC off); ignored while SYNC is on. Non-numbers change nothing.
    void setTimeMs (float ms);
    // DUB IT's sweep from a deck's delay knob: the echo's time in milliseconds
    // (1..2000) whatever SYNC says, until SYNC next follows the tempo.
    // Non-numbers change nothing.
    void sweepTimeMs (float ms);
    // TIME over its travel 0..1 as the knob turns it: milliseconds on the
    // knob's skew, or while SYNC is on the nearest of the nineteen divisions.
    void setTimeTravel (float x);
    float timeTravel() const;
    void setFeedback (float feedback);
    void setMix (float mix);
    void setOutput (float output);
    void setTone (float tone);
    void setTape (Tape which, float value);
    // A tape character value as the echo runs it.
    float tape (Tape which) const noexcept;
    // Band 0 (LOW), 1 (MID) or 2 (HIGH) into the echo; other numbers change nothing.
    void setBand (int band, bool on);
    void setOn (bool on);
    // INF: engaging glides to the held loop in 0.05 s, releasing a held loop
    // lets it fall back over 2.2 s, releasing one let go elsewhere leaves the glide alone.
    void setHold (bool on);
    // DUB IT from a controller: the hold, and both decks' knobs sweep the time.
    void setDubHold (bool on);
    // Deck 0's or 1's delay knob sweeps the echo's time (TIME) instead of
    // setting its feedback: DUB IT on that deck, or a controller's DUB IT on
    // both. Starting a sweep keeps the echo's time and ending it gives that
    // time back, so a sweep is always temporary; the same state again keeps
    // and gives back nothing. Other decks change nothing.
    void setSweep (int deck, bool on);
    bool sweeping (int deck) const noexcept { return (deck == 0 || deck == 1) && sweeps[(size_t) deck]; }
    // S+H off puts the held length back to the base.
    void setSampleHold (bool on);
    // SEND 1 (deck 0) or SEND 2 (deck 1).
    void setSend (int deck, bool on);

    // SYNC from the lever: engaged without a tempo it asks for one.
    void setSync (bool on);
    // SYNC pressed (its button, a controller): engaging asks for a tempo once,
    // even when one is known.
    void pressSync (bool on);
    // A division 1..19 (others change nothing); with SYNC on the echo follows it.
    void setDivision (int id);
    void setDotted (bool dotted);
    void tap();
    // With SYNC on and a tempo, the division's time to the echo; otherwise nothing.
    void followTempo();
    // The tempo changed elsewhere: the readout shows it and a synced echo follows.
    void tempoChanged();

    // Presets. Rows outside 0..11 change nothing; a row takes SYNC off.
    void applyFactoryRow (int row);
    // The arrows: from no row, back gives the last and on gives the second.
    void stepFactoryRow (int delta);
    void resetToInit();
    // The echo was written behind these controls (a deck giving back the time
    // DUB IT swept): every view shows it; nothing is written.
    void engineChanged() { changed(); }
    // The engine was reset elsewhere: as a first launch, SYNC off, the first
    // division, no preset named, the arrows starting again and no deck
    // sweeping; nothing written.
    void engineReset();
    // ".twdelay" files (root exactly DelayPreset), through PresetControls:
    // LOAD takes all twenty-three values, a saved preset of the menu the first
    // six; SAVE writes all of them. The preset menu: one table, "Factory
    // Presets", with no row ticked; its reset is INIT.
    std::vector<Table> factoryTables() const override;
    void applyTableRow (int table, int row) override;
    void resetFromMenu() override { resetToInit(); }

    // What the echo runs, as its views show it.
    float timeMs() const noexcept { return delay.delayMs.load(); }
    float feedback() const noexcept { return delay.feedback.load(); }
    float mix() const noexcept { return delay.mix.load(); }
    float tone() const noexcept { return delay.damp.load(); }
    float output() const noexcept { return delay.output.load(); }
    // Band 0 (LOW), 1 (MID) or 2 (HIGH); false for other numbers.
    bool bandOn (int band) const noexcept;
    bool holdOn() const noexcept { return delay.hold.load(); }
    bool isOn() const noexcept { return delay.enabled.load(); }
    bool sampleHoldOn() const noexcept { return delay.sandHOn.load(); }
    // SEND 1 (deck 0) or SEND 2 (deck 1).
    bool sendOn (int deck) const noexcept { return (deck == 0 ? delay.send1 : delay.send2).load(); }

    bool syncOn() const noexcept { return sync; }
    int division() const noexcept { return divisionId; }
    bool dotted() const noexcept { return dot; }
    int factoryRow() const noexcept { return row; }
    const TapeDelay& echo() const noexcept { return delay; }
    const TapTempo& tempo() const noexcept { return tapTempo; }
    // The blocks themselves, for a view that writes what this object does not
    // hold (the tape character's call-out) or reads its meters.
    TapeDelay& echo() noexcept { return delay; }
    TapTempo& tempo() noexcept { return tapTempo; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    // SYNC engaged or left; `ask` says whether a tempo is asked for.
    void switchSync (bool on, bool askEvenWithTempo);
    bool syncTime();
    void takeDivision (int id);
    void askTempo();
    void writeFiveValues (float ms, float feedback, float mix, float damp, float output);
    void changed();
    void applyPreset (const juce::XmlElement& preset, bool everything) override;
    void presetApplied() override { changed(); }
    juce::XmlElement presetToSave() const override;

    TapeDelay& delay;
    TapTempo& tapTempo;
    bool sync = false, dot = false;
    int divisionId = defaultDivisionId;
    int row = -1;
    // Each deck's sweep, and the time its start kept.
    std::array<bool, 2> sweeps {};
    std::array<float, 2> sweptFromMs {};
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (DelayControls)
};
