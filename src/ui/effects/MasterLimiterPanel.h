#pragma once

#include "platform/FrameClock.h"
#include "controls/MasterControls.h"
#include "engine/AudioEngine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The end of the master chain: the master gain applied to the whole mix before
// the limiter, the limiter's ceiling, attack, release and on/off with three
// one-click presets (SOFT, MEDIUM, HARD), and meters of the output of both
// channels and of the limiter's gain reduction.
//
// Every control calls the master's controls (MasterControls), which hold the
// lit preset (knee), write the engine and tell this panel, as they tell it of
// a controller's or the reset's changes: the panel shows them without
// notifications. A preset is lit by its own click, dark again as soon as a
// limiter knob, RESET or another preset changes the values.
//
// Message thread only. Reads the engine's meters; click learn finds its
// controls through findControlForParam().
class MasterLimiterPanel final : public juce::Component, private FrameTimer, private MasterControls::Listener
{
public:
    static constexpr int defaultWidth = 480, defaultHeight = 600;
    static constexpr int timerIntervalMs = 33;
    // Everything left of this is the meter column.
    static constexpr int meterColumnWidth = 148;
    // The limiter's values RESET returns to.
    static constexpr double resetCeiling = MasterControls::resetSetting.ceiling,
                            resetAttackMs = MasterControls::resetSetting.attackMs,
                            resetReleaseMs = MasterControls::resetSetting.releaseMs;

    using Preset = MasterControls::LimiterSetting;
    static constexpr Preset softPreset = MasterControls::kneeSettings[0];
    static constexpr Preset mediumPreset = MasterControls::kneeSettings[1];
    static constexpr Preset hardPreset = MasterControls::kneeSettings[2];

    // Sets itself to 480 x 600, shows the engine through `controls` and writes
    // nothing. Both outlive it.
    MasterLimiterPanel (AudioEngine& engine, MasterControls& controls);
    ~MasterLimiterPanel() override;

    // CEILING, ATTACK, RELEASE and LIMITER from the limiter and the presets from
    // the controls' knee, without notifications; MASTER stays as it is.
    void syncFromEngine();
    // The control of a limiter target "limiter_" + suffix ("ceiling", "attack",
    // "release", "on", "soft", "medium", "hard"); null for anything else.
    juce::Component* findControlForParam (const juce::String& suffix);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Every 33 ms (tests and benchmarks call it directly).
    void timerCallback() override;
    // While its drawer is slid out nothing it shows can be seen: its timer
    // stops, and it catches up at once, with one tick, as the drawer opens.
    void setShownInDrawer (bool shown);
    bool isTicking() const noexcept { return isTimerRunning(); }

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
    MasterControls& controls;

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
    void buildPresetButton (juce::TextButton& button, const char* id, const char* tooltip, juce::uint32 face, int knee);
    void showKnee (int knee);
    // The controls changed: every value and the lit preset shown, MASTER too.
    void masterChanged (const MasterControls& changed) override;

    void paintMeterColumn (juce::Graphics& g, const MeterScale& scale) const;
    void paintOutputMeter (juce::Graphics& g, const MeterScale& scale, int x, float level, float peak) const;
    void paintReductionMeter (juce::Graphics& g, const MeterScale& scale) const;
    void paintScale (juce::Graphics& g, const MeterScale& scale) const;
    void paintReadouts (juce::Graphics& g, const MeterScale& scale) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterLimiterPanel)
};
