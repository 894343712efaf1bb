// The equaliser and its crossover trims without a window: a mapped controller
// and each target, the factory rows, INIT, the limits and the preset files
// reach the engine and every view; the targets' labels and readings.

#include "controls/EqFactoryPresets.h"
#include "app/HubCore.h"
#include "controls/MappedCases.h"
#include "midi/EqualiserTargets.h"
#include "midi/CrossoverTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace
{
// What a view of the equaliser is told.
struct EqView final : EqControls::Listener
{
    void equaliserChanged (const EqControls&, EqControls::Change change) override { told.push_back (change); }

    std::vector<EqControls::Change> told;
};

struct EqRig
{
    EqRig()
    {
        registerEqualiserTargets (core.midiMapper, core.equaliser);
        registerCrossoverTargets (core.midiMapper, core.crossover, core.equaliser);
        core.equaliser.addListener (&view);
    }
    ~EqRig() { core.equaliser.removeListener (&view); }

    void send (const juce::String& id, int value) { test::sendMapped (core.midiMapper, id, 7, value); }
    void set (const juce::String& id, float x) { core.midiMapper.findTarget (id)->setter (x); }
    float getter (const juce::String& id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    ParametricEqualiser& eq = core.engine.masterEq;
    EqView view;
};
}   // namespace

// A mapped controller reaches the engine, tells the view what it moved, and
// its getter reads it back.
TEST (EqControls, MappedControllersReachTheEngineAndEveryView)
{
    using Part = EqControls::Part;
    const test::MappedCase<Part> cases[] = {
        { "eq_gain_0", 127, [] (const AudioEngine& e) { return e.masterEq.bands[0].gainDb; }, 12.0f, 1.0f, Part::gain, 0 },
        { "eq_gain_7", 0, [] (const AudioEngine& e) { return e.masterEq.bands[7].gainDb; }, -12.0f, 0.0f, Part::gain, 7 },
        { "eq_freq_3", 0, [] (const AudioEngine& e) { return e.masterEq.bands[3].frequencyHz; }, 20.0f, 0.0f, Part::frequency, 3 },
        { "eq_freq_3", 127, [] (const AudioEngine& e) { return e.masterEq.bands[3].frequencyHz; }, 20000.0f, 1.0f, Part::frequency, 3 },
        { "eq_q_5", 127, [] (const AudioEngine& e) { return e.masterEq.bands[5].q; }, 10.0f, 1.0f, Part::q, 5 },
        { "eq_geq_30", 0, [] (const AudioEngine& e) { return e.masterEq.graphicGainsDb[30]; }, -12.0f, 0.0f, Part::graphic, 30 },
        // Switches: a press toggles them (on at start, so off).
        { "eq_on", 127, [] (const AudioEngine& e) { return e.masterEq.enabled.load() ? 1.0f : 0.0f; }, 0.0f, 0.0f, Part::power, -1 },
        { "eq_ben_2", 127, [] (const AudioEngine& e) { return e.masterEq.bands[2].enabled ? 1.0f : 0.0f; }, 0.0f, 0.0f, Part::bandSwitch, 2 },
        // A trim sets its crossover band's gain.
        { "xover_trim_1", 127, [] (const AudioEngine& e) { return e.crossover.bandGainDb[1].load(); }, 12.0f, 1.0f, Part::trim, 1 },
        { "xover_trim_3", 32, [] (const AudioEngine& e) { return e.crossover.bandGainDb[3].load(); },
          24.0f * 32.0f / 127.0f - 12.0f, 32.0f / 127.0f, Part::trim, 3 },
    };
    test::expectMappedCases<EqRig> (cases, 1.0e-2f);
}

// Without a window the trims' getters read 0.5 whatever was set, and the
// controller's soft takeover never picked them up where they were.
TEST (EqControls, TrimGettersReadTheTrimWithoutAWindow)
{
    EqRig rig;
    rig.core.equaliser.setTrim (2, -6.0f);
    EXPECT_FLOAT_EQ (rig.getter ("xover_trim_2"), 0.25f);
    EXPECT_FLOAT_EQ (rig.core.engine.crossover.bandGainDb[2].load(), -6.0f);
    rig.core.engine.crossover.setBandGain (2, -20.0f);   // the crossover's own fader
    EXPECT_FLOAT_EQ (rig.getter ("xover_trim_2"), 0.25f);
}

// Factory rows turn the mode, write every value of the row, switch every
// parametric band on, and are remembered with their name; the arrows count
// from row 0 and wrap; INIT flattens the face in hand only.
TEST (EqControls, FactoryRowsArrowsAndInit)
{
    EqRig rig;
    auto& eq = rig.eq;
    auto& controls = rig.core.equaliser;
    eq.setBandEnabled (4, false);
    controls.stepFactoryRow (-1);
    EXPECT_EQ (controls.factoryRow(), EqFactoryPresets::numParametricRows - 1);
    controls.stepFactoryRow (1);
    EXPECT_EQ (controls.factoryRow(), 0);
    controls.applyFactoryRow (false, 1);
    EXPECT_EQ (controls.presetName(), "Soundsystem Master");
    EXPECT_EQ (rig.view.told.back().part, EqControls::Part::row);
    for (int band = 0; band < EqControls::numBands; ++band)
    {
        const auto& values = EqFactoryPresets::parametricRows[1].bands[(size_t) band];
        EXPECT_TRUE (eq.bands[(size_t) band].enabled) << band;
        EXPECT_FLOAT_EQ (eq.bands[(size_t) band].frequencyHz, values.frequencyHz) << band;
        EXPECT_FLOAT_EQ (eq.bands[(size_t) band].gainDb, values.gainDb) << band;
        EXPECT_FLOAT_EQ (eq.bands[(size_t) band].q, values.q) << band;
    }
    EXPECT_TRUE (eq.parametricActive[0].load());

    controls.applyFactoryRow (true, EqFactoryPresets::numGraphicRows - 1);
    EXPECT_TRUE (eq.graphicMode);
    EXPECT_FLOAT_EQ (eq.graphicGainsDb[0], EqFactoryPresets::graphicRows.back().gainsDb[0]);
    controls.stepFactoryRow (1);
    EXPECT_EQ (controls.factoryRow(), 0);
    controls.applyFactoryRow (true, 3);
    const auto parametricBefore = eq.bands;

    // INIT in the graphic face: graphic gains flat, the parametric bands kept,
    // the name gone, the row kept.
    eq.enabled = false;
    controls.resetToInit();
    EXPECT_EQ (rig.view.told.back().part, EqControls::Part::init);
    for (const auto gain : eq.graphicGainsDb)
        EXPECT_EQ (gain, 0.0f);
    EXPECT_EQ (eq.bands[2].gainDb, parametricBefore[2].gainDb);
    EXPECT_FALSE (eq.enabled.load());
    EXPECT_TRUE (controls.presetName().isEmpty());
    EXPECT_EQ (controls.factoryRow(), 3);

    // In the parametric face: gains flat, frequencies and Q at their start, on.
    controls.selectMode (false);
    controls.resetToInit();
    for (int band = 0; band < EqControls::numBands; ++band)
    {
        EXPECT_EQ (eq.bands[(size_t) band].gainDb, 0.0f);
        EXPECT_FLOAT_EQ (eq.bands[(size_t) band].frequencyHz, (float) EqControls::bandRanges[(size_t) band].defaultHz);
        EXPECT_FLOAT_EQ (eq.bands[(size_t) band].q, EqControls::defaultQ);
    }
    EXPECT_TRUE (eq.enabled.load());

    const auto told = rig.view.told.size();
    controls.applyFactoryRow (false, EqFactoryPresets::numParametricRows);
    controls.applyFactoryRow (true, -1);
    EXPECT_EQ (rig.view.told.size(), told);
}

// The reset puts the equaliser flat behind its controls: they then name no
// preset and apply no row (the arrows count from row 0 again), the trims read
// the crossover's 0 dB, and every view is told; a session only has the views
// show the engine again.
TEST (EqControls, TheResetLeavesNoPresetNamedAndTheTrimsAtZero)
{
    EqRig rig;
    auto& controls = rig.core.equaliser;
    controls.applyFactoryRow (false, 3);
    controls.setTrim (1, 6.0f);
    rig.core.engine.masterEq.enabled = true;
    controls.followEngine();
    EXPECT_EQ (controls.presetName(), EqFactoryPresets::parametricRows[3].name);

    rig.core.sessions.resetToDefaults();
    EXPECT_TRUE (controls.presetName().isEmpty());
    EXPECT_EQ (controls.factoryRow(), EqControls::noRow);
    EXPECT_EQ (controls.trim (1), 0.0f);
    EXPECT_FLOAT_EQ (rig.core.engine.crossover.bandGainDb[1].load(), 0.0f);
    EXPECT_EQ (rig.view.told.back().part, EqControls::Part::everything);
    controls.stepFactoryRow (1);
    EXPECT_EQ (controls.factoryRow(), 1);
}

TEST (EqControls, ValuesOutOfReachAreLimitedAndNonNumbersIgnored)
{
    EqRig rig;
    auto& eq = rig.eq;
    auto& c = rig.core.equaliser;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    c.setBandGain (1, 3.0f);
    const auto told = rig.view.told.size();
    c.setBandGain (1, nan);
    c.setBandFrequency (1, nan);
    c.setBandQ (1, nan);
    c.setGraphicGain (1, nan);
    c.setTrim (1, nan);
    c.setBandGain (8, 1.0f);
    c.setBandGain (-1, 1.0f);
    c.setGraphicGain (31, 1.0f);
    c.setBandEnabled (8, false);
    c.setTrim (4, 1.0f);
    c.setTrim (-1, 1.0f);
    EXPECT_EQ (rig.view.told.size(), told);
    EXPECT_FLOAT_EQ (eq.bands[1].gainDb, 3.0f);

    c.setBandGain (1, 40.0f);
    c.setBandFrequency (1, 1.0f);
    c.setBandQ (1, 0.0f);
    c.setGraphicGain (1, -99.0f);
    c.setTrim (1, 99.0f);
    EXPECT_FLOAT_EQ (eq.bands[1].gainDb, EqControls::maxGainDb);
    EXPECT_FLOAT_EQ (eq.bands[1].frequencyHz, EqControls::lowestHz);
    EXPECT_FLOAT_EQ (eq.bands[1].q, EqControls::minQ);
    EXPECT_FLOAT_EQ (eq.graphicGainsDb[1], EqControls::minGainDb);
    EXPECT_FLOAT_EQ (rig.core.engine.crossover.bandGainDb[1].load(), EqControls::maxGainDb);
}

// ".eqpreset" files without a panel: SAVE keeps the current face as its
// controls show it (a frequency beyond its band's span at the span's end), LOAD
// brings back Q and the switches, a saved preset of the menu only the gains and
// frequencies, and every view hears of the name.
TEST (EqControls, PresetFilesWorkWithoutAPanel)
{
    EqRig rig;
    auto& eq = rig.eq;
    auto& controls = rig.core.equaliser;
    controls.applyFactoryRow (false, 10);
    controls.setBandFrequency (3, 20000.0f);   // band 3's span ends at 250 Hz
    const juce::TemporaryFile temporary (".eqpreset");
    const auto file = controls.savePresetFile (temporary.getFile());
    ASSERT_TRUE (file.existsAsFile());
    const auto saved = juce::parseXML (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("mode"), "parametric");
    EXPECT_DOUBLE_EQ (saved->getDoubleAttribute ("freq3"), EqControls::bandRanges[3].maxHz);

    controls.resetToInit();
    controls.setBandQ (2, 5.0f);
    controls.setBandEnabled (4, false);
    controls.setBandFrequency (3, 20000.0f);
    controls.loadSavedPreset (file);
    const auto& row = EqFactoryPresets::parametricRows[10];
    EXPECT_FLOAT_EQ (eq.bands[2].gainDb, row.bands[2].gainDb);
    EXPECT_FLOAT_EQ (eq.bands[3].frequencyHz, (float) EqControls::bandRanges[3].maxHz);
    EXPECT_FLOAT_EQ (eq.bands[2].q, 5.0f);
    EXPECT_FALSE (eq.bands[4].enabled);
    EXPECT_EQ (controls.presetName(), file.getFileNameWithoutExtension());
    EXPECT_EQ (rig.view.told.back().part, EqControls::Part::preset);

    controls.loadPresetFile (file);
    EXPECT_FLOAT_EQ (eq.bands[2].q, row.bands[2].q);
    EXPECT_TRUE (eq.bands[4].enabled);

    // Not a preset: nothing changes, not even the name; nothing is told.
    const juce::TemporaryFile stray (".eqpreset");
    ASSERT_TRUE (stray.getFile().replaceWithText ("<ReverbPreset gain0=\"9\"/>"));
    const auto told = rig.view.told.size();
    controls.loadPresetFile (stray.getFile());
    controls.loadPresetFile (juce::File());
    EXPECT_EQ (rig.view.told.size(), told);
    EXPECT_FLOAT_EQ (eq.bands[0].gainDb, row.bands[0].gainDb);
    file.deleteFile();
}

// The preset menu's tables come from the controls: parametric rows first, then
// graphic; a row picked from either applies it, others do nothing.
TEST (EqControls, PresetMenuTablesAndTheirRows)
{
    EqRig rig;
    auto& controls = rig.core.equaliser;
    const auto tables = controls.factoryTables();
    ASSERT_EQ (tables.size(), 2u);
    EXPECT_EQ (tables[0].title, "Factory: Parametric");
    EXPECT_EQ (tables[0].rows.size(), EqFactoryPresets::numParametricRows);
    EXPECT_EQ (tables[1].title, "Factory: Graphic");
    EXPECT_EQ (tables[1].rows[3], juce::String (EqFactoryPresets::graphicRows[3].name));
    controls.applyTableRow (1, 3);
    EXPECT_TRUE (controls.graphicMode());
    EXPECT_EQ (controls.presetName(), juce::String (EqFactoryPresets::graphicRows[3].name));
    const auto told = rig.view.told.size();
    controls.applyTableRow (2, 0);
    controls.applyTableRow (0, EqFactoryPresets::numParametricRows);
    EXPECT_EQ (rig.view.told.size(), told);
    EXPECT_EQ (controls.presetLibrary().screenText(), shortenPresetName (EqFactoryPresets::graphicRows[3].name));
}

// Each target writes its band and tells every view which one moved.
TEST (EqualiserTargets, BandTargetsWriteTheBandAndEveryViewIsTold)
{
    using Part = EqControls::Part;
    EqRig rig;
    auto& eq = rig.eq;
    struct Row
    {
        const char* id;
        float x;
        std::function<float()> engineValue;
        Part part;
        int index;
        float expected, tolerance, getter;
    };
    const std::vector<Row> rows {
        { "eq_freq_3", 0.5f, [&] { return eq.bands[3].frequencyHz; }, Part::frequency, 3, 632.456f, 0.05f, 0.5f },
        { "eq_freq_3", 0.0f, [&] { return eq.bands[3].frequencyHz; }, Part::frequency, 3, 20.0f, 0.001f, 0.0f },
        { "eq_freq_3", 1.0f, [&] { return eq.bands[3].frequencyHz; }, Part::frequency, 3, 20000.0f, 0.5f, 1.0f },
        { "eq_freq_4", 0.5f, [&] { return eq.bands[4].frequencyHz; }, Part::frequency, 4, 632.456f, 0.05f, 0.5f },
        { "eq_gain_0", 1.0f, [&] { return eq.bands[0].gainDb; }, Part::gain, 0, 12.0f, 0.001f, 1.0f },
        { "eq_gain_7", 0.25f, [&] { return eq.bands[7].gainDb; }, Part::gain, 7, -6.0f, 0.001f, 0.25f },
        { "eq_q_5", 0.0f, [&] { return eq.bands[5].q; }, Part::q, 5, 0.1f, 0.001f, 0.0f },
        { "eq_q_5", 1.0f, [&] { return eq.bands[5].q; }, Part::q, 5, 10.0f, 0.001f, 1.0f },
        { "eq_geq_0", 0.75f, [&] { return eq.graphicGainsDb[0]; }, Part::graphic, 0, 6.0f, 0.001f, 0.75f },
        { "eq_geq_30", 0.0f, [&] { return eq.graphicGainsDb[30]; }, Part::graphic, 30, -12.0f, 0.001f, 0.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.id) + " at " + juce::String (row.x));
        rig.view.told.clear();
        rig.set (row.id, row.x);
        EXPECT_NEAR (row.engineValue(), row.expected, row.tolerance);
        ASSERT_EQ (rig.view.told.size(), 1u);
        EXPECT_EQ (rig.view.told[0].part, row.part);
        EXPECT_EQ (rig.view.told[0].index, row.index);
        EXPECT_NEAR (rig.getter (row.id), row.getter, 1.0e-4f);
    }
    // The bands a target moved are audible; the graphic band at -12 dB too.
    EXPECT_TRUE (eq.parametricActive[0].load());
    EXPECT_TRUE (eq.graphicActive[30].load());

    rig.view.told.clear();
    rig.set ("eq_on", 0.0f);
    EXPECT_FALSE (eq.enabled.load());
    ASSERT_EQ (rig.view.told.size(), 1u);
    EXPECT_EQ (rig.view.told[0].part, Part::power);
    EXPECT_FALSE (rig.core.equaliser.enabled());
    EXPECT_EQ (rig.getter ("eq_on"), 0.0f);
}

// A sweep over every graphic band: the engine follows each move at once and
// every view is told of each band once, in order.
TEST (EqualiserTargets, ABurstOfGraphicMovesReachesEveryViewOncePerMove)
{
    EqRig rig;
    for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
    {
        rig.set ("eq_geq_" + juce::String (band), (float) band / 30.0f);
        EXPECT_NEAR (rig.eq.graphicGainsDb[(size_t) band], -12.0f + 24.0f * (float) band / 30.0f, 1.0e-4f);
    }
    ASSERT_EQ (rig.view.told.size(), (size_t) ParametricEqualiser::numGraphicBands);
    for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
    {
        EXPECT_EQ (rig.view.told[(size_t) band].part, EqControls::Part::graphic) << band;
        EXPECT_EQ (rig.view.told[(size_t) band].index, band);
        EXPECT_NEAR (rig.getter ("eq_geq_" + juce::String (band)), (float) band / 30.0f, 1.0e-4f) << band;
    }
}

// Switching a band on at 0 dB leaves it silent until its gain moves.
TEST (EqualiserTargets, BandSwitchAtZeroDecibelsLeavesTheBandInactive)
{
    EqRig rig;
    auto& eq = rig.eq;
    rig.set ("eq_gain_2", 0.5f);
    rig.set ("eq_ben_2", 0.0f);
    EXPECT_FALSE (eq.bands[2].enabled);
    EXPECT_EQ (rig.view.told.back().part, EqControls::Part::bandSwitch);
    EXPECT_EQ (rig.view.told.back().index, 2);
    rig.set ("eq_ben_2", 1.0f);
    EXPECT_TRUE (eq.bands[2].enabled);
    EXPECT_EQ (rig.view.told.back().part, EqControls::Part::bandSwitch);
    EXPECT_EQ (rig.getter ("eq_ben_2"), 1.0f);
    EXPECT_FALSE (eq.parametricActive[2].load());
    rig.set ("eq_gain_2", 0.6f);
    EXPECT_TRUE (eq.parametricActive[2].load());
}

TEST (EqualiserTargets, LabelsAndKindsOfTheIndexedFamilies)
{
    EqRig rig;
    const test::TargetLabel rows[] = {
        { "eq_on", "EQ On/Off", true },
        { "eq_gain_0", "EQ Band 1 Gain", false },
        { "eq_freq_4", "EQ Band 5 Freq", false },
        { "eq_q_6", "EQ Band 7 Q", false },
        { "eq_ben_7", "EQ Band 8 On/Off", true },
        { "eq_geq_0", "EQ Graphic 20Hz", false },
        { "eq_geq_2", "EQ Graphic 31Hz", false },
        { "eq_geq_30", "EQ Graphic 20000Hz", false },
    };
    test::expectTargetLabels (rig.core.midiMapper, rows);
    EXPECT_EQ (rig.core.midiMapper.findTarget ("eq_gain_8"), nullptr);
    EXPECT_EQ (rig.core.midiMapper.findTarget ("eq_geq_31"), nullptr);
}

// A hostile session leaves band 0 at -5 Hz: its frequency's logarithm is NaN,
// which feedback and soft takeover read as 0, so the controller picks the
// band up at the bottom of its travel and writes a real frequency again.
TEST (EqualiserTargets, ANegativeBandFrequencyReadsAsTheBottom)
{
    EqRig rig;
    auto& eq = rig.eq;
    auto& mapper = rig.core.midiMapper;
    eq.bands[0].frequencyHz = -5.0f;
    const auto* target = mapper.findTarget ("eq_freq_0");
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (readTargetValue (*target), 0.0f);

    auto& mapping = mapper.midiMappings[midiMappingKey (21, 0)];
    mapping = MidiMapping();
    mapping.number = 21;
    mapping.channel = 0;
    mapping.param = "eq_freq_0";
    mapping.mode = MidiMapping::direct;
    mapping.softTakeover = true;
    mapper.dispatch (21, 0, 127, -1);   // far from the bottom: not picked up
    EXPECT_EQ (eq.bands[0].frequencyHz, -5.0f);
    mapper.dispatch (21, 0, 0, -1);
    EXPECT_TRUE (mapping.pickedUp);
    EXPECT_FLOAT_EQ (eq.bands[0].frequencyHz, 20.0f);
    mapper.dispatch (21, 0, 64, -1);
    EXPECT_NEAR (rig.getter ("eq_freq_0"), 64.0f / 127.0f, 1.0e-4f);
}
