// The microphone and line inputs without a window: a mapped controller, the
// panel's laws and the reset reach the engine and every view of them.

#include "app/HubCore.h"
#include "controls/MappedCases.h"
#include "midi/MixerTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using Part = InputControls::Part;

// What the input panel is told: which part changed, and of which line.
struct InputView final : InputControls::Listener
{
    struct Told
    {
        Part part;
        int index;
    };
    void inputsChanged (const InputControls&, Part part, int line) override { told.push_back ({ part, line }); }
    std::vector<Told> told;
};

struct InputRig
{
    InputRig()
    {
        const MixerTargetParts parts { core.inputs, core.pads };
        registerMicLevelTargets (core.midiMapper, parts);
        registerMicSwitchTarget (core.midiMapper, parts);
        // Switching an input on opens this device, which no machine has.
        core.engine.inputDeviceName = "No Such Capture Device";
        core.inputs.addListener (&view);
    }
    ~InputRig() { core.inputs.removeListener (&view); }

    HubCore core;
    InputView view;
};

float micGain (const AudioEngine& e) { return e.micGain.load(); }
float micMuted (const AudioEngine& e) { return e.micMuted.load() ? 1.0f : 0.0f; }
float micOn (const AudioEngine& e) { return e.micEnabled.load() ? 1.0f : 0.0f; }
}   // namespace

// Each mapped control reaches the engine and is told once to the input panel,
// with or without a window; switching on a microphone whose device cannot
// open leaves it off.
TEST (InputControls, MappedControllersReachTheEngineAndEveryView)
{
    const test::MappedCase<Part> cases[] = {
        { "mic_gain", 0, micGain, 0.0f, 0.0f, Part::mic, 0 },
        { "mic_gain", 127, micGain, 4.0f, 1.0f, Part::mic, 0 },
        { "mic_gain", 64, micGain, 4.0f * 64.0f / 127.0f, 64.0f / 127.0f, Part::mic, 0 },
        { "mic_mute", 127, micMuted, 1.0f, 1.0f, Part::mic, 0 },
        { "mic_on", 127, micOn, 0.0f, 0.0f, Part::mic, 0 },
    };
    test::expectMappedCases<InputRig> (cases, 1.0e-4f);
}

// The panel's laws, now the controls': every value limited to what its control
// reaches, a value that is not a number ignored and told to nobody.
TEST (InputControls, ValuesAreLimitedToTheirReachAndNonNumbersIgnored)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void (InputControls&, float)> set;
        std::function<float (const AudioEngine&)> read;
        float high, highRead, low, lowRead;
    };
    const Case cases[] = {
        { "mic gain", &InputControls::setMicGain, micGain, 9.0f, 4.0f, -1.0f, 0.0f },
        { "gate threshold", &InputControls::setGateThreshold, [] (const AudioEngine& e) { return e.gateThreshold.load(); },
          2.0f, 1.0f, -1.0f, 0.0f },
        { "high-pass corner", &InputControls::setHighPassHz, [] (const AudioEngine& e) { return e.hpfFreq.load(); },
          1.0e6f, 400.0f, 1.0f, 40.0f },   // the high-pass corner reaches 40..400 Hz
        { "delay send", &InputControls::setDelaySend, [] (const AudioEngine& e) { return e.micDelaySend.load(); }, 3.0f,
          1.0f, -1.0f, 0.0f },
        { "reverb send", &InputControls::setReverbSend, [] (const AudioEngine& e) { return e.micReverbSend.load(); }, 3.0f,
          1.0f, -1.0f, 0.0f },
        { "echo time", &InputControls::setEchoMs, [] (const AudioEngine& e) { return e.micEcho.delayMs.load(); }, 5000.0f,
          InputControls::maxEchoMs, 0.0f, 1.0f },
        { "echo feedback", &InputControls::setEchoFeedback, [] (const AudioEngine& e) { return e.micEcho.feedback.load(); },
          2.0f, InputControls::maxEchoFeedback, -1.0f, 0.0f },
        { "line 1 gain", [] (InputControls& c, float v) { c.setLineGain (1, v); },
          [] (const AudioEngine& e) { return e.lineGain.load(); }, 9.0f, 4.0f, -1.0f, 0.0f },
        { "line 2 gain", [] (InputControls& c, float v) { c.setLineGain (2, v); },
          [] (const AudioEngine& e) { return e.line2Gain.load(); }, 9.0f, 4.0f, -1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        InputRig rig;
        auto& engine = rig.core.engine;
        c.set (rig.core.inputs, c.high);
        EXPECT_FLOAT_EQ (c.read (engine), c.highRead);
        c.set (rig.core.inputs, c.low);
        EXPECT_FLOAT_EQ (c.read (engine), c.lowRead);
        c.set (rig.core.inputs, nan);
        EXPECT_FLOAT_EQ (c.read (engine), c.lowRead);
        EXPECT_EQ (rig.view.told.size(), 2u);
    }

    InputRig rig;
    auto& inputs = rig.core.inputs;
    inputs.setFeedbackKillerSensitivity (7);
    EXPECT_EQ (rig.core.engine.feedbackKiller.sensitivity.load(), InputControls::highSensitivity);
    inputs.setFeedbackKillerSensitivity (-3);
    EXPECT_EQ (rig.core.engine.feedbackKiller.sensitivity.load(), InputControls::lowSensitivity);
    // No line 3, no channel below 0.
    const auto told = rig.view.told.size();
    inputs.setLineGain (3, 2.0f);
    inputs.setLineOn (0, true);
    inputs.setChannel (InputControls::Channel::line2Left, -1);
    EXPECT_EQ (rig.view.told.size(), told);
    EXPECT_EQ (inputs.channel (InputControls::Channel::line2Left), 2);
    inputs.setChannel (InputControls::Channel::line2Left, 5);
    EXPECT_EQ (rig.core.engine.line2ChL.load(), 5);
    EXPECT_EQ (rig.view.told.back().part, Part::all);
}

// INF freezes the loop fast and lets it go slowly; letting go of nothing held
// leaves the ramp the last release set.
TEST (InputControls, EchoHoldFreezesFastAndLetsGoSlowly)
{
    InputRig rig;
    auto& echo = rig.core.engine.micEcho;
    struct Step
    {
        bool hold;
        float rampSeconds;
        bool held;
    };
    echo.feedbackRampSeconds = 0.7f;
    for (const auto& step : { Step { false, 0.7f, false }, Step { true, 0.05f, true }, Step { false, 2.2f, false } })
    {
        rig.core.inputs.setEchoHold (step.hold);
        EXPECT_FLOAT_EQ (echo.feedbackRampSeconds.load(), step.rampSeconds) << step.hold;
        EXPECT_EQ (echo.hold.load(), step.held);
        EXPECT_EQ (rig.view.told.back().part, Part::echo);
    }
}

// A line's switch and gain name their line; a line whose device cannot open stays off.
TEST (InputControls, LinesTellWhichLineChanged)
{
    InputRig rig;
    for (const int line : { 1, 2 })
    {
        SCOPED_TRACE (line);
        rig.view.told.clear();
        rig.core.inputs.setLineGain (line, 2.5f);
        rig.core.inputs.setLineOn (line, true);
        EXPECT_FLOAT_EQ (rig.core.inputs.lineGain (line), 2.5f);
        EXPECT_FALSE (rig.core.inputs.lineOn (line));
        ASSERT_EQ (rig.view.told.size(), 2u);
        for (const auto& told : rig.view.told)
        {
            EXPECT_EQ (told.part, Part::line);
            EXPECT_EQ (told.index, line);
        }
    }
}

// The reset writes the engine's inputs behind the controls: the panel is told
// to show them all again.
TEST (InputControls, TheResetTellsEveryView)
{
    InputRig rig;
    rig.core.inputs.setMicGain (3.0f);
    rig.core.inputs.setLineGain (2, 0.5f);
    rig.view.told.clear();
    rig.core.sessions.resetToDefaults();
    EXPECT_FLOAT_EQ (rig.core.engine.micGain.load(), 1.0f);
    EXPECT_FLOAT_EQ (rig.core.engine.line2Gain.load(), 1.0f);
    ASSERT_FALSE (rig.view.told.empty());
    EXPECT_EQ (rig.view.told.back().part, Part::all);
}
