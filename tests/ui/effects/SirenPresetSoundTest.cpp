// Preset files played through the whole engine, rendered offline: every factory
// row survives a file and sounds; hostile files leave a voice that plays finite
// sound and controls that read sanely.

#include "ui/effects/SirenPresetFileRig.h"

#include "platform/AppFolders.h"
#include "support/FilePermissions.h"
#include "support/Measure.h"

#include <cmath>
#include <sys/stat.h>

namespace
{
// Everything of the voice a preset holds, as stored.
std::vector<float> voiceOf (const SirenGenerator& s)
{
    // Integers and flags are turned into floats so that one vector comparison covers the voice
    // exactly, without tolerance. The two sends belong to the engine, not the generator, and are
    // compared separately where they matter. A field added to the preset must be added here, or
    // its loss in a file goes unnoticed.
    return { s.pitch.load(), s.modRate.load(), s.modDepth.load(), s.tone.load(), s.porta.load(),
             s.decay.load(), s.volume.load(), s.tremRate.load(), s.tremDepth.load(), s.lfo2Rate.load(),
             s.lfo2Depth.load(), s.lfoStartPh.load(), (float) s.waveform.load(), (float) s.modDestFlags.load(),
             (float) s.mode.load(), (float) s.lfoWave.load(), (float) s.subOn.load(), (float) s.lfo2On.load(),
             (float) s.lfoRetrig.load() };
}

juce::File sirenPresetFile (const juce::String& name)
{
    // The folder is made on every call, so callers can write to the returned file at once, even
    // when they only name one that must not exist.
    getPresetFolder().createDirectory();
    return getPresetFolder().getChildFile (name);
}

// The parameter is the index of a factory row. The dialogs and menu helpers come from the fixture,
// so each row runs as a separate test with its own panel.
class SirenPresetRowTest : public SirenPresetFileTest, public ::testing::WithParamInterface<int>
{
};
}   // namespace

// Applied, saved, overwritten by another row and moved knobs, read back through
// the menu: the voice is bit for bit the row's, the sends as they were; then it
// sounds, and falls silent after its release.
TEST_P (SirenPresetRowTest, RowSurvivesAFileAndSounds)
{
    const auto row = GetParam();
    panel->controls.applyFactoryPreset (row);
    // Synchronous notification runs the knob's listeners before setValue returns, so the engine
    // already holds the new send when it is read below.
    panel->delaySendKnob->getSlider().setValue (0.3, juce::sendNotificationSync);
    panel->reverbSendKnob->getSlider().setValue (0.6, juce::sendNotificationSync);
    // Taken after the row and the knobs are set and before anything is overwritten; this is what
    // the file has to bring back.
    const auto voice = voiceOf (engine->siren);
    const auto sends = std::pair (engine->sirenDelaySend.load(), engine->sirenReverbSend.load());
    ASSERT_NE (panel->controls.savePresetFile (sirenPresetFile ("row")), juce::File());

    // The other row is never the same one, because 31 is not a multiple of 63: row 0 gives 31, row
    // 40 gives 71 % 63 = 8.
    panel->controls.applyFactoryPreset ((row + 31) % 63);
    // Knobs are moved on top of the other row, so that pitch, volume and delay send have to come
    // from the file even where two rows share a value.
    panel->pitchKnob->getSlider().setValue (2.0, juce::sendNotificationSync);
    panel->outputKnob->getSlider().setValue (0.2, juce::sendNotificationSync);
    panel->delaySendKnob->getSlider().setValue (0.9, juce::sendNotificationSync);
    panel->presets.showPresetMenu();
    // The empty submenu name picks the item that loads "row", not the one that deletes it.
    dialogs->pick (idOf (entriesOf (dialogs->menus.back()), "row", ""));
    // Compared without tolerance: the file writes floats with enough digits to read back as the
    // same value.
    EXPECT_EQ (voiceOf (engine->siren), voice);
    EXPECT_EQ (std::pair (engine->sirenDelaySend.load(), engine->sirenReverbSend.load()), sends);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "row");

    // With the sends at 0, no echo or reverb tail can sound on after the release, so the silence
    // check measures the voice itself.
    engine->sirenDelaySend = 0.0f;
    engine->sirenReverbSend = 0.0f;
    press (panel->triggerButton);
    const auto sound = render (2.0);
    EXPECT_TRUE (test::allFinite (sound));
    EXPECT_GT (test::peakDb (sound), -40.0f);
    release (panel->triggerButton);
    // Lets the release run out and discards it: a row with a decay of 0.3 seconds gets 0.8
    // seconds. Only the 0.1 seconds after that are measured.
    render ((double) engine->siren.decay.load() + 0.5);
    EXPECT_LT (test::peakDb (render (0.1)), -80.0f);
}

// Range leaves out its end, so the rows are 0 to 62. A change in the number of factory rows has to
// be made here and in the modulus of the test above.
INSTANTIATE_TEST_SUITE_P (EveryFactoryRow, SirenPresetRowTest, ::testing::Range (0, 63));

namespace
{
struct HostileCase
{
    // Empty for the generated attribute cases; the file name in the trace tells those apart.
    const char* what;
    // A function rather than a text, since one case writes raw bytes and another makes a folder
    // where the file should be.
    std::function<void (const juce::File&)> write;
    // True when both readers must leave everything as it was; false when the file loads and its
    // values are limited or replaced.
    bool refused;
};

std::function<void (const juce::File&)> text (juce::String content)
{
    // The content is captured by value because the returned function outlives this call. A failed
    // ASSERT_TRUE here leaves only the lambda, not the test that called it.
    return [content] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (content)); };
}

std::vector<HostileCase> hostileCases()
{
    // The line between refused and accepted runs through the document, not its values: a wrong
    // root, excessive size or nesting and unparsable bytes are refused, while numbers out of range
    // are accepted. The root "sirenpreset" is accepted because its name is matched without regard
    // to case.
    std::vector<HostileCase> cases {
        { "not XML", text ("pitch=440 this is not xml"), true },
        { "empty", text (""), true },
        { "binary", [] (const juce::File& f) {
             juce::MemoryBlock bytes (4096);
             // A fixed pattern, the same in each run: 7, 158, 53 and so on. As 151 is odd, every
             // 256 bytes in a row hold each byte value once, zero included.
             for (size_t i = 0; i < bytes.getSize(); ++i)
                 bytes[i] = (char) ((i * 151 + 7) & 0xff);
             ASSERT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()));
         },
          true },
        { "2 MB", text ("<SirenPreset pitch=\"440\" x=\"" + juce::String::repeatedString ("a", 2 * 1024 * 1024) + "\"/>"), true },
        { "100 000 nested", text ("<SirenPreset>" + juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000) + "</SirenPreset>"), true },
        { "root DelayPreset", text ("<DelayPreset pitch=\"440\"/>"), true },
        { "root sirenpreset", text ("<sirenpreset pitch=\"440\"/>"), false },
        { "pitch 5000, wave 7", text ("<SirenPreset pitch=\"5000\" wave=\"7\"/>"), false },
        { "pitch 10, wave -2", text ("<SirenPreset pitch=\"10\" wave=\"-2\"/>"), false },
        { "lfoWave 9, dly 5, rvb -1", text ("<SirenPreset lfoWave=\"9\" dly=\"5\" rvb=\"-1\"/>"), false },
        { "mode 99", text ("<SirenPreset mode=\"99\"/>"), false },
        { "folder named x.twsiren", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory().wasOk()); }, true },
    };
    // The 21 attributes the writer puts into a file. A new one has to be added here to be tried
    // with the bad values.
    static const char* const attributes[] { "pitch", "modRate", "modDepth", "tone", "porta", "decay", "volume",
                                            "modDestFlags", "mode", "wave", "subOn", "lfoWave", "tremRate", "tremDepth",
                                            "lfo2On", "lfo2Rate", "lfo2Depth", "lfoRetrig", "lfoStartPh", "dly", "rvb" };
    // Each bad value is tried in each attribute alone, 4 times 21 = 84 files, so a failure points
    // to one attribute. 1e999 is too large even for a double, while -1e30 is finite but far below
    // every range.
    for (const auto* bad : { "nan", "inf", "1e999", "-1e30" })
        for (const auto* attribute : attributes)
            cases.push_back ({ "", text (juce::String ("<SirenPreset ") + attribute + "=\"" + bad + "\"/>"), false });
    return cases;
}

void expectSaneVoice (const SirenGenerator& s)
{
    // Each row holds name, value, lowest and highest, both ends allowed. The limits given for
    // porta are close to the largest float, so it only has to be finite. The mode is left out
    // because the readers keep even 99.
    const std::tuple<const char*, float, float, float> ranges[] {
        { "pitch", s.pitch.load(), 30.0f, 3000.0f },
        { "modRate", s.modRate.load(), 0.01f, 30.0f },
        { "modDepth", s.modDepth.load(), 0.0f, 48.0f },
        { "tone", s.tone.load(), 0.0f, 1.0f },
        { "decay", s.decay.load(), 0.01f, 5.0f },
        { "volume", s.volume.load(), 0.0f, 1.0f },
        { "tremRate", s.tremRate.load(), 0.0f, 30.0f },
        { "tremDepth", s.tremDepth.load(), 0.0f, 1.0f },
        { "lfo2Rate", s.lfo2Rate.load(), 0.1f, 30.0f },
        { "lfo2Depth", s.lfo2Depth.load(), 0.0f, 12.0f },
        { "lfoStartPh", s.lfoStartPh.load(), 0.0f, 2.0f },
        { "wave", (float) s.waveform.load(), 0.0f, 3.0f },
        { "lfoWave", (float) s.lfoWave.load(), 0.0f, 3.0f },
        { "porta", s.porta.load(), -3.0e38f, 3.0e38f },
    };
    for (const auto& [name, value, lowest, highest] : ranges)
    {
        EXPECT_TRUE (std::isfinite (value)) << name;
        EXPECT_GE (value, lowest) << name;
        EXPECT_LE (value, highest) << name;
    }
}

void expectSaneTexts (SirenPanel& panel)
{
    for (auto* knob : { panel.pitchKnob.get(), panel.modRateKnob.get(), panel.modDepthKnob.get(), panel.toneKnob.get(),
                        panel.glideKnob.get(), panel.decayKnob.get(), panel.wobRateKnob.get(), panel.wobbleKnob.get(),
                        panel.delaySendKnob.get(), panel.reverbSendKnob.get(), panel.outputKnob.get() })
    {
        // Lower case catches every spelling of "nan" and "inf". A plain "-inf" is allowed, the
        // usual reading of zero level in decibels. The limit of 12 characters catches a huge
        // number written out in full, such as -1e30 with its 31 digits.
        const auto shown = knob->valueLabel.getText().toLowerCase();
        EXPECT_FALSE (shown.contains ("nan") || (shown.contains ("inf") && shown != "-inf") || shown.length() > 12)
            << knob->getComponentID() << ": " << shown;
    }
}
}   // namespace

// Each hostile file through both readers: a refused one changes nothing; an
// accepted one leaves a voice within its ranges, sane texts and finite sound.
TEST_F (SirenPresetFileTest, HostileFilesLeaveAPlayableVoice)
{
    // Numbers the files, so that cases without a description still have a name of their own in the
    // trace.
    int index = 0;
    for (const auto& c : hostileCases())
    {
        const auto file = sirenPresetFile ("hostile" + juce::String (index++) + ".twsiren");
        c.write (file);
        for (const auto dialogReader : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + " " + file.getFileName() + (dialogReader ? " (dialog)" : " (menu)"));
            // Both readers start from the same sound, so the second is not judged on what the
            // first left behind.
            panel->controls.applyFactoryPreset (20);
            panel->presets.presetDisplay.setButtonText ("BEFORE");
            const auto before = voiceOf (engine->siren);
            // A marker outside 0 to 1. It must survive a refused file, and an accepted file must
            // replace it, or the range check on the sends below fails.
            engine->sirenDelaySend = -1.0f;   // no file sends this
            if (dialogReader)
                panel->controls.loadPresetFile (file);
            else
                panel->controls.loadSavedPreset (file);
            if (c.refused)
            {
                EXPECT_EQ (voiceOf (engine->siren), before);
                EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "BEFORE");
                EXPECT_EQ (engine->sirenDelaySend.load(), -1.0f);
                // Goes on to the other reader with the same file; there is no new sound to render.
                continue;
            }
            expectSaneVoice (engine->siren);
            expectSaneTexts (*panel);
            for (const auto send : { engine->sirenDelaySend.load(), engine->sirenReverbSend.load() })
                EXPECT_TRUE (send >= 0.0f && send <= 1.0f) << send;
            press (panel->triggerButton);
            // Only finiteness is asked for, not loudness, since a volume of 0 is within the
            // accepted range.
            EXPECT_TRUE (test::allFinite (render (2.0)));
            release (panel->triggerButton);
        }
        // Removed only after both readers have seen it; this call handles the plain files and the
        // folder case alike.
        file.deleteRecursively();
    }
}

// Values the readers limit, and the mode they keep.
TEST_F (SirenPresetFileTest, ReadersLimitWhatTheFileOverstates)
{
    auto& s = engine->siren;
    panel->controls.loadSavedPreset (sirenPresetFile ("x.twsiren"));   // missing: nothing
    // EXPECT_TRUE instead of ASSERT_TRUE, because the fatal form cannot be used in a function that
    // returns a value.
    const auto write = [] (const juce::String& content) {
        const auto f = sirenPresetFile ("limits.twsiren");
        EXPECT_TRUE (f.replaceWithText (content));
        return f;
    };
    // Each value lies outside its range and lands on the nearer end: pitch 5000 on 3000, both
    // waves on 3, dly 5 on 1, rvb -1 on 0. Mode 99 is the one kept as written.
    panel->controls.loadSavedPreset (write ("<SirenPreset pitch=\"5000\" wave=\"7\" lfoWave=\"9\" dly=\"5\" rvb=\"-1\" mode=\"99\"/>"));
    EXPECT_EQ (s.pitch.load(), 3000.0f);
    EXPECT_EQ (s.waveform.load(), 3);
    EXPECT_EQ (s.lfoWave.load(), 3);
    EXPECT_EQ (s.mode.load(), 99);
    EXPECT_EQ (engine->sirenDelaySend.load(), 1.0f);
    EXPECT_EQ (engine->sirenReverbSend.load(), 0.0f);
    EXPECT_EQ (panel->delaySendKnob->valueLabel.getText(), "100%");
    // The lower ends, through the dialog's reader: pitch 10 becomes 30 and wave -2 becomes 0.
    // 1e999 is treated as not finite, so tone takes its default 0.5 and not the upper limit 1.
    panel->controls.loadPresetFile (write ("<SirenPreset pitch=\"10\" wave=\"-2\" modRate=\"nan\" tone=\"1e999\"/>"));
    EXPECT_EQ (s.pitch.load(), 30.0f);
    EXPECT_EQ (s.waveform.load(), 0);
    EXPECT_EQ (s.modRate.load(), 0.5f) << "not finite counts as missing";
    EXPECT_EQ (s.tone.load(), 0.5f);
}

// A preset the program may not read is refused like any other bad file.
TEST_F (SirenPresetFileTest, UnreadableFileChangesNothing)
{
    const auto file = sirenPresetFile ("locked.twsiren");
    ASSERT_TRUE (file.replaceWithText ("<SirenPreset pitch=\"440\"/>"));
    // Done after the content is written, since mode 0 takes reading and writing away from the
    // owner as well. Its own result is asserted, or the test might read an ordinary file.
    ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0), 0);
    panel->controls.applyFactoryPreset (20);
    const auto before = voiceOf (engine->siren);
    // A process with root rights could read the file in spite of mode 0, hence the helper around
    // the load.
    test::runObeyingFilePermissions ([&] { panel->controls.loadSavedPreset (file); });
    EXPECT_EQ (voiceOf (engine->siren), before);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "ALARM");
    // The checks above do not end the test when they fail, so the file gets its permissions back
    // in either case.
    chmod (file.getFullPathName().toRawUTF8(), 0644);
}
