// The reverb panel's presets through its own handlers: factory rows and arrows,
// ".twverb" files saved, loaded, listed and deleted, with the dialogs answered by
// the test and the preset folder in the test's HOME.

#include "ui/effects/ReverbPanelRig.h"

#include "platform/AppFolders.h"
#include "ui/effects/PanelGestures.h"
#include "ui/effects/PresetMenuEntries.h"
#include "controls/ReverbFactoryPresets.h"

#include <set>

namespace
{
// Same order as the FactoryReverbPreset overload below and knobsOf(), so the arrays can be
// compared element by element: decay is room and chirp is dispersion.
std::array<float, 5> fiveOf (const SpringReverb& r)
{
    return { r.roomSize.load(), r.damping.load(), r.wetLevel.load(), r.width.load(), r.dispersion.load() };
}

std::array<float, 5> fiveOf (const FactoryReverbPreset& row)
{
    return { row.room, row.damp, row.wet, row.width, row.dispersion };
}

std::array<double, 5> knobsOf (const ReverbPanel& p)
{
    return { p.decayKnob->getSlider().getValue(), p.dampKnob->getSlider().getValue(), p.wetKnob->getSlider().getValue(),
             p.widthKnob->getSlider().getValue(), p.chirpKnob->getSlider().getValue() };
}

// The knobs hold doubles and the engine floats. Widening a float loses nothing but doesn't give
// the decimal literal: 0.3f becomes 0.300000011920929, so an exact comparison with a knob needs
// the widened value and not 0.3.
std::array<double, 5> widened (const std::array<float, 5>& values)
{
    return { values[0], values[1], values[2], values[3], values[4] };
}
}   // namespace

TEST_F (ReverbPanelTest, EveryFactoryRowSurvivesSaveInitAndLoad)
{
    // One file for all rows: each save replaces the last, so a save that failed would bring back
    // the row before and fail the checks.
    const auto file = presetFile ("row");
    for (int i = 0; i < ReverbFactoryPresets::numRows; ++i)
    {
        const auto& row = ReverbFactoryPresets::rows[(size_t) i];
        SCOPED_TRACE (row.name);
        panel->showPresetMenu();
        // Ids of factory rows start at 10, so row 0 is 10 and row 13 is 23.
        dialogs->pick (10 + i);
        EXPECT_EQ (panel->presetButton.getButtonText(), row.name);
        test::clickAndWait (panel->saveButton);
        dialogs->choose (file);
        // The save runs in the background; without the wait, the load below could find the old
        // file or none.
        panel->controls.presetLibrary().saves().waitUntilIdle();
        // Clears the preset name and resets the sound, so a load that did nothing shows up below,
        // at the least in the name.
        test::clickAndWait (panel->initButton);
        test::clickAndWait (panel->loadButton);
        dialogs->choose (file);

        EXPECT_EQ (fiveOf (*reverb), fiveOf (row));
        EXPECT_EQ (knobsOf (*panel), widened (fiveOf (row)));
        EXPECT_EQ (panel->controls.presetName(), "row");
        // Loading a file takes over the name but not the row, which the arrows step from.
        EXPECT_EQ (panel->controls.factoryRow(), i);
    }
    EXPECT_EQ (dialogs->choosers.front().title, "Save Reverb Preset");
    EXPECT_EQ (dialogs->choosers.back().title, "Load Reverb Preset");
    EXPECT_EQ (dialogs->choosers.back().pattern, "*.twverb");
    EXPECT_EQ (dialogs->choosers.back().folder, getPresetFolder());
}

TEST_F (ReverbPanelTest, LoadRestoresAllThirteenValuesAndTheMenuItemOnlyTheFive)
{
    reverb->send1 = false;   // the sends are not stored, and INIT switches them off
    for (auto* knob : { panel->decayKnob.get(), panel->dampKnob.get(), panel->wetKnob.get(), panel->widthKnob.get() })
        knob->getSlider().setValue (0.33, juce::sendNotificationSync);
    panel->chirpKnob->getSlider().setValue (0.12, juce::sendNotificationSync);
    // Each click flips its button: LOW goes on, MID, HIGH and ON go off, all four opposite to what
    // INIT sets, so a flag the load skipped would show.
    for (auto* band : { &panel->bandLowButton, &panel->bandMidButton, &panel->bandHighButton, &panel->onButton })
        test::clickAndWait (*band);
    reverb->outputFilter.setHighPass (true);
    reverb->outputFilter.setCutoff (1500.0f);
    reverb->outputFilter.setResonance (3.5f);
    reverb->outputFilter.setEnabled (true);
    const auto saved = engineState();
    const auto file = presetFile ("everything");
    panel->chooseAndSavePreset();
    dialogs->choose (file);
    panel->controls.presetLibrary().saves().waitUntilIdle();
    ASSERT_TRUE (file.existsAsFile());

    test::clickAndWait (panel->initButton);
    // The filter is set by hand to values other than the saved ones, so this test doesn't depend
    // on what INIT does to it.
    reverb->outputFilter.setEnabled (false);
    reverb->outputFilter.setHighPass (false);
    reverb->outputFilter.setCutoff (20000.0f);
    reverb->outputFilter.setResonance (0.707f);
    panel->chooseAndLoadPreset();
    dialogs->choose (file);
    EXPECT_TRUE (engineState() == saved);
    EXPECT_EQ (panel->cutoffLabel.getText(), "1.5k HP");
    EXPECT_TRUE (panel->hpButton.getToggleState());
    EXPECT_FALSE (panel->onButton.getToggleState());
    EXPECT_FLOAT_EQ (panel->getAlpha(), 0.4f);
    EXPECT_EQ (panel->qValueLabel.getText(), "3.50");

    // The saved-preset item: the five sound values only.
    test::clickAndWait (panel->initButton);
    reverb->outputFilter.setEnabled (false);
    panel->showPresetMenu();
    const auto entries = test::menuEntries (dialogs->menus.back());
    // The name is listed twice, here and under "Delete Preset"; the empty submenu asks for the
    // item that loads.
    dialogs->pick (test::menuIdOf (entries, "everything", {}));
    EXPECT_EQ (fiveOf (*reverb), (std::array<float, 5> { saved.room, saved.damp, saved.wet, saved.width, saved.dispersion }));
    // Saved as on, but still off as INIT left it: the item restores no flags.
    EXPECT_FALSE (reverb->bandLow);
    EXPECT_TRUE (reverb->bandMid && reverb->bandTop && reverb->enabled);
    EXPECT_FALSE (reverb->outputFilter.enabled);
    EXPECT_EQ (panel->controls.presetName(), "everything");
}

TEST_F (ReverbPanelTest, WrittenFileKeepsItsAttributeOrderFlagsAndLineEnds)
{
    reverb->outputFilter.setCutoff (20000.0f);
    const auto file = presetFile ("golden");
    // Returns the file written. The text is read straight after, without waitUntilIdle(), so the
    // write must be finished on return.
    ASSERT_EQ (panel->controls.savePresetFile (file), file);
    const auto text = file.loadFileAsString();
    // Doubles as the framework writes them (up to 16 decimals, whole values with
    // ".0"), flags as 0 and 1, lines wrapped at 60 columns and ended by CR LF.
    const juce::String expected (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<ReverbPreset room=\"0.75\" damp=\"0.300000011920929\" wet=\"0.449999988079071\"\r\n"
        "              width=\"0.8999999761581421\" dispersion=\"0.6200000047683716\" bandLow=\"0\"\r\n"
        "              bandMid=\"1\" bandTop=\"1\" enabled=\"1\" outFiltEnabled=\"0\" outFiltHighPass=\"0\"\r\n"
        "              outFiltCutoff=\"20000.0\" outFiltResonance=\"0.7070000171661377\"/>\r\n");
    // Compared as one string, so attributes in another order or bare LF line ends fail, although
    // an XML reader would accept both.
    EXPECT_EQ (text, expected);
}

TEST_F (ReverbPanelTest, APresetIsNamedByItsFileAndShortenedOnTheScreen)
{
    const auto folder = getPresetFolder();
    folder.createDirectory();
    panel->chooseAndSavePreset();
    // The extension chosen is replaced, not added to: my verb.txt is saved as my verb.twverb.
    dialogs->choose (folder.getChildFile ("my verb.txt"));
    panel->controls.presetLibrary().saves().waitUntilIdle();
    EXPECT_TRUE (folder.getChildFile ("my verb.twverb").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("my verb.txt").exists());
    panel->showPresetMenu();
    const auto entries = test::menuEntries (dialogs->menus.back());
    EXPECT_NE (test::menuIdOf (entries, "my verb", {}), 0);
    EXPECT_NE (test::menuIdOf (entries, "my verb", "Delete Preset"), 0);

    struct Case
    {
        juce::String fileName, shown;
    };
    // The screen shows up to 16 characters. At 17 the first 14 stay and two dots follow, 16 again.
    // The last case has a backslash, which is part of the name and not a folder separator.
    for (const auto& c : { Case { "sixteen-chars-ok", "sixteen-chars-ok" }, Case { "seventeen-chars-x", "seventeen-char.." },
                           Case { "back\\slash name", "back\\slash name" } })
    {
        SCOPED_TRACE (c.fileName);
        const auto file = presetFile (c.fileName);
        panel->controls.savePresetFile (file);
        panel->controls.loadPresetFile (file);
        EXPECT_EQ (panel->controls.presetName(), c.fileName);
        EXPECT_EQ (panel->presetButton.getButtonText(), c.shown);
        EXPECT_FALSE (panel->presetButton.getButtonText().contains ("/"));
    }
}

TEST_F (ReverbPanelTest, ArrowsStepThroughTheRowsAndWrapAround)
{
    test::clickAndWait (panel->nextPresetButton);
    EXPECT_EQ (panel->presetButton.getButtonText(), "DEEP SPRING");
    EXPECT_FLOAT_EQ (reverb->roomSize, 0.88f);

    struct Case
    {
        int from, delta, to;
    };
    // With 14 rows, 0 - 1 wraps to 13 and 13 + 1 to 0; the other cases stay inside the table.
    for (const auto c : { Case { 0, -1, 13 }, Case { 13, 1, 0 }, Case { 0, 1, 1 }, Case { 1, -1, 0 }, Case { 6, 1, 7 } })
    {
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.delta));
        panel->controls.applyFactoryRow (c.from);
        test::clickAndWait (c.delta > 0 ? panel->nextPresetButton : panel->prevPresetButton);
        const auto& row = ReverbFactoryPresets::rows[(size_t) c.to];
        EXPECT_EQ (panel->controls.factoryRow(), c.to);
        EXPECT_EQ (panel->controls.presetName(), row.name);
        EXPECT_EQ (fiveOf (*reverb), fiveOf (row));
        EXPECT_EQ (knobsOf (*panel), widened (fiveOf (row)));
    }

    // Applying a row outside the table does nothing.
    const auto before = engineState();
    for (const auto index : { -1, 14, 1000 })
        panel->controls.applyFactoryRow (index);
    EXPECT_TRUE (engineState() == before);
}

// The tick says which row is heard: a row stepped to or picked, until INIT, a
// hand edit or a preset file changes the sound (the arrows still step on from it).
TEST_F (ReverbPanelTest, MenuTicksTheRowOnlyWhileItsSoundIsHeard)
{
    // Opens the menu, joins the names of the ticked rows with commas and dismisses it. No tick
    // gives an empty string and two give "A,B", so a comparison with one name also proves that
    // only one row is ticked.
    const auto tickedRow = [this] {
        panel->showPresetMenu();
        juce::String ticked;
        for (const auto& e : test::menuEntries (dialogs->menus.back()))
            if (e.subMenu == "Factory Presets" && e.ticked)
                ticked += (ticked.isEmpty() ? "" : ",") + e.text;
        dialogs->pick (0);
        return ticked;
    };
    panel->showPresetMenu();
    auto entries = test::menuEntries (dialogs->menus.back());
    const std::vector<juce::String> top { "Save Preset...", "Load Preset...", "Reset to Default (INIT)" };
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ (entries[(size_t) id - 1].text, top[(size_t) id - 1]);
    for (const auto& e : entries)
    {
        if (e.subMenu == "Factory Presets")
        {
            EXPECT_EQ (e.ticked, e.text == "DUB SPRING") << e.text;
        }
    }
    // Id 14 is row 4, as the rows start at 10.
    EXPECT_EQ (test::menuIdOf (entries, "HALL", "Factory Presets"), 14);
    dialogs->pick (14);
    EXPECT_EQ (panel->presetButton.getButtonText(), "HALL");

    panel->showPresetMenu();
    dialogs->pick (3);
    EXPECT_EQ (panel->presetButton.getButtonText(), "PRESET");
    EXPECT_TRUE (panel->controls.presetName().isEmpty());
    EXPECT_FLOAT_EQ (reverb->roomSize, 0.75f);
    EXPECT_EQ (tickedRow(), "");
    // INIT left factoryRow() on HALL's row 4, so this is row 5; the remainder would wrap row 13 on
    // to 0.
    const auto nextRow = juce::String (ReverbFactoryPresets::rows[(size_t) (panel->controls.factoryRow() + 1) % 14].name);
    panel->nextPresetButton.onClick();   // on from HALL, the last row picked
    EXPECT_EQ (panel->presetButton.getButtonText(), nextRow);
    EXPECT_EQ (tickedRow(), nextRow);

    // A hand edit of any sound knob ends the row, whatever the display says.
    for (auto* knob : { panel->decayKnob.get(), panel->dampKnob.get(), panel->wetKnob.get(), panel->widthKnob.get(),
                        panel->chirpKnob.get() })
    {
        SCOPED_TRACE (knob->getName());
        // The last edit took the tick away, so each knob starts from a new row, and the assertion
        // makes sure there is a tick to lose.
        panel->stepFactoryPreset (1);
        ASSERT_NE (tickedRow(), "");
        auto& slider = knob->getSlider();
        // Moves the knob even from 0: 0 gives 0.01 and 0.8 gives 0.41.
        slider.setValue (slider.getValue() * 0.5 + 0.01, juce::sendNotificationSync);
        EXPECT_EQ (tickedRow(), "");
    }

    // Dismissed, or an id no item has: nothing.
    const auto before = engineState();
    // The rows use ids 10 to 23, so 4 and 9 fall in the gap below them and 24 is the first above.
    // No preset is saved in this test, so the higher ids are free too.
    for (const auto id : { 0, 4, 9, 24, 199, 200, 700, 999, 1000, 5000 })
    {
        panel->showPresetMenu();
        dialogs->pick (id);
    }
    EXPECT_TRUE (engineState() == before);
    EXPECT_FALSE (dialogs->chooserOpen() || dialogs->questionOpen());
}

TEST_F (ReverbPanelTest, SavedPresetItemsNeverShareAnIdAndDeleteAsksFirst)
{
    // 701 presets need 1402 ids, one to load and one to delete each, so id ranges set too close
    // together would overlap.
    for (const auto count : { 0, 3, 701 })
    {
        SCOPED_TRACE (count);
        // writePreset() makes the folder again, so with a count of 0 the menu is opened with no
        // folder at all.
        getPresetFolder().deleteRecursively();
        // Padding to three digits keeps the names in number order; wet repeats through 0.0 to 0.9,
        // so p005 has 0.5 and p700 has 0.0.
        for (int i = 0; i < count; ++i)
            writePreset ("p" + juce::String (i).paddedLeft ('0', 3), "<ReverbPreset room=\"0.5\" wet=\"" + juce::String (i % 10 / 10.0) + "\"/>");
        panel->showPresetMenu();
        const auto entries = test::menuEntries (dialogs->menus.back());
        std::set<int> ids;
        int saved = 0, deletes = 0;
        for (const auto& e : entries)
        {
            EXPECT_TRUE (ids.insert (e.id).second) << e.id;
            saved += e.section == "Saved Presets" && e.subMenu.isEmpty() ? 1 : 0;
            deletes += e.subMenu == "Delete Preset" ? 1 : 0;
        }
        EXPECT_EQ (saved, count);
        EXPECT_EQ (deletes, count);
        dialogs->pick (0);
    }

    // The last of 701 loads; a delete item asks, Cancel keeps, Delete removes.
    panel->showPresetMenu();
    auto entries = test::menuEntries (dialogs->menus.back());
    dialogs->pick (test::menuIdOf (entries, "p700", {}));
    EXPECT_EQ (panel->controls.presetName(), "p700");
    EXPECT_FLOAT_EQ (reverb->roomSize, 0.5f);
    EXPECT_FALSE (dialogs->questionOpen());

    const auto victim = presetFile ("p005");
    // Cancel goes first, since the file must still be there for the second question.
    for (const auto confirm : { false, true })
    {
        panel->showPresetMenu();
        entries = test::menuEntries (dialogs->menus.back());
        dialogs->pick (test::menuIdOf (entries, "p005", "Delete Preset"));
        ASSERT_TRUE (dialogs->questionOpen());
        EXPECT_EQ (dialogs->questions.back().title, "Delete Preset");
        EXPECT_EQ (dialogs->questions.back().message, "Delete \"p005\"?");
        dialogs->answer (confirm);
        EXPECT_EQ (victim.existsAsFile(), ! confirm);
        EXPECT_EQ (panel->controls.presetName(), "p700");
    }
}

TEST_F (ReverbPanelTest, AnswersArrivingAfterThePanelIsGoneDoNothing)
{
    panel->showPresetMenu();
    ASSERT_TRUE (dialogs->menuOpen());
    // `dialogs` stays valid because `scripted` now owns the object; resetting the panel first
    // would have destroyed it.
    auto scripted = std::move (panel->presetDialogs);   // keep the dialogs, lose the panel
    panel.reset();
    // Id 1 is "Save Preset...", which opens a file chooser when the panel is alive.
    dialogs->pick (1);
    EXPECT_FALSE (dialogs->chooserOpen());

    panel = std::make_unique<ReverbPanel> (*reverb);
    panel->presetDialogs = std::move (scripted);
    panel->chooseAndLoadPreset();
    ASSERT_TRUE (dialogs->chooserOpen());
    const auto file = writePreset ("late", "<ReverbPreset room=\"0.1\"/>");
    scripted = std::move (panel->presetDialogs);
    panel.reset();
    // The file holds room 0.1, so 0.75 afterwards shows that the late answer wrote nothing to the
    // reverb, which is still alive.
    dialogs->choose (file);
    EXPECT_FLOAT_EQ (reverb->roomSize, 0.75f);
}
