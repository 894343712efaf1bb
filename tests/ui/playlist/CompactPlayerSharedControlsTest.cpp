/*
 * Acts on the compact player and checks the shared control objects behind it, then goes the other
 * way for MASTER. The first test walks a table whose rows give an act, the objects whose listeners
 * must hear of it, and a check on the core's resulting state. ToldViews takes the place of the
 * other faces by listening to four of these objects; it is made after the preparation, so that
 * only the act is counted. The other tests load a pad through a scripted chooser and set the
 * master gain directly, watching what is repainted.
 */
#include "ui/playlist/CompactPlayerRig.h"

#include "platform/AppFolders.h"
#include "controls/EqFactoryPresets.h"
#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"
#include "support/RepaintRecorder.h"
#include "ui/main/MenuItems.h"
#include "ui/main/ScriptedRecordingDialogs.h"

#include <gtest/gtest.h>

// The compact face sets the program's control objects, so the full-control
// face, a controller and this face show one value: each control here tells the
// views of its object, and a change made elsewhere shows here.
namespace
{
// Counts what each control object told its views.
struct ToldViews final : EqControls::Listener,
                         MasterControls::Listener,
                         CrossoverControls::Listener,
                         PadController::Listener
{
    // Unregisters from the same core in the destructor, so it must go before the core does; the
    // tests declare it after the rig for that.
    explicit ToldViews (HubCore& c) : core (c)
    {
        core.equaliser.addListener (this);
        core.master.addListener (this);
        core.crossover.addListener (this);
        core.pads.addListener (this);
    }
    ~ToldViews() override
    {
        core.equaliser.removeListener (this);
        core.master.removeListener (this);
        core.crossover.removeListener (this);
        core.pads.removeListener (this);
    }
    // The tests only compare the counts with zero, so an act may tell the same views more than
    // once.
    void equaliserChanged (const EqControls&, EqControls::Change) override { ++equaliser; }
    void masterChanged (const MasterControls&) override { ++master; }
    void crossoverChanged (const CrossoverControls&, CrossoverControls::Change) override { ++crossover; }
    void padsChanged() override { ++pads; }

    HubCore& core;
    int equaliser = 0, master = 0, crossover = 0, pads = 0;
};

// Returns the first item with exactly this text, or 0, which is also what a PopupMenu gives when
// it is dismissed without a choice.
int itemIdOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (const auto& item : test::itemsOf (menu))
        if (item.text == text)
            return item.id;
    return 0;
}

// A failed write is recorded but does not end the test here, as a fatal assertion cannot be used
// in a function that returns a value.
juce::File presetFile (const juce::String& name, const juce::String& text)
{
    getPresetFolder().createDirectory();
    const auto file = getPresetFolder().getChildFile (name);
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

// Plain function pointers, so the lambdas capture nothing: an act reaches everything through the
// rig, and the check sees the core alone, never the compact player's own state. A false flag is
// tested too: that object's views must hear nothing.
struct SharedCase
{
    const char* what;
    void (*act) (test::CompactPlayerRig& rig);
    // Which objects' views hear of it.
    bool equaliser, master, crossover, pads;
    // What the full face then shows, read from the objects.
    bool (*shown) (HubCore& core);
};

const SharedCase sharedCases[] = {
    { "EQ switched off", [] (test::CompactPlayerRig& rig) { test::click (rig.player->eqPresets.eqButton); },
      true, false, false, false, [] (HubCore& core) { return ! core.equaliser.enabled(); } },
    { "a parametric factory row", [] (test::CompactPlayerRig& rig) { rig.player->eqPresets.step (1); },
      true, false, false, false,
      [] (HubCore& core) {
          return core.equaliser.enabled() && core.equaliser.factoryRow() == 0
                 && core.equaliser.presetName() == EqFactoryPresets::parametricRows[0].name;
      } },
    { "a graphic factory row",
      [] (test::CompactPlayerRig& rig) {
          // The row is chosen by its index; the expected name comes from graphicRows[2], not from
          // the label "ROW".
          rig.player->eqPresets.apply ({ CompactEqPresets::graphicKind, 2, {}, "ROW" });
      },
      true, false, false, false,
      [] (HubCore& core) {
          return core.equaliser.graphicMode() && core.equaliser.factoryRow() == 2
                 && core.equaliser.presetName() == EqFactoryPresets::graphicRows[2].name;
      } },
    { "a user preset file",
      [] (test::CompactPlayerRig& rig) {
          // The name expected afterwards is the file's name without its extension, "Low Room", not
          // the label "LOW ROOM" handed to apply. The gain of 5 shows that the file's contents
          // were read as well.
          const auto file = presetFile ("Low Room.eqpreset", "<EQPreset mode=\"parametric\" gain2=\"5\"/>");
          rig.player->eqPresets.apply ({ CompactEqPresets::userFileKind, -1, file.getFullPathName(), "LOW ROOM" });
      },
      true, false, false, false,
      [] (HubCore& core) {
          return core.equaliser.presetName() == "Low Room" && core.equaliser.equaliser().bands[2].gainDb == 5.0f;
      } },
    { "the volume bar",
      [] (test::CompactPlayerRig& rig) {
          auto& p = *rig.player;
          // A quarter of the way along the bar, for example 25 pixels into a width of 100, must
          // give a gain below one half. Press and release are at the same point, so no drag is
          // needed.
          const juce::Point<int> at (p.volume.area.getX() + p.volume.area.getWidth() / 4, p.volume.area.getCentreY());
          p.mouseDown (test::mouseAt (p, at));
          p.mouseUp (test::mouseAt (p, at));
      },
      false, true, false, false, [] (HubCore& core) { return core.master.masterGain() < 0.5f; } },
    { "KILL BASS with the link", [] (test::CompactPlayerRig& rig) {
          // The link is set without a notification, so the kill button's click is what the views
          // hear of. That one click must then kill both 0 and 1.
          rig.player->section.linkSwitch.setToggleState (true, juce::dontSendNotification);
          test::click (*rig.player->section.killButtons[1]); },
      false, false, true, false, [] (HubCore& core) { return core.crossover.killed (0) && core.crossover.killed (1); } },
    { "Clear Pad",
      [] (test::CompactPlayerRig& rig) {
          auto& p = *rig.player;
          // The menu is built but not shown: its item is found by text and its id handed in as if
          // the user had picked it.
          p.menus.handlePadMenuResult (itemIdOf (p.menus.buildPadMenu (3), "Clear Pad"), 3, {});
      },
      false, false, false, true, [] (HubCore& core) { return ! core.engine.samplePads.pads[3].loaded.load(); } },
};
}   // namespace

TEST (CompactPlayerSharedControls, EachControlTellsTheViewsOfItsControlObject)
{
    for (const auto& c : sharedCases)
    {
        SCOPED_TRACE (c.what);
        test::CompactPlayerRig rig;
        auto& core = *rig.core;
        // Switched on first, because the click in the first case toggles it and must end at off.
        core.equaliser.setEnabled (true);
        // Without a loaded pad the "Clear Pad" check would hold before anything was cleared, so a
        // failed load ends the test.
        ASSERT_TRUE (core.engine.samplePads.loadPad (3, test::writePadFile ("rim.wav", test::levels ({ 0.25f }, 4800))));
        juce::Image image (juce::Image::ARGB, rig.player->getWidth(), rig.player->getHeight(), true);
        juce::Graphics g (image);
        rig.player->paintEntireComponent (g, false);   // the bars' places are known from the first paint

        ToldViews told (core);
        c.act (rig);
        EXPECT_EQ (told.equaliser > 0, c.equaliser);
        EXPECT_EQ (told.master > 0, c.master);
        EXPECT_EQ (told.crossover > 0, c.crossover);
        EXPECT_EQ (told.pads > 0, c.pads);
        EXPECT_TRUE (c.shown (core));
    }
}

// A sample chosen here is one the decks show and the pad file keeps, as one
// loaded on the full face is.
TEST (CompactPlayerSharedControls, APadLoadedHereIsToldToTheDecksAndKeptInThePadFile)
{
    test::CompactPlayerRig rig;
    ScriptedRecordingDialogs dialogs;
    rig.player->menus.dialogs = [&dialogs] { return &dialogs; };
    ToldViews told (*rig.core);
    const auto sound = test::writePadFile ("snare.wav", test::levels ({ 0.25f }, 4800));

    rig.player->menus.chooseSampleForPad (5);
    ASSERT_TRUE (dialogs.openChooserOpen());
    dialogs.chooseToOpen ({ sound });
    // The choice is answered through the message loop, so the test waits for the pad listeners. By
    // the time they are told, the pad must be loaded and its path written to the pad file.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return told.pads > 0; }));
    EXPECT_TRUE (rig.engine->samplePads.pads[5].loaded.load());
    EXPECT_TRUE (getSamplePadsFile().loadFileAsString().contains (sound.getFullPathName()));
}

// MASTER moved by a controller or the limiter panel while this face shows:
// the volume bar is repainted, and shows the new value.
TEST (CompactPlayerSharedControls, AMasterMovedElsewhereRepaintsTheVolumeBar)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    test::RepaintRecorder window (p);
    // Painting what is pending before and after a tick leaves nothing outstanding, so the repaint
    // looked for below can only come from the gain change.
    window.paintPending();
    rig.tick();
    window.paintPending();
    const auto bar = p.volume.area.expanded (3);
    // A clipped image shares its pixels with the picture it came from; without the copy, "before"
    // would change along with the next paint.
    const auto barOf = [bar] (const juce::Image& picture) { return picture.getClippedImage (bar).createCopy(); };
    const auto before = barOf (window.picture());

    rig.core->master.setMasterGain (0.25f);
    // No tick has run since the gain was set, so the repaint has to come from the change itself
    // and not from the timer.
    EXPECT_TRUE (window.pending().intersectsRectangle (p.volume.area));
    window.paintPending();
    EXPECT_GT (test::countDifferentPixels (barOf (window.picture()), before), 0);
    // Equality with a complete fresh paint shows that the repainted area was large enough and left
    // no stale pixels around the bar.
    EXPECT_EQ (test::countDifferentPixels (barOf (window.picture()), barOf (window.freshPicture())), 0);
}
