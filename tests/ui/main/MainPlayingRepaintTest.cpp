// What the full-control face repaints, frame by frame, while both decks play: the
// areas its timers ask for, painted through the component tree as the window
// would paint them and counted in pixels. A change that makes a playing deck
// repaint its whole panel again shows here.
#include "support/PlayingDecks.h"
#include "support/RepaintRecorder.h"
#include "support/TimerFrames.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/LearnGlowPictures.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MainComponent.h"
#include "ui/playlist/CompactPlayerComponent.h"
#include "support/MainUnderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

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

    // Both decks playing in a window that keeps its picture, its first frame painted.
    struct Scene
    {
        explicit Scene (const juce::File& folder) : decks (main, folder, 60.0), window (main), timers (main)
        {
            window.paintPending();
        }

        // Runs `frames` 60 Hz frames; returns the pixels they repainted.
        double runFrames (int frames)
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

        test::MainUnderTest main;
        test::PlayingDecks decks;
        test::RepaintRecorder window;
        test::TimerFrames timers;
    };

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
    Scene scene (folder);
    ASSERT_TRUE (scene.decks.ready());

    constexpr int frames = 60;
    const auto perFrame = scene.runFrames (frames) / frames;
    // Each frame moves both waveforms' detail areas (about four fifths of the
    // displays), their overview marks and every meter: less than the two whole
    // displays, which repainting them whole (let alone the deck panels) costs.
    EXPECT_GT (perFrame, 0.0);
    EXPECT_LT (perFrame, 0.9 * waveformPixels (scene.main)) << "pixels a frame: " << perFrame;
}

// What the window keeps after frames of repainting only what moved is what a
// fresh paint of everything shows, through play, pause, a return to the start and
// a seek: a change the repaint areas miss would stay on screen. The renderer may
// round a pixel on the edge of a repainted area by a level or two; a stale picture
// differs by far more.
TEST_F (PlayingRepaint, KeptPictureMatchesAFreshPaint)
{
    Scene scene (folder);
    ASSERT_TRUE (scene.decks.ready());

    const std::pair<const char*, std::function<void (AudioFilePlayer&)>> steps[] = {
        { "playing", [] (AudioFilePlayer&) {} },
        { "paused", [] (AudioFilePlayer& p) { p.stop(); } },
        { "playing again", [] (AudioFilePlayer& p) { p.play(); } },
        { "back at the start", [] (AudioFilePlayer& p) { p.stopAndReturnToStart(); } },
        { "sought while still", [] (AudioFilePlayer& p) { p.seek (30.0); } },
        { "playing from there", [] (AudioFilePlayer& p) { p.play(); } },
    };
    for (const auto& [name, step] : steps)
    {
        step (scene.main.engine.deck1Player);
        step (scene.main.engine.deck2Player);
        scene.runFrames (30);
        // A change made off the frames (a deck's fade ending on its own timer, the
        // read-ahead thread) between the last tick and the fresh paint is taken by
        // the next tick; what a missed repaint area leaves behind stays.
        auto differing = test::countDifferentPixels (scene.window.picture(), scene.window.freshPicture(), 2);
        for (int extra = 0; differing != 0 && extra < 3; ++extra)
        {
            scene.runFrames (1);
            differing = test::countDifferentPixels (scene.window.picture(), scene.window.freshPicture(), 2);
        }
        EXPECT_EQ (differing, 0) << name;
    }
}
// While a learn mode waits, each glowing control shows a kept picture of
// itself and of what lies beneath it: what moves beneath and beside it on the
// playing decks (waveforms, meters, clocks) still shows as a live paint of
// the face at the same pulse shows it.
TEST_F (PlayingRepaint, LearnGlowPicturesMatchALivePaintWhileTheDecksPlay)
{
    for (const auto midi : { true, false })
    {
        SCOPED_TRACE (midi ? "MIDI learn" : "key assign");
        Scene scene (folder);
        ASSERT_TRUE (scene.decks.ready());
        auto& button = midi ? scene.main.header.midiLearnButton : scene.main.header.keyAssignButton;
        button.setToggleState (true, juce::dontSendNotification);
        button.onClick();
        const ScopedLearnPulse at (0.6f);
        scene.runFrames (300);   // the ticks that draw every glowing control's pictures
        // As above, a change made off the frames is taken by the next one.
        auto differing = -1;
        for (int extra = 0; differing != 0 && extra < 4; ++extra)
        {
            scene.runFrames (1);
            const auto shown = scene.window.picture().createCopy();
            LearnGlowKeeper::takeOff (scene.main);
            differing = test::countDifferentPixels (shown, scene.window.freshPicture(), 6);
        }
        EXPECT_EQ (differing, 0);
        button.setToggleState (false, juce::dontSendNotification);
        button.onClick();
    }
}

// The program's look, counting which controls it draws.
struct CountingLook final : RudovEzezareLookAndFeel
{
    std::map<juce::Component*, int> drawn;
    void drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& c, bool highlighted, bool down) override
    {
        ++drawn[&b];
        RudovEzezareLookAndFeel::drawButtonBackground (g, b, c, highlighted, down);
    }
    void drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float minPos, float maxPos,
                           juce::Slider::SliderStyle style, juce::Slider& s) override
    {
        ++drawn[&s];
        RudovEzezareLookAndFeel::drawLinearSlider (g, x, y, w, h, pos, minPos, maxPos, style, s);
    }
    void drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float start, float end,
                           juce::Slider& s) override
    {
        ++drawn[&s];
        RudovEzezareLookAndFeel::drawRotarySlider (g, x, y, w, h, pos, start, end, s);
    }
    // A label, with the text each drawing showed.
    std::map<juce::Label*, std::vector<juce::String>> labels;
    void drawLabel (juce::Graphics& g, juce::Label& label) override
    {
        labels[&label].push_back (label.getText());
        RudovEzezareLookAndFeel::drawLabel (g, label);
    }
};

// While a learn mode waits and both decks play, the clocks, lamps and meters
// that repaint beside and beneath the glowing controls, and the playlist's
// tick, leave the glowing controls' pictures standing: once drawn, no glowing
// control that stands still is drawn again, tick after tick, nor a label that
// a tick repaints beside them.
TEST_F (PlayingRepaint, LearnTicksDrawNoStillControlAgainWhileTheDecksPlay)
{
    for (const auto midi : { true, false })
    {
        SCOPED_TRACE (midi ? "MIDI learn" : "key assign");
        Scene scene (folder);
        ASSERT_TRUE (scene.decks.ready());
        CountingLook look;
        auto& programLook = juce::LookAndFeel::getDefaultLookAndFeel();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        auto& button = midi ? scene.main.header.midiLearnButton : scene.main.header.keyAssignButton;
        button.setToggleState (true, juce::dontSendNotification);
        button.onClick();
        scene.runFrames (300);   // the ticks that draw every glowing control's pictures
        look.drawn.clear();
        look.labels.clear();
        scene.runFrames (60);   // six learn ticks
        for (const auto& [control, times] : look.drawn)
            if (isLearnHighlightTarget (*control, dynamic_cast<juce::Slider*> (control) != nullptr))
                ADD_FAILURE() << control->getName() << " (" << control->getComponentID() << ") at "
                              << scene.main.getLocalArea (control, control->getLocalBounds()).toString() << " drawn "
                              << times << " times";
        // Nor is a label beside them whose text stands still (a knob's name or
        // readout); a clock's is drawn as it changes.
        for (const auto& drawnLabel : look.labels)
        {
            const auto* label = drawnLabel.first;
            const auto& texts = drawnLabel.second;
            if (std::count (texts.begin(), texts.end(), label->getText()) == (std::ptrdiff_t) texts.size())
                ADD_FAILURE() << "label '" << label->getText() << "' at "
                              << scene.main.getLocalArea (label, label->getLocalBounds()).toString() << " drawn "
                              << texts.size() << " times";
        }
        button.setToggleState (false, juce::dontSendNotification);
        button.onClick();
        juce::LookAndFeel::setDefaultLookAndFeel (&programLook);
    }
}

// The compact player covers the full-control face while both decks play: the
// hidden face's deck ticks, waveforms and meters do no work and ask for no
// repaint (each used to repaint the player over it, frame after frame), and
// the player's own tick repaints only its display and meter, never its header,
// volume, preset box or buttons.
TEST_F (PlayingRepaint, TheHiddenFaceDoesNoWorkUnderTheCompactPlayer)
{
    Scene scene (folder);
    ASSERT_TRUE (scene.decks.ready());
    scene.main.setCompactMode (true);
    auto* player = scene.main.compact.player.get();
    ASSERT_NE (player, nullptr);
    player->timerCallback();
    scene.window.paintPending();

    auto& deck = *scene.main.deck1Panel;
    const auto title = deck.fileNameLabel.getText();
    EXPECT_EQ (scene.runFrames (60), 0.0) << "the full face's timers repainted under the player";
    EXPECT_EQ (deck.fileNameLabel.getText(), title) << "a hidden deck followed its player";
    EXPECT_FALSE (deck.vuMeter.isMoving()) << "a hidden deck fed its meter";
    for (const auto& meter : scene.main.crossoverPanel->meters)
        EXPECT_FALSE (meter.isMoving()) << "a hidden crossover band meter kept its frames";

    const auto header = juce::Rectangle<int> (0, 0, player->getWidth(), 32);
    for (int tick = 0; tick < 24; ++tick)
    {
        scene.decks.render (41.0);
        player->timerCallback();
        EXPECT_FALSE (scene.window.pending().intersects (header)) << tick;
        EXPECT_FALSE (scene.window.pending().intersects (player->volume.area)) << tick;
        EXPECT_FALSE (scene.window.pending().intersects (player->eqPresets.nameArea)) << tick;
        EXPECT_FALSE (scene.window.pending().intersects (player->playButton.getBounds())) << tick;
        scene.window.paintPending();
    }

    // Back on the full face, the decks catch up at their first tick.
    scene.main.setCompactMode (false);
    scene.runFrames (3);
    EXPECT_NE (deck.fileNameLabel.getText(), title);
    // and the crossover's band meters show the sound again at once.
    int lit = 0;
    for (const auto& meter : scene.main.crossoverPanel->meters)
        lit += meter.isMoving() && meter.level > 0.0f ? 1 : 0;
    EXPECT_GT (lit, 0) << "no band meter came back with the face";
}
}   // namespace
