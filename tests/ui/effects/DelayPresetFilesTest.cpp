// The delay panel's presets through its own handlers: factory rows and arrows,
// ".twdelay" files saved, loaded, listed and deleted with the dialogs answered
// by the test and the preset folder in the test's HOME, and what SYNC keeps.

#include "ui/effects/DelayPanelRig.h"

#include "platform/AppFolders.h"
#include "controls/DelayFactoryPresets.h"
#include "ui/effects/PresetMenuEntries.h"

#include <functional>
#include <set>

namespace
{
// The five values come in the order delayMs, feedback, mix, damp, output. The other overload and
// knobsOf use the same order, so the arrays can be compared whole. A change of order here has to
// be made in all three.
std::array<float, 5> fiveOf (const TapeDelay& e)
{
    return { e.delayMs.load(), e.feedback.load(), e.mix.load(), e.damp.load(), e.output.load() };
}

// A row calls its fourth value tone; it is compared with the echo's damp, so it has to stay in
// fourth place.
std::array<float, 5> fiveOf (const FactoryDelayPreset& row)
{
    return { row.delayMs, row.feedback, row.mix, row.tone, row.output };
}

// Slider values are doubles and are narrowed to float, so they can be compared exactly with the
// row's floats. The first one is a time only in MS mode: under SYNC the TIME slider holds a
// division id.
std::array<float, 5> knobsOf (const DelayPanel& p)
{
    return { (float) p.timeKnob->getSlider().getValue(), (float) p.feedbackKnob->getSlider().getValue(),
             (float) p.wetKnob->getSlider().getValue(), (float) p.toneKnob->getSlider().getValue(),
             (float) p.outputKnob->getSlider().getValue() };
}

// Deletes the preset files lying directly in the folder. Subfolders and files with other
// extensions stay. The menu tests count entries, so they need this before they write their own
// files.
void clearPresetFolder()
{
    for (const auto& f : getPresetFolder().findChildFiles (juce::File::findFiles, false, "*.twdelay"))
        f.deleteFile();
}
}   // namespace

// Takes each factory row through the menu handlers: choose it, save it, go to INIT, load it back.
// INIT in between matters: without it the panel would still hold the row, and a load that did
// nothing would pass.
TEST_F (DelayPanelTest, EveryFactoryRowSurvivesSaveInitAndLoad)
{
    // One file serves all rows, so each pass also saves over the file of the pass before.
    const auto file = presetFile ("row");
    for (int i = 0; i < DelayFactoryPresets::numRows; ++i)
    {
        const auto& row = DelayFactoryPresets::rows[(size_t) i];
        SCOPED_TRACE (row.name);
        panel->showPresetMenu();
        // Factory rows have the menu ids from 800 upwards, so row 0 is 800 and row 11 is 811.
        dialogs->pick (800 + i);
        EXPECT_EQ (panel->presetDisplay.getButtonText(), row.name);
        // Menu result 1 is Save, 2 is Load and 3 is INIT. Save and Load each open a file chooser,
        // which the next choose call answers.
        panel->handlePresetMenuResult (1);
        dialogs->choose (file);
        // The save may still be under way when the chooser has been answered, so the test waits
        // here. Otherwise the load below could read a file that is not finished, or the one from
        // the row before.
        panel->controls.presetLibrary().saves().waitUntilIdle();
        panel->handlePresetMenuResult (3);
        EXPECT_EQ (panel->presetDisplay.getButtonText(), "PRESET");
        panel->handlePresetMenuResult (2);
        dialogs->choose (file);

        // The comparison is exact, so the text in the file has to bring back the same floats, with
        // no rounding on the way.
        EXPECT_EQ (fiveOf (*echo), fiveOf (row));
        EXPECT_EQ (knobsOf (*panel), fiveOf (row));
        EXPECT_EQ (panel->controls.presetName(), "row");
        // Neither INIT nor loading a user file clears the factory row. The name comes from the
        // file while the row number still tells the arrows where to go on from.
        EXPECT_EQ (panel->controls.factoryRow(), i);
    }
    // The first chooser came from the first row's save and the last from the last row's load, so
    // front and back cover one of each kind.
    EXPECT_EQ (dialogs->choosers.front().title, "Save Delay Preset");
    EXPECT_EQ (dialogs->choosers.back().title, "Load Delay Preset");
    EXPECT_EQ (dialogs->choosers.back().pattern, "*.twdelay");
    EXPECT_EQ (dialogs->choosers.back().folder, getPresetFolder());
}

// Sets the values mostly on the echo itself, past the knobs, so the save has to read the echo and
// not the sliders.
TEST_F (DelayPanelTest, AllTwentyThreeValuesRoundTripThroughAFile)
{
    echo->delayMs = 812.5f;
    echo->setFeedback (0.77f);
    echo->mix = 0.3f;
    echo->damp = 0.45f;
    echo->output = 0.6f;
    // The division goes through the controls and not through the echo, yet it is stored in the
    // same file.
    panel->controls.setDivision (15);
    echo->hpFreq = 1234.0f;
    echo->hpOn = false;
    echo->setSandHOn (true);
    echo->sandHRate = 7.5f;
    echo->sandHDepth = 250.0f;
    echo->bandLow = true;
    echo->bandMid = false;
    echo->bandTop = false;
    echo->send1 = true;
    echo->send2 = true;
    echo->enabled = false;
    echo->wowRate = 2.5f;
    echo->wowDepth = 1.25f;
    echo->flutterRate = 11.0f;
    echo->flutterDepth = 0.33f;
    echo->saturation = 3.25f;
    echo->tapeLPFreq = 9000.0f;
    const auto file = panel->savePresetFile (presetFile ("everything"));
    ASSERT_TRUE (file.existsAsFile());
    // The file is parsed here apart from the panel's own reader, so an error made alike in writing
    // and reading would still show in the two attributes below.
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("hpFreq"), "1234.0");
    EXPECT_EQ (xml->getStringAttribute ("hpOn"), "0");

    // Back to INIT first, so that the values checked below can only have come from the file. The
    // delay time, for one, has to go from 375 to 812.5 again.
    panel->resetToInit();
    panel->loadPresetFile (file);
    EXPECT_EQ (fiveOf (*echo), (std::array<float, 5> { 812.5f, 0.77f, 0.3f, 0.45f, 0.6f }));
    EXPECT_EQ (panel->divisionSelector.getSelectedId(), 15);
    EXPECT_TRUE (echo->sandHOn.load());
    EXPECT_EQ (echo->sandHRate.load(), 7.5f);
    EXPECT_EQ (echo->sandHDepth.load(), 250.0f);
    EXPECT_EQ (std::make_tuple (echo->bandLow.load(), echo->bandMid.load(), echo->bandTop.load()),
               std::make_tuple (true, false, false));
    EXPECT_TRUE (echo->send1.load() && echo->send2.load());
    EXPECT_FALSE (echo->enabled.load());
    EXPECT_EQ (panel->getAlpha(), 0.4f) << "DELAY off dims the panel";
    EXPECT_EQ ((std::array<float, 6> { echo->wowRate, echo->wowDepth, echo->flutterRate, echo->flutterDepth,
                                       echo->saturation, echo->tapeLPFreq }),
               (std::array<float, 6> { 2.5f, 1.25f, 11.0f, 0.33f, 3.25f, 9000.0f }));
    // The loaded values have to reach the buttons as well as the echo; this one stands for the
    // band switches.
    EXPECT_TRUE (panel->bandLowButton.getToggleState());
    EXPECT_EQ (panel->controls.presetName(), "everything");
}

// Pins the file format: extension, XML header, line ends, root name and the order of the
// attributes. Renaming, adding or moving an attribute in the writer makes this test fail.
TEST_F (DelayPanelTest, GoldenFileHasTheAttributesInOrderWithCrlf)
{
    // The extension is put right by the save: "echo.txt" and plain "echo" both end up as
    // echo.twdelay. The returned file is the one written, so callers should go on with that and
    // not with the one they passed in.
    const auto file = panel->savePresetFile (getPresetFolder().getChildFile ("echo.txt"));
    EXPECT_EQ (file, presetFile ("echo"));
    EXPECT_EQ (panel->savePresetFile (getPresetFolder().getChildFile ("echo")), presetFile ("echo"));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Once each CR LF pair is taken out, a line feed that remains must have stood alone, so this
    // finds mixed line ends.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "DelayPreset");
    EXPECT_EQ (xml->getNumChildElements(), 0);
    const char* order[] = { "delayMs", "feedback", "mix", "damp", "output", "division", "hpFreq", "hpOn",
                            "sandHOn", "sandHRate", "sandHDepth", "bandLow", "bandMid", "bandTop", "send1",
                            "send2", "enabled", "wowRate", "wowDepth", "flutterRate", "flutterDepth", "saturation",
                            "tapeLPFreq" };
    // This has to be an ASSERT: with fewer or more attributes than names in the list, comparing
    // them by position below would only give misleading failures.
    ASSERT_EQ (xml->getNumAttributes(), 23);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);
    // Switches are written as 0 or 1, not as words such as "true".
    for (const auto* name : { "hpOn", "sandHOn", "bandLow", "bandMid", "bandTop", "send1", "send2", "enabled" })
        EXPECT_TRUE (xml->getStringAttribute (name) == "0" || xml->getStringAttribute (name) == "1") << name;
    // Nothing was changed on the panel before the save, so 12 is the division it starts with,
    // shown as "1/8 D".
    EXPECT_EQ (xml->getStringAttribute ("division"), "12");
}

// There are twelve rows, 0 (SLAPBACK) to 11 (SIREN TAIL), and the arrows walk them in a ring. The
// walk depends on the remembered row, not on the name shown, which is why INIT and user presets
// are mixed in.
TEST_F (DelayPanelTest, ArrowsWalkTheFactoryRowsAndWrap)
{
    const auto shown = [this] { return panel->presetDisplay.getButtonText(); };
    // The first step forward lands on row 1, not on SLAPBACK: with nothing chosen yet the arrows
    // count from row 0. Stepping back from there gives row 11, as checked after the first-launch
    // call.
    click (panel->nextPresetArrow);
    EXPECT_EQ (shown(), "1/8 DUB");
    panel->showFirstLaunch();   // no row: the arrows start again
    click (panel->prevPresetArrow);
    EXPECT_EQ (shown(), "SIREN TAIL");
    click (panel->nextPresetArrow);
    EXPECT_EQ (shown(), "SLAPBACK") << "wraps forward";
    click (panel->prevPresetArrow);
    EXPECT_EQ (shown(), "SIREN TAIL") << "wraps back";
    // Row 10 is WASH (LONG), so the next arrow after INIT has to give row 11.
    panel->applyFactoryPreset (10);
    EXPECT_EQ (echo->output.load(), 0.9f);

    panel->resetToInit();
    click (panel->nextPresetArrow);
    EXPECT_EQ (shown(), "SIREN TAIL") << "INIT keeps the row";
    panel->savePresetFile (presetFile ("mine"));
    panel->loadSavedPreset (presetFile ("mine"));
    EXPECT_EQ (shown(), "mine");
    // The remembered row is still 11 although "mine" is shown, so one step back gives row 10.
    click (panel->prevPresetArrow);
    EXPECT_EQ (shown(), "WASH (LONG)") << "a user preset keeps the row";
    // Both numbers lie just outside 0 to 11. They have to be ignored: no wrapping, and the shown
    // name stays.
    panel->applyFactoryPreset (12);
    panel->applyFactoryPreset (-1);
    EXPECT_EQ (shown(), "WASH (LONG)");
}

TEST_F (DelayPanelTest, ReadersTakeTheirOwnDefaultsAndLimits)
{
    struct Case
    {
        const char* what;
        juce::String text;
        // True reads the file with loadPresetFile (LOAD), false with loadSavedPreset (the menu
        // item).
        bool loadReader;
        std::function<void()> check;
    };
    // A division outside the list counts as a missing one: 0 and 99 fall back to the reader's
    // default and are not moved to the nearest valid id. Frequencies are clamped instead, so 50000
    // becomes 20000.
    const Case cases[] = {
        { "missing mix through the menu", "<DelayPreset delayMs=\"200\"/>", false,
          [this] { EXPECT_FLOAT_EQ (echo->mix.load(), 0.4f); EXPECT_FLOAT_EQ (echo->feedback.load(), 0.314f); } },
        { "missing mix through LOAD", "<DelayPreset delayMs=\"200\"/>", true,
          [this] { EXPECT_EQ (echo->mix.load(), 1.0f); EXPECT_FLOAT_EQ (echo->feedback.load(), 0.31f); } },
        { "missing division through the menu", "<DelayPreset/>", false,
          [this] { EXPECT_EQ (panel->divisionSelector.getSelectedId(), 8); } },
        { "missing division through LOAD", "<DelayPreset/>", true,
          [this] { EXPECT_EQ (panel->divisionSelector.getSelectedId(), 12); } },
        { "division 0 through the menu", "<DelayPreset division=\"0\"/>", false,
          [this] { EXPECT_EQ (panel->divisionSelector.getSelectedId(), 8); } },
        { "division 99 through LOAD", "<DelayPreset division=\"99\"/>", true,
          [this] { EXPECT_EQ (panel->divisionSelector.getSelectedId(), 12); } },
        { "limits through LOAD", "<DelayPreset hpFreq=\"10\" tapeLPFreq=\"50000\" bandMid=\"0\" bandTop=\"0\"/>", true,
          [this] { EXPECT_EQ (echo->tapeLPFreq.load(), 20000.0f); EXPECT_EQ (echo->delayMs.load(), 375.0f); } },
        { "a long name", "<DelayPreset/>", true, [this] {
             // The 17 characters of the name are cut to "seventeen-char..", while the controls
             // keep the full name.
             EXPECT_EQ (panel->presetDisplay.getButtonText(), panel->controls.presetName().substring (0, 14) + "..");
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        panel->resetToInit();
        // Division 3 is neither reader's default, so an 8 or 12 seen afterwards was set by the
        // reader. It has to come after the reset, which sets 12 itself.
        panel->controls.setDivision (3);
        // The case is found by its label, so changing the text "a long name" in the table means
        // changing it here too.
        const auto name = juce::String (c.what) == "a long name" ? juce::String ("seventeen-chars-x") : juce::String ("reader");
        const auto file = writePreset (name, c.text);
        if (c.loadReader)
            panel->loadPresetFile (file);
        else
            panel->loadSavedPreset (file);
        c.check();
    }
    // Sixteen characters are still shown whole; together with the 17 above this fixes where the
    // cutting starts.
    writePreset ("sixteen-chars-xx", "<DelayPreset/>");
    panel->loadPresetFile (presetFile ("sixteen-chars-xx"));
    EXPECT_EQ (panel->presetDisplay.getButtonText(), "sixteen-chars-xx");
}

// XML names are case-sensitive, so "delaypreset" is a foreign root. A refused file must change
// nothing: time and mix stay at their INIT values and the name display stays at "PRESET".
TEST_F (DelayPanelTest, RootInAnotherLetterCaseIsIgnoredByBothReaders)
{
    const auto file = writePreset ("lower", "<delaypreset delayMs=\"100\" mix=\"0.1\"/>");
    panel->loadPresetFile (file);
    panel->loadSavedPreset (file);
    EXPECT_EQ (echo->delayMs.load(), 375.0f);
    EXPECT_EQ (echo->mix.load(), 1.0f);
    EXPECT_EQ (panel->presetDisplay.getButtonText(), "PRESET");
}

// With SYNC on TIME selects a division: INIT and a file (which carries its
// division) never put milliseconds on it. A factory row, which names a time of
// its own, takes the lever back to MS (DelayTempoSyncTest).
TEST_F (DelayPanelTest, PresetsLeaveTimeOnTheDivisionWhileSynced)
{
    panel->setSyncMode (true);
    panel->divisionSelector.setSelectedId (8, juce::sendNotificationSync);
    const auto timeShows = [this] { return panel->timeKnob->valueLabel.getText(); };
    panel->applyFactoryPreset (3);
    EXPECT_FALSE (panel->syncOn);
    EXPECT_EQ (timeShows(), "428 ms");
    // Division 8 outlived the factory row, so switching SYNC on again brings TIME back to "1/4".
    panel->setSyncMode (true);
    EXPECT_EQ (panel->timeKnob->getSlider().getValue(), 8.0);
    EXPECT_EQ (timeShows(), "1/4");
    // INIT sets the division to 12 but does not leave SYNC, so TIME moves to 12 and not to a time
    // in milliseconds.
    panel->resetToInit();
    EXPECT_EQ (panel->timeKnob->getSlider().getValue(), 12.0);
    EXPECT_EQ (timeShows(), "1/8 D");
    // The two attributes disagree on purpose: if the reader put delayMs on TIME, the slider would
    // not show 11.
    const auto file = writePreset ("synced", "<DelayPreset delayMs=\"375\" division=\"11\"/>");
    for (const auto loadReader : { true, false })
    {
        loadReader ? panel->loadPresetFile (file) : panel->loadSavedPreset (file);
        EXPECT_EQ (panel->timeKnob->getSlider().getValue(), 11.0);
        EXPECT_EQ (timeShows(), "1/8");
    }
}

// Saved and delete entries grow with the number of files while the factory ids stay at 800 and up.
// With 701 files there are 1402 such entries, and still no id may occur twice, or a click would
// reach the wrong action.
TEST_F (DelayPanelTest, MenuListsSavedPresetsWithIdsThatNeverMeet)
{
    clearPresetFolder();
    for (const auto count : { 0, 3, 701 })
    {
        SCOPED_TRACE (count);
        clearPresetFolder();
        // Zero-padded names keep the files apart, and each delay time is the number plus one, so
        // the time tells which file was loaded: p700 holds 701 ms.
        for (int i = 0; i < count; ++i)
            writePreset ("p" + juce::String (i).paddedLeft ('0', 3), "<DelayPreset delayMs=\"" + juce::String (i + 1) + "\"/>");
        panel->showPresetMenu();
        const auto entries = test::menuEntries (dialogs->menus.back());
        // Result 0 is a menu closed without a choice. The entries were copied before, so they can
        // still be examined.
        dialogs->pick (0);
        EXPECT_EQ (test::menuIdOf (entries, "SIREN TAIL", "Factory Presets"), 811);
        EXPECT_EQ (test::menuIdOf (entries, "Save Preset...", ""), 1);
        int saved = 0, deletes = 0;
        std::set<int> ids;
        for (const auto& e : entries)
        {
            // A saved preset appears twice, once to load it and once under "Delete Preset".
            // Entries with a submenu are left out here, so that each file counts once on either
            // side.
            saved += e.section == "Saved Presets" && e.subMenu.isEmpty() ? 1 : 0;
            deletes += e.subMenu == "Delete Preset" ? 1 : 0;
            EXPECT_TRUE (ids.insert (e.id).second) << e.id;
        }
        EXPECT_EQ (saved, count);
        EXPECT_EQ (deletes, count);
        if (count == 701)
        {
            panel->showPresetMenu();
            // The id is looked up by name, since the ids of saved presets are not fixed numbers as
            // the factory ones are.
            dialogs->pick (test::menuIdOf (test::menuEntries (dialogs->menus.back()), "p700", ""));
            EXPECT_EQ (echo->delayMs.load(), 701.0f);
            EXPECT_EQ (panel->presetDisplay.getButtonText(), "p700");
        }
    }
    clearPresetFolder();
}

// Deleting removes only the file. The name of the loaded preset stays on display, and answering no
// leaves the file where it is.
TEST_F (DelayPanelTest, DeletingTheShownPresetKeepsItsName)
{
    clearPresetFolder();
    const auto file = writePreset ("shown", "<DelayPreset delayMs=\"250\"/>");
    panel->loadPresetFile (file);
    panel->showPresetMenu();
    const auto entries = test::menuEntries (dialogs->menus.back());
    dialogs->pick (test::menuIdOf (entries, "shown", "Delete Preset"));
    ASSERT_TRUE (dialogs->questionOpen());
    EXPECT_EQ (dialogs->questions.back().message, "Delete \"shown\"?");
    EXPECT_EQ (dialogs->questions.back().title, "Delete Preset");
    dialogs->answer (false);
    EXPECT_TRUE (file.existsAsFile());
    // The first pick used up its menu, so a new one has to be opened before the second attempt.
    panel->showPresetMenu();
    dialogs->pick (test::menuIdOf (test::menuEntries (dialogs->menus.back()), "shown", "Delete Preset"));
    dialogs->answer (true);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (panel->presetDisplay.getButtonText(), "shown");
}
