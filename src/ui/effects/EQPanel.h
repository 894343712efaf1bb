#pragma once

#include "controls/EqControls.h"
#include "engine/ParametricEqualiser.h"
#include "ui/effects/PresetDialogs.h"
#include "ui/effects/PresetMenu.h"
#include "ui/look/CustomButtons.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The master equaliser's panel: eight parametric bands in four coloured pairs
// (SUB, BASS, MID, HIGH) or thirty-one graphic faders, the EQ on/off switch, the
// PARAMETRIC / GRAPHIC lever, four crossover trims that it only reports, and the
// preset block (factory rows, ".eqpreset" files, INIT: the controls' own). Folded, it is one line
// that lists the active bands. Both band sets always process; the mode picks the
// face and is stored in the engine.
// Every control calls the equaliser's controls (EqControls), which write the
// engine; the panel listens to them and shows what they tell without a
// notification, so a controller's move, a factory row or a session shows here
// as the panel's own moves do.
// Message thread only. Callbacks are set once by the main component;
// syncFromEngine() never calls them nor writes the engine. Deferred results
// (menu, chooser, question) hold a safe pointer.
class EQPanel final : public juce::Component, private EqControls::Listener
{
public:
    static constexpr int numBands = ParametricEqualiser::numParametricBands;
    static constexpr int numGraphicBands = ParametricEqualiser::numGraphicBands;
    static constexpr int numPairs = 4;
    static constexpr float defaultQ = EqControls::defaultQ;
    static constexpr float minGainDb = EqControls::minGainDb, maxGainDb = EqControls::maxGainDb;
    static constexpr float minQ = EqControls::minQ, maxQ = EqControls::maxQ;
    // The lighter end of the dark wells under the readouts.
    static constexpr juce::uint32 readoutWell = 0xff0e0a04;

    // One parametric band's strip: its knob range, start value and the frequency
    // at the middle of the knob's travel (the controls' table), and its colour
    // (0: the palette's text).
    static constexpr const std::array<EqControls::BandRange, numBands>& bandTable = EqControls::bandRanges;
    static const std::array<juce::uint32, numBands> bandColours;
    static const std::array<const char*, numPairs> pairNames;
    static const std::array<juce::uint32, numPairs> pairColours;
    static juce::Colour bandColour (int band);
    // The colour of a band's value readouts, always legible on their dark wells.
    static juce::Colour readoutColour (int band);
    // "+3.0", "+0.0", "-2.5": graphic labels, trims and the folded summary.
    static juce::String signedGainText (double dB);

    // The PARAMETRIC / GRAPHIC lever: any press flips it and reports the new state.
    class EQModeSwitch final : public juce::Component
    {
    public:
        bool isGraphic = false;
        std::function<void (bool graphic)> onChange;

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent&) override;
    };

    // Ten controls of one band, children of the panel. Only the gain and
    // frequency knobs and their value labels are ever given an area; the rest
    // stay alive at zero size for MIDI, presets and sessions.
    struct BandStrip
    {
        juce::Slider gainKnob, freqKnob, qKnob;
        juce::Label titleLabel, gainValueLabel, freqValueLabel, qValueLabel, freqCaption, qCaption;
        juce::ToggleButton enableButton;
    };

    // The folded strip's line: what it says and how it is drawn.
    struct Summary
    {
        juce::String text;
        float fontHeight;
        float alpha;
    };
    // Every band that is switched on with at least 0.1 dB of gain, as
    // "BASS 1 +3.0", three spaces apart; "FLAT" when there is none.
    static Summary summarise (const std::array<ParametricEqualiser::Band, numBands>& bands);
    // A graphic band's caption: "31", "1K", "1.3K", "12K".
    static juce::String graphicFrequencyText (float hz);

    // Builds every control at the band table's values, has the controls write
    // the knobs' frequency and Q into the engine's eight bands (gains, switches,
    // graphic gains and the mode stay), so that what is shown is what is heard,
    // and listens to them until it goes. `controls` outlives the panel.
    explicit EQPanel (EqControls& controls);
    ~EQPanel() override;

    // Shows what the engine holds, without notifications, callbacks or writes.
    // The trim knobs are not touched.
    void syncFromEngine();
    // The controls' factory rows, INIT, mode and arrows (EqControls).
    void applyFactoryPreset (bool graphic, int index) { controls.applyFactoryRow (graphic, index); }
    void resetToInit() { controls.resetToInit(); }
    void selectMode (bool graphic) { controls.selectMode (graphic); }
    void stepFactoryPreset (int direction) { controls.stepFactoryRow (direction); }

    // Presets: the menu and choosers (PresetMenu.h) and the controls' files
    // (EqControls). The menu keeps the file list it was built from; a result
    // refers to that list.
    void showPresetMenu() { presetMenu.show (presetButton); }
    juce::PopupMenu buildPresetMenu() { return presetMenu.build(); }
    void handlePresetMenuResult (int id) { presetMenu.handleResult (id); }
    void chooseAndSavePreset() { presetMenu.chooseAndSave(); }
    void chooseAndLoadPreset() { presetMenu.chooseAndLoad(); }
    // Writes the controls' values to `chosen` with the extension "eqpreset";
    // returns the file written, or an empty File when nothing could be written.
    juce::File savePresetFile (const juce::File& chosen) { return controls.savePresetFile (chosen); }
    // LOAD: every value the file holds, Q and band switches included.
    void loadPresetFile (const juce::File& file) { controls.loadPresetFile (file); }
    // A saved-preset menu item: gains and frequencies (or graphic gains) only.
    void loadSavedPreset (const juce::File& file) { controls.loadSavedPreset (file); }

    // The control a learnable target id suffix names: "enable", "gain_n",
    // "freq_n", "q_n", "ben_n" (n 0..7), "geq_k" (k 0..30); null otherwise.
    juce::Component* findControlForParam (const juce::String& suffix);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Full panel (true) or one line; the main component clears it when it folds
    // every section.
    bool expanded = false;
    std::function<void()> onExpandToggled;

    EqControls& controls;
    const ParametricEqualiser& eq;

    // Zero-sized buttons, run by the lever and the preset menu.
    juce::TextButton parametricButton { "PARAMETRIC" };
    juce::TextButton graphicButton { "GRAPHIC" };
    // Crossover trims of SUB, BASS, MID, HIGH in dB, set through the controls.
    std::array<std::unique_ptr<KnobComponent>, numPairs> trimKnobs;
    EQModeSwitch modeSwitch;
    bool graphicMode = false;
    juce::TextButton initButton { "INIT" };
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton loadButton { "LOAD" };
    juce::TextButton presetButton { "PRESET" };
    twh::StepArrowButton prevPresetButton { false };
    twh::StepArrowButton nextPresetButton { true };
    std::array<BandStrip, numBands> strips;
    juce::TextButton powerButton { "EQ" };
    std::array<juce::Slider, numGraphicBands> graphicSliders;
    std::array<juce::Label, numGraphicBands> graphicLabels;

    // The preset menu, choosers and delete question; tests put scripted ones here.
    std::unique_ptr<PresetDialogs> presetDialogs;

private:
    // Construction and control actions (EQPanel.cpp, EQPanelControls.cpp).
    void buildStripKnobs (int band);
    void buildStripLabels (int band);
    void buildTrimKnob (int pair);
    void buildGraphicBand (int band);
    void buildHeader();
    void buildPresetScreen();
    void addChildrenInOrder();
    // What the controls tell, shown without notifications (EQPanelControls.cpp).
    void equaliserChanged (const EqControls&, EqControls::Change change) override;
    // A band's knob or a graphic slider to the engine's value (within its
    // travel); true when it moved. A slider that already stands on the value
    // (the one the performer turned, say) is left where it is.
    static bool showValue (juce::Slider& slider, float value);
    void showBandValue (EqControls::Part part, int band);
    void showGraphic (int band);
    void showTrim (int pair);
    // Every band, graphic gain and switch; only the readouts of controls that
    // moved unless `reformatAll`.
    void showValues (bool reformatAll);
    void showPower (bool on);
    void showMode (bool graphic);
    void refreshStripLabels (int band);
    void showPresetName() { presetButton.setButtonText (controls.presetLibrary().screenText()); }

    // Layout and drawing (EQPanelLayout.cpp, EQPanelPaint.cpp).
    void layoutHeader (juce::Rectangle<int>& area);
    void layoutGraphic (juce::Rectangle<int> body);
    void layoutParametric (juce::Rectangle<int> body);
    void hideBody();
    void paintModeCaptions (juce::Graphics& g);
    void paintGraphicGrid (juce::Graphics& g);
    void paintGraphicScales (juce::Graphics& g, float centre, float half);
    void paintSummary (juce::Graphics& g);
    void paintPairGroups (juce::Graphics& g);
    void paintValueWells (juce::Graphics& g);

    PresetMenu presetMenu { *this, presetDialogs, controls, "EQ", { 850, 800 } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQPanel)
};
