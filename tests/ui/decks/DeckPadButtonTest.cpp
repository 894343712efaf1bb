// A deck's pad buttons played by hand: clicks, the menu, the Ctrl-drag and the
// wheel, double clicks, drops, and what the button draws.
#include "ui/decks/DeckPanelRig.h"
#include "ui/look/WidgetTestSupport.h"
#include "ui/main/MenuItems.h"

#include "engine/PadRig.h"
#include "controls/PadController.h"

namespace
{
using DeckPads = test::DeckPanelTest;
using Item = test::MenuItem;

// A deck on its own pad bank, with every pad callback counted.
struct PadDeck
{
    // The callbacks stand in for the owner of the deck: they record what the panel reports and
    // change neither the bank nor the button, so whatever a test sees change there came from the
    // button or the panel itself.
    PadDeck() : deck ("DECK 1", 712, 395)
    {
        deck.panel->pads = &pads;
        auto& p = *deck.panel;
        p.onPadTriggered = [this] (int pad) { triggered.push_back (pad); };
        p.onPadLoadRequested = [this] (int pad) { loadRequests.push_back (pad); };
        p.onPadCleared = [this] (int pad) { cleared.push_back (pad); };
        p.onPadFileDropped = [this] (int pad, juce::File f) { drops.push_back ({ pad, f }); };
    }

    // Pad `pad` shown as loaded at `volume`, as refreshPadNames shows it.
    PlayerPanel::SamplePadButton& loaded (int pad, float volume)
    {
        // The level is kept twice, in the button's `padVolume` and in the bank's atomic; both
        // start equal here so a test can tell which of them a gesture moved.
        auto& button = deck.panel->padButtons[(size_t) pad];
        button.padName = "kick";
        button.padVolume = volume;
        bank.pads[(size_t) pad].volume.store (volume);
        return button;
    }
    PlayerPanel::SamplePadButton& button (int pad) { return deck.panel->padButtons[(size_t) pad]; }

    // Declaration order matters: the controller refers to the bank and the panel holds a bare
    // pointer to the controller. Members are destroyed in reverse, so the deck goes before both.
    SamplePadBank bank;
    PadController pads { bank };
    test::SizedDeck deck;
    std::vector<int> triggered, loadRequests, cleared;
    std::vector<std::pair<int, juce::File>> drops;
};

// An event at `x`, halfway down the component; these tests vary the horizontal position, the
// modifiers and the click count.
juce::MouseEvent press (juce::Component& c, float x, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                        int clicks = 1)
{
    return test::mouseAt (c, { x, (float) c.getHeight() / 2.0f }, mods, { x, (float) c.getHeight() / 2.0f }, clicks);
}

const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
}   // namespace

TEST_F (DeckPads, EmptyPadIgnoresAClickAndItsMenuOnlyLoads)
{
    PadDeck rig;
    auto& pad = rig.button (2);
    pad.mouseDown (press (pad, 10.0f));
    EXPECT_TRUE (rig.triggered.empty());
    EXPECT_EQ (test::itemsOf (pad.buildMenu()), (std::vector<Item> { { 1, "Load Sample...", true, false } }));
    pad.handleMenuResult (1);
    EXPECT_EQ (rig.loadRequests, std::vector<int> { 2 });

    // A double click asks for a file on an empty pad only.
    pad.mouseDoubleClick (press (pad, 10.0f, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (rig.loadRequests, (std::vector<int> { 2, 2 }));
    pad.mouseDoubleClick (press (pad, 10.0f, rightButton, 2));
    // `loaded (2, ...)` returns the same button as `pad`, so from here on `pad` is a loaded one.
    // Neither the right double click on the empty pad nor this left one adds a request, and the
    // count stays at 2.
    rig.loaded (2, 0.8f).mouseDoubleClick (press (pad, 10.0f, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (rig.loadRequests.size(), 2u);

    pad.mouseDown (press (pad, 10.0f));
    EXPECT_EQ (rig.triggered, std::vector<int> { 2 });
}

TEST_F (DeckPads, MenuReadsTheLevelTruncatedAndMarksTheNearestStep)
{
    PadDeck rig;
    auto& pad = rig.loaded (4, 0.8f);
    // The menu is built anew on each call, so the title reflects the level at that moment. Index 2
    // is the item after "Clear Pad".
    auto titleOf = [&] { return test::itemsOf (pad.buildMenu()).at (2).text; };
    auto levelsOf = [&] {
        juce::StringArray texts;
        // The menu needs a name of its own: the iterator walks the menu's items by reference and
        // would dangle on a temporary.
        const auto menu = pad.buildMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (auto* sub = it.getItem().subMenu.get())
                for (const auto& item : test::itemsOf (*sub))
                    texts.add (item.text);
        return texts;
    };
    EXPECT_EQ (test::itemsOf (pad.buildMenu()).at (1), (Item { 2, "Clear Pad", true, false }));
    EXPECT_EQ (titleOf(), "Volume: 80%");
    // At 0.8 no step carries the mark, although 75% is just 0.05 away; the mark appears below,
    // once the level is 0.75.
    EXPECT_EQ (levelsOf(), juce::StringArray ({ "25%", "50%", "75%", "100%" }));

    // Result 12 picks the third step, 75%, and the level reaches the bank as well as the button.
    pad.handleMenuResult (12);
    EXPECT_FLOAT_EQ (rig.bank.pads[4].volume.load(), 0.75f);
    EXPECT_EQ (titleOf(), "Volume: 75%");
    EXPECT_EQ (levelsOf(), juce::StringArray ({ "25%", "50%", "75% (*)", "100%" }));

    // 29.6% tells truncating from rounding, which would read 30%. The bank still holds 0.75, so
    // the title must come from the button's own level.
    pad.padVolume = 0.296f;
    EXPECT_EQ (titleOf(), "Volume: 29%");

    // Clear Pad: the deck's callback, then the pad shows empty; 0 does nothing.
    pad.handleMenuResult (0);
    // JUCE reports 0 for a menu dismissed without a choice, so that result must not clear
    // anything.
    EXPECT_TRUE (rig.cleared.empty());
    pad.handleMenuResult (2);
    EXPECT_EQ (rig.cleared, std::vector<int> { 4 });
    EXPECT_EQ (pad.padName, "---");
}

TEST_F (DeckPads, CtrlPressAndDragSetTheLevelUnderThePointer)
{
    struct Case
    {
        float x, level;
    };
    // On a pad 100 wide the level runs from x = 8 to x = 92, so it is (x - 8) / 84, clamped: 50
    // gives 42 / 84 = 0.5, and -30 gives 0. The starting level of 0.3 matches none of the expected
    // ones, so a press that did nothing would fail.
    for (const auto c : { Case { 8.0f, 0.0f }, Case { 50.0f, 0.5f }, Case { 92.0f, 1.0f }, Case { -30.0f, 0.0f } })
    {
        SCOPED_TRACE (c.x);
        PadDeck rig;
        auto& pad = rig.loaded (1, 0.3f);
        pad.setSize (100, 40);
        pad.mouseDown (press (pad, c.x, ctrlLeft));
        EXPECT_FLOAT_EQ (rig.bank.pads[1].volume.load(), c.level);
        EXPECT_TRUE (rig.triggered.empty());
    }

    PadDeck rig;
    auto& pad = rig.loaded (1, 0.3f);
    pad.setSize (100, 40);
    pad.mouseDown (press (pad, 8.0f, ctrlLeft));
    pad.mouseDrag (press (pad, 71.0f, ctrlLeft));
    // (71 - 8) / 84 = 0.75. The later drags go to x = 92, which would give 1.0 if they still
    // counted.
    EXPECT_FLOAT_EQ (rig.bank.pads[1].volume.load(), 0.75f);
    // Ctrl let go: the drag no longer moves the level; a release ends it.
    pad.mouseDrag (press (pad, 92.0f));
    EXPECT_FLOAT_EQ (rig.bank.pads[1].volume.load(), 0.75f);
    pad.mouseUp (press (pad, 92.0f));
    pad.mouseDrag (press (pad, 92.0f, ctrlLeft));
    EXPECT_FLOAT_EQ (rig.bank.pads[1].volume.load(), 0.75f);

    // Ctrl on an empty pad is an ordinary (ignored) click.
    auto& empty = rig.button (6);
    empty.mouseDown (press (empty, 50.0f, ctrlLeft));
    // A press at the middle would have stored 0.5 had the empty pad taken it as a level.
    EXPECT_FLOAT_EQ (rig.bank.pads[6].volume.load(), SamplePadBank::defaultVolume);
}

TEST_F (DeckPads, WheelMovesALoadedPadsLevelOnly)
{
    PadDeck rig;
    auto& pad = rig.loaded (0, 0.5f);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.2f;
    pad.mouseWheelMove (press (pad, 10.0f), wheel);
    // The level moves by half the wheel's delta: 0.5 + 0.2 / 2 = 0.6. The next turn would reach
    // 0.6 - 2.5 and stops at 0.
    EXPECT_FLOAT_EQ (rig.bank.pads[0].volume.load(), 0.6f);
    wheel.deltaY = -5.0f;
    pad.mouseWheelMove (press (pad, 10.0f), wheel);
    EXPECT_FLOAT_EQ (rig.bank.pads[0].volume.load(), 0.0f);

    auto& empty = rig.button (3);
    empty.mouseWheelMove (press (empty, 10.0f), wheel);
    // The wheel still carries -5, enough to pull the level down to 0 if an empty pad listened.
    EXPECT_FLOAT_EQ (empty.padVolume, 0.8f);

    // Without a bank the button alone moves.
    rig.deck.panel->pads = nullptr;
    // The button was left at 0, so half of 0.5 brings it to 0.25 while the bank keeps its 0.
    wheel.deltaY = 0.5f;
    pad.mouseWheelMove (press (pad, 10.0f), wheel);
    EXPECT_FLOAT_EQ (pad.padVolume, 0.25f);
    EXPECT_FLOAT_EQ (rig.bank.pads[0].volume.load(), 0.0f);
}

TEST_F (DeckPads, PadTakesAnMp4TheDeckDoesNotAndHandsOnTheFirstPath)
{
    PadDeck rig;
    auto& pad = rig.button (5);
    const juce::StringArray mp4 { "/music/clip.MP4" };
    EXPECT_TRUE (pad.isInterestedInFileDrag (mp4));
    EXPECT_FALSE (rig.deck.panel->isInterestedInFileDrag (mp4));
    // The extension of the file itself counts: ".wav" inside a folder's name does not. One
    // playable file among others is enough, as the next check shows, and the case of the extension
    // does not matter.
    EXPECT_FALSE (pad.isInterestedInFileDrag ({ "/music/notes.txt", "/music/a.wav.d/readme" }));
    EXPECT_TRUE (pad.isInterestedInFileDrag ({ "/music/notes.txt", "/music/dub.flac" }));

    pad.fileDragEnter (mp4, 1, 1);
    EXPECT_TRUE (pad.fileDragOver);
    EXPECT_TRUE (rig.deck.panel->isDropHighlightActive());
    pad.filesDropped ({ "/music/clip.mp4", "/music/two.wav" }, 1, 1);
    EXPECT_FALSE (pad.fileDragOver);
    ASSERT_EQ (rig.drops.size(), 1u);
    EXPECT_EQ (rig.drops[0].first, 5);
    EXPECT_EQ (rig.drops[0].second, juce::File ("/music/clip.mp4"));
}

// The name is drawn as the bank gives it: a dot inside it is no extension.
TEST_F (DeckPads, NameIsDrawnWholeAndATinyPadDrawsNothing)
{
    PadDeck rig;
    auto paintNamed = [&] (const juce::String& name) {
        auto& pad = rig.loaded (0, 0.5f);
        pad.setSize (90, 40);
        pad.padName = name;
        return test::paintToImage (pad);
    };
    const auto whole = paintNamed ("808.kick");
    const auto cut = paintNamed ("808");
    // Were the part after the dot dropped, both images would show "808" and be identical.
    EXPECT_GT (test::differingPixels (whole, cut), 10);

    for (const auto size : { juce::Point<int> (3, 40), juce::Point<int> (40, 3) })
    {
        auto& pad = rig.loaded (1, 0.5f);
        pad.setSize (size.x, size.y);
        const auto image = test::paintToImage (pad);
        int painted = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                painted += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_EQ (painted, 0);
    }
}

// Bad pad numbers from the button never reach the bank.
TEST_F (DeckPads, LevelForAPadOutsideTheBankIsIgnored)
{
    PadDeck rig;
    auto& pad = rig.loaded (0, 0.5f);
    // One index on either side of the bank's range. Result 13 asks for 100%, so a write that
    // slipped through would leave some pad at 1.0, above the 0.8 checked at the end.
    for (const auto index : { -1, 8 })
    {
        pad.padIndex = index;
        pad.handleMenuResult (13);
        EXPECT_FLOAT_EQ (pad.padVolume, 1.0f);
    }
    for (const auto& p : rig.bank.pads)
        EXPECT_LE (p.volume.load(), 0.8f);
}

// A pad keeps its still face between paints; whatever it shows next must look
// as a pad that never showed anything else draws it.
TEST_F (DeckPads, AShownPadDrawsItsNewNameAndLevel)
{
    struct Case
    {
        const char* what;
        juce::String name;
        float volume;
    };
    for (const auto& c : { Case { "level", "kick", 1.0f }, Case { "name", "snare", 0.5f }, Case { "cleared", "---", 0.5f } })
    {
        SCOPED_TRACE (c.what);
        // `shown` is painted once before the change, `fresh` not until the final comparison.
        PadDeck shown, fresh;
        auto& pad = shown.loaded (0, 0.5f);
        pad.setSize (90, 40);
        // This paint gives the pad a face to keep; without it a stale one could not show up in
        // `after`.
        const auto before = test::paintToImage (pad);
        pad.padName = c.name;
        pad.padVolume = c.volume;
        auto& other = fresh.button (0);
        other.setSize (90, 40);
        other.padName = c.name;
        other.padVolume = c.volume;
        const auto after = test::paintToImage (pad);
        // First the change must be visible at all, then match the fresh pad pixel for pixel; a
        // kept face that ignored the new name or level would fail the first check.
        EXPECT_GT (test::differingPixels (after, before), 0);
        EXPECT_EQ (test::differingPixels (after, test::paintToImage (other)), 0);
    }
}
