#pragma once

#include "platform/FrameClock.h"
#include "engine/AudioEngine.h"
#include "engine/SirenGenerator.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/PresetDialogs.h"
#include "ui/effects/SirenDisplayValues.h"
#include "ui/effects/SirenPresets.h"
#include "ui/look/CustomButtons.h"
#include "ui/look/KeptPictures.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/VUMeter.h"
#include "app/SirenSlotHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The dub siren's panel: plays the engine's siren voice and its echo. TRIGGER,
// HOLD, BEND and SPIN play by press and release; the sound knobs, glyph buttons
// and target buttons write the generator; the send knobs and toggles report the
// siren's send levels; the embedded strip runs the siren echo. Collapsed it is
// one row with a mini scope; expanded it shows every section and the scope.
//
// Message thread only. Controls write the generator's atomics as they move
// (a mode change also asks the voice to start its sweep afresh); the send levels
// leave through the callbacks, which the main component sets once. The 50 ms
// timer reads what the voice publishes, safely (SirenDisplayValues), and
// repaints what changed. The scope menu's result holds a safe pointer.
class SirenPanel final : public juce::Component, public SirenSlotHost, private FrameTimer
{
public:
    // A glyph button (oscillator wave, sub-octave, LFO shape): it reports presses
    // only; the panel decides which one is lit (SirenWaveButton.cpp).
    class WaveButton final : public juce::Component
    {
    public:
        // Glyphs: 0 sine, 1 triangle, 2 saw, 3 pulse, 4 sine an octave down.
        WaveButton (int glyph, juce::Colour ownColour);

        const int wave;
        bool selected = false;
        std::function<void()> onClick;
        const juce::Colour colour;
        // The learn ring's pulse, 0.1..0.8 (the shared pulse; tests hold it still).
        std::function<float()> ringPulse;

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
    };

    static constexpr int numSlots = 4, numQuickPresets = 5, historySize = 256;
    static constexpr int timerMs = 50;
    static constexpr juce::uint32 flashMs = 1500;
    // Scope views, as the scope menu names them (3 is not used).
    enum ScopeMode
    {
        pitchOverTime = 0,
        scrollingWave = 1,
        splitWavePitch = 2,
        classic = 4,
        noteLadder = 5
    };

    // Builds every control, writes the start sound into the generator and ends
    // with the controls showing what the generator and the engine's sends hold.
    SirenPanel (SirenGenerator& generator, AudioEngine& audioEngine);
    ~SirenPanel() override;

    // Callbacks, declared first so they go last.
    bool expanded = false;
    std::function<void()> onExpandToggled;
    std::function<void (float level)> onDelaySendChanged;
    std::function<void (float level)> onReverbSendChanged;
    std::function<void (int slot)> onSlotStored;

    SirenGenerator& siren;
    AudioEngine& engine;

    // S1..S4; sessions read and write them directly.
    std::array<SirenSlot, numSlots> slots;
    std::array<juce::TextButton, numSlots> setSlotButtons;
    int flashSlot = -1;
    juce::uint32 flashUntil = 0;
    juce::TextButton triggerButton { "TRIGGER" };
    juce::TextButton holdButton { "HOLD" };
    juce::TextButton spinButton { "SPIN" };
    juce::TextButton delaySendButton { "DELAY" };
    juce::TextButton reverbSendButton { "REVERB" };
    // The send levels a switched-off send toggle returns to.
    double savedDelaySend = 1.0;
    double savedReverbSend = 0.75;
    // SPIN as the controller target set it (mouse presses leave it alone).
    bool spinOn = false;
    juce::Label outputLabel;
    std::unique_ptr<KnobComponent> pitchKnob, modRateKnob, modDepthKnob, toneKnob, glideKnob, decayKnob, wobRateKnob,
        wobbleKnob;
    std::unique_ptr<KnobComponent> delaySendKnob, reverbSendKnob;
    std::unique_ptr<MiniDelayControls> echoStrip;
    std::unique_ptr<KnobComponent> outputKnob;
    std::array<std::unique_ptr<WaveButton>, 4> waveButtons;
    std::unique_ptr<WaveButton> subButton;
    std::array<std::unique_ptr<WaveButton>, 4> lfoShapeButtons;
    juce::TextButton modPitchButton { "PITCH" };
    juce::TextButton modAmpButton { "AMP" };
    juce::TextButton retriggerButton { "RE-TRIGGER" };
    juce::TextButton manualButton { "MAN" };
    juce::TextButton bendButton { "BEND" };
    // The sweep mode MAN returns to; -1 until MAN is first switched on.
    int modeBeforeManual = -1;
    // The slot recalled last; -1 for none.
    int currentSlot = -1;
    std::array<juce::TextButton, numQuickPresets> quickPresetButtons;
    VUMeter vuMeter;   // kept for controller feedback; never shown
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton loadButton { "LOAD" };
    juce::TextButton initButton { "INIT" };
    juce::TextButton presetDisplay { "PRESET" };
    twh::StepArrowButton prevPresetArrow { false };
    twh::StepArrowButton nextPresetArrow { true };
    juce::String currentPresetName;
    juce::TextButton factoryPresetButton { "PRESET: DEEP  v" };
    // The preset menu, file choosers and delete question; tests put scripted ones here.
    std::unique_ptr<PresetDialogs> presetDialogs;
    // The factory row the arrows step from.
    int currentFactoryPreset = 0;
    float scopePhase = 0.0f;
    std::array<float, historySize> pitchHistory {}, levelHistory {};
    bool lastGate = false;
    bool holdLatched = false;
    int scopeMode = splitWavePitch;
    juce::Rectangle<int> scopeArea, scopeBadgeArea, miniScopeArea, oscillatorBox, lfoBox, echoBox, effectsBox;

    // The clock of the stored-slot flash, in ms (the framework's counter; tests
    // give their own).
    std::function<juce::uint32()> millisecondClock;

    // Glyph and target buttons' shared actions.
    void selectWave (int wave, bool sub);
    void selectLfoShape (int shape);
    void updateModDestination();

    // Slots and factory sounds (SirenPanelSlots.cpp). Slot and row numbers
    // outside 0..3 and 0..62 are ignored.
    // The four start-up sounds, all valid (S2 is the factory "ZULU"); no slot is current.
    void resetSlotsToDefaults();
    // As a first launch shows it, for the sound the engine now holds (the
    // reset's part of the panel): the display reads "PRESET", no quick row is
    // lit, no slot is current and the factory rows start again from the first.
    void showFirstLaunch();
    bool isSlotStored (int slot) const override;
    // SET S1..S4: the current sound into slot 0..3, a 1.5 s flash, then onSlotStored.
    void storeSlot (int slot) override;
    // A valid slot into the voice, the sends and the controls; without `force`
    // a recall of the current slot is skipped, so a button pressed again and
    // again keeps live tweaks. The gate is left alone.
    void recallSlot (int slot, bool force) override;
    // A factory row into the voice and the controls (sends, volume, gate and
    // currentFactoryPreset stay); no slot is current afterwards.
    void applyFactoryPreset (int index) override;
    juce::StringArray factoryPresetNames() const override;
    // The arrows: the previous (-1) or next (+1) factory row, wrapping.
    void stepFactoryPreset (int delta);
    // The factory menu of the (hidden) factory button, and what a result does.
    juce::PopupMenu buildFactoryPresetMenu() const;
    void showFactoryPresetMenu();
    void handleFactoryPresetMenuResult (int id);

    // Preset files ".twsiren" in the shared preset folder and the preset menu
    // (SirenPresetFile.cpp). Files that are not siren presets change nothing.
    // The menu under PRESET; it keeps the file list it was built from, so a
    // chosen item always means the file it named.
    void showPresetMenu();
    juce::PopupMenu buildPresetMenu();
    void handlePresetMenuResult (int id);
    void openSavePresetDialog();
    void openLoadPresetDialog();
    // The voice and the send knobs into `chosen` with the extension "twsiren";
    // the file written, or an empty File when nothing was written (the old
    // file is then as it was).
    juce::File savePresetFile (const juce::File& chosen);
    // The menu's reader: every attribute. The dialog's reader: pitch, sweep,
    // tone, tremolo, glide, targets, wave and the sends only.
    void loadPresetFile (const juce::File& file);
    void loadPresetFromDialog (const juce::File& file);
    void confirmDeletePreset (const juce::File& file);

    // Driven by controller target id (SirenPanelTargets.cpp). Ids outside the
    // tables are ignored.
    // 1 when the glyph button of a "siren_wave_…" or "siren_lfo_…" id is lit, else 0.
    float getToggleValue (const juce::String& id) const;
    // x in 0..1 moves the id's knob with a synchronous notification (its handler
    // writes the voice); the send ids also report x once more. Non-finite x: nothing.
    void setContinuousParameter (const juce::String& id, float x);
    // Buttons set without notification and the voice written here; the shape
    // and SUB ids write the voice and then show everything it holds.
    void setToggleParameter (const juce::String& id, bool on);
    // Every control from the voice and the engine's sends, without notification;
    // no factory row is current afterwards. TRIGGER, HOLD, SPIN, BEND, the send
    // toggles and the echo strip are left as they are.
    void refreshFromEngine();

    // The scope badge's menu, and what a chosen id does (0: nothing).
    juce::PopupMenu buildScopeMenu() const;
    void handleScopeMenuResult (int id);

    void paint (juce::Graphics& g) override;
    // The gate lamps and the stored-slot confirmation, above the buttons they mark.
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    // The panel's own surface (expand box, scope badge), and the press and
    // release of TRIGGER, BEND and SPIN, whose mouse events the panel hears.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    // One 50 ms step (public so tests can drive it).
    void timerCallback() override;
    // Holds the face still, for tests and benchmarks that draw it from state they set.
    using FrameTimer::stopTimer;

private:
    // Construction (SirenPanel.cpp).
    void buildGateButtons();
    void buildSendToggles();
    void buildSoundKnobs();
    void buildSendKnobs();
    void buildOutputKnob();
    void buildGlyphButtons();
    void buildTargetButtons();
    void buildPresetButtons();
    void buildSlotButtons();
    void writeStartSound();
    std::unique_ptr<KnobComponent> makeSirenKnob (const juce::String& title, double minimum, double maximum,
                                                  double defaultValue, const juce::String& suffix,
                                                  const juce::String& id, const juce::String& tooltip);

    // Slots and factory sounds (SirenPanelSlots.cpp).
    void writeSlotIntoVoice (const SirenSlot& slot);
    void showSlotOnControls (const SirenSlot& slot);
    void showFactoryRowOnControls (const FactorySirenPreset& row, double snappedPitch);
    void showQuickPreset (int index);
    void showModTargets (int targets);
    // Lights wave button `litWave` (-1: none) and SUB as told; the LFO shape likewise.
    void showWaveButtons (int litWave, bool subLit);
    void showLfoShapeButtons (int shape);

    // Preset files (SirenPresetFile.cpp).
    juce::Array<juce::File> menuFiles;
    void recallPresetFile (const juce::File& file, bool everyAttribute);
    void applyPresetToVoice (const juce::XmlElement& preset, bool everyAttribute);
    void reportPresetSends (const juce::XmlElement& preset);
    void showLoadedPresetName (const juce::File& file);

    // Target ids (SirenPanelTargets.cpp); true when the id was one of theirs.
    bool setGateParameter (const juce::String& id, bool on);
    bool setModeParameter (const juce::String& id, bool on);
    static void showQuietly (juce::Button& button, bool on);

    // Control actions (SirenPanelControls.cpp).
    void holdClicked();
    void sendToggleClicked (juce::TextButton& toggle, KnobComponent& knob, double& saved);
    void manualClicked();
    void setMode (int newMode);
    void pressTrigger();
    void releaseTrigger();
    void pressSpin();
    void releaseSpin();
    // Every control from the generator and the engine's sends, without
    // notifications: knobs, glyph buttons, PITCH / AMP, MAN, RE-TRIGGER.
    void showEngineState();
    void showKnobsFromEngine();
    void showButtonsFromEngine();
    void setKnobQuietly (KnobComponent& knob, double value);

    // Face (SirenPanelFace.cpp, SirenPanelPaint.cpp).
    // What the last tick saw, so the next repaints only what changed since.
    struct TickState
    {
        bool gateOpen = false, holdLatched = false, sounding = false, flashing = false, learning = false;
        // What the silent scope's preview is drawn from: the voice's wave and LFO shape.
        int previewWave = -1, previewLfoWave = -1;
    };
    TickState lastTick;
    void repaintWhatChanged (const TickState& now);
    juce::Rectangle<int> toastArea() const;
    void showScopeMenu();

    // What does not move between frames (the surface, the boxes, the labels,
    // the scope's frame and grid, the knob glows) is kept as a picture per gate
    // state, drawn again after a layout or a theme change; the scope's glass
    // likewise. Only the scope's traces and the lamps are drawn every frame.
    std::array<KeptLayer, 2> stillFaces;   // gate closed, gate open
    std::array<bool, 2> stillFaceStale { true, true };
    juce::uint64 stillFaceStamp = 0;
    bool stillFaceExpanded = false;
    KeptLayer scopeGlass;
    void paintStillFace (juce::Graphics& g, bool gateOpen);
    void drawStillFace (juce::Graphics& g, bool gateOpen);
    void paintBackground (juce::Graphics& g, bool gateOpen);
    void paintSectionBoxes (juce::Graphics& g);
    void paintSubLabels (juce::Graphics& g);
    void paintScopeFrame (juce::Graphics& g);
    void paintGateBackdropAndGroove (juce::Graphics& g);
    void paintScope (juce::Graphics& g, const SirenDisplayValues& d);
    void paintScopeLegend (juce::Graphics& g);
    void paintScopeGlass (juce::Graphics& g);
    void paintScopeBadge (juce::Graphics& g);
    void paintLamps (juce::Graphics& g, const SirenDisplayValues& d);
    // The glows clear of the scope (kept with the still face), or those that
    // reach into it (drawn over its traces, as every glow once was).
    void paintKnobGlows (juce::Graphics& g, bool reachingTheScope);
    void paintSlotFlash (juce::Graphics& g);
    void paintMiniScopeBox (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SirenPanel)
};
