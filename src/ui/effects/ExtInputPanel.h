#pragma once

#include "platform/FrameClock.h"
#include "controls/InputControls.h"
#include "engine/AudioEngine.h"
#include "engine/InputDeviceScan.h"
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
// view (setViewMode). The device list is read once from the
// main device's type (on JACK the server's clients, its capture ports chosen
// by default): from a scan run ahead on its own thread when the panel is given
// one (the list fills when that scan ends), else at construction. Capture opens inside the engine when
// an input goes on, never here; destroying the panel leaves capture as it was.
//
// Message thread only. The 16 ms timer moves the meters and shows what the
// engine holds (a controller, a session, a refused device) within one tick.
class ExtInputPanel final : public juce::Component, private FrameTimer, private InputControls::Listener
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr int micViewHeight = 720, lineViewHeight = 820;

    // The MS / SYNC lever: any press flips it and reports the new position.
    class EchoModeSwitch : public juce::Component
    {
    public:
        virtual ~EchoModeSwitch() override = default;
        bool isSync = false;
        std::function<void (bool sync)> onChange;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics& g) override;
    };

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

    // Echo time between free milliseconds and note divisions (ExtInputPanelEcho.cpp).
    void setSyncMode (bool on);
    void applyTempoSync();
    void tapPressed();

    int viewMode = 0;
    AudioEngine& engine;
    InputControls& controls;

    juce::TextButton echoOnButton { "DELAY" }, syncButton { "SYNC" }, infButton { "INF" }, tapButton { "TAP" };
    juce::ComboBox divisionBox;
    std::unique_ptr<KnobComponent> timeKnob, feedbackKnob;
    bool syncOn = false;
    double tempoBpm = 120.0;
    EchoModeSwitch echoModeSwitch;
    double lastTapMs = 0.0, tapIntervalMs = 0.0;
    std::unique_ptr<KnobComponent> delaySendKnob, reverbSendKnob;

    juce::Label deviceLabel;
    juce::ComboBox deviceBox, micChannelBox;
    juce::StringArray deviceNames;
    // The channels of the chosen device while capture is closed; -1 unknown.
    int offeredChannels = -1;
    juce::Label micChannelLabel, micGainLabel;
    juce::TextButton micOnButton { "ON" }, muteButton { "MUTE" };
    juce::Slider micGainSlider;
    juce::TextButton gateButton { "GATE" }, hpfButton { "HPF" };
    juce::Slider gateThresholdSlider, hpfFreqSlider;
    juce::TextButton delaySendButton { "DELAY" }, reverbSendButton { "REVERB" };

    juce::Label line1Label, line1GainLabel;
    juce::TextButton line1OnButton { "LINE 1 ON" };
    juce::Slider line1GainSlider;
    juce::Label line2Label, line2GainLabel;
    juce::TextButton line2OnButton { "LINE 2 ON" };
    juce::Slider line2GainSlider;
    juce::ComboBox line1LeftBox, line1RightBox, line2LeftBox, line2RightBox;
    int lastChannelCount = -1;

    juce::Label fbKillTitle, fbKillSubtitle;
    juce::TextButton fbKillButton { "FB KILL" };
    int fbSensitivity = 1;
    juce::TextButton fbLowButton { "LOW" }, fbMedButton { "MED" }, fbHighButton { "HIGH" };

    // The face (ExtInputPanelFace.cpp): zeroed and laid out again by resized().
    struct Face
    {
        juce::Rectangle<float> micArea, line1Area, micMeterArea, micReadoutArea, line1MeterLArea, line1MeterRArea,
            line1ReadoutArea;
        float fxDividerX = 0.0f;
        juce::Rectangle<float> threshValueArea, threshCaptionArea, freqValueArea, freqCaptionArea, gainCaptionArea,
            micCaptionArea, line1NoticeArea;
        int dynamicsTop = 0, fxTop = 0, inputTop = 0, line1InputTop = 0, line1InputBottom = 0;
        juce::Rectangle<float> line2Area, line2MeterLArea, line2MeterRArea, line2ReadoutArea, line2NoticeArea;
        int line2InputTop = 0, line2InputBottom = 0;
    };
    Face face;
    float micLevel = 0.0f, line1LevelL = 0.0f, line1LevelR = 0.0f;
    bool line1Available = false;
    float line2LevelL = 0.0f, line2LevelR = 0.0f;
    double lastTickMs = 0.0;
    bool line2Available = false;
    // While capture runs: both of the line's channels deliver audio (on JACK,
    // the program's input ports are connected). Nothing to say while it is off.
    bool line1Connected = true, line2Connected = true;

    // The text of a mic gain, a read-out's text and colour (pure; tests read them).
    static juce::String micGainText (double gain);
    static juce::String readoutText (float level);
    static juce::Colour readoutColour (float level, bool active, bool mic);

private:
    const std::function<double()> clockMs;
    InputDeviceScan* const deviceScan;
    // What refreshMicLook last showed (which of GATE, HPF, ON and the sends were on).
    int shownMicLook = -1;
    int heightNeeded = 0;

    void buildEchoControls();
    void buildDeviceChooser();
    void buildMicControls();
    void buildMicSends();
    void buildDynamics();
    void buildLineStrip (int line);
    void buildChannelBoxes();
    void buildFeedbackKiller();
    void finishConstruction();
    void timeMoved();
    void divisionChosen();
    void infClicked();
    void showTimeAsDivision();
    void showTimeAsMilliseconds();

    // Fills the device box with `names` once, showing the engine's device as chosen.
    void listDevices (const juce::StringArray& names);
    void takeDeviceScan();
    void deviceChosen();
    void channelChosen (juce::ComboBox& box, InputControls::Channel channel);
    // Every value control shows what the controls hold, without notifying.
    void inputsChanged (const InputControls& changed, InputControls::Part part, int line) override;
    void showValues();
    void showChannelChoices();
    void chooseSensitivity (int sensitivity);
    void refreshMicLook();
    void refreshLineLook();
    void refreshFbKillButtons();
    void rebuildChannelLists (int channels);
    void refreshFromEngine();
    void refreshLineAvailability (int channels);
    void setLineAvailable (int line, bool available);
    void setLineConnected (int line, bool connected);
    void moveMeters();

    // The view in the panel's width and `height`.
    void layOutView (int height);
    void layOutMic (juce::Rectangle<int> area);
    int layOutDynamics (int x, int y, int width, int left);
    void layOutFx (int x, int y, int width, int rowHeight);
    int layOutInputRow (int x, int y, int width, int left);
    void layOutLine (int line, juce::Rectangle<int> area);
    void paintMicFace (juce::Graphics& g);
    void paintLineFace (juce::Graphics& g, int line);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtInputPanel)
};

// A rounded box in the palette's panel colour; nothing when under 4 wide or high.
void paintSectionBox (juce::Graphics& g, juce::Rectangle<float> area);
// A vertical meter of 24 segments on -48..+6 dB.
void paintSegmentMeter (juce::Graphics& g, juce::Rectangle<float> area, float level);
// How many of the 24 segments a linear level lights.
int litMeterSegments (float level);
