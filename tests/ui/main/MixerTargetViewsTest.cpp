// The limiter, equaliser, microphone, pad and tap-tempo targets on the core
// with their panels and no window: what reaches the limiter, what its panel
// shows once it exists (the master drawer builds it on its first opening),
// the knees pressed through the mapper before and after, every switch at the
// edge of one half, and the tempo the delay panel shows.

#include "ui/main/WiredPanels.h"

#include "midi/MixerTargetsOnCore.h"
#include "ui/decks/DeckPanelRig.h"
#include "ui/effects/MasterLimiterPanel.h"

#include <functional>
#include <vector>

namespace
{
using MixerTargetViews = test::DeckPanelTest;
using test::getTarget;
using test::setTarget;

struct MixerViewsRig
{
    MixerViewsRig() { test::registerMixerTargets (core); }

    // The limiter's panel, as the master drawer builds it when it first opens.
    MasterLimiterPanel& openMasterDrawer()
    {
        limiterPanel = std::make_unique<MasterLimiterPanel> (core.engine, core.master);
        return *limiterPanel;
    }

    HubCore core;
    MidiMapper& mapper = core.midiMapper;
    AudioEngine& engine = core.engine;
    test::WiredPanels face { core };
    std::unique_ptr<MasterLimiterPanel> limiterPanel;
};
}   // namespace

TEST_F (MixerTargetViews, LimiterValuesReachTheLimiterAndThePanelOnceItExists)
{
    MixerViewsRig rig;
    auto& limiter = rig.engine.limiter;

    // Before the drawer: the limiter changes, nothing else is there to show it.
    setTarget (rig.mapper, "limiter_ceiling", 0.0f);
    EXPECT_FLOAT_EQ (limiter.ceiling.load(), 0.5f);
    auto* panel = &rig.openMasterDrawer();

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
        setTarget (rig.mapper, row.id, row.x);
        EXPECT_NEAR (row.engineValue.load(), row.expected, 1.0e-4f) << row.id << " at " << row.x;
        EXPECT_NEAR (row.knob.getValue(), row.expected, 1.0e-3) << row.id << " at " << row.x;
        EXPECT_NEAR (getTarget (rig.mapper, row.id), row.getter, 1.0e-4f) << row.id << " at " << row.x;
    }
    // The release time also sets the coefficient the audio thread runs on.
    setTarget (rig.mapper, "limiter_release", 0.0f);
    const auto releaseAt10Ms = limiter.releaseCoeff.load();
    setTarget (rig.mapper, "limiter_release", 1.0f);
    EXPECT_GT (limiter.releaseCoeff.load(), releaseAt10Ms);

    setTarget (rig.mapper, "limiter_on", 0.0f);
    EXPECT_FALSE (limiter.enabled.load());
    EXPECT_FALSE (panel->limiterButton.getToggleState());
    EXPECT_EQ (getTarget (rig.mapper, "limiter_on"), 0.0f);
}

// Values written elsewhere (a session, a preset) read within 0..1.
TEST_F (MixerTargetViews, LimiterGettersStayWithinRangeForOutOfRangeValues)
{
    MixerViewsRig rig;
    auto& limiter = rig.engine.limiter;
    limiter.ceiling = 0.2f;
    limiter.attackMs = 80.0f;
    limiter.releaseMs = 5.0f;
    EXPECT_EQ (getTarget (rig.mapper, "limiter_ceiling"), 0.0f);
    EXPECT_EQ (getTarget (rig.mapper, "limiter_attack"), 1.0f);
    EXPECT_EQ (getTarget (rig.mapper, "limiter_release"), 0.0f);
}

// A knee works without its panel (the master's controls hold it); the panel,
// once the drawer has built it, shows the lit one and lights the next pressed.
TEST_F (MixerTargetViews, KneesWorkBeforeTheDrawerAndThePanelShowsThem)
{
    MixerViewsRig rig;
    auto& limiter = rig.engine.limiter;
    setTarget (rig.mapper, "limiter_medium", 1.0f);
    EXPECT_EQ (getTarget (rig.mapper, "limiter_medium"), 1.0f);
    EXPECT_EQ (getTarget (rig.mapper, "limiter_soft"), 0.0f);
    EXPECT_NEAR (limiter.ceiling.load(), MasterLimiterPanel::mediumPreset.ceiling, 1.0e-4);

    auto& panel = rig.openMasterDrawer();
    EXPECT_TRUE (panel.mediumButton.getToggleState());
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
        setTarget (rig.mapper, row.id, 1.0f);
        EXPECT_TRUE (row.button.getToggleState()) << row.id;
        EXPECT_EQ (getTarget (rig.mapper, row.id), 1.0f) << row.id;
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
    setTarget (rig.mapper, "limiter_hard", 0.0f);
    EXPECT_TRUE (panel.hardButton.getToggleState());
}

// Under Toggle (Auto for a toggle target): pressing the lit knee's button
// changes nothing; pressing another knee applies it.
TEST_F (MixerTargetViews, KneesUnderToggleThroughTheMapper)
{
    MixerViewsRig rig;
    test::mapTo (rig.mapper, 128 + 36, "limiter_soft");
    test::mapTo (rig.mapper, 128 + 37, "limiter_hard", MidiMapping::toggle);
    test::press (rig.mapper, 128 + 36);   // no panel yet: the knee is lit all the same
    EXPECT_NEAR (rig.engine.limiter.ceiling.load(), MasterLimiterPanel::softPreset.ceiling, 1.0e-4);

    auto& panel = rig.openMasterDrawer();
    EXPECT_TRUE (panel.softButton.getToggleState());
    test::press (rig.mapper, 128 + 36);   // lit: 0 is sent, the knee stays
    EXPECT_TRUE (panel.softButton.getToggleState());
    EXPECT_NEAR (rig.engine.limiter.ceiling.load(), MasterLimiterPanel::softPreset.ceiling, 1.0e-4);
    test::press (rig.mapper, 128 + 37);
    EXPECT_TRUE (panel.hardButton.getToggleState());
    EXPECT_FALSE (panel.softButton.getToggleState());
    EXPECT_NEAR (rig.engine.limiter.ceiling.load(), MasterLimiterPanel::hardPreset.ceiling, 1.0e-4);
}

TEST_F (MixerTargetViews, TapTempoCountsTapsOnItsClock)
{
    double nowMs = 10000.0;   // outlives the panel whose tap clock reads it
    MixerViewsRig rig;
    rig.engine.tapTempo = TapTempo ([&nowMs] { return nowMs; });
    auto& label = rig.face.delay->bpmLabel;

    setTarget (rig.mapper, "delay_tap", 1.0f);
    nowMs += 500.0;
    setTarget (rig.mapper, "delay_tap", 0.5f);   // a release: no tap
    setTarget (rig.mapper, "delay_tap", 1.0f);
    EXPECT_DOUBLE_EQ (rig.engine.tapTempo.bpm, 120.0);
    EXPECT_EQ (label.getText(), "120.0 BPM");
    EXPECT_EQ (getTarget (rig.mapper, "delay_tap"), 0.0f);

    nowMs += 3000.0;   // a new series: the tempo holds until it has an interval
    setTarget (rig.mapper, "delay_tap", 1.0f);
    EXPECT_EQ (label.getText(), "120.0 BPM");
    nowMs += 1000.0;
    setTarget (rig.mapper, "delay_tap", 1.0f);
    EXPECT_DOUBLE_EQ (rig.engine.tapTempo.bpm, 60.0);
    EXPECT_EQ (label.getText(), "60.0 BPM");
}

// Through the mapper's Trigger mode, which hands the setter any value: a switch
// is off at exactly one half and on just above it; an action fires only above.
TEST_F (MixerTargetViews, EverySwitchIsOffAtOneHalfAndOnJustAbove)
{
    MixerViewsRig rig;
    auto& engine = rig.engine;
    auto& limiterPanel = rig.openMasterDrawer();
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    test::loadClickPad (engine, 7);

    struct Row
    {
        juce::String id;
        std::function<bool()> isOn;
    };
    std::vector<Row> rows {
        { "limiter_on", [&] { return engine.limiter.enabled.load(); } },
        { "eq_on", [&] { return engine.masterEq.enabled.load(); } },
        { "mic_mute", [&] { return engine.micMuted.load(); } },
        { "limiter_medium", [&] { return limiterPanel.mediumButton.getToggleState(); } },
    };
    for (int band = 0; band < ParametricEqualiser::numParametricBands; ++band)
        rows.push_back ({ "eq_ben_" + juce::String (band), [&engine, band] { return engine.masterEq.bands[(size_t) band].enabled; } });

    auto& mapping = test::mapTo (rig.mapper, 128 + 50, {}, MidiMapping::trigger);
    const auto sendAt = [&] (const juce::String& id, float x) {
        mapping.param = id;
        mapping.setValue = x;
        test::press (rig.mapper, 128 + 50);
    };
    for (const auto& row : rows)
    {
        sendAt (row.id, 0.5001f);
        EXPECT_TRUE (row.isOn()) << row.id;
        if (row.id == "limiter_medium")
            continue;   // a knee is left by pressing another
        sendAt (row.id, 0.5f);
        EXPECT_FALSE (row.isOn()) << row.id;
    }

    // mic_on cannot open a device here: only its "off" is shown.
    engine.micEnabled = true;
    sendAt ("mic_on", 0.5f);
    EXPECT_FALSE (engine.micEnabled.load());

    sendAt ("sample_8", 0.5f);
    EXPECT_FALSE (engine.samplePads.pads[7].playing.load());
    sendAt ("sample_8", 0.5001f);
    EXPECT_TRUE (engine.samplePads.pads[7].playing.load());
    sendAt ("delay_tap", 0.5f);
    EXPECT_EQ (engine.tapTempo.lastTapMs, 0.0);
    sendAt ("delay_tap", 0.5001f);
    EXPECT_NE (engine.tapTempo.lastTapMs, 0.0);
}
