// The spring reverb without a window: a mapped controller, the output filter's
// law, the rows, INIT, a preset file, an engine written elsewhere and the
// reset reach the engine and every view of them.

#include "app/HubCore.h"
#include "controls/MappedControl.h"
#include "controls/ReverbFactoryPresets.h"
#include "midi/ReverbTargets.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// What the reverb panel shows: how often it was told, and of what.
struct ReverbView final : ReverbControls::Listener
{
    void reverbChanged (const ReverbControls& controls) override
    {
        ++told;
        position = controls.filterPosition();
        cutoff = controls.cutoffText();
        row = controls.factoryRow();
        heard = controls.factoryRowHeard();
        name = controls.presetName();
    }

    int told = 0, row = -2;
    double position = -2.0;
    bool heard = false;
    juce::String cutoff, name;
};

const char* const reverbIds[] = {
    "reverb_disp",
    "reverb_filt",
    "reverb_filt_q",
    "reverb_filt_step",
    "reverb_band_low",
    "reverb_band_mid",
    "reverb_band_top",
    "reverb_mix",
    "reverb_room",
    "reverb_damp",
    "reverb_width",
    "reverb_freeze",
    "reverb_on",
};

struct ReverbRig
{
    ReverbRig()
    {
        for (const auto* id : reverbIds)
            registerReverbTargets (core.midiMapper, core.reverb, { id });
        // What a window does when it shows the reverb: the start sound.
        core.reverb.writeStartValues();
        core.reverb.addListener (&view);
    }
    ~ReverbRig() { core.reverb.removeListener (&view); }

    void send (const juce::String& id, int value, int number = 7) { test::sendMapped (core.midiMapper, id, number, value); }
    float getter (const char* id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    SpringReverb& reverb = core.engine.reverb;
    ReverbView view;
};

float onOff (bool on) { return on ? 1.0f : 0.0f; }
}   // namespace

// Each mapped control reaches the reverb and is told once to every view, with
// or without a window; its getter reads back where it put the control.
TEST (ReverbControls, MappedControllersReachTheReverbAndEveryView)
{
    struct Case
    {
        const char* id;
        int value;
        float (*reverbValue) (const SpringReverb&);
        float expected, getter;
    };
    const Case cases[] = {
        { "reverb_mix", 0, [] (const SpringReverb& r) { return r.wetLevel.load(); }, 0.0f, 0.0f },
        { "reverb_room", 127, [] (const SpringReverb& r) { return r.roomSize.load(); }, 1.0f, 1.0f },
        { "reverb_damp", 0, [] (const SpringReverb& r) { return r.damping.load(); }, 0.0f, 0.0f },
        { "reverb_width", 0, [] (const SpringReverb& r) { return r.width.load(); }, 0.0f, 0.0f },
        { "reverb_disp", 127, [] (const SpringReverb& r) { return r.dispersion.load(); }, 0.9f, 1.0f },
        { "reverb_disp", 0, [] (const SpringReverb& r) { return r.dispersion.load(); }, 0.0f, 0.0f },
        { "reverb_filt_q", 127, [] (const SpringReverb& r) { return r.outputFilter.resonance; }, 10.0f, 1.0f },
        { "reverb_filt_q", 0, [] (const SpringReverb& r) { return r.outputFilter.resonance; }, 0.1f, 0.0f },
        // The knob's left end in MORPH: the darkest low-pass.
        { "reverb_filt", 0, [] (const SpringReverb& r) { return r.outputFilter.cutoff; }, 50.0f, 0.0f },
        { "reverb_filt", 127, [] (const SpringReverb& r) { return r.outputFilter.cutoff; }, 8100.0f, 1.0f },
        // Switches: a press toggles them (LOW starts out, MID, HIGH and ON in, STEP on).
        { "reverb_band_low", 127, [] (const SpringReverb& r) { return onOff (r.bandLow.load()); }, 1.0f, 1.0f },
        { "reverb_band_mid", 127, [] (const SpringReverb& r) { return onOff (r.bandMid.load()); }, 0.0f, 0.0f },
        { "reverb_band_top", 127, [] (const SpringReverb& r) { return onOff (r.bandTop.load()); }, 0.0f, 0.0f },
        { "reverb_freeze", 127, [] (const SpringReverb& r) { return onOff (r.freeze.load()); }, 1.0f, 1.0f },
        { "reverb_on", 127, [] (const SpringReverb& r) { return onOff (r.enabled.load()); }, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        ReverbRig rig;
        rig.send (c.id, c.value);
        EXPECT_NEAR (c.reverbValue (rig.reverb), c.expected, c.expected * 1.0e-5f + 1.0e-5f);
        EXPECT_EQ (rig.view.told, 1);
        EXPECT_NEAR (rig.getter (c.id), c.getter, 1.0e-4f);
    }

    // STEP starts on: a press lets the knob go continuous.
    ReverbRig rig;
    rig.send ("reverb_filt_step", 127);
    EXPECT_FALSE (rig.core.reverb.stepped());
    EXPECT_EQ (rig.view.told, 1);
    EXPECT_EQ (rig.getter ("reverb_filt_step"), 0.0f);
}

// The filter knob falls on the mode's detents with STEP on and runs the table
// point under it; STEP off lets it rest between them, and STEP on again snaps
// it and writes the engine.
TEST (ReverbControls, FilterKnobRunsTheLawOnItsDetents)
{
    ReverbRig rig;
    auto& controls = rig.core.reverb;
    auto& filter = rig.reverb.outputFilter;
    controls.setFilterPosition (-0.4);   // MORPH: nearest detent -0.375, 3.3 kHz low-pass
    EXPECT_DOUBLE_EQ (rig.view.position, -0.375);
    EXPECT_EQ (rig.view.cutoff, "3.3k LP");
    EXPECT_TRUE (filter.enabled.load());
    EXPECT_FALSE (filter.highPass.load());
    EXPECT_FLOAT_EQ (filter.cutoff, 3300.0f);

    controls.setStepped (false);
    controls.setFilterPosition (0.02);   // inside MORPH's open zone
    EXPECT_DOUBLE_EQ (rig.view.position, 0.02);
    EXPECT_EQ (rig.view.cutoff, "OPEN");
    EXPECT_FALSE (filter.enabled.load());
    controls.setFilterPosition (0.2);
    controls.setStepped (true);
    EXPECT_DOUBLE_EQ (rig.view.position, 0.25);
    EXPECT_EQ (rig.view.cutoff, "120 Hz HP");
    EXPECT_TRUE (filter.highPass.load());

    // A non-number changes nothing and tells nobody.
    const auto told = rig.view.told;
    controls.setFilterPosition (std::numeric_limits<double>::quiet_NaN());
    controls.setResonance (std::numeric_limits<float>::infinity());
    controls.setRoom (std::numeric_limits<float>::quiet_NaN());
    controls.setBand (3, true);
    controls.applyFactoryRow (ReverbFactoryPresets::numRows);
    EXPECT_EQ (rig.view.told, told);
}

// The engine written elsewhere (a session, THROW): the knob and the mode follow
// the stored filter and the readout names its own cutoff, nothing written; the
// reset brings back a first launch's row, name and open filter.
TEST (ReverbControls, FollowsAnEngineWrittenElsewhereAndTheReset)
{
    ReverbRig rig;
    auto& controls = rig.core.reverb;
    auto& filter = rig.reverb.outputFilter;
    controls.stepFactoryRow (3);
    filter.setHighPass (false);
    filter.setCutoff (1500.0f);
    filter.setEnabled (true);
    controls.engineChanged();
    EXPECT_EQ (controls.filterMode(), FilterKnobMode::lowPass);
    EXPECT_EQ (rig.view.cutoff, "1.5k LP");
    EXPECT_DOUBLE_EQ (rig.view.position, 0.25) << "on LP's nearest detent";
    EXPECT_FLOAT_EQ (filter.cutoff, 1500.0f);
    EXPECT_NEAR (rig.getter ("reverb_filt"), 0.625f, 1.0e-6f);

    rig.core.sessions.resetToDefaults();
    EXPECT_EQ (rig.view.row, ReverbControls::startRow);
    EXPECT_TRUE (rig.view.heard);
    EXPECT_TRUE (rig.view.name.isEmpty());
}

// The rows and INIT name and tick as the preset menu shows them: a controller's
// hand edit ends the row's tick as the panel's knobs do.
TEST (ReverbControls, RowsInitAndHandEditsNameAndTickTheRow)
{
    ReverbRig rig;
    auto& controls = rig.core.reverb;
    EXPECT_EQ (controls.factoryRow(), ReverbControls::startRow);
    controls.stepFactoryRow (-1);
    controls.stepFactoryRow (-1);
    EXPECT_EQ (rig.view.row, ReverbFactoryPresets::numRows - 1);
    EXPECT_EQ (rig.view.name, "SLAP PLATE");
    EXPECT_TRUE (rig.view.heard);
    for (const auto* id : { "reverb_room", "reverb_damp", "reverb_mix", "reverb_width", "reverb_disp" })
    {
        SCOPED_TRACE (id);
        controls.applyFactoryRow (4);
        ASSERT_TRUE (rig.view.heard);
        rig.send (id, 64);
        EXPECT_FALSE (rig.view.heard);
        EXPECT_EQ (rig.view.name, "HALL") << "the name stays";
    }

    controls.applyFactoryRow (4);
    rig.reverb.freeze = true;
    controls.resetToInit();
    EXPECT_FLOAT_EQ (rig.reverb.roomSize, 0.75f);
    EXPECT_FLOAT_EQ (rig.reverb.dispersion, 0.62f);
    EXPECT_TRUE (rig.reverb.freeze.load() && rig.reverb.enabled.load());
    EXPECT_FALSE (rig.view.heard);
    EXPECT_EQ (rig.view.name, "HALL");
    controls.resetToInitUnnamed();
    EXPECT_TRUE (rig.view.name.isEmpty());
    EXPECT_EQ (rig.view.row, 4);
}

// A ".twverb" file saved and loaded without a window: the filter it carries
// comes back, and the knob follows it.
TEST (ReverbControls, PresetFilesCarryTheFilterAndTheKnobFollowsIt)
{
    ReverbRig rig;
    auto& controls = rig.core.reverb;
    const juce::TemporaryFile temporary (".twverb");
    controls.setFilterPosition (0.5);   // MORPH: 1.0 kHz high-pass
    controls.setResonance (3.0f);
    controls.setWet (0.25f);
    const auto file = controls.savePresetFile (temporary.getFile());
    ASSERT_TRUE (file.existsAsFile());

    controls.setFilterPosition (0.0);
    controls.resetToInit();
    controls.loadPresetFile (file);
    EXPECT_FLOAT_EQ (rig.reverb.wetLevel, 0.25f);
    EXPECT_FLOAT_EQ (controls.resonance(), 3.0f);
    EXPECT_EQ (controls.filterMode(), FilterKnobMode::highPass);
    EXPECT_EQ (rig.view.cutoff, "1.0k HP");
    EXPECT_EQ (rig.view.name, file.getFileNameWithoutExtension());
    EXPECT_FALSE (rig.view.heard);
    file.deleteFile();
}
