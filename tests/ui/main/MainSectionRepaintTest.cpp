// What opening and closing a column section or the playlist drawer repaints on
// the full-control face at 1440 x 800, painted through the component tree as the
// window paints it: everything that changed (the kept picture equals a fresh
// paint of the whole face afterwards), and not the decks when they stay where
// they are and nothing passes over them, nor beyond where a drawer passes.
#include "support/RepaintRecorder.h"
#include "ui/decks/DeckContainer.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include <gtest/gtest.h>

namespace
{
// What the decks do while it opens at this height.
enum class Decks
{
    shrink,   // the deck box makes room for the section
    stay,
    covered,   // the drawer slides in over them
};

struct FaceOpening
{
    const char* name;
    void (*toggle) (MainComponent&, bool open);
    Decks decks;
};

void toggleSection (MainComponent& main, ColumnSection section, bool open) { main.applySectionRule (section, open); }

const FaceOpening faceOpenings[] = {
    { "equaliser", [] (MainComponent& m, bool open) { toggleSection (m, ColumnSection::equaliser, open); }, Decks::shrink },
    { "siren", [] (MainComponent& m, bool open) { toggleSection (m, ColumnSection::siren, open); }, Decks::shrink },
    { "delay and reverb", [] (MainComponent& m, bool open) { toggleSection (m, ColumnSection::delayReverb, open); }, Decks::stay },
    { "crossover", [] (MainComponent& m, bool open) { toggleSection (m, ColumnSection::crossover, open); }, Decks::stay },
    { "playlist drawer",
      [] (MainComponent& m, bool open) { open ? m.togglePlaylistDrawer() : m.closePlaylistDrawer(); },
      Decks::covered },
};

// Where the playlist drawer stands on the face now; empty while it is hidden.
juce::Rectangle<int> drawerPlace (const MainComponent& main)
{
    const auto* drawer = main.drawers.playlistDrawer.get();
    return drawer != nullptr && drawer->isVisible() ? drawer->getBounds() : juce::Rectangle<int>();
}

struct Touches
{
    bool area = false;           // some paint touched the area
    bool besideDrawer = false;   // some paint touched a part of it the drawer never crossed
};

// Paints what is pending, then each slide frame of the playlist drawer, until
// nothing moves; says what of `area` it all repainted. `drawerBefore` is where
// the drawer stood before the change that is pending.
Touches paintUntilDrawerStill (MainComponent& main, test::RepaintRecorder& window, juce::Rectangle<int> area,
                               juce::Rectangle<int> drawerBefore)
{
    juce::RectangleList<int> painted;
    auto crossed = drawerBefore;
    const auto note = [&] {
        painted.add (window.pending());
        crossed = crossed.getUnion (drawerPlace (main));
        window.paintPending();
    };
    note();
    for (int frame = 0; frame < 200; ++frame)
    {
        auto* drawer = main.drawers.playlistDrawer.get();
        if (drawer == nullptr || ! drawer->isTimerRunning())
            break;
        drawer->timerCallback();
        note();
    }
    Touches touches;
    touches.area = painted.intersects (area);
    painted.clipTo (area);
    if (! crossed.isEmpty())
        painted.subtract (crossed);
    touches.besideDrawer = ! painted.isEmpty();
    return touches;
}
}   // namespace

TEST (MainSectionRepaint, OpeningAndClosingRepaintAllThatChangedAndLeaveStillDecksAlone)
{
    for (const auto& opening : faceOpenings)
    {
        SCOPED_TRACE (opening.name);
        test::MainUnderTest main;
        main.stopTimer();
        main.setSize (1440, 800);
        test::RepaintRecorder window (main);
        window.paintPending();
        const auto decks = main.deckContainer->getBounds();

        for (const auto open : { true, false })
        {
            SCOPED_TRACE (open ? "open" : "close");
            const auto drawerBefore = drawerPlace (main);
            opening.toggle (main, open);
            const auto decksPainted = paintUntilDrawerStill (main, window, decks, drawerBefore);
            EXPECT_EQ (main.deckContainer->getBounds() != decks, open && opening.decks == Decks::shrink);
            if (opening.decks == Decks::stay)
            {
                EXPECT_FALSE (decksPainted.area);
            }
            if (opening.decks == Decks::covered)
            {
                EXPECT_FALSE (decksPainted.besideDrawer) << "the decks repaint only where the drawer passes";
            }
            // The slide's frames cut through the header's buttons and the panels'
            // knobs, whose faces then come from their kept pictures and may differ
            // by one level from a face drawn whole; anything left stale differs by more.
            const auto tolerance = opening.decks == Decks::covered ? 1 : 0;
            EXPECT_EQ (test::countDifferentPixels (window.picture(), window.freshPicture(), tolerance), 0);
        }
    }
}
