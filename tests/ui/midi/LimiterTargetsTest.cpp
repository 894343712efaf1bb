// The limiter targets on the real main component: what reaches the limiter,
// what its panel shows once the master drawer has been opened, and the knees
// pressed through the mapper, before and after the panel exists.

#include "support/MainUnderTest.h"
#include "ui/midi/MixerTargetRig.h"

namespace
{
using LimiterTargets = test::MainFaceTest;
using test::getTarget;
using test::setTarget;

TEST_F (LimiterTargets, ValuesReachTheLimiterAndThePanelOnceItExists)
{
    test::MainUnderTest main;
    auto& limiter = main.engine.limiter;

    // Before the drawer: the limiter changes, nothing else is there to show it.
    ASSERT_EQ (main.drawers.limiterTargetPanel, nullptr);
    setTarget (main, "limiter_ceiling", 0.0f);
    EXPECT_FLOAT_EQ (limiter.ceiling.load(), 0.5f);
    main.toggleMasterDrawer();
    auto* panel = main.drawers.limiterTargetPanel;
    ASSERT_NE (panel, nullptr);

    struct Row
    {
        const char* id;
        float x;
        std::atomic<float>& engineValue;
        juce::Slider& knob;
        float expected, getter;
    };
    const Row rows[] = {
        { "limiter_ceiling", 0.0f, limiter.ceiling, panel->ceilingKnob, 0.5f, 0.0f },
        { "limiter_ceiling", 1.0f, limiter.ceiling, panel->ceilingKnob, 1.0f, 1.0f },
        { "limiter_release", 0.0f, limiter.releaseMs, panel->releaseKnob, 10.0f, 0.0f },
        { "limiter_release", 1.0f, limiter.releaseMs, panel->releaseKnob, 1000.0f, 1.0f },
        { "limiter_attack", 0.0f, limiter.attackMs, panel->attackKnob, 0.1f, 0.0f },
        { "limiter_attack", 1.0f, limiter.attackMs, panel->attackKnob, 50.0f, 1.0f },
    };
    for (const auto& row : rows)
    {
        setTarget (main, row.id, row.x);
        EXPECT_NEAR (row.engineValue.load(), row.expected, 1.0e-4f) << row.id << " at " << row.x;
        EXPECT_NEAR (row.knob.getValue(), row.expected, 1.0e-3) << row.id << " at " << row.x;
        EXPECT_NEAR (getTarget (main, row.id), row.getter, 1.0e-4f) << row.id << " at " << row.x;
    }
    // The release time also sets the coefficient the audio thread runs on.
    setTarget (main, "limiter_release", 0.0f);
    const auto releaseAt10Ms = limiter.releaseCoeff.load();
    setTarget (main, "limiter_release", 1.0f);
    EXPECT_GT (limiter.releaseCoeff.load(), releaseAt10Ms);

    setTarget (main, "limiter_on", 0.0f);
    EXPECT_FALSE (limiter.enabled.load());
    EXPECT_FALSE (panel->limiterButton.getToggleState());
    EXPECT_EQ (getTarget (main, "limiter_on"), 0.0f);
}

// Values written elsewhere (a session, a preset) read within 0..1.
TEST_F (LimiterTargets, GettersStayWithinRangeForOutOfRangeValues)
{
    test::MainUnderTest main;
    auto& limiter = main.engine.limiter;
    limiter.ceiling = 0.2f;
    limiter.attackMs = 80.0f;
    limiter.releaseMs = 5.0f;
    EXPECT_EQ (getTarget (main, "limiter_ceiling"), 0.0f);
    EXPECT_EQ (getTarget (main, "limiter_attack"), 1.0f);
    EXPECT_EQ (getTarget (main, "limiter_release"), 0.0f);
}

// A knee works without its panel (the master's controls hold it); the panel,
// once the drawer has built it, shows the lit one and lights the next pressed.
TEST_F (LimiterTargets, KneesWorkBeforeTheDrawerAndThePanelShowsThem)
{
    test::MainUnderTest main;
    auto& limiter = main.engine.limiter;
    setTarget (main, "limiter_medium", 1.0f);
    EXPECT_EQ (getTarget (main, "limiter_medium"), 1.0f);
    EXPECT_EQ (getTarget (main, "limiter_soft"), 0.0f);
    EXPECT_NEAR (limiter.ceiling.load(), MasterLimiterPanel::mediumPreset.ceiling, 1.0e-4);

    main.toggleMasterDrawer();
    EXPECT_TRUE (main.drawers.limiterTargetPanel->mediumButton.getToggleState());
    auto& panel = *main.drawers.limiterTargetPanel;
    struct Row
    {
        const char* id;
        juce::Button& button;
        MasterLimiterPanel::Preset knee;
    };
    const Row rows[] = {
        { "limiter_soft", panel.softButton, MasterLimiterPanel::softPreset },
        { "limiter_medium", panel.mediumButton, MasterLimiterPanel::mediumPreset },
        { "limiter_hard", panel.hardButton, MasterLimiterPanel::hardPreset },
    };
    for (const auto& row : rows)
    {
        setTarget (main, row.id, 1.0f);
        EXPECT_TRUE (row.button.getToggleState()) << row.id;
        EXPECT_EQ (getTarget (main, row.id), 1.0f) << row.id;
        for (const auto& other : rows)
        {
            if (&other != &row)
            {
                EXPECT_FALSE (other.button.getToggleState()) << row.id << " left " << other.id << " lit";
            }
        }
        EXPECT_NEAR (limiter.ceiling.load(), row.knee.ceiling, 1.0e-4) << row.id;
        EXPECT_NEAR (limiter.attackMs.load(), row.knee.attackMs, 1.0e-4) << row.id;
        EXPECT_NEAR (limiter.releaseMs.load(), row.knee.releaseMs, 1.0e-3) << row.id;
        EXPECT_NEAR (panel.ceilingKnob.getValue(), row.knee.ceiling, 1.0e-4) << row.id;
        EXPECT_NEAR (panel.releaseKnob.getValue(), row.knee.releaseMs, 1.0e-3) << row.id;
    }
    // Off never darkens a lit knee.
    setTarget (main, "limiter_hard", 0.0f);
    EXPECT_TRUE (panel.hardButton.getToggleState());
}

// Under Toggle (Auto for a toggle target): pressing the lit knee's button
// changes nothing; pressing another knee applies it.
TEST_F (LimiterTargets, KneesUnderToggleThroughTheMapper)
{
    test::MainUnderTest main;
    test::mapTo (main, 128 + 36, "limiter_soft");
    test::mapTo (main, 128 + 37, "limiter_hard", MidiMapping::toggle);
    test::press (main, 128 + 36);   // no panel yet: the knee is lit all the same
    EXPECT_NEAR (main.engine.limiter.ceiling.load(), MasterLimiterPanel::softPreset.ceiling, 1.0e-4);

    main.toggleMasterDrawer();
    auto& panel = *main.drawers.limiterTargetPanel;
    EXPECT_TRUE (panel.softButton.getToggleState());
    test::press (main, 128 + 36);   // lit: 0 is sent, the knee stays
    EXPECT_TRUE (panel.softButton.getToggleState());
    EXPECT_NEAR (main.engine.limiter.ceiling.load(), MasterLimiterPanel::softPreset.ceiling, 1.0e-4);
    test::press (main, 128 + 37);
    EXPECT_TRUE (panel.hardButton.getToggleState());
    EXPECT_FALSE (panel.softButton.getToggleState());
    EXPECT_NEAR (main.engine.limiter.ceiling.load(), MasterLimiterPanel::hardPreset.ceiling, 1.0e-4);
}
} // namespace
