#pragma once

#include "platform/FrameClock.h"
#include "controls/CrossoverControls.h"
#include "engine/BandCrossover.h"
#include "ui/effects/BandMeter.h"
#include "ui/look/KeptPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The performer's hands on the four-band crossover (SUB, BASS, MID, HIGH): per
// band a gain fader, KILL and SOLO, with exclusive solo and linked pairs (SUB
// with BASS, MID with HIGH); SETTINGS opens the dialog of split frequencies,
// behaviours and filter type. Two faces: collapsed, a strip of kill chips with
// level bars; expanded, one column per band with a meter.
//
// Every control calls the crossover's controls (CrossoverControls), which
// hold the buttons' rules and write the engine; the panel shows what they tell
// without notifications. The engine's gains, kills and solos are the truth: the
// panel keeps no copy beyond its controls, and its timer brings the buttons back
// in line with what a deck gesture wrote.
//
// Message thread only. The owner sets the callbacks once; refreshFromEngine(),
// the timer and every setter leave them alone.
class CrossoverPanel final : public juce::Component, private FrameTimer, private CrossoverControls::Listener
{
public:
    static constexpr int numBands = BandCrossover::numBands;
    static constexpr int numSplits = BandCrossover::numSplits;
    static constexpr int timerIntervalMs = 33;
    static constexpr double minGainDb = -24.0, maxGainDb = 0.0;
    // Below this many pixels in either direction nothing is laid out.
    static constexpr int smallestLayout = 20;

    static const std::array<const char*, numBands> bandNames;
    // Fader thumbs, column bars, glows and the stripe.
    static const std::array<juce::uint32, numBands> bandColours;
    // Names, ranges, chips and the dialog's split fields.
    static const std::array<juce::uint32, numBands> bandLabelColours;

    // Switches the crossover on through `controls`, which outlive the panel,
    // and listens to them; writes nothing else to the engine.
    explicit CrossoverPanel (CrossoverControls& controls);
    // Closes an open frequencies dialog.
    ~CrossoverPanel() override;

    // The controls from the engine, without notifications or callbacks. A gain
    // beyond the fader's range shows at the range's end, its label tells the truth.
    void refreshFromEngine();

    // SETTINGS: the frequencies dialog in a call-out at the button.
    void showSettingsDialog();
    // A split label's text was changed (by the dialog): applies it when it is a number.
    void splitTextChanged (int split);

    // Framework overrides (CrossoverPanelFace.cpp).
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    // Every 33 ms (tests and benchmarks call it directly).
    void timerCallback() override;

    //==========================================================================
    // Geometry, a pure function of the size and face (CrossoverPanelFace.cpp).
    struct BandBounds
    {
        juce::Rectangle<int> name, range, fader, gain, meter, kill, solo, collapsedKill;
    };
    struct Layout
    {
        bool placed = false;   // false below smallestLayout: the children stay where they are
        std::array<BandBounds, numBands> bands {};
        juce::Rectangle<int> settings;
    };
    static Layout computeLayout (int width, int height, bool expanded);
    // What a collapsed chip says of its band: "KILL", else "SOLO", else its gain.
    static juce::String chipStateText (bool killed, bool soloed, double gainDb);
    // The "+" / "-" box at the top right that switches faces.
    static juce::Rectangle<int> expandBox (int width, int height, bool expanded);

    //==========================================================================
    bool expanded = false;
    std::function<void()> onExpandToggled;

    CrossoverControls& controls;
    const BandCrossover& crossover;

    struct BandControls
    {
        juce::Slider fader;
        juce::TextButton killButton { "KILL" }, soloButton { "SOLO" };
        juce::Label rangeLabel, nameLabel, gainLabel;
    };
    std::array<BandControls, numBands> bands;
    std::array<BandMeter, numBands> meters;
    std::array<juce::TextButton, numBands> collapsedKillButtons;
    juce::TextButton settingsButton { "SETTINGS" };
    // Hidden (zero size) texts of the three splits in whole hertz; the dialog edits them.
    std::array<juce::Label, numSplits> splitLabels;

    // The open frequencies dialog; null when none is open.
    juce::Component::SafePointer<juce::CallOutBox> settingsBox;

private:
    void buildBand (int band);
    void buildFader (int band);
    // KILL or SOLO: a toggle with its four colours (face, face on, text off, text on).
    void buildBandButton (juce::TextButton& button, const std::array<juce::uint32, 4>& colours, const juce::String& id,
                          const juce::String& tooltip, std::function<void()> onClick);
    void buildCollapsedKill (int band);
    void buildSettingsButton();
    void buildSplitLabel (int split);
    void styleExpandedBand (int band);

    // What the controls tell, shown without notifications.
    void crossoverChanged (const CrossoverControls&, CrossoverControls::Change change) override;
    void showGain (int band);
    void showSwitches();

    // Whole hertz within 20..20000, as the split labels hold them.
    static juce::String wholeHertz (float hz);
    void showSplitsFromEngine();
    void updateBandFromEngine (int band);
    void updateRangeLabel (int band);
    juce::String rangeText (int band, const juce::String& dash) const;
    float bandEdgeHz (int edge) const;

    // The collapsed chips as the last tick saw them: a chip is repainted when its
    // face changed, its level bar when the bar lights more or fewer segments; the
    // bar is drawn with the level of that tick.
    struct ChipShown
    {
        juce::Rectangle<int> area;
        bool killed = false, soloed = false, hovered = false;
        double gainDb = 0.0;
        float level = 0.0f;
    };
    std::array<ChipShown, numBands> shownChips {};
    // Each chip but its level bar, kept until what it shows or the theme changes.
    struct ChipFace
    {
        KeptLayer picture;
        ChipShown shown;
    };
    std::array<ChipFace, numBands> chipFaces;
    void repaintChangedChips();

    // The panel's frame, band stripe and title, beneath everything else and
    // changing only with its size and the theme: kept, so that the level bars
    // and a learn mode's glowing chips repaint over a copy.
    KeptLayer framePicture;

    void paintStripe (juce::Graphics& g) const;
    void paintExpandedBody (juce::Graphics& g) const;
    void paintColumn (juce::Graphics& g, int band, int columnWidth) const;
    void paintReadoutSlot (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour edge) const;
    void paintButtonBacking (juce::Graphics& g, const juce::TextButton& button, bool lit, bool isKill) const;
    void paintCollapsedBody (juce::Graphics& g);
    void paintChip (juce::Graphics& g, int band, juce::Rectangle<int> chip);
    void paintChipFace (juce::Graphics& g, int band, const ChipShown& shown) const;
    void paintChipLevel (juce::Graphics& g, int band, juce::Rectangle<int> chip) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossoverPanel)
};

// A split or band edge as the range labels write it: "90", "4.5k", "20k".
juce::String formatCrossoverHz (float hz);
