// What opening and closing a column section or the playlist drawer repaints on
// the full-control face at 1440 x 800, painted through the component tree as the
// window paints it: everything that changed (the kept picture equals a fresh
// paint of the whole face afterwards), and not the decks when they stay where
// they are and nothing passes over them.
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
    covered,  // the drawer slides in over them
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

// Paints what is pending, then each slide frame of the playlist drawer, until
// nothing moves; says whether any of it touched `area`.
bool paintUntilDrawerStill (MainComponent& main, test::RepaintRecorder& window, juce::Rectangle<int> area)
{
    auto touched = window.pending().intersects (area);
    window.paintPending();
    for (int frame = 0; frame < 200; ++frame)
    {
        auto* drawer = main.drawers.playlistDrawer.get();
        if (drawer == nullptr || ! drawer->isTimerRunning())
            break;
        drawer->timerCallback();
        touched = touched || window.pending().intersects (area);
        window.paintPending();
    }
    return touched;
}
} // namespace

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
            opening.toggle (main, open);
            const auto decksPainted = paintUntilDrawerStill (main, window, decks);
            EXPECT_EQ (main.deckContainer->getBounds() != decks, open && opening.decks == Decks::shrink);
            if (opening.decks == Decks::stay)
            {
                EXPECT_FALSE (decksPainted);
            }
            EXPECT_EQ (test::countDifferentPixels (window.picture(), window.freshPicture()), 0);
        }
    }
}
