// Files that are not, or not quite, reverb presets, read by both readers (LOAD
// and a saved-preset menu item): never a crash or a stall, nothing that is not a
// preset applied, every value the engine gets finite and in range.

#include "ui/effects/ReverbPanelRig.h"

#include "support/FilePermissions.h"

#include <functional>

#include <sys/stat.h>

namespace
{
// Gives the seven numeric attributes the same text, so "nan" makes room="nan" damp="nan" and so
// on. The text goes between the quotes as it stands and must hold no quote or markup of its own.
// The filter is switched on as well, so its two numbers belong to a filter in use.
juce::String everyReverbNumberAs (const juce::String& number)
{
    juce::String text ("<ReverbPreset");
    for (const auto* name : { "room", "damp", "wet", "width", "dispersion", "outFiltCutoff", "outFiltResonance" })
        text << " " << name << "=\"" << number << "\"";
    return text + " outFiltEnabled=\"1\"/>";
}

// Opens and closes the same number of elements, so the text is well formed and its depth is what
// sets it apart. A depth of 2 gives <a><a></a></a> inside the root.
juce::String nestedText (int depth)
{
    juce::String text ("<ReverbPreset room=\"0.2\">");
    text << juce::String::repeatedString ("<a>", depth) << juce::String::repeatedString ("</a>", depth);
    return text + "</ReverbPreset>";
}
}   // namespace

TEST_F (ReverbPanelTest, HostileFilesThroughBothReadersLeaveEverythingSane)
{
    using Check = std::function<void (const SpringReverb&, bool loadReader)>;
    // The file is made by a function, not stored in the table, so it is written inside the loop,
    // after the reset and again for the second reader.
    struct Case
    {
        const char* what;
        std::function<juce::File()> make;
        // Decides how the row is judged: true runs the check, false demands that the engine state
        // equals the one taken just before the read.
        bool applied;
        Check check;
    };
    // Fills the slot of refused rows, whose check is not called.
    const Check nothing = [] (const SpringReverb&, bool) {};
    // What an attribute that is absent or not finite falls back to. The filter's numbers are
    // compared for LOAD alone; through the menu item they are covered by the general sanity check
    // at the end of the loop.
    const Check defaults = [] (const SpringReverb& r, bool load) {
        EXPECT_FLOAT_EQ (r.roomSize, 0.75f);
        EXPECT_FLOAT_EQ (r.wetLevel, 0.45f);
        EXPECT_FLOAT_EQ (r.dispersion, 0.62f);
        if (load)
        {
            EXPECT_FLOAT_EQ (r.outputFilter.cutoff, 20000.0f);
            EXPECT_FLOAT_EQ (r.outputFilter.resonance, 0.707f);
        }
    };
    // The root's name is matched without regard to case, but another name is refused. Text such as
    // 1e999, too large for a double, ends like inf: the default is taken, not the nearest limit.
    const Case cases[] = {
        { "empty", [] { return writePreset ("empty", {}); }, false, nothing },
        { "truncated mid-tag", [] { return writePreset ("cut", "<?xml version=\"1.0\"?>\r\n<ReverbPreset room=\"0.2\" da"); },
          false, nothing },
        { "not XML", [] { return writePreset ("text", "room=0.2 damp=0.9"); }, false, nothing },
        { "root DelayPreset", [] { return writePreset ("delay", "<DelayPreset room=\"0.2\"/>"); }, false, nothing },
        { "root in lower case", [] { return writePreset ("lower", "<reverbpreset room=\"0.2\"/>"); }, true,
          [] (const SpringReverb& r, bool) { EXPECT_FLOAT_EQ (r.roomSize, 0.2f); } },
        { "NaN everywhere", [] { return writePreset ("nan", everyReverbNumberAs ("nan")); }, true, defaults },
        { "inf everywhere", [] { return writePreset ("inf", everyReverbNumberAs ("inf")); }, true, defaults },
        { "1e999 everywhere", [] { return writePreset ("huge-number", everyReverbNumberAs ("1e999")); }, true, defaults },
        { "-1e30 everywhere", [] { return writePreset ("minus", everyReverbNumberAs ("-1e30")); }, true,
          [] (const SpringReverb& r, bool load) {
              // -1e30 is finite, so unlike nan and inf it is pulled to the lower limit of each
              // value: 0 for room, 38 for the cutoff, 0.1 for the resonance.
              EXPECT_EQ (r.roomSize, 0.0f);
              EXPECT_EQ (r.dispersion, 0.0f);
              if (load)
              {
                  EXPECT_EQ (r.outputFilter.cutoff, 38.0f);
                  EXPECT_FLOAT_EQ (r.outputFilter.resonance, 0.1f);
              }
          } },
        { "out of range", [] { return writePreset ("range", "<ReverbPreset room=\"5\" wet=\"-2\" dispersion=\"1.5\" outFiltCutoff=\"10\" "
                                                            "outFiltResonance=\"0\"/>"); },
          true,
          [] (const SpringReverb& r, bool load) {
              // The limits differ by attribute: room 5 becomes 1, but dispersion 1.5 becomes 0.9.
              EXPECT_EQ (r.roomSize, 1.0f);
              EXPECT_EQ (r.wetLevel, 0.0f);
              EXPECT_FLOAT_EQ (r.dispersion, 0.9f);
              if (load)
              {
                  EXPECT_EQ (r.outputFilter.cutoff, 38.0f);
                  EXPECT_FLOAT_EQ (r.outputFilter.resonance, 0.1f);
              }
          } },
        { "flags yes and 2", [] { return writePreset ("flags", "<ReverbPreset bandLow=\"yes\" bandMid=\"2\" enabled=\"true\" outFiltEnabled=\"Y\"/>"); },
          true,
          [] (const SpringReverb& r, bool load) {
              // The two readers disagree on flags. LOAD takes "yes" and "Y" as on and "2" as off;
              // the menu item takes "2" as on and "yes" as off.
              EXPECT_EQ (r.bandLow.load(), load);
              EXPECT_EQ (r.bandMid.load(), ! load);
              EXPECT_EQ (r.outputFilter.enabled.load(), load);
          } },
        { "no attributes", [] { return writePreset ("bare", "<ReverbPreset/>"); }, true, defaults },
        { "nested too deep", [] { return writePreset ("deep", nestedText (50000)); }, false, nothing },
        { "a folder", [] { auto f = presetFile ("folder"); f.createDirectory(); return f; }, false, nothing },
        { "missing", [] { return presetFile ("never-written"); }, false, nothing },
        { "unreadable", [] { return writePreset ("locked", "<ReverbPreset room=\"0.2\"/>"); }, false, nothing },
        { "10 MB", [] {
             // 10 << 20 is 10485760 characters of padding in an otherwise well-formed preset, so
             // its size is the reason it is refused.
             return writePreset ("big", "<ReverbPreset room=\"0.2\" pad=\"" + juce::String::repeatedString ("x", 10 << 20) + "\"/>");
         },
          false, nothing },
    };

    for (const auto loadReader : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (loadReader ? " through LOAD" : " through the menu item"));
            // Puts the panel and filter at a known start, so values from the row before can
            // neither satisfy nor spoil this one.
            panel->resetToInit();
            reverb->outputFilter.setEnabled (false);
            reverb->outputFilter.setCutoff (20000.0f);
            reverb->outputFilter.setResonance (0.707f);
            const auto file = c.make();
            // Taken after the reset and before the read, so a difference can come only from the
            // read.
            const auto before = engineState();
            const auto read = [&] {
                if (loadReader)
                    panel->controls.loadPresetFile (file);
                else
                    panel->controls.loadSavedPreset (file);
            };
            // The row is found by its text, so this string and the one in the table must stay
            // equal.
            const auto locked = juce::String (c.what) == "unreadable";
            if (locked)
            {
                // Refused before the panel is touched, so reading off the message thread is safe here.
                ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0), 0);
                test::runObeyingFilePermissions (read);
                // Gives the file its permissions back, since the second pass writes a preset of
                // the same name.
                chmod (file.getFullPathName().toRawUTF8(), 0644);
            }
            else
            {
                read();
            }

            if (c.applied)
                c.check (*reverb, loadReader);
            else
                EXPECT_TRUE (engineState() == before);
            expectEngineSane();
        }
    }
}
