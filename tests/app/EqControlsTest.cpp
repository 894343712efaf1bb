// The equaliser and its crossover trims without a window: a mapped controller,
// the factory rows, INIT, the limits and the preset files reach the engine and
// every view.

#include "app/EqFactoryPresets.h"
#include "app/HubCore.h"
#include "app/MappedCases.h"
#include "midi/EqualiserTargets.h"
#include "midi/CrossoverTargets.h"

#include <gtest/gtest.h>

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
    float getter (const juce::String& id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    ParametricEqualiser& eq = core.engine.masterEq;
    EqView view;
};
} // namespace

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
