#pragma once

#include "controls/ControlListeners.h"
#include "controls/PresetLibrary.h"
#include "controls/SirenPresets.h"
#include "controls/SirenSlotHost.h"
#include "engine/SirenGenerator.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>

// The dub siren as a performer sets it: its eleven knobs (the stepped PITCH,
// MOD RATE and MOD DEPTH, TONE, GLIDE, DECAY, WOB RATE, WOBBLE, OUTPUT and the
// two sends), the oscillator waves and SUB, the LFO shapes, the modulation
// targets, RE-TRIGGER, MAN, TRIGGER, HOLD, BEND, SPIN and the send toggles,
// the four quick slots S1..S4, the 63 factory rows with their arrows and
// ".twsiren" files. The sound lives in the generator and the engine's two send
// levels (a session, the decks' slot buttons and DUB IT write them there too);
// this object holds what they do not (where each knob stands, which buttons
// are lit, the slots, the row, the name shown), applies the knobs' ladders and
// ranges, writes the voice and tells every view. The siren panel and the
// mapper's targets both call it, so a mapped control works with or without a
// window; it answers the decks' slot buttons as their SirenSlotHost, and its
// preset menu as its PresetControls.
//
// Message thread only. The voice's fields are atomics the render reads.
class SirenControls final : public SirenSlotHost, public PresetControls
{
public:
    static constexpr int numSlots = 4, numQuickPresets = 5;
    // How long a stored slot's confirmation shows, in ms.
    static constexpr juce::uint32 flashMs = 1500;

    // The knobs, each in its own units: PITCH and MOD RATE stand on ladder
    // steps 0..11, MOD DEPTH on whole semitones 0..24; the rest hold the value
    // they play.
    enum class Knob
    {
        pitch,
        rate,
        depth,
        tone,
        glide,
        decay,
        wobRate,
        wobble,
        output,
        delaySend,
        reverbSend
    };
    static constexpr int numKnobs = 11;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A knob, a lit button, a gate, the slot or the row or the name shown changed: show them.
        virtual void sirenChanged (const SirenControls& controls) = 0;
        // A slot was stored (its confirmation starts).
        virtual void sirenSlotStored (int /*slot*/) {}
        // SPIN was pressed or let go from a controller (the siren's echo throws its feedback).
        virtual void sirenSpin (bool /*on*/) {}
    };

    // Writes `voice` and the engine's two send levels, which outlive it;
    // building it writes nothing. `clock` gives milliseconds (wrapping) for the
    // stored slot's confirmation.
    SirenControls (SirenGenerator& voice, std::atomic<float>& delaySend, std::atomic<float>& reverbSend,
                   std::function<juce::uint32()> clock);

    // The start sound a window shows at its first launch (150 Hz pulse
    // sweeping slowly, the sine LFO), then every view shows what plays.
    void writeStartSound();

    // A knob moved to `value` in its units (a ladder's step, a range's value):
    // it stands on what the knob can show, and when that moved, the voice
    // plays it. A send reaches the engine even when the knob stood there.
    // Non-finite values change nothing.
    void setKnob (Knob knob, double value);
    double knob (Knob knob) const noexcept { return knobs[(size_t) knob]; }

    // The oscillator's glyphs: wave 0..3, or SUB (an octave down under the sine).
    void selectWave (int wave, bool sub);
    void selectLfoShape (int shape);
    // The same from a controller: the voice takes the wave, the LFO shape or
    // SUB, then every control shows what the voice holds (wave and SUB may be
    // lit together) and no factory row is current.
    void pickWave (int wave);
    void pickLfoShape (int shape);
    void setSub (bool on);
    // PITCH / AMP clicked (one radio group): the targets as their buttons now
    // stand. With PITCH lit (or neither, mid-click) a sweep is woken: manual
    // mode left, a slow or shallow LFO brought up to be heard.
    void clickModTargets (bool pitchLit, bool ampLit);
    // From a controller: one target on or off (the other goes dark when one
    // lights); neither manual mode nor a slow sweep changes, and no target may be left.
    void setModTarget (bool amplitude, bool on);
    void setRetrigger (bool on);
    // MAN: manual mode, or back to the sweep mode it left (sweep when none).
    void setManual (bool on);

    // The gate: every source opens and closes it here (TRIGGER and HOLD, a
    // controller, the compact player's SIREN, a deck's slot, the playlist's
    // siren), so every view of it shows one state.
    // TRIGGER from the panel, and the compact player's SIREN: a fresh gate-on
    // (with RE-TRIGGER the sweep restarts even under HOLD); let go, TRIGGER
    // closes the gate unless HOLD is latched.
    void pressTrigger();
    void releaseTrigger();
    // TRIGGER from a controller: on restarts the voice and opens the gate, off
    // closes it unless HOLD is latched; the button shows it.
    void setTrigger (bool on);
    void setHold (bool on);
    // A slot pressed, the siren between tracks: the voice from its start (the
    // gate closed first, so opening is always an edge).
    void openGateFromStart();
    // SIREN, a slot or the playlist's siren let go: the gate closes even under
    // HOLD, which then lets go.
    void closeGate();
    // The gate as the last of those left it (or the engine, after a session or the reset).
    bool gateOpen() const noexcept { return gate; }
    void setBend (bool on);
    // BEND held with the mouse: the voice bends; the button shows its own press.
    void holdBend (bool on);
    // SPIN from a controller: the button shows it and the views throw the echo.
    void setSpin (bool on);
    // The send toggles (0 delay, 1 reverb): off keeps the knob's level and
    // sends nothing, on brings the kept level back.
    void setSendOn (int send, bool on);

    // Slots and factory rows. Slot and row numbers outside 0..3 and 0..62 are ignored.
    // The four start-up sounds, all valid (S2 is the factory "ZULU"); no slot is current.
    void resetSlotsToDefaults();
    bool isSlotStored (int slot) const override;
    // The current sound into the slot, its confirmation for 1.5 s, and the views told.
    void storeSlot (int slot) override;
    // A valid slot into the voice, the sends and the controls; without `force`
    // a recall of the current slot is skipped, so a button pressed again and
    // again keeps live tweaks. The gate is left alone.
    void recallSlot (int slot, bool force) override;
    // A factory row into the voice and the controls (sends, volume, gate and
    // the row the arrows step from stay); no slot is current afterwards.
    void applyFactoryPreset (int index) override;
    juce::StringArray factoryPresetNames() const override;
    // A quick button, a menu item or the arrows: the row applied and the arrows step from it.
    void chooseFactoryPreset (int index);
    // The previous (-1) or next (+1) factory row, wrapping.
    void stepFactoryPreset (int delta);
    // The menu's reset: the first row, and the display reads "PRESET".
    void resetToInit();
    // The slot whose confirmation runs, or -1 once it has run its 1.5 s.
    int flashingSlot() const;
    // What is left of the confirmation, 0..1.
    float flashRemaining() const;

    // Preset files ".twsiren" (root SirenPreset, any letter case), through
    // PresetControls. The other way round from the other effects: a saved
    // preset of the menu (loadSavedPreset) takes every attribute, LOAD
    // (loadPresetFile) pitch, sweep, tone, tremolo, glide, targets, wave and the
    // sends only. A file that is not a siren preset changes nothing. SAVE writes
    // the voice and the send knobs and names nothing. The preset menu: one
    // table, "Factory Presets", the arrows' row ticked; its reset is INIT.
    std::vector<Table> factoryTables() const override;
    void applyTableRow (int table, int row) override;
    void resetFromMenu() override { resetToInit(); }

    // The voice or the sends were written behind these controls (a session, a
    // shape from a controller): every knob and button shows what plays; no
    // factory row is current afterwards.
    void engineChanged();
    // The engine was reset elsewhere: as a first launch shows it, the display
    // reads "PRESET", no quick row is lit, no slot is current and the rows start
    // again from the first.
    void engineReset();

    // What the buttons show.
    bool waveLit (int wave) const noexcept { return wave == litWave; }
    bool subLit() const noexcept { return sub; }
    int lfoShapeLit() const noexcept { return litLfoShape; }
    bool modPitchLit() const noexcept { return modPitch; }
    bool modAmpLit() const noexcept { return modAmp; }
    bool retriggerLit() const noexcept { return retrigger; }
    bool manualLit() const noexcept { return manual; }
    bool triggerShown() const noexcept { return triggerOn; }
    bool bendLit() const noexcept { return bendOn; }
    bool sendOn (int send) const noexcept { return send == 0 ? delaySendOn : reverbSendOn; }
    // The level the engine sends (0 delay, 1 reverb).
    float sendLevel (int send) const noexcept { return (send == 0 ? delayLevel : reverbLevel).load(); }
    // The quick button lit, -1 for none.
    int quickPresetLit() const noexcept { return quickLit; }
    // What the preset screen reads: "PRESET", a row's name, "S1".."S4" or a file's (shortened) name.
    const juce::String& displayText() const noexcept { return display; }
    const SirenGenerator& voice() const noexcept { return siren; }
    SirenGenerator& voice() noexcept { return siren; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    // S1..S4; sessions read and write them directly.
    std::array<SirenSlot, numSlots> slots;
    // The slot recalled last; -1 for none.
    int currentSlot = -1;
    // The factory row the arrows step from; -1 after the voice changed elsewhere.
    int currentFactoryPreset = 0;
    bool holdLatched = false;
    // SPIN as the controller target set it (mouse presses leave it alone).
    bool spinOn = false;
    // The sweep mode MAN returns to; -1 until MAN is first switched on.
    int modeBeforeManual = -1;
    // The send levels a switched-off send toggle returns to.
    double savedDelaySend = 1.0, savedReverbSend = 0.75;
    // The slot whose confirmation runs (-1 none) and when it ends.
    int flashSlot = -1;
    juce::uint32 flashUntil = 0;
    std::function<juce::uint32()> millisecondClock;

private:
    void setMode (int newMode);
    double standOn (Knob knob, double value) const;
    void writeKnob (Knob knob);
    void showEngine();
    void showWaves (int wave, bool subOn);
    void showModTargets (int targets);
    void writeSlotIntoVoice (const SirenSlot& slot);
    void showSlot (const SirenSlot& slot);
    void applyPreset (const juce::XmlElement& preset, bool fromLoad) override;
    void presetApplied() override;
    juce::XmlElement presetToSave() const override;
    void changed();

    SirenGenerator& siren;
    std::atomic<float>& delayLevel;
    std::atomic<float>& reverbLevel;
    std::array<double, numKnobs> knobs {};
    int litWave = 3, litLfoShape = 0, quickLit = 0;
    bool sub = false, modPitch = true, modAmp = false, retrigger = true, manual = false;
    bool triggerOn = false, bendOn = false, delaySendOn = true, reverbSendOn = true, gate = false;
    juce::String display { "PRESET" };
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (SirenControls)
};
