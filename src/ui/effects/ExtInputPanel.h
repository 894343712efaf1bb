#pragma once

#include "platform/FrameClock.h"
#include "controls/InputControls.h"
#include "engine/AudioEngine.h"
#include "engine/InputDeviceScan.h"
#include "ui/effects/FeedbackKillerControls.h"
#include "ui/effects/InputDeviceChooser.h"
#include "ui/effects/LineInputStrip.h"
#include "ui/effects/MicEchoControls.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The settings face of the engine's external inputs: the capture device, the
// microphone (on, mute, gain, gate, high-pass, sends into the main delay and the
// reverb, feedback killer, its own echo) and two stereo line inputs (on, gain,
// left and right capture channel), with meters and level read-outs.
//
// Every control calls the inputs' controls (InputControls), which write the
// engine and tell their views; the panel shows what they hold (a controller's
// or a session's values too) without notifying. Its owner only chooses the
// view (setViewMode). The device row (InputDeviceChooser), the echo
// (MicEchoControls), the feedback killer (FeedbackKillerControls) and each
// line (LineInputStrip) are sections whose controls the panel holds as its
// children; the panel lays them out, paints around them and ticks them.
// Capture opens inside the engine when an input goes on, never here;
// destroying the panel leaves capture as it was.
//
// Message thread only. The 16 ms timer moves the meters and shows what the
// engine holds (a controller, a session, a refused device) within one tick.
class ExtInputPanel final : public juce::Component, private FrameTimer, private InputControls::Listener
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr int micViewHeight = 720, lineViewHeight = 820;

    // `controls` writes `engine`'s inputs; both outlive the panel. `clockMs`
    // (the program's clock) times TAP and the meters' frames. `deviceScan`,
    // when given, lists the capture devices and must outlive the panel;
    // without one they are listed here, on this thread.
    ExtInputPanel (AudioEngine& engine, InputControls& controls, std::function<double()> clockMs,
                   InputDeviceScan* deviceScan = nullptr);
    ~ExtInputPanel() override;
    // Now on the clock above.
    double clockNowMs() const { return clockMs(); }

    // 1 microphone, 2 line inputs; anything else the microphone and line 1 side by side.
    void setViewMode (int mode);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // The height the view needs with every row at its full size, so its drawer
    // scrolls only when the window is shorter than that; 0 before a view is
    // chosen. Told on its change (a line's notice came or went, another view).
    int neededHeight() const noexcept { return heightNeeded; }
    std::function<void()> onNeededHeightChanged;
    // One 16 ms step: meters, then the controls from the engine (tests drive it).
    void timerCallback() override;
    // While its drawer is slid out nothing it shows can be seen: its timer
    // stops, and it catches up at once, with one tick, as the drawer opens.
    void setShownInDrawer (bool shown);
    bool isTicking() const noexcept { return isTimerRunning(); }

    int viewMode = 0;
    AudioEngine& engine;
    InputControls& controls;

private:
    const std::function<double()> clockMs;

public:
    MicEchoControls echo { controls, clockMs };
    std::unique_ptr<KnobComponent> delaySendKnob, reverbSendKnob;
    InputDeviceChooser device;

    juce::ComboBox micChannelBox;
    juce::Label micChannelLabel, micGainLabel;
    juce::TextButton micOnButton { "ON" }, muteButton { "MUTE" };
    juce::Slider micGainSlider;
    juce::TextButton gateButton { "GATE" }, hpfButton { "HPF" };
    juce::Slider gateThresholdSlider, hpfFreqSlider;
    juce::TextButton delaySendButton { "DELAY" }, reverbSendButton { "REVERB" };

    LineInputStrip line1 { 1, engine, controls }, line2 { 2, engine, controls };
    int lastChannelCount = -1;

    FeedbackKillerControls feedbackKiller { controls };

    // The microphone's face (ExtInputPanelFace.cpp): zeroed and laid out again by resized().
    struct Face
    {
        juce::Rectangle<float> micArea, micMeterArea, micReadoutArea;
        float fxDividerX = 0.0f;
        juce::Rectangle<float> threshValueArea, threshCaptionArea, freqValueArea, freqCaptionArea, gainCaptionArea,
            micCaptionArea;
        int dynamicsTop = 0, fxTop = 0, inputTop = 0;
    };
    Face face;
    float micLevel = 0.0f;
    double lastTickMs = 0.0;

    // The text of a mic gain (pure; tests read it).
    static juce::String micGainText (double gain);

private:
    // What refreshMicLook last showed (which of GATE, HPF, ON and the sends were on).
    int shownMicLook = -1;
    int heightNeeded = 0;

    void buildMicControls();
    void buildMicSends();
    void buildDynamics();
    void finishConstruction();

    // Every value control shows what the controls hold, without notifying.
    void inputsChanged (const InputControls& changed, InputControls::Part part, int line) override;
    void showValues();
    void showChannelChoices();
    void refreshMicLook();
    void refreshLineLook();
    void rebuildChannelLists (int channels);
    void refreshFromEngine();
    void refreshLineAvailability (int channels);
    void lineLayoutChanged (bool changed);
    void moveMeters();

    // The view in the panel's width and `height`.
    void layOutView (int height);
    void layOutMic (juce::Rectangle<int> area);
    int layOutDynamics (int x, int y, int width, int left);
    void layOutFx (int x, int y, int width, int rowHeight);
    int layOutInputRow (int x, int y, int width, int left);
    void paintMicFace (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtInputPanel)
};
