// What the full-control face repaints, frame by frame, while both decks play: the
// areas its timers ask for, painted through the component tree as the window
// would paint them and counted in pixels. A change that makes a playing deck
// repaint its whole panel again shows here.
#include "support/PlayingDecks.h"
#include "support/RepaintRecorder.h"
#include "support/TimerFrames.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace
{
constexpr double frameMs = 1000.0 / 60.0;

class PlayingRepaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("twh-playing-repaint");
        ASSERT_TRUE (folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    // Runs `frames` 60 Hz frames; returns the pixels they repainted.
    static double runFrames (test::PlayingDecks& decks, test::TimerFrames& timers, test::RepaintRecorder& window,
                             int frames)
    {
        double pixels = 0.0;
        for (int i = 0; i < frames; ++i)
        {
            decks.render (frameMs);
            timers.advance (frameMs);
            pixels += window.paintPending();
        }
        return pixels;
    }

    static double waveformPixels (MainComponent& main)
    {
        double pixels = 0.0;
        for (auto* deck : { main.deck1Panel.get(), main.deck2Panel.get() })
            pixels += (double) deck->waveformDisplay->getWidth() * deck->waveformDisplay->getHeight();
        return pixels;
    }

    juce::File folder;
};

TEST_F (PlayingRepaint, PlayingDecksRepaintOnlyWhatMoved)
{
    MainComponent main;
    test::PlayingDecks decks (main, folder, 60.0);
    ASSERT_TRUE (decks.ready());
    test::RepaintRecorder window (main);
    test::TimerFrames timers (main);
    window.paintPending();

    constexpr int frames = 60;
    const auto perFrame = runFrames (decks, timers, window, frames) / frames;
    // Each frame moves both waveforms' detail areas (about four fifths of the
    // displays), their overview marks and every meter: less than the two whole
    // displays, which repainting them whole (let alone the deck panels) costs.
    EXPECT_GT (perFrame, 0.0);
    EXPECT_LT (perFrame, 0.9 * waveformPixels (main)) << "pixels a frame: " << perFrame;
}
} // namespace
