#pragma once

#include "platform/FrameClock.h"
#include "engine/SpringReverb.h"
#include "ui/effects/FoldedStripRepaint.h"
#include "ui/effects/PresetDialogs.h"
#include "ui/look/CustomButtons.h"
#include "app/FilterKnobLaw.h"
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
// Message thread only. Controls write the engine as they move; syncFromEngine()
// only shows what the engine holds: it never writes the engine nor calls the
// callbacks. Deferred results (menu, chooser, question) hold a safe pointer.
class ReverbPanel final : public juce::Component, private FrameTimer
{
public:
    static constexpr int numFactoryRows = 14;
    static constexpr int foldedSegments = 12;
    static constexpr float maxDispersion = 0.9f;

    // Level shown by the meters, read once per tick; empty reads 0.
    std::function<float()> levelSource;
    // After the fold box flipped `expanded`.
    std::function<void()> onExpandToggled;
    // Full panel (true) or one line; the main component clears it when it folds
    // every section.
    bool expanded = false;

    // Builds every control and writes the start values ("DUB SPRING", the output
    // filter off at Q 0.707) into `springReverb`.
    explicit ReverbPanel (SpringReverb& springReverb);
    ~ReverbPanel() override;

    // What a filter knob value k (-1..1) means in the current mode (LP, HP or MORPH).
    FilterSetting computeFilterSetting (double k) const;
    // The cutoff text of a setting: "OPEN", "8.1k LP", "330 Hz HP".
    static juce::String describeFilterSetting (const FilterSetting& setting);
    juce::String formatFilterValue (double k) const;
    // The filter knob's action: runs the output filter as the knob says.
    void applyOutputFilter();
    // STEP's detents: 0.25 in LP / HP, 0.125 in MORPH, continuous with STEP off.
    void updateFilterStepping();
    // Shows what the engine holds (knobs, buttons, ON's dimming, Q and the
    // output filter's mode, knob and cutoff text) without notifications or writes.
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

    // Presets (ReverbPanelPresets.cpp). The menu keeps the file list it was built
    // from; a result refers to that list.
    void stepFactoryPreset (int delta);
    void applyFactoryPresetValues (int index);
    void showFactoryPresetValues (int index);
    void showPresetMenu();
    juce::PopupMenu buildPresetMenu();
    void handlePresetMenuResult (int id);
    void chooseAndSavePreset();
    void chooseAndLoadPreset();
    // Writes the engine's thirteen values to `chosen` with the extension
    // "twverb"; returns the file written, or an empty File on failure.
    juce::File savePresetFile (const juce::File& chosen);
    // LOAD: all thirteen values; a file that is not a preset changes nothing.
    void loadPresetFile (const juce::File& file);
    // A saved-preset menu item: room, damp, wet, width and dispersion only.
    void loadSavedPreset (const juce::File& file);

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

    SpringReverb& reverb;

    juce::TextButton onButton { "ON" };
    juce::TextButton send1Button { "SEND 1" }, send2Button { "SEND 2" };
    juce::TextButton bandLowButton { "LOW" }, bandMidButton { "MID" }, bandHighButton { "HIGH" };
    juce::TextButton saveButton { "SAVE" }, loadButton { "LOAD" }, initButton { "INIT" };
    juce::TextButton presetButton { "PRESET" };
    twh::StepArrowButton prevPresetButton { false };
    twh::StepArrowButton nextPresetButton { true };
    // Name of the factory row or file last recalled; empty shows "PRESET".
    juce::String presetName;
    // Factory row last stepped to or picked; the panel starts on row 1.
    int factoryIndex = 1;
    // Whether the sound is still that row's: a hand edit of DECAY, DAMP, WET,
    // WIDTH or CHIRP, INIT and a preset file end it, and the menu then ticks no row.
    bool factoryRowHeard = true;
    std::unique_ptr<KnobComponent> decayKnob, dampKnob, wetKnob, widthKnob, chirpKnob;
    std::unique_ptr<KnobComponent> filterKnob, qKnob;
    juce::TextButton morphButton { "MORPH" }, lpButton { "LP" }, hpButton { "HP" };
    juce::TextButton stepButton { "STEP" };
    juce::Label cutoffLabel, outputFilterLabel, qLabel, qValueLabel;
    bool morphOn = true, stepOn = true;
    VUMeter levelMeter;
    juce::Rectangle<int> meterCaptionArea;
    juce::Rectangle<int> separatorArea;
    FoldedStripRepaint stripRepaint;

    // The preset menu, choosers and delete question; tests put scripted ones here.
    std::unique_ptr<PresetDialogs> presetDialogs;

private:
    // Construction and control actions (ReverbPanel.cpp, ReverbPanelFilter.cpp).
    void buildButtons();
    void buildPresetControls();
    void buildLabels();
    void buildSoundKnobs();
    void buildFilterKnobs();
    void addChildrenInOrder();
    void writeStartValues();
    KnobComponent& addSoundKnob (std::unique_ptr<KnobComponent>& knob, const char* title, double maximum,
                                 double start, const char* tooltip);
    void onClicked();
    void bandClicked();
    void qMoved();
    void stepClicked();
    void showOn (bool on);
    // Without notification, each readout renewed.
    void showSoundValues (float room, float damp, float wet, float width, float dispersion);
    void showFilterFromEngine();
    void showPresetName();
    void recallFile (const juce::File& file, bool everything);

    // Layout and drawing (ReverbPanelLayout.cpp, ReverbPanelPaint.cpp).
    void layoutHeader (int headerHeight);
    void layoutBody();
    void layoutFilterColumn (int columnWidth, int knobRowY, int knobSize);
    void paintExpandedDetails (juce::Graphics& g);
    void paintFoldedStrip (juce::Graphics& g);

    juce::Array<juce::File> menuFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbPanel)
};
