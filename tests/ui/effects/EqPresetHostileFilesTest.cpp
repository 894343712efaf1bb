// Files that are not, or not quite, equaliser presets, read by both readers
// (LOAD and a saved-preset menu item): never a crash or a stall, nothing that
// is not a preset applied, every value the engine gets finite and in range.

#include "ui/effects/EqPanelRig.h"

#include "platform/AppFolders.h"
#include "controls/EqFactoryPresets.h"

#include <functional>

namespace
{
juce::File eqPresetFile (const juce::String& name)
{
    // Only the folder is created, not the file. The missing case relies on that, and the folder
    // case makes a directory at the returned path.
    getPresetFolder().createDirectory();
    return getPresetFolder().getChildFile (name + ".eqpreset");
}

juce::File withText (const juce::String& name, const juce::String& text)
{
    const auto file = eqPresetFile (name);
    file.replaceWithText (text);
    return file;
}

// Well-formed text with depth elements inside one another, so only the nesting can be the reason
// to refuse it. A parser that recurses for each level would use up its stack on a file like this.
juce::File nested (int depth)
{
    juce::MemoryOutputStream text;
    text << "<EQPreset gain0=\"5\">";
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    for (int i = 0; i < depth; ++i)
        text << "</a>";
    text << "</EQPreset>";
    return withText ("deep", text.toString());
}

// Valid apart from its size: the padding alone is 10 * 1024 * 1024 = 10485760 characters, and the
// same element without it would be an ordinary preset.
juce::File tenMegabytes()
{
    juce::String padding;
    padding = juce::String::repeatedString ("x", 10 * 1024 * 1024);
    return withText ("huge", "<EQPreset gain0=\"5\" pad=\"" + padding + "\"/>");
}

// The row applied before every file is read. Where a file gives no usable value, the checks below
// expect this row's number to be still in place.
const auto& soundsystem = EqFactoryPresets::parametricRows[1];
}   // namespace

TEST_F (EqPanelTest, HostileFilesThroughBothReadersLeaveEverythingSane)
{
    struct Case
    {
        const char* what;
        // A function and not a ready file, because the file has to be written after the SetUp that
        // each case runs for itself.
        std::function<juce::File()> make;
        bool applied;
        // Called only for files that are applied. The flag is needed because the readers differ on
        // Q: LOAD sets it, while the menu item leaves it alone.
        std::function<void (const ParametricEqualiser&, bool loadReader)> check;
    };
    const auto nothing = [] (const ParametricEqualiser&, bool) {};
    const Case cases[] = {
        { "empty", [] { return withText ("empty", {}); }, false, nothing },
        { "truncated mid-tag",
          [] { return withText ("cut", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<EQPreset mode=\"parametric\" gain0=\"3\" fr"); },
          false, nothing },
        { "not XML", [] { return withText ("text", "gain0=3 freq0=40"); }, false, nothing },
        { "another root", [] { return withText ("reverb", "<ReverbPreset mode=\"parametric\" gain0=\"6\"/>"); }, false, nothing },
        { "DOCTYPE with an entity",
          [] { return withText ("entity", "<!DOCTYPE EQPreset [<!ENTITY e \"5\">]><EQPreset gain0=\"&e;\"/>"); }, false,
          nothing },
        { "processing instruction inside", [] { return withText ("pi", "<EQPreset gain0=\"3\"><?x?></EQPreset>"); }, false,
          nothing },
        { "50 000 nested elements", [] { return nested (50000); }, false, nothing },
        { "10 MB", [] { return tenMegabytes(); }, false, nothing },
        { "a folder", [] { auto f = eqPresetFile ("folder"); f.createDirectory(); return f; }, false, nothing },
        { "missing", [] { return eqPresetFile ("never-written"); }, false, nothing },
        { "root in another letter case", [] { return withText ("lower", "<eqpreset gain0=\"4\"/>"); }, true,
          [] (const ParametricEqualiser& e, bool) { EXPECT_FLOAT_EQ (e.bands[0].gainDb, 4.0f); } },
        { "mode Graphic", [] { return withText ("capital", "<EQPreset mode=\"Graphic\" g4=\"5\" gain1=\"2\"/>"); }, true,
          [] (const ParametricEqualiser& e, bool) {
              EXPECT_FALSE (e.graphicMode);
              EXPECT_FLOAT_EQ (e.bands[1].gainDb, 2.0f);
              // The mode is not exactly graphic, so g4 is passed over and the slider stays at 0.
              EXPECT_FLOAT_EQ (e.graphicGainsDb[4], 0.0f);
          } },
        { "numbers that are not finite or too large",
          [] {
              return withText ("numbers", "<EQPreset mode=\"parametric\" gain0=\"nan\" freq0=\"inf\" q0=\"1e999\""
                                          " gain1=\"-1e30\" freq1=\"-1e30\" q1=\"-1e30\" gain2=\"1e30\" freq2=\"1e30\""
                                          " q2=\"1e30\" gain3=\"abc\" freq3=\"-inf\" q3=\"NaN\"/>");
          },
          true,
          [] (const ParametricEqualiser& e, bool loadReader) {
              // Values that are not finite count as absent: gain falls to 0, frequency keeps the
              // earlier row's value, and Q becomes the default under LOAD. The text 1e999 belongs
              // here too, as it is beyond the range of a double.
              EXPECT_FLOAT_EQ (e.bands[0].gainDb, 0.0f);
              EXPECT_FLOAT_EQ (e.bands[0].frequencyHz, soundsystem.bands[0].frequencyHz);
              EXPECT_FLOAT_EQ (e.bands[0].q, loadReader ? EQPanel::defaultQ : soundsystem.bands[0].q);
              // Finite values are clamped instead: -1e30 becomes -12 dB and, for this band, 20 Hz,
              // while 1e30 on band 2 becomes 12 dB and 200 Hz.
              EXPECT_FLOAT_EQ (e.bands[1].gainDb, -12.0f);
              EXPECT_FLOAT_EQ (e.bands[1].frequencyHz, 20.0f);
              EXPECT_FLOAT_EQ (e.bands[1].q, loadReader ? 0.1f : soundsystem.bands[1].q);
              EXPECT_FLOAT_EQ (e.bands[2].gainDb, 12.0f);
              EXPECT_FLOAT_EQ (e.bands[2].frequencyHz, 200.0f);
              EXPECT_FLOAT_EQ (e.bands[2].q, loadReader ? 10.0f : soundsystem.bands[2].q);
              EXPECT_FLOAT_EQ (e.bands[3].gainDb, 0.0f);
              EXPECT_FLOAT_EQ (e.bands[3].frequencyHz, soundsystem.bands[3].frequencyHz);
          } },
        { "graphic gains that are not finite",
          [] { return withText ("graphic", "<EQPreset mode=\"graphic\" g0=\"nan\" g1=\"inf\" g2=\"1e999\" g3=\"-1e30\" g4=\"7\"/>"); },
          true,
          [] (const ParametricEqualiser& e, bool) {
              EXPECT_TRUE (e.graphicMode);
              for (int k = 0; k < 3; ++k)
                  EXPECT_FLOAT_EQ (e.graphicGainsDb[(size_t) k], 0.0f);
              // Finite, however large, so it is clamped to the lowest gain, unlike the three
              // values before it, which become 0.
              EXPECT_FLOAT_EQ (e.graphicGainsDb[3], -12.0f);
              EXPECT_FLOAT_EQ (e.graphicGainsDb[4], 7.0f);
          } },
        { "no attributes", [] { return withText ("bare", "<EQPreset/>"); }, true,
          [] (const ParametricEqualiser& e, bool loadReader) {
              // An absent gain means 0 dB and an absent switch means on, but an absent frequency
              // leaves the band where it was.
              for (int n = 0; n < EQPanel::numBands; ++n)
              {
                  EXPECT_FLOAT_EQ (e.bands[(size_t) n].gainDb, 0.0f);
                  EXPECT_FLOAT_EQ (e.bands[(size_t) n].frequencyHz, soundsystem.bands[(size_t) n].frequencyHz);
                  EXPECT_FLOAT_EQ (e.bands[(size_t) n].q, loadReader ? EQPanel::defaultQ : soundsystem.bands[(size_t) n].q);
                  EXPECT_TRUE (e.bands[(size_t) n].enabled);
              }
          } },
    };

    for (const auto loadReader : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (loadReader ? "LOAD: " : "menu item: ") + c.what);
            // A new panel and engine for each file, so a value let in by one case cannot colour
            // the next.
            TearDown();
            SetUp();
            panel->applyFactoryPreset (false, 1);
            const auto before = eq->bands;
            const auto file = c.make();
            if (loadReader)
                panel->loadPresetFile (file);
            else
                panel->loadSavedPreset (file);

            if (c.applied)
            {
                EXPECT_EQ (panel->controls.presetName(), file.getFileNameWithoutExtension());
                c.check (*eq, loadReader);
            }
            else
            {
                // An applied file puts its own name here, so the row's name still standing shows
                // that the file was refused.
                EXPECT_EQ (panel->controls.presetName(), "Soundsystem Master");
                for (int n = 0; n < EQPanel::numBands; ++n)
                {
                    // Compared exactly, without a float tolerance, because a refused file must not
                    // write to the bands at all.
                    EXPECT_EQ (eq->bands[(size_t) n].gainDb, before[(size_t) n].gainDb);
                    EXPECT_EQ (eq->bands[(size_t) n].frequencyHz, before[(size_t) n].frequencyHz);
                }
            }
            // Run for refused files as well as applied ones, since a reader could spoil the engine
            // before giving up.
            expectEngineSane();
            // The knobs are looked at separately: the engine's values can be in range while a knob
            // holds something that is not finite.
            for (const auto& strip : panel->strips)
                EXPECT_TRUE (std::isfinite (strip.gainKnob.getValue()) && std::isfinite (strip.qKnob.getValue()));
        }
}
