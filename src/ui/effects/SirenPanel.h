#pragma once

#include "platform/FrameClock.h"
#include "controls/SirenControls.h"
#include "engine/AudioEngine.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/SirenDisplayValues.h"
#include "ui/effects/SirenPanelLayout.h"
#include "ui/effects/SirenPresetControls.h"
#include "ui/effects/SirenScopeScreen.h"
#include "ui/effects/SirenShapeControls.h"
#include "ui/effects/SirenWaveButton.h"
#include "ui/look/BuildAhead.h"
#include "ui/look/KeptPictures.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/VUMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The dub siren's panel: plays the engine's siren voice and its echo. TRIGGER,
// HOLD, BEND and SPIN play by press and release; the sound knobs, glyph buttons,
// target buttons, send knobs and toggles set the siren's controls; the embedded
// strip runs the siren echo. Collapsed it is
// one row with a mini scope; expanded it shows every section and the scope.
// The presets (SirenPresetControls), the shape buttons (SirenShapeControls)
// and the scope screen (SirenScopeScreen) are sections whose controls the
// panel holds as its children; the panel lays them out, paints around them
// and ticks them.
//
// Message thread only. Every control calls the siren's controls (which hold
// where each stands, write the voice and the sends, and keep the slots, the
// rows and the preset files) and shows what they tell, without notifications.
// The 50 ms timer reads what the voice publishes, safely (SirenDisplayValues),
// and repaints what changed. The scope menu's result holds a safe pointer.
class SirenPanel final : public juce::Component, private SirenControls::Listener, private FrameTimer
{
public:
    static constexpr int numSlots = SirenControls::numSlots;
    static constexpr int timerMs = 50;

    // Builds every control, writes the start sound through `sirenControls` and
    // ends showing what the generator and the engine's sends hold. The controls
    // and the engine (whose siren echo the strip runs) outlive the panel.
    // `echoControls` are the siren echo's (the embedded strip and SPIN call them).
    SirenPanel (SirenControls& sirenControls, EchoStripControls& echoControls, AudioEngine& audioEngine);
    ~SirenPanel() override;

    // Callbacks, declared first so they go last.
    bool expanded = false;
    std::function<void()> onExpandToggled;
    std::function<void (int slot)> onSlotStored;

    SirenControls& controls;
    EchoStripControls& echoControls;
    // The voice, read for the scope and the lamps.
    const SirenGenerator& siren;
    AudioEngine& engine;

    std::array<juce::TextButton, numSlots> setSlotButtons;
    juce::TextButton triggerButton { "TRIGGER" };
    juce::TextButton holdButton { "HOLD" };
    juce::TextButton spinButton { "SPIN" };
    juce::TextButton delaySendButton { "DELAY" };
    juce::TextButton reverbSendButton { "REVERB" };
    juce::Label outputLabel;
    std::unique_ptr<KnobComponent> pitchKnob, modRateKnob, modDepthKnob, toneKnob, glideKnob, decayKnob, wobRateKnob,
        wobbleKnob;
    std::unique_ptr<KnobComponent> delaySendKnob, reverbSendKnob;
    std::unique_ptr<MiniDelayControls> echoStrip;
    std::unique_ptr<KnobComponent> outputKnob;
    SirenShapeControls shapes { controls };
    VUMeter vuMeter;   // kept for controller feedback; never shown
    SirenPresetControls presets { *this, controls };
    SirenScopeScreen scope;
    juce::Rectangle<int> miniScopeArea, oscillatorBox, lfoBox, echoBox, effectsBox;

    // Every control as the siren's controls hold it, without notifications.
    void sirenChanged (const SirenControls& c) override;

    // What the scope badge's menu's chosen id does (0: nothing).
    void handleScopeMenuResult (int id);

    void paint (juce::Graphics& g) override;
    // The gate lamps and the stored-slot confirmation, above the buttons they mark.
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    // Where each control stands when the panel is open at `width` x `height`,
    // for painting them ahead while it is folded.
    std::vector<BuildAhead::Place> placesWhenOpen (int width, int height);
    // While folded: draws the open face's kept pictures (its surface with the
    // gate closed, the scope's glass) at `open`'s size, hidden and folded back
    // within the call, so the open copies them. Nothing while it holds the
    // keyboard focus or the mouse is over it.
    void paintOpenFaceAhead (juce::Rectangle<int> open);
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
    void buildSlotButtons();
    void writeStartSound();
    std::unique_ptr<KnobComponent> makeSirenKnob (const juce::String& title, double minimum, double maximum,
                                                  double defaultValue, const juce::String& suffix,
                                                  const juce::String& id, const juce::String& tooltip);

    // Layout (SirenPanelFace.cpp): resized() and placesWhenOpen() take the same places.
    SirenPanelLayout::Input layoutInput (int width, int height, bool open) const;
    void placeControls (const SirenPanelLayout::Result& r,
                        const std::function<void (juce::Component&, juce::Rectangle<int>)>& place);

    // Showing the controls (SirenPanelControls.cpp).
    void sirenSlotStored (int slot) override;
    void pressSpin();
    void releaseSpin();
    // The knob for each of the controls' knobs, in their order.
    std::array<KnobComponent*, SirenControls::numKnobs> knobsInOrder() const;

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
    // the scope's frame and grid, the knob glows) is kept as a picture per
    // face (folded, open) and gate state, drawn again at another size (the
    // layout is a function of the size) or after a theme change; the scope's
    // glass likewise (SirenScopeScreen). Only the scope's traces and the lamps
    // are drawn every frame.
    std::array<KeptLayer, 4> stillFaces;   // folded closed, folded open, open closed, open open
    void paintStillFace (juce::Graphics& g, bool gateOpen);
    void drawStillFace (juce::Graphics& g, bool gateOpen);
    void paintBackground (juce::Graphics& g, bool gateOpen);
    void paintSectionBoxes (juce::Graphics& g);
    void paintSubLabels (juce::Graphics& g);
    void paintScopeFrame (juce::Graphics& g);
    void paintGateBackdropAndGroove (juce::Graphics& g);
    void paintLamps (juce::Graphics& g, const SirenDisplayValues& d);
    // The glows clear of the scope (kept with the still face), or those that
    // reach into it (drawn over its traces, as every glow once was).
    void paintKnobGlows (juce::Graphics& g, bool reachingTheScope);
    void paintSlotFlash (juce::Graphics& g);
    void paintMiniScopeBox (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SirenPanel)
};
