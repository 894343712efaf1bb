#pragma once

#include "engine/AudioEngine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The end of the master chain: the master gain applied to the whole mix before
// the limiter, the limiter's ceiling, attack, release and on/off with three
// one-click presets (SOFT, MEDIUM, HARD), and meters of the output of both
// channels and of the limiter's gain reduction.
//
// The preset buttons are the panel's only state the engine does not hold: lit
// by their own clicks, dark again as soon as a limiter knob, RESET or another
// preset changes the values.
//
// Message thread only. Talks to the engine alone (no callbacks); controller
// targets reach it through syncFromEngine() and findControlForParam().
class MasterLimiterPanel final : public juce::Component, private juce::Timer
{
public:
    static constexpr int defaultWidth = 480, defaultHeight = 600;
    static constexpr int timerIntervalMs = 33;
    // Everything left of this is the meter column.
    static constexpr int meterColumnWidth = 148;
    // The limiter's values RESET returns to.
    static constexpr double resetCeiling = 0.977, resetAttackMs = 1.0, resetReleaseMs = 200.0;

    struct Preset
    {
        double ceiling, attackMs, releaseMs;
    };
    static constexpr Preset softPreset { 0.944, 10.0, 400.0 };
    static constexpr Preset mediumPreset { 0.891, 3.0, 200.0 };
    static constexpr Preset hardPreset { 0.794, 0.5, 60.0 };

    // Sets itself to 480 x 600 and writes nothing to the engine.
    explicit MasterLimiterPanel (AudioEngine& engine);
    ~MasterLimiterPanel() override;

    // CEILING, ATTACK, RELEASE and LIMITER from the limiter, without
    // notifications; MASTER and the presets stay as they are.
    void syncFromEngine();
    // The control of a limiter target "limiter_" + suffix ("ceiling", "attack",
    // "release", "on", "soft", "medium", "hard"); null for anything else.
    juce::Component* findControlForParam (const juce::String& suffix);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Every 33 ms (tests and benchmarks call it directly).
    void timerCallback() override;

    // Geometry, a pure function of the size (MasterLimiterPanelFace.cpp).
    struct Layout
    {
        juce::Rectangle<int> limiter, reset;
        std::array<juce::Rectangle<int>, 3> presets, titles, knobs, valueSlots;   // SOFT MEDIUM HARD; CEILING ATTACK RELEASE
        juce::Rectangle<int> masterTitle, masterKnob;
        int dividerY = 0;
    };
    static Layout computeLayout (int width, int height);

    // Meter geometry for a panel `height` pixels high.
    struct MeterScale
    {
        int top = 60, bottom = 0, segments = 40, segmentHeight = 1;
    };
    static MeterScale meterScale (int height);
    // Segment position of a linear level on the -48..+6 dB scale of `segments`.
    static float segmentPosition (float level, int segments);

    // The read-outs over and under the meters: the held peak, and the gain reduction.
    struct Readout
    {
        juce::String text;
        juce::Colour colour;
    };
    static Readout peakReadout (float peak);
    static juce::String reductionReadout (float reduction);

    // Value texts of the four knobs.
    static juce::String masterText (double gain);
    static juce::String ceilingText (double gain);
    static juce::String attackText (double ms);
    static juce::String releaseText (double ms);

    //==========================================================================
    juce::Rectangle<int> masterKnobArea;
    juce::Rectangle<int> ceilingValueSlot, attackValueSlot, releaseValueSlot;
    int dividerY = 0;

    AudioEngine& engine;
    MasterLimiter* limiter;

    juce::Slider masterKnob, ceilingKnob, attackKnob, releaseKnob;
    juce::Label masterLabel, ceilingLabel, attackLabel, releaseLabel;
    juce::TextButton resetButton { "RESET" }, limiterButton { "LIMITER" }, softButton { "SOFT" },
        mediumButton { "MEDIUM" }, hardButton { "HARD" };

    float meterLevelL = 0.0f, meterLevelR = 0.0f;
    float grLevel = 0.0f;   // 0..1 of the 18 dB scale
    float grRaw = 0.0f;     // smoothed 1 - gain
    float peakL = 0.0f, peakR = 0.0f;
    int peakHoldL = 0, peakHoldR = 0;

private:
    void buildKnobs();
    void attachKnobHandlers();
    void buildKnob (juce::Slider& knob, juce::Label& title, const juce::String& text, double value, const char* tooltip);
    void buildButtons();
    void buildPresetButton (juce::TextButton& button, const char* id, const char* tooltip, juce::uint32 face,
                            const Preset& preset);
    void presetClicked (juce::TextButton& button, const Preset& preset);
    void presetsOff();
    void resetClicked();

    void paintMeterColumn (juce::Graphics& g, const MeterScale& scale) const;
    void paintOutputMeter (juce::Graphics& g, const MeterScale& scale, int x, float level, float peak) const;
    void paintReductionMeter (juce::Graphics& g, const MeterScale& scale) const;
    void paintScale (juce::Graphics& g, const MeterScale& scale) const;
    void paintReadouts (juce::Graphics& g, const MeterScale& scale) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterLimiterPanel)
};
