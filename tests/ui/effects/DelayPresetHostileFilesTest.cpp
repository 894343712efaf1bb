// Files that are not, or not quite, delay presets, read by both readers (LOAD and
// a saved-preset menu item): never a crash or a stall, every echo value finite
// and in range, the division always one of the nineteen, and the echo still
// sounds finite afterwards.

#include "ui/effects/DelayPanelRig.h"

#include "engine/TapeDelayTestSupport.h"
#include "support/FilePermissions.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <functional>

#include <sys/stat.h>

namespace
{
// The fifteen attributes that hold numbers. The eight switches are left out, as they are written
// as 0 or 1. A new numeric attribute needs an entry here to be part of the "everywhere" cases.
const char* const numberNames[] = { "delayMs", "feedback", "mix", "damp", "output", "division", "hpFreq", "sandHRate",
                                    "sandHDepth", "wowRate", "wowDepth", "flutterRate", "flutterDepth", "saturation",
                                    "tapeLPFreq" };

// Gives all numeric attributes the same text. It is inserted as it stands, without escaping, so it
// must not contain quotes or angle brackets.
juce::String everyNumberAs (const juce::String& number)
{
    juce::String text ("<DelayPreset");
    for (const auto* name : numberNames)
        text << " " << name << "=\"" << number << "\"";
    return text + "/>";
}

// Both ends of the range are allowed, since a clamped value sits exactly on one. The finite check
// catches NaN and infinity whatever the range is.
void expectIn (float value, TapeDelayRange range, const char* what)
{
    EXPECT_TRUE (std::isfinite (value) && value >= range.minimum && value <= range.maximum) << what << " " << value;
}

// Covers the fourteen numeric values held by the echo. The division is not among them; the test
// checks it on the selector.
void expectEchoSane (const TapeDelay& e)
{
    expectIn (e.delayMs, TapeDelay::delayMsRange, "delayMs");
    expectIn (e.feedback, TapeDelay::feedbackRange, "feedback");
    expectIn (e.mix, TapeDelay::levelRange, "mix");
    expectIn (e.damp, TapeDelay::dampRange, "damp");
    expectIn (e.output, TapeDelay::levelRange, "output");
    expectIn (e.hpFreq, TapeDelay::highPassRange, "hpFreq");
    expectIn (e.sandHRate, TapeDelay::sandHRateRange, "sandHRate");
    expectIn (e.sandHDepth, TapeDelay::sandHDepthRange, "sandHDepth");
    expectIn (e.wowRate, TapeDelay::wowRateRange, "wowRate");
    expectIn (e.wowDepth, TapeDelay::wowDepthRange, "wowDepth");
    expectIn (e.flutterRate, TapeDelay::flutterRateRange, "flutterRate");
    expectIn (e.flutterDepth, TapeDelay::flutterDepthRange, "flutterDepth");
    expectIn (e.saturation, TapeDelay::saturationRange, "saturation");
    expectIn (e.tapeLPFreq, TapeDelay::tapeLowPassRange, "tapeLPFreq");
}
}   // namespace

// Runs each case through both readers and then checks echo, selector, knobs and sound. Whether a
// file is refused or read with its values clamped is left open here; what counts is the state it
// leaves behind.
TEST_F (DelayPanelTest, HostileFilesThroughBothReadersLeaveEverythingSane)
{
    struct Case
    {
        // Also the key by which the loop finds the "unreadable" case, so the two texts have to
        // agree.
        const char* what;
        // Called anew in each pass, because the file is removed at the end of the pass and the
        // second reader needs its own.
        std::function<juce::File()> make;
    };
    const Case cases[] = {
        { "empty", [] { return writePreset ("empty", {}); } },
        { "truncated mid-tag", [] { return writePreset ("cut", "<?xml version=\"1.0\"?>\r\n<DelayPreset delayMs=\"20\" fe"); } },
        { "not XML", [] { return writePreset ("text", "delayMs=20 feedback=0.9"); } },
        { "root ReverbPreset", [] { return writePreset ("reverb", "<ReverbPreset delayMs=\"20\"/>"); } },
        { "NaN everywhere", [] { return writePreset ("nan", everyNumberAs ("nan")); } },
        { "inf everywhere", [] { return writePreset ("inf", everyNumberAs ("inf")); } },
        { "1e999 everywhere", [] { return writePreset ("huge-number", everyNumberAs ("1e999")); } },
        { "-1e30 everywhere", [] { return writePreset ("minus", everyNumberAs ("-1e30")); } },
        { "division 0", [] { return writePreset ("d0", "<DelayPreset division=\"0\"/>"); } },
        { "division 99", [] { return writePreset ("d99", "<DelayPreset division=\"99\"/>"); } },
        { "division -5", [] { return writePreset ("dm5", "<DelayPreset division=\"-5\"/>"); } },
        { "no attributes", [] { return writePreset ("bare", "<DelayPreset/>"); } },
        { "a folder", [] { auto f = presetFile ("folder"); f.createDirectory(); return f; } },
        { "missing", [] { return presetFile ("never-written"); } },
        { "unreadable", [] { return writePreset ("locked", "<DelayPreset delayMs=\"20\"/>"); } },
        { "10 MB", [] {
             // 10 << 20 is 10,485,760 characters, all in one attribute that is not part of the
             // format.
             return writePreset ("big", "<DelayPreset delayMs=\"20\" pad=\"" + juce::String::repeatedString ("x", 10 << 20) + "\"/>");
         } },
    };

    for (const auto loadReader : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (loadReader ? " through LOAD" : " through the menu item"));
            // Starts each case from INIT, so values from the file before cannot hide or cause a
            // failure.
            panel->resetToInit();
            const auto file = c.make();
            const auto read = [&] { loadReader ? panel->loadPresetFile (file) : panel->loadSavedPreset (file); };
            if (juce::String (c.what) == "unreadable")
            {
                // Refused before the panel is touched, so reading off the message thread is safe here.
                ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0), 0);
                // Mode 0 does not keep root from reading a file, so with a plain call this case
                // would depend on the user running the tests.
                test::runObeyingFilePermissions (read);
                chmod (file.getFullPathName().toRawUTF8(), 0644);
            }
            else
                read();

            expectEchoSane (*echo);
            const auto id = panel->divisionSelector.getSelectedId();
            EXPECT_TRUE (id >= 1 && id <= DelayPanel::numDivisions) << id;
            // The knobs are checked apart from the echo: a value clamped on its way into the echo
            // could still reach a slider as NaN.
            for (auto* knob : { panel->timeKnob.get(), panel->feedbackKnob.get(), panel->wetKnob.get(), panel->toneKnob.get(),
                                panel->outputKnob.get() })
                EXPECT_TRUE (std::isfinite (knob->getSlider().getValue()));
            // Values in range are not enough, since a bad number could live on inside the delay's
            // own state. Rendering noise through it would bring that out.
            EXPECT_TRUE (test::allFinite (test::renderWet (*echo, test::whiteNoise (0.5f, 48000))));
            // Recursive because one case makes a folder instead of a file.
            file.deleteRecursively();
        }
}
