// MASTER and the limiter without a window: a mapped controller, the knees,
// RESET and the reset reach the engine and every view of them.

#include "app/HubCore.h"
#include "controls/MappedCases.h"
#include "midi/MasterTargets.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// What the master panel shows: the lit knee and how often it was told.
struct MasterView final : MasterControls::Listener
{
    void masterChanged (const MasterControls& controls) override
    {
        ++told;
        knee = controls.knee();
        gain = controls.masterGain();
        ceiling = controls.limiter().ceiling.load();
    }

    int told = 0, knee = -2;
    float gain = -1.0f, ceiling = -1.0f;
};

struct MasterRig
{
    MasterRig()
    {
        registerMasterGainTarget (core.midiMapper, core.master);
        registerLimiterTargets (core.midiMapper, core.master);
        core.master.addListener (&view);
    }
    ~MasterRig() { core.master.removeListener (&view); }

    void send (const juce::String& id, int number, int value) { test::sendMapped (core.midiMapper, id, number, value); }

    HubCore core;
    MasterView view;
};
}   // namespace

// A mapped controller reaches the engine and the view, with or without a window.
TEST (MasterControls, MappedControllersReachTheEngineAndEveryView)
{
    struct Case
    {
        const char* id;
        int value;
        float (*engineValue) (const AudioEngine&);
        float expected, getter;
    };
    const Case cases[] = {
        { "master_gain", 0, [] (const AudioEngine& e) { return e.masterGain.load(); }, 0.0f, 0.0f },
        { "master_gain", 127, [] (const AudioEngine& e) { return e.masterGain.load(); }, 1.0f, 1.0f },
        { "limiter_ceiling", 0, [] (const AudioEngine& e) { return e.limiter.ceiling.load(); }, 0.5f, 0.0f },
        { "limiter_ceiling", 127, [] (const AudioEngine& e) { return e.limiter.ceiling.load(); }, 1.0f, 1.0f },
        { "limiter_attack", 0, [] (const AudioEngine& e) { return e.limiter.attackMs.load(); }, 0.1f, 0.0f },
        { "limiter_attack", 127, [] (const AudioEngine& e) { return e.limiter.attackMs.load(); }, 50.0f, 1.0f },
        { "limiter_release", 0, [] (const AudioEngine& e) { return e.limiter.releaseMs.load(); }, 10.0f, 0.0f },
        { "limiter_release", 127, [] (const AudioEngine& e) { return e.limiter.releaseMs.load(); }, 1000.0f, 1.0f },
        // A switch: a press toggles it (on at start, so off).
        { "limiter_on", 127, [] (const AudioEngine& e) { return e.limiter.enabled.load() ? 1.0f : 0.0f; }, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        MasterRig rig;
        rig.send (c.id, 7, c.value);
        EXPECT_NEAR (c.engineValue (rig.core.engine), c.expected, 1.0e-4f);
        EXPECT_EQ (rig.view.told, 1);
        EXPECT_NEAR (rig.core.midiMapper.findTarget (c.id)->getter(), c.getter, 1.0e-4f);
    }
}

// A knee writes its setting and stays lit when pressed again (even after the
// values moved); a limiter value turned, RESET or the reset end it.
TEST (MasterControls, KneesLightWriteAndGoOutAsTheirValuesChange)
{
    MasterRig rig;
    auto& limiter = rig.core.engine.limiter;
    for (int knee = 0; knee < MasterControls::numKnees; ++knee)
    {
        SCOPED_TRACE (knee);
        rig.send (juce::StringArray { "limiter_soft", "limiter_medium", "limiter_hard" }[knee], 128 + 36 + knee, 100);
        EXPECT_EQ (rig.view.knee, knee);
        EXPECT_FLOAT_EQ (limiter.ceiling.load(), MasterControls::kneeSettings[(size_t) knee].ceiling);
        EXPECT_FLOAT_EQ (limiter.attackMs.load(), MasterControls::kneeSettings[(size_t) knee].attackMs);
        EXPECT_FLOAT_EQ (limiter.releaseMs.load(), MasterControls::kneeSettings[(size_t) knee].releaseMs);
    }
    limiter.ceiling = 0.6f;   // a session, say
    rig.core.master.chooseKnee (2);
    EXPECT_EQ (rig.view.knee, 2);
    EXPECT_FLOAT_EQ (limiter.ceiling.load(), 0.6f);

    for (const auto& [what, change] : { std::pair<const char*, void (*) (MasterControls&)> {
                                            "ceiling", [] (MasterControls& m) { m.setCeiling (0.7f); } },
                                        { "attack", [] (MasterControls& m) { m.setAttackMs (5.0f); } },
                                        { "release", [] (MasterControls& m) { m.setReleaseMs (500.0f); } },
                                        { "RESET", [] (MasterControls& m) { m.resetLimiter(); } } })
    {
        SCOPED_TRACE (what);
        rig.core.master.chooseKnee (0);
        ASSERT_EQ (rig.view.knee, 0);
        change (rig.core.master);
        EXPECT_EQ (rig.view.knee, MasterControls::noKnee);
    }
    EXPECT_FLOAT_EQ (limiter.ceiling.load(), MasterControls::resetSetting.ceiling);
    EXPECT_FLOAT_EQ (limiter.releaseMs.load(), MasterControls::resetSetting.releaseMs);

    rig.core.master.chooseKnee (1);
    rig.core.sessions.resetToDefaults();
    EXPECT_EQ (rig.view.knee, MasterControls::noKnee);
    EXPECT_EQ (rig.core.master.knee(), MasterControls::noKnee);
}

TEST (MasterControls, ValuesOutOfReachAreLimitedAndNonNumbersIgnored)
{
    MasterRig rig;
    auto& engine = rig.core.engine;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    auto& m = rig.core.master;
    m.setMasterGain (0.4f);
    m.setMasterGain (nan);
    m.setCeiling (nan);
    m.setAttackMs (nan);
    m.setReleaseMs (nan);
    m.chooseKnee (3);
    m.chooseKnee (-1);
    EXPECT_FLOAT_EQ (engine.masterGain.load(), 0.4f);
    EXPECT_EQ (rig.view.told, 1);
    m.setMasterGain (2.0f);
    m.setCeiling (0.1f);
    m.setAttackMs (900.0f);
    m.setReleaseMs (1.0f);
    EXPECT_FLOAT_EQ (engine.masterGain.load(), 1.0f);
    EXPECT_FLOAT_EQ (engine.limiter.ceiling.load(), MasterLimiter::minCeiling);
    EXPECT_FLOAT_EQ (engine.limiter.attackMs.load(), MasterLimiter::maxAttackMs);
    EXPECT_FLOAT_EQ (engine.limiter.releaseMs.load(), MasterLimiter::minReleaseMs);
}

// MASTER's target with no drawer at all: the gain reaches the engine and the
// view (a MASTER knob built later opens at the engine's gain), exactly unity at
// the top; a gain beyond unity from a hostile session reads as the top.
TEST (MasterControls, GainTargetReachesTheEngineAndTheViewWithoutADrawer)
{
    MasterRig rig;
    const test::TargetLabel label[] = { { "master_gain", "Master Gain", false } };
    test::expectTargetLabels (rig.core.midiMapper, label);
    const auto& target = *rig.core.midiMapper.findTarget ("master_gain");

    target.setter (0.4f);
    EXPECT_EQ (rig.core.engine.masterGain.load(), 0.4f);
    EXPECT_EQ (rig.view.told, 1);
    EXPECT_EQ (rig.view.gain, 0.4f);
    struct Row
    {
        float x, engine, getter;
    };
    for (const auto& row : { Row { 1.0f, 1.0f, 1.0f }, Row { 0.0f, 0.0f, 0.0f }, Row { 0.25f, 0.25f, 0.25f } })
    {
        target.setter (row.x);
        EXPECT_EQ (rig.core.engine.masterGain.load(), row.engine) << row.x;
        EXPECT_NEAR (rig.view.gain, row.engine, 0.001) << row.x;
        EXPECT_EQ (target.getter(), row.getter) << row.x;
    }
    rig.core.engine.masterGain = 1.7f;   // a hostile session
    EXPECT_EQ (target.getter(), 1.0f);
}
