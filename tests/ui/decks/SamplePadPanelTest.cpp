// The sample pad panel: drops find their pad, clicks play or ask for a file,
// CLEAR ALL, the master slider's face and meter, the header toggle, and the
// names both pad views show.
#include "ui/decks/DeckPanelRig.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/look/WidgetTestSupport.h"
#include "ui/main/ScriptedRecordingDialogs.h"

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "platform/FfmpegTestFiles.h"
#include "support/MessageLoop.h"

#include <vector>

namespace
{
using PadPanel = test::DeckPanelTest;

// Holds a pad bank, its controller, a panel on that controller and the dialogs a test answers, and
// records what they report. The rig listens to the controller as a view would, so changes counts
// the calls of padsChanged(). The order of the members matters: pads is built from bank and panel
// from pads, so each must be declared after the one it needs.
struct PanelRig final : PadController::Listener
{
    PanelRig()
    {
        pads.addListener (this);
        // The panel asks for its dialogs through this function, so its choosers land in
        // openChoosers, where the test reads and answers them.
        panel.dialogs = [this] { return &dialogs; };
        panel.onVolumeChanged = [this] (float volume) { toldVolumes.push_back (volume); };
        // Set before the size, so that the layout made by setSize() gives the pads and the slider
        // room. The toggle positions tested further down hold for 420 by 240.
        panel.expanded = true;
        panel.setSize (420, 240);
    }

    // Fills the bank directly, past the controller: changes does not move, and tests that need the
    // name on a button call refreshPadNames() afterwards. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void loadNow (int pad, const juce::String& name)
    {
        ASSERT_TRUE (bank.loadPad (pad, test::writePadFile (name, test::levels ({ 0.5f }, 480))));
    }
    // Waits for the controller's loader to become idle and returns false if it is still busy when
    // the wait gives up. With no load begun the condition already holds, so tests that expect
    // nothing to load can use it too.
    bool settle()
    {
        return test::runMessageLoopUntil ([this] { return ! pads.loader.isBusy(); });
    }
    // What the pads' controls tell every view, the decks' among them.
    void padsChanged() override { ++changes; }

    SamplePadBank bank;
    PadController pads { bank };
    SamplePadPanel panel { pads };
    ScriptedRecordingDialogs dialogs;
    int changes = 0;
    std::vector<float> toldVolumes;
};

// The point counts from the component's own corner, so the same press serves a pad button wherever
// it lies in the panel.
juce::MouseEvent leftPress (juce::Component& c) { return test::mouseAt (c, { 10.0f, 10.0f }); }
}   // namespace

TEST_F (PadPanel, DropOnThePanelFillsTheFirstEmptyPadOrElsePadZero)
{
    PanelRig rig;
    // Pads 0 to 2 are taken, which makes pad 3 the first empty one and the target of the drop.
    for (int pad = 0; pad < 3; ++pad)
        rig.loadNow (pad, "p" + juce::String (pad) + ".wav");
    const auto source = test::writePadFile ("dub-source.wav", test::levels ({ 0.5f }, 4800));
    // Encoded from the WAV file above, so the drop also covers compressed audio. If no file comes
    // out, the next line ends the test.
    const auto m4a = test::encodeFile (source, "dub.m4a", { "-c:a", "aac" });
    ASSERT_TRUE (m4a.existsAsFile());
    const auto other = test::writePadFile ("other.wav", test::levels ({ 0.5f }, 480));

    // The text file is passed over and dub.m4a, the first audio file in the list, is loaded.
    // other.wav behind it is not used, so pad 4 stays empty.
    rig.panel.filesDropped ({ "/nowhere/notes.txt", m4a.getFullPathName(), other.getFullPathName() }, 5, 5);
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.bank.pads[3].name, "dub");
    EXPECT_EQ (rig.panel.padButtons[3].padName, "dub");
    EXPECT_FALSE (rig.bank.pads[4].loaded.load());   // only the first file
    // The three direct loads told nobody, so this 1 is the drop alone.
    EXPECT_EQ (rig.changes, 1);

    // With pads 4 to 7 filled as well, all eight are taken, and the next drop falls back to pad 0
    // and replaces what it held.
    for (int pad = 4; pad < 8; ++pad)
        rig.loadNow (pad, "q" + juce::String (pad) + ".wav");
    rig.panel.filesDropped ({ other.getFullPathName() }, 5, 5);
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.bank.pads[0].name, "other");
    EXPECT_EQ (rig.changes, 2);
}

TEST_F (PadPanel, FailedLoadsAndDropsWithoutAudioChangeNothing)
{
    PanelRig rig;
    rig.loadNow (0, "keep.wav");
    // Plain text under a .wav name: it passes a check of the extension and is refused only when it
    // is decoded.
    test::homeFile ("words.wav").replaceWithText ("no audio here\n");
    rig.panel.padButtons[0].filesDropped ({ test::homeFile ("words.wav").getFullPathName() }, 1, 1);
    // Dropped on the panel, where pad 1 is the first empty pad. Neither the text file nor the
    // missing .ogg may fill it or add to changes.
    rig.panel.filesDropped ({ "/nowhere/a.txt", test::homeFile ("missing.ogg").getFullPathName() }, 1, 1);
    rig.panel.filesDropped ({ "/nowhere/a.txt" }, 1, 1);
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.bank.pads[0].name, "keep");
    EXPECT_FALSE (rig.bank.pads[1].loaded.load());
    EXPECT_EQ (rig.changes, 1) << "the file that reached the decoder is told, changing nothing";
    EXPECT_FALSE (rig.panel.fileDragOver);
    // The numbers just outside 0 to 7. Neither may be used to index the eight pads, and the
    // chooser call below must open nothing for 8.
    for (const auto pad : { -1, 8 })
        rig.panel.loadFileIntoPad (pad, test::homeFile ("keep.wav"));
    rig.panel.showLoadChooser (8);
    EXPECT_TRUE (rig.dialogs.openChoosers.empty());
}

TEST_F (PadPanel, SliderFaceAndMeterFollowWhetherAPadPlays)
{
    PanelRig rig;
    rig.loadNow (2, "horn.wav");
    rig.panel.showVolume (0.3f);   // set elsewhere: shown, not told back
    rig.panel.volumeSlider.setValue (0.6, juce::sendNotificationSync);
    // One entry only: showVolume() moved the slider without a report, while setValue() with a
    // synchronous notification had called back before this line.
    EXPECT_EQ (rig.toldVolumes, std::vector<float> { 0.6f });
    rig.panel.tick();
    EXPECT_EQ (rig.panel.volumeSlider.getComponentID(), "padVolSlider");
    EXPECT_FLOAT_EQ (rig.panel.meterLevel, 0.0f);
    // Pad 5 is empty and idle, yet it is given the master volume too.
    EXPECT_FLOAT_EQ (rig.panel.padButtons[5].shownMasterVolume, 0.6f);

    rig.bank.trigger (2);
    rig.panel.tick();
    EXPECT_EQ (rig.panel.volumeSlider.getComponentID(), "padVolSliderPlaying");
    // While a pad plays the meter stands at 0.85 of the master volume, here 0.85 * 0.6 = 0.51.
    // Nothing in this test renders audio, so the level follows from the trigger and not from
    // sound.
    EXPECT_FLOAT_EQ (rig.panel.meterLevel, 0.85f * 0.6f);
    EXPECT_TRUE (rig.panel.padButtons[2].playing);
    EXPECT_FALSE (rig.panel.padButtons[1].playing);
}

TEST_F (PadPanel, ClickPlaysALoadedPadWithAFlashAndAsksForAFileOnAnEmptyOne)
{
    PanelRig rig;
    rig.loadNow (1, "snare.wav");
    rig.panel.refreshPadNames();
    auto& empty = rig.panel.padButtons[0];
    empty.mouseDown (leftPress (empty));
    // Must hold before openChoosers[0] is read below, so a failure ends the test here.
    ASSERT_EQ (rig.dialogs.openChoosers.size(), 1u);
    EXPECT_EQ (rig.dialogs.openChoosers[0].title, "Load Sample");
    EXPECT_EQ (rig.dialogs.openChoosers[0].patterns, "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg");
    EXPECT_FALSE (rig.dialogs.openChoosers[0].multiple);
    // The very file that pad 1 was loaded from: two pads may hold the same sample under the same
    // name.
    rig.dialogs.chooseToOpen ({ test::homeFile ("snare.wav") });
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.panel.padButtons[0].padName, "snare");
    EXPECT_EQ (rig.changes, 1);

    auto& loaded = rig.panel.padButtons[1];
    loaded.mouseDown (leftPress (loaded));
    // Read right after the press, with no message loop in between: the pad starts within
    // mouseDown(). The end of the flash does need the loop.
    EXPECT_TRUE (rig.bank.pads[1].playing.load());
    EXPECT_TRUE (loaded.flashing);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! loaded.flashing; }));

    // The pad menu: Clear Pad empties it and tells the main component.
    loaded.handleMenuResult (2);
    EXPECT_FALSE (rig.bank.pads[1].loaded.load());
    EXPECT_EQ (loaded.padName, "---");
    // One change for the load into pad 0 and one for this clearing. Playing the pad in between
    // added none.
    EXPECT_EQ (rig.changes, 2);
}

TEST_F (PadPanel, CancelledChooserAndAFolderLoadNothing)
{
    PanelRig rig;
    rig.panel.showLoadChooser (4);
    rig.dialogs.chooseToOpen ({});
    // Each answer goes to the chooser opened just before it, so the same pad asks again for the
    // second answer.
    rig.panel.showLoadChooser (4);
    rig.dialogs.chooseToOpen ({ test::homeFile ("") });
    ASSERT_TRUE (rig.settle());
    EXPECT_FALSE (rig.bank.pads[4].loaded.load());
    // A file that fails in the decoder is told to the listeners; these answers are not, since no
    // load comes of them.
    EXPECT_EQ (rig.changes, 0);
}

TEST_F (PadPanel, ClearAllEmptiesEveryPadAndReportsOnce)
{
    PanelRig rig;
    for (const auto pad : { 0, 3, 7 })
        rig.loadNow (pad, "s" + juce::String (pad) + ".wav");
    rig.panel.refreshPadNames();
    // triggerClick() only posts the click, so the message loop has to run before anything is
    // cleared.
    rig.panel.clearAllButton.triggerClick();
    test::runMessageLoopUntil ([&] { return rig.changes > 0; });
    // Three pads held samples, yet the clearing is told once as a whole and not once for each pad.
    EXPECT_EQ (rig.changes, 1);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_FALSE (rig.bank.pads[i].loaded.load());
        EXPECT_EQ (rig.panel.padButtons[i].padName, "---");
    }
}

TEST_F (PadPanel, HeaderToggleAnswersOnlyInsideItsBox)
{
    // flips says whether a press at this point turns the panel over from the given state. If it
    // does, onExpandToggled must be called exactly once, otherwise not at all.
    struct Case
    {
        bool expanded;
        juce::Point<int> at;
        bool flips;
    };
    // 420 x 240: the box spans x 390..413, y 6..31 open, 107..132 folded.
    for (const auto c : { Case { true, { 390, 6 }, true }, Case { true, { 413, 31 }, true }, Case { true, { 414, 10 }, false },
                          Case { true, { 389, 10 }, false }, Case { true, { 400, 32 }, false },
                          Case { false, { 400, 107 }, true }, Case { false, { 400, 132 }, true },
                          Case { false, { 400, 106 }, false }, Case { false, { 400, 133 }, false } })
    {
        SCOPED_TRACE (juce::String (c.expanded ? "open " : "folded ") + c.at.toString());
        PanelRig rig;
        rig.panel.expanded = c.expanded;
        int toggles = 0;
        rig.panel.onExpandToggled = [&] { ++toggles; };
        // The cases sit on both sides of the box's edges: x 413 answers and 414 does not. Folded,
        // the box is centred in the height: (240 - 26) / 2 = 107 is its first row and 107 + 25 =
        // 132 its last.
        rig.panel.mouseDown (test::mouseAt (rig.panel, c.at.toFloat()));
        EXPECT_EQ (rig.panel.expanded, c.flips ? ! c.expanded : c.expanded);
        EXPECT_EQ (toggles, c.flips ? 1 : 0);
    }
    // Folded, the pads, slider and meter have no room; CLEAR ALL stays.
    PanelRig rig;
    rig.panel.expanded = false;
    // The size has not changed since the panel was laid out open, so the folded layout is asked
    // for by hand.
    rig.panel.resized();
    EXPECT_TRUE (rig.panel.padButtons[0].getBounds().isEmpty());
    EXPECT_TRUE (rig.panel.volumeSlider.getBounds().isEmpty());
    // The button ends at x 314 + 72 = 386, which leaves 4 pixels before the toggle box at 390.
    EXPECT_EQ (rig.panel.clearAllButton.getBounds(), juce::Rectangle<int> (314, 6, 72, 22));
}

// The pad bank names a pad after its file; both pad views show that name.
TEST_F (PadPanel, BothViewsShowTheFileNameWithoutItsExtension)
{
    struct Case
    {
        const char* file;
        const char* shown;
    };
    // Only the part after the last dot goes: "808.kick.wav" becomes "808.kick". ".wav" is kept
    // whole, and the dot in the folder "a.b" leaves "snare" alone.
    for (const auto c : { Case { "kick.wav", "kick" }, Case { "a.b.wav", "a.b" }, Case { ".wav", ".wav" },
                          Case { "noext", "noext" }, Case { "808.kick.wav", "808.kick" }, Case { "kick.v2.wav", "kick.v2" },
                          Case { "a.b/snare", "snare" } })
    {
        SCOPED_TRACE (c.file);
        PanelRig rig;
        test::DeckBlocks blocks;
        const auto deck = blocks.makePanel ("DECK 2");
        // The deck panel works on the same controller as the sample panel, so both read one bank.
        deck->pads = &rig.pads;
        rig.bank.pads[6].volume.store (0.3f);
        // As an install names it (the bank's own tests load such files).
        rig.bank.pads[6].name = SamplePadBank::labelFor (test::homeFile (c.file));
        // No audio is loaded; the flag alone makes the pad count as filled, so that its name is
        // shown. Because the bank is changed directly, both views have to be refreshed by hand
        // below.
        rig.bank.pads[6].loaded.store (true);
        deck->refreshPadNames();
        rig.panel.refreshPadNames();
        EXPECT_EQ (deck->padButtons[6].padName, c.shown);
        EXPECT_EQ (rig.panel.padButtons[6].padName, c.shown);
        EXPECT_FLOAT_EQ (deck->padButtons[6].padVolume, 0.3f);
    }
}
