// The siren echo's strip without a window: a mapped controller, SPIN, the
// strip's laws and the writes behind it (the reset, the device's start-up
// settings) reach the echo and every view of it.

#include "app/HubCore.h"
#include "controls/MappedCases.h"
#include "midi/SirenEchoTargets.h"
#include "midi/SirenTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// What the strip is told: one entry per telling (the strip has no parts).
struct StripView final : EchoStripControls::Listener
{
    struct Told
    {
        int part, index;
    };
    void echoStripChanged (const EchoStripControls&) override { told.push_back ({ 0, 0 }); }
    std::vector<Told> told;
};

struct StripRig
{
    StripRig()
    {
        registerSirenEchoTargets (core.midiMapper, core.sirenEcho);
        registerSirenTargets (core.midiMapper, core.siren, { "siren_spin" });
        core.engine.sirenEcho.prepare (48000.0);
        core.sirenEcho.addListener (&view);
    }
    ~StripRig() { core.sirenEcho.removeListener (&view); }

    void set (const char* id, float x) { core.midiMapper.findTarget (id)->setter (x); }
    float get (const char* id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    TapeDelay& echo = core.engine.sirenEcho;
    StripView view;
};

float echoMs (const AudioEngine& e) { return e.sirenEcho.delayMs.load(); }
float echoFeedback (const AudioEngine& e) { return e.sirenEcho.feedback.load(); }
float echoHeld (const AudioEngine& e) { return e.sirenEcho.hold.load() ? 1.0f : 0.0f; }
}   // namespace

// Each mapped control reaches the siren's echo with no siren panel built, is
// told once to every view, and its getter reads where the control stands:
// TIME by its skewed travel, FDBK up to 0.95, SYNC at the first division's
// 375 ms (1/8 D at 120 BPM).
TEST (EchoStripControls, MappedControllersReachTheEchoWithoutAWindow)
{
    const test::MappedCase<int> cases[] = {
        { "siren_echo_time", 0, echoMs, 20.0f, 0.0f, 0, 0 },
        { "siren_echo_time", 127, echoMs, 2000.0f, 1.0f, 0, 0 },
        { "siren_echo_fb", 127, echoFeedback, 0.95f, 1.0f, 0, 0 },
        { "siren_echo_fb", 0, echoFeedback, 0.0f, 0.0f, 0, 0 },
        { "siren_echo_inf", 127, echoHeld, 1.0f, 1.0f, 0, 0 },
        { "siren_echo_sync", 127, echoMs, 375.0f, 1.0f, 0, 0 },
    };
    test::expectMappedCases<StripRig> (cases, 1.0e-3f);
}

// TIME's travel is the knob's: 300 ms at its middle; under SYNC it steps
// through the nine divisions and the echo takes each one's time at 120 BPM.
TEST (EchoStripControls, TimeTravelIsSkewedOrStepsThroughTheDivisions)
{
    StripRig rig;
    rig.set ("siren_echo_time", 0.5f);
    EXPECT_NEAR (rig.echo.delayMs.load(), 300.0f, 0.01f);
    EXPECT_NEAR (rig.get ("siren_echo_time"), 0.5f, 0.001f);

    rig.set ("siren_echo_sync", 1.0f);
    struct Step
    {
        float travel;
        int division;
        float ms;
    };
    const Step steps[] { { 0.25f, 3, 1500.0f }, { 0.0f, 1, 2000.0f }, { 0.375f, 4, 500.0f }, { 1.0f, 9, 187.5f }, { 0.6f, 6, 250.0f }, { 0.74f, 7, 375.0f } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.travel);
        rig.set ("siren_echo_time", step.travel);
        EXPECT_EQ (rig.core.sirenEcho.division(), step.division);
        EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), step.ms);
        EXPECT_FLOAT_EQ (rig.get ("siren_echo_time"), (float) (step.division - 1) / 8.0f);
    }

    // Leaving SYNC keeps the division's time, which TIME then shows.
    rig.set ("siren_echo_sync", 0.0f);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), 375.0f);
    EXPECT_DOUBLE_EQ (rig.core.sirenEcho.timeMs(), 375.0);
}

// A switch or a knob set where it stands changes nothing and tells nobody: a
// second release of INF keeps the 2.2 s ramp its first one set, and FDBK
// again at its value leaves the ramp alone.
TEST (EchoStripControls, ARepeatedValueChangesNothing)
{
    StripRig rig;
    rig.echo.feedbackRampSeconds = 0.7f;
    rig.set ("siren_echo_inf", 0.0f);   // already off
    EXPECT_TRUE (rig.view.told.empty());
    EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 0.7f);

    rig.set ("siren_echo_inf", 1.0f);
    EXPECT_TRUE (rig.echo.hold.load());
    EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 0.05f);
    rig.set ("siren_echo_inf", 1.0f);
    rig.set ("siren_echo_inf", 0.0f);
    EXPECT_FALSE (rig.echo.hold.load());
    EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 2.2f);
    rig.set ("siren_echo_inf", 0.0f);
    EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 2.2f);
    EXPECT_EQ (rig.view.told.size(), 2u);

    rig.set ("siren_echo_fb", 0.5f);
    const auto told = rig.view.told.size();
    rig.echo.feedbackRampSeconds = 2.2f;
    rig.set ("siren_echo_fb", 0.5f);
    EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 2.2f);
    rig.set ("siren_echo_sync", 0.0f);   // already at MS
    EXPECT_EQ (rig.view.told.size(), told);
}

// SPIN, from a controller or the panel's button, switches the echo on and
// throws its feedback to 1.1 over 0.05 s, with or without a window; let go,
// it glides back to FDBK over 1.6 s. FDBK keeps its value meanwhile.
TEST (EchoStripControls, SpinThrowsTheEchoAndGlidesBackToFeedback)
{
    struct Case
    {
        const char* how;
        std::function<void (StripRig&, bool)> spin;
    };
    const Case cases[] {
        { "controller", [] (StripRig& rig, bool on) { rig.set ("siren_spin", on ? 1.0f : 0.0f); } },
        { "button", [] (StripRig& rig, bool on) { rig.core.sirenEcho.setSpin (on); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        StripRig rig;
        rig.set ("siren_echo_fb", 0.5f / 0.95f);
        rig.echo.enabled = false;
        c.spin (rig, true);
        EXPECT_TRUE (rig.echo.enabled.load());
        EXPECT_FLOAT_EQ (rig.echo.feedback.load(), 1.1f);
        EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 0.05f);
        EXPECT_NEAR (rig.core.sirenEcho.feedback(), 0.5, 1.0e-6);
        c.spin (rig, false);
        EXPECT_NEAR (rig.echo.feedback.load(), 0.5f, 1.0e-6f);
        EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 1.6f);
        EXPECT_NEAR (rig.get ("siren_echo_fb"), 0.5f / 0.95f, 1.0e-5f);
    }
}

// What writes the echo behind the strip tells every view, so a strip shows it
// without watching the echo: the reset (its lever back at MS with the first
// division) and an opening of the audio device (its start-up settings).
TEST (EchoStripControls, WritesBehindTheStripTellEveryView)
{
    struct Case
    {
        const char* what;
        std::function<void (HubCore&)> write;
    };
    const Case cases[] {
        { "reset", [] (HubCore& core) { core.sessions.resetToDefaults(); } },
        { "device", [] (HubCore& core) {
             core.engine.applyEchoStartUpSettings();
             core.engine.deviceManager.sendSynchronousChangeMessage();
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StripRig rig;
        rig.core.sirenEcho.setDivision (2);
        rig.core.sirenEcho.setSync (true);
        rig.echo.enabled = false;
        rig.view.told.clear();
        c.write (rig.core);
        ASSERT_FALSE (rig.view.told.empty());
        EXPECT_TRUE (rig.core.sirenEcho.on());
        EXPECT_NEAR (rig.core.sirenEcho.feedback(), 0.62, 1.0e-6);
    }
    StripRig rig;
    rig.core.sirenEcho.setDivision (2);
    rig.core.sirenEcho.setSync (true);
    rig.core.sessions.resetToDefaults();
    EXPECT_FALSE (rig.core.sirenEcho.syncOn());
    EXPECT_EQ (rig.core.sirenEcho.division(), defaultEchoDivisionId);
}

// The labels the mapping editor lists, and which are switches.
TEST (EchoStripControls, TargetsKeepTheirLabels)
{
    StripRig rig;
    const test::TargetLabel rows[] {
        { "siren_echo_time", "Siren Echo Time", false },
        { "siren_echo_fb", "Siren Echo Feedback", false },
        { "siren_echo_inf", "Siren Echo INF", true },
        { "siren_echo_sync", "Siren Echo Sync", true },
    };
    test::expectTargetLabels (rig.core.midiMapper, rows);
}
