#pragma once

#include "controls/ReverbControls.h"
#include "platform/FrameClock.h"
#include "ui/effects/FoldedStripRepaint.h"
#include "ui/effects/PresetDialogs.h"
#include "ui/effects/PresetMenu.h"
#include "ui/look/CustomButtons.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/VUMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The spring reverb's strip in the main column: ON, the send bands LOW / MID /
// HIGH, the five sound knobs (DECAY, DAMP, WET, WIDTH, CHIRP), the output-filter
// column (STEP, a knob that sweeps from a 50 Hz low-pass through open to an
// 8.1 kHz high-pass, its cutoff readout and Q), the output meter, and the preset
// block (factory rows, ".twverb" files, INIT). Folded, it is one line: ON, a
// summary of decay, damping and wet, and a 12-segment level strip.
// Every control calls the reverb's controls (app/ReverbControls.h), which
// write the engine and tell every view; the panel shows what they tell without
// notifications, so showing never writes the engine nor calls the callbacks.
// Message thread only. Deferred results (menu, chooser, question) hold a safe pointer.
class ReverbPanel final : public juce::Component, private FrameTimer, private ReverbControls::Listener
{
public:
    static constexpr int numFactoryRows = 14;
    static constexpr int foldedSegments = 12;
    static constexpr float maxDispersion = ReverbControls::maxDispersion;

    // Level shown by the meters, read once per tick; empty reads 0.
    std::function<float()> levelSource;
    // After the fold box flipped `expanded`.
    std::function<void()> onExpandToggled;
    // Full panel (true) or one line; the main component clears it when it folds
    // every section.
    bool expanded = false;

    // Builds every control on controls of its own and writes the start values
    // ("DUB SPRING", the output filter off at Q 0.707) into `springReverb`.
    explicit ReverbPanel (SpringReverb& springReverb);
    // The same on the program's controls, which outlive the panel.
    explicit ReverbPanel (ReverbControls& reverbControls);
    ~ReverbPanel() override;

    // What a filter knob value k (-1..1) means in the current mode (LP, HP or MORPH).
    FilterSetting computeFilterSetting (double k) const;
    // The cutoff text of a setting: "OPEN", "8.1k LP", "330 Hz HP".
    static juce::String describeFilterSetting (const FilterSetting& setting);
    juce::String formatFilterValue (double k) const;
    // The engine was written behind the controls' back: they follow it and the
    // panel shows it (knobs, buttons, ON's dimming, Q and the output filter's
    // mode, knob and cutoff text) without notifications or writes.
    void syncFromEngine();
    // As a first launch shows the reverb the engine now holds (the reset's part
    // of the panel): no preset named, the start row ticked and stepped from.
    void showFirstLaunch();
    // INIT: the reverb's reset values on the engine and the knobs, ON on. Freeze,
    // the output filter, Q, STEP, the preset index and name stay.
    void resetToInit();
    // The control a controller target's suffix names ("mix", "room", "filtq",
    // "band_low", ...); null for any other suffix.
    juce::Component* findControlForParam (const juce::String& suffix);

    // Presets: the arrows, the menu and the choosers (PresetMenu.h); the
    // controls read and write the files. The menu keeps the file list it was
    // built from; a result refers to that list.
    void stepFactoryPreset (int delta) { controls.stepFactoryRow (delta); }
    void showPresetMenu() { presetMenu.show (presetButton); }
    juce::PopupMenu buildPresetMenu() { return presetMenu.build(); }
    void handlePresetMenuResult (int id) { presetMenu.handleResult (id); }
    void chooseAndSavePreset() { presetMenu.chooseAndSave(); }
    void chooseAndLoadPreset() { presetMenu.chooseAndLoad(); }

    // The folded strip: lit segments for `level` (non-finite lights none), and
    // the summary line of the engine's decay, damping and wet.
    static int litFoldedSegments (float level);
    juce::String summaryText() const;
    juce::Rectangle<int> levelBarArea() const;
    juce::Rectangle<int> summaryArea() const;

    // One meter tick: the send mirrors, the meter's level, a repaint of what moved.
    void timerCallback() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Before everything that calls it: the panel's own (tests) or the program's.
    std::unique_ptr<ReverbControls> ownControls;
    ReverbControls& controls;
    SpringReverb& reverb;

    juce::TextButton onButton { "ON" };
    juce::TextButton send1Button { "SEND 1" }, send2Button { "SEND 2" };
    juce::TextButton bandLowButton { "LOW" }, bandMidButton { "MID" }, bandHighButton { "HIGH" };
    juce::TextButton saveButton { "SAVE" }, loadButton { "LOAD" }, initButton { "INIT" };
    // Shows the controls' preset name; empty shows "PRESET".
    juce::TextButton presetButton { "PRESET" };
    twh::StepArrowButton prevPresetButton { false };
    twh::StepArrowButton nextPresetButton { true };
    std::unique_ptr<KnobComponent> decayKnob, dampKnob, wetKnob, widthKnob, chirpKnob;
    std::unique_ptr<KnobComponent> filterKnob, qKnob;
    juce::TextButton morphButton { "MORPH" }, lpButton { "LP" }, hpButton { "HP" };
    juce::TextButton stepButton { "STEP" };
    juce::Label cutoffLabel, outputFilterLabel, qLabel, qValueLabel;
    VUMeter levelMeter;
    juce::Rectangle<int> meterCaptionArea;
    juce::Rectangle<int> separatorArea;
    FoldedStripRepaint stripRepaint;

    // The preset menu, choosers and delete question; tests put scripted ones here.
    std::unique_ptr<PresetDialogs> presetDialogs;

private:
    // Construction and control actions (ReverbPanel.cpp, ReverbPanelFilter.cpp).
    void build();
    void buildButtons();
    void buildPresetControls();
    void buildLabels();
    void buildSoundKnobs();
    void buildFilterKnobs();
    void addChildrenInOrder();
    KnobComponent& addSoundKnob (std::unique_ptr<KnobComponent>& knob, const char* title, double maximum,
                                 double start, const char* tooltip);
    void showOn (bool on);
    // What the controls tell, shown without notification, each readout renewed.
    void reverbChanged (const ReverbControls& changed) override;
    void showSoundValues (float room, float damp, float wet, float width, float dispersion);
    void showFilter();
    void showPresetName() { presetButton.setButtonText (controls.presetLibrary().screenText()); }

    // Layout and drawing (ReverbPanelLayout.cpp, ReverbPanelPaint.cpp).
    void layoutHeader (int headerHeight);
    void layoutBody();
    void layoutFilterColumn (int columnWidth, int knobRowY, int knobSize);
    void paintExpandedDetails (juce::Graphics& g);
    void paintFoldedStrip (juce::Graphics& g);

    PresetMenu presetMenu { *this, presetDialogs, controls, "Reverb", { 10 } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbPanel)
};
