#pragma once

#include "engine/ParametricEqualiser.h"
#include "ui/effects/PresetDialogs.h"
#include "ui/look/CustomButtons.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The master equaliser's panel: eight parametric bands in four coloured pairs
// (SUB, BASS, MID, HIGH) or thirty-one graphic faders, the EQ on/off switch, the
// PARAMETRIC / GRAPHIC lever, four crossover trims that it only reports, and the
// preset block (factory rows, ".eqpreset" files, INIT). Folded, it is one line
// that lists the active bands. Both band sets always process; the mode picks the
// face and is stored in the engine.
// Message thread only. Controls write the engine as they move. Callbacks are set
// once by the main component; syncFromEngine() never calls them nor writes the
// engine. Deferred results (menu, chooser, question) hold a safe pointer.
class EQPanel final : public juce::Component
{
public:
    static constexpr int numBands = ParametricEqualiser::numParametricBands;
    static constexpr int numGraphicBands = ParametricEqualiser::numGraphicBands;
    static constexpr int numPairs = 4;
    static constexpr float defaultQ = 0.707f;
    static constexpr float minGainDb = -12.0f, maxGainDb = 12.0f, minQ = 0.1f, maxQ = 10.0f;
    // The lighter end of the dark wells under the readouts.
    static constexpr juce::uint32 readoutWell = 0xff0e0a04;

    // One parametric band's strip: its knob range, start value, the frequency at
    // the middle of the knob's travel, and its colour (0: the palette's text).
    struct BandInfo
    {
        const char* title;
        double minHz, maxHz, defaultHz, midHz;
        juce::uint32 colour;
    };
    static const std::array<BandInfo, numBands> bandTable;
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

    // Builds every control at the band table's values, then writes the knobs'
    // frequency and Q into the engine's eight bands (gains, switches, graphic
    // gains and the mode stay), so that what is shown is what is heard.
    explicit EQPanel (ParametricEqualiser& equaliser);
    ~EQPanel() override;

    // Shows what the engine holds, without notifications, callbacks or writes.
    // The trim knobs are not touched.
    void syncFromEngine();
    // Applies factory row `index` of the graphic or parametric table (switching
    // the mode when needed); indices outside the table do nothing.
    void applyFactoryPreset (bool graphic, int index);
    // INIT: flat in the current mode; in parametric mode the bands' frequencies
    // and Q return to their defaults and the equaliser is switched on.
    void resetToInit();
    // The lever's, PARAMETRIC's and GRAPHIC's action: the face and the engine's mode.
    void selectMode (bool graphic);
    // The arrows: the previous (-1) or next (+1) row of the current mode's table.
    void stepFactoryPreset (int direction);

    // Presets (EQPanelPresets.cpp). The menu keeps the file list it was built
    // from; a result refers to that list.
    void showPresetMenu();
    juce::PopupMenu buildPresetMenu();
    void handlePresetMenuResult (int id);
    void chooseAndSavePreset();
    void chooseAndLoadPreset();
    // Writes the controls' values to `chosen` with the extension "eqpreset";
    // returns the file written, or an empty File when nothing could be written.
    juce::File savePresetFile (const juce::File& chosen);
    // LOAD: every value the file holds, Q and band switches included.
    void loadPresetFile (const juce::File& file);
    // A saved-preset menu item: gains and frequencies (or graphic gains) only.
    void loadSavedPreset (const juce::File& file);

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

    ParametricEqualiser& eq;

    // Zero-sized buttons, run by the lever and the preset menu.
    juce::TextButton parametricButton { "PARAMETRIC" };
    juce::TextButton graphicButton { "GRAPHIC" };
    // Crossover trims of SUB, BASS, MID, HIGH in dB; reported, never written here.
    std::array<std::unique_ptr<KnobComponent>, numPairs> trimKnobs;
    std::function<void (int band, float dB)> onCrossoverTrimChanged;
    EQModeSwitch modeSwitch;
    bool graphicMode = false;
    juce::TextButton initButton { "INIT" };
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton loadButton { "LOAD" };
    juce::TextButton presetButton { "PRESET" };
    twh::StepArrowButton prevPresetButton { false };
    twh::StepArrowButton nextPresetButton { true };
    // Factory row last applied (-1 at start), shared by both tables.
    int factoryIndex = -1;
    // Name of the factory row applied or the preset file loaded.
    juce::String presetName;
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
    void writeKnobsIntoEngine();
    void gainMoved (int band);
    void frequencyMoved (int band);
    void qMoved (int band);
    void bandSwitchClicked (int band);
    void graphicMoved (int band);
    void powerClicked();
    void showPower (bool on);
    // The mode in the panel and the engine, without a new layout.
    void takeMode (bool graphic);
    void showMode (bool graphic);
    void refreshStripLabels (int band);
    void showPresetName();
    void applyGraphicRow (int index);
    void applyParametricRow (int index);
    void recallPresetFile (const juce::File& file, bool withQAndSwitches);
    void applyGraphicGains (const juce::XmlElement& preset);
    void applyParametricValues (const juce::XmlElement& preset, bool withQAndSwitches);
    void afterPresetRecall (const juce::String& name);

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

    juce::Array<juce::File> menuFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQPanel)
};
