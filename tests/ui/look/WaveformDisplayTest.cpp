#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"
#include "platform/BrowserLauncher.h"
#include "support/MessageLoop.h"
#include "support/RepaintRecorder.h"
#include "support/TimeAllowance.h"
#include "support/TimerFrames.h"
#include "ui/look/DeckThumbnail.h"
#include "ui/look/Palette.h"
#include "ui/look/WaveformDisplay.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int width = 408;   // a detail area 400 wide
constexpr int height = 140;

// A deck player with a loaded, started track, its thumbnail and a display on them.
struct DeckDisplay
{
    test::Deck deck;
    DeckThumbnail thumbnail { deck.player };
    std::unique_ptr<WaveformDisplay> display;
    std::vector<double> seeks;
    int spinStarts = 0, spinStops = 0;
    test::ThreadMoment spinStop;   // on the message thread

    DeckDisplay (double seconds, bool analyse) : DeckDisplay (test::toneFile (100.0, seconds), analyse) {}

    DeckDisplay (const juce::AudioBuffer<float>& audio, bool analyse)
    {
        const auto file = test::writeWavFile ("track.wav", audio);
        EXPECT_TRUE (deck.start (file));
        thumbnail.showPlayerFile();
        EXPECT_TRUE (test::runMessageLoopUntil ([this] { return thumbnail.get().isFullyLoaded(); }, 10000));
        display = std::make_unique<WaveformDisplay> (&thumbnail.get(), &deck.player);
        display->setBounds (0, 0, width, height);
        // The first mouse event a test makes creates the desktop, which asks the
        // display server about its screens: on a busy shared display that can
        // take hundreds of milliseconds, so it happens here, before any gesture
        // is timed.
        juce::Desktop::getInstance().getMainMouseSource();
        display->onSeek = [this] (double t) { seeks.push_back (t); };
        display->onSpinStart = [this] { ++spinStarts; };
        display->onSpinStop = [this] {
            ++spinStops;
            spinStop = test::ThreadMoment::now();
        };
        if (analyse)
        {
            display->startColourAnalysis (deck.player.getCurrentPath(), deck.player.getFormatManager());
            EXPECT_TRUE (test::runMessageLoopUntil ([this] { return display->hasAnalysis(); }, 10000));
        }
    }

    void click (float x, float y)
    {
        display->mouseDown (test::mouseAt (*display, { x, y }));
        display->mouseUp (test::mouseAt (*display, { x, y }, juce::ModifierKeys::leftButtonModifier, { x, y }));
    }

    void drag (float fromX, float toX, float y)
    {
        display->mouseDown (test::mouseAt (*display, { fromX, y }));
        display->mouseDrag (test::mouseAt (*display, { toX, y }, juce::ModifierKeys::leftButtonModifier, { fromX, y }, 1, true));
    }
};
}   // namespace

TEST (WaveformDisplay, ClicksSeekInTheWholeTrackWithoutAnalysis)
{
    DeckDisplay rig (20.0, false);
    rig.click (102.0f, 50.0f);
    ASSERT_EQ (rig.seeks.size(), 1u);
    EXPECT_NEAR (rig.seeks[0], 102.0 / width * 20.0, 0.01);
}

TEST (WaveformDisplay, StripClickSeeksProportionallyAndAboveItInsideTheWindow)
{
    DeckDisplay rig (40.0, true);
    const auto position = rig.deck.player.getPositionSeconds();
    ASSERT_LT (position, 1.0);

    rig.click (4.0f + 100.0f, height - 10.0f);   // a quarter into the strip
    rig.click (width / 2.0f, 50.0f);             // the middle of the 7 s window [0, 7]
    rig.click (width + 30.0f, height - 2.0f);    // beyond the end: clamped
    ASSERT_EQ (rig.seeks.size(), 3u);
    EXPECT_NEAR (rig.seeks[0], 10.0, 0.01);
    EXPECT_NEAR (rig.seeks[1], 3.5, 0.01);
    EXPECT_DOUBLE_EQ (rig.seeks[2], 40.0);

    // A drag inside the strip seeks as it goes; a small drag above it still clicks.
    rig.drag (104.0f, 204.0f, height - 10.0f);
    ASSERT_EQ (rig.seeks.size(), 4u);
    EXPECT_NEAR (rig.seeks[3], 20.0, 0.01);
    rig.drag (200.0f, 197.0f, 50.0f);
    rig.display->mouseUp (test::mouseAt (*rig.display, { 197.0f, 50.0f }, {}, { 200.0f, 50.0f }, 1, true));
    EXPECT_EQ (rig.seeks.size(), 5u);
    EXPECT_EQ (rig.spinStarts, 0);
}

TEST (WaveformDisplay, FastDragLeftSpinsAndEndsAfter400To2000Ms)
{
    // The spin begins inside drag(), after `started`: however long the machine
    // keeps this thread from a core in between, the stop can only come the spin's
    // length after `started` or later. The lower limits keep 1 ms in hand for the
    // display's clock, which counts whole microseconds.
    struct Case
    {
        float distance;
        double minMs, maxMs;
    };
    for (const auto c : { Case { 20.0f, 399.0, 900.0 }, Case { 100.0f, 799.0, 1300.0 }, Case { 380.0f, 1999.0, 2600.0 } })
    {
        SCOPED_TRACE (c.distance);
        DeckDisplay rig (20.0, true);
        const auto started = test::ThreadMoment::now();
        rig.drag (width - 10.0f, width - 10.0f - c.distance, 50.0f);
        EXPECT_EQ (rig.spinStarts, 1);
        EXPECT_TRUE (rig.display->isSpinning());
        // More dragging during the spin neither seeks nor spins again.
        rig.drag (width - 10.0f, 10.0f, 50.0f);
        rig.display->mouseDrag (test::mouseAt (*rig.display, { 5.0f, 50.0f }, {}, { width - 10.0f, 50.0f }, 1, true));
        EXPECT_EQ (rig.spinStarts, 2);   // the second press began a new gesture
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.spinStops >= 1; }, 3000));
        EXPECT_GE (rig.spinStop.wallMs - started.wallMs, c.minMs);
        // A busy machine may keep the message thread from a core when the stop is
        // due: that wait is the machine's, not the display's.
        EXPECT_LE (test::lessRunDelayMs (started, rig.spinStop), c.maxMs);
        rig.display->mouseUp (test::mouseAt (*rig.display, { 5.0f, 50.0f }, {}, { width - 10.0f, 50.0f }, 1, true));
        EXPECT_TRUE (rig.seeks.empty());
        test::runMessageLoopUntil ([&] { return rig.spinStops >= 2; }, 3000);
    }
}

TEST (WaveformDisplay, SpinEndIsDroppedWhenTheDisplayIsGone)
{
    DeckDisplay rig (20.0, true);
    rig.drag (300.0f, 200.0f, 50.0f);
    ASSERT_EQ (rig.spinStarts, 1);
    rig.display.reset();
    test::runMessageLoopFor (1100);
    EXPECT_EQ (rig.spinStops, 0);
}

TEST (WaveformDisplay, GesturesOnADisplayTooSmallToDrawDoNothing)
{
    for (const auto size : { juce::Point<int> (19, 140), juce::Point<int> (8, 140), juce::Point<int> (0, 0),
                             juce::Point<int> (408, 39) })
    {
        DeckDisplay rig (20.0, true);
        rig.display->setSize (size.x, size.y);
        rig.click (4.0f, 2.0f);
        rig.drag (6.0f, 0.0f, 2.0f);
        rig.display->mouseWheelMove (test::mouseAt (*rig.display, {}), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
        EXPECT_TRUE (rig.seeks.empty());
        EXPECT_EQ (rig.spinStarts, 0);
        EXPECT_EQ (rig.display->getZoomSeconds(), 7.0);
        test::paintToImage (*rig.display);
    }
    // At the smallest size that draws, every seek lies inside the track.
    DeckDisplay rig (20.0, true);
    rig.display->setSize (20, 40);
    for (const auto x : { -50.0f, 0.0f, 3.0f, 4.0f, 10.0f, 19.0f, 500.0f })
        for (const auto y : { 0.0f, 7.0f, 8.0f, 39.0f })
            rig.click (x, y);
    for (const auto t : rig.seeks)
        EXPECT_TRUE (std::isfinite (t) && t >= 0.0 && t <= 20.0) << t;
}

TEST (WaveformDisplay, WheelZoomStaysBetween2And60Seconds)
{
    DeckDisplay rig (120.0, true);
    const juce::MouseWheelDetails up { 0.0f, 0.5f, false, false, false };
    const juce::MouseWheelDetails down { 0.0f, -0.5f, false, false, false };
    rig.display->mouseWheelMove (test::mouseAt (*rig.display, {}), up);
    EXPECT_NEAR (rig.display->getZoomSeconds(), 5.6, 1.0e-9);
    for (int i = 0; i < 30; ++i)
        rig.display->mouseWheelMove (test::mouseAt (*rig.display, {}), up);
    EXPECT_EQ (rig.display->getZoomSeconds(), 2.0);
    for (int i = 0; i < 30; ++i)
        rig.display->mouseWheelMove (test::mouseAt (*rig.display, {}), down);
    EXPECT_EQ (rig.display->getZoomSeconds(), 60.0);
    test::paintToImage (*rig.display);
}

TEST (WaveformDisplay, NearTheEndWhilePlayingTheFrameBlinksRedWithTheSecondsLeft)
{
    Palette::restoreInitialState();
    DeckDisplay rig (40.0, true);
    rig.deck.player.seek (30.5);
    rig.deck.render (48000, 5);
    const auto left = 40.0 - rig.deck.player.getPositionSeconds();
    ASSERT_GT (left, 0.0);
    ASSERT_LE (left, 25.0);

    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.display->isBlinkOn(); }, 1000));
    const auto red = juce::Colour (Palette::getColour (Palette::red));
    auto image = test::paintToImage (*rig.display);
    const juce::Rectangle<int> secondsBox (width - 40, 2, 36, 14);
    EXPECT_GT (test::countPixelsNear (image, secondsBox, red, 40), 8);
    EXPECT_GT (test::countPixelsNear (image, { 0, height / 2, 2, 10 }, red, 60), 5);   // the thick red frame

    // It blinks: off again within a few frames.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! rig.display->isBlinkOn(); }, 1000));

    // Paused: no warning at all.
    rig.deck.player.stop();
    rig.deck.render (4800);
    test::runMessageLoopFor (200);
    EXPECT_FALSE (rig.display->isBlinkOn());
    image = test::paintToImage (*rig.display);
    EXPECT_EQ (test::countPixelsNear (image, secondsBox, red, 40), 0);
}

TEST (WaveformDisplay, RadioScreenTickerAndSupportButton)
{
    WaveformDisplay display (nullptr, nullptr);
    display.setBounds (0, 0, 420, 140);
    display.setRadioInfo (true, "Tarn FM", "", "", "Tarn FM");
    EXPECT_EQ (display.getShownTicker(), ">>  You are listening to Tarn FM  --  24/7 Live          ");
    display.setRadioInfo (true, "Now: a tune", "", "Custom ticker   ", "");
    EXPECT_EQ (display.getShownTicker(), "Custom ticker   ");

    std::vector<juce::String> opened;
    BrowserLauncher::setOpener ([&opened] (const juce::String& page) {
        opened.push_back (page);
        return true;
    });
    test::paintToImage (display);
    const auto button = display.getSupportButtonArea();
    EXPECT_EQ (button, juce::Rectangle<int> (420 - 232, 140 - 38, 220, 28));

    // No page of its own: the first station's page.
    display.setStations (StationTable ({ Station { "", "One", "https://one.example/support", "" },
                                         Station { "", "Two", "https://two.example/support", "" },
                                         Station { "", "Three", "", "" } }));
    display.mouseDown (test::mouseAt (display, button.getCentre().toFloat()));
    display.setRadioInfo (true, "Tarn FM", "https://tarn.example/give", "", "");
    display.mouseDown (test::mouseAt (display, button.getCentre().toFloat()));
    display.mouseDown (test::mouseAt (display, { 20.0f, 20.0f }));   // outside the button
    BrowserLauncher::setOpener ({});
    ASSERT_EQ (opened.size(), 2u);
    EXPECT_EQ (opened[0], "https://one.example/support");
    EXPECT_EQ (opened[1], "https://tarn.example/give");

    // The real launcher never hands an empty address to the system.
    EXPECT_FALSE (BrowserLauncher::openPage (""));
}

namespace
{
// The mean colour of `columns` of `image` along row y.
juce::Colour meanAlongRow (const juce::Image& image, const std::vector<int>& columns, int y)
{
    double r = 0, g = 0, b = 0;
    for (const auto x : columns)
    {
        const auto c = image.getPixelAt (x, y);
        r += c.getRed(), g += c.getGreen(), b += c.getBlue();
    }
    const auto n = juce::jmax (1.0, (double) columns.size());
    return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
}

// Forty seconds of 0.3 s bursts of a low tone with silences between, so the
// waveform's columns differ along the track.
juce::AudioBuffer<float> burstTrack()
{
    auto audio = test::toneFile (100.0, 40.0);
    const auto burst = (int) (test::fileRate * 0.3);
    for (int silence = burst; silence < audio.getNumSamples(); silence += 2 * burst)
        audio.clear (silence, juce::jmin (burst, audio.getNumSamples() - silence));
    return audio;
}

double distance (juce::Colour a, juce::Colour b)
{
    const auto d = [] (int x, int y) { return double (x - y) * double (x - y); };
    return std::sqrt (d (a.getRed(), b.getRed()) + d (a.getGreen(), b.getGreen()) + d (a.getBlue(), b.getBlue()));
}
}   // namespace

// The played part is dimmed so the eye finds the playhead, but it stays a
// coloured waveform on its ground in every theme: under the light theme it
// washed out to a flat grey, the same as its ground.
TEST (WaveformDisplay, PlayedPartStaysAColouredWaveformInEveryTheme)
{
    // Half-second bursts of a low tone with silences between, so the ground shows between the bars.
    auto audio = test::toneFile (100.0, 20.0);
    const auto half = (int) (test::fileRate / 2);
    for (int start = half; start < audio.getNumSamples(); start += 2 * half)
        audio.clear (start, juce::jmin (half, audio.getNumSamples() - start));
    DeckDisplay rig (audio, true);
    rig.deck.player.seek (10.25);
    for (int block = 0; block < 400 && rig.deck.player.getPositionSeconds() < 10.25; ++block)
        rig.deck.render (480, 1);
    ASSERT_GE (rig.deck.player.getPositionSeconds(), 10.25);
    const auto view = 7.0, first = rig.deck.player.getPositionSeconds() - view / 2.0;
    const auto detailWidth = width - 8;
    const auto xAt = [&] (double seconds) { return 4 + (int) ((seconds - first) / view * detailWidth); };
    // Columns well inside a burst or a silence, in the played half and the half to come.
    std::vector<int> playedBars, playedGround, comingBars, comingGround;
    for (double t = std::ceil (first * 2.0) / 2.0; t + 0.5 < first + view; t += 0.5)
    {
        const auto burst = std::fmod (t, 1.0) < 0.25;
        const auto played = t + 0.5 < first + view / 2.0;
        const auto coming = t > first + view / 2.0;
        for (auto x = xAt (t + 0.15); x < xAt (t + 0.35); ++x)
        {
            if (played)
                (burst ? playedBars : playedGround).push_back (x);
            if (coming)
                (burst ? comingBars : comingGround).push_back (x);
        }
    }
    ASSERT_FALSE (playedBars.empty() || playedGround.empty() || comingBars.empty() || comingGround.empty());
    const auto row = 6 + (height - 12 - 32) / 4;   // halfway up the upper half of the bars, off the grid's middle line

    for (int theme = 0; theme <= 5; ++theme)
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        const auto image = test::paintToImage (*rig.display);
        const auto bar = meanAlongRow (image, playedBars, row), ground = meanAlongRow (image, playedGround, row);
        const auto comingBar = meanAlongRow (image, comingBars, row), comingGroundColour = meanAlongRow (image, comingGround, row);
        // The played bars stand apart from their ground and keep their colour,
        // dimmer than the bars still to come.
        EXPECT_GE (distance (bar, ground), 20.0) << bar.toDisplayString (false) << " on " << ground.toDisplayString (false);
        EXPECT_GE (bar.getSaturation(), 0.2f) << bar.toDisplayString (false);
        EXPECT_LT (distance (bar, ground), distance (comingBar, comingGroundColour));
    }
    Palette::restoreInitialState();
}


// A playing deck's detail view keeps pictures that scroll with the waveform and
// lays only the columns that change: after many small moves it must show what a
// display that saw only the first and the last place shows, to the pixel (a grid
// line dragged along with the picture, or a column never laid, would differ).
TEST (WaveformDisplay, DetailAfterManySmallMovesMatchesOneLongMove)
{
    Palette::restoreInitialState();
    DeckDisplay rig (burstTrack(), true);
    // An odd detail width puts the playhead between two pixels, in the column drawn apart.
    rig.display->setBounds (0, 0, width + 1, height);
    WaveformDisplay once (&rig.thumbnail.get(), &rig.deck.player);
    once.setBounds (rig.display->getBounds());
    once.startColourAnalysis (rig.deck.player.getCurrentPath(), rig.deck.player.getFormatManager());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return once.hasAnalysis(); }, 10000));
    rig.deck.player.seek (6.0);
    for (int block = 0; block < 400 && rig.deck.player.getPositionSeconds() < 6.0; ++block)
        rig.deck.render (480, 1);
    ASSERT_GE (rig.deck.player.getPositionSeconds(), 6.0);

    test::paintToImage (*rig.display);
    test::paintToImage (once);
    // About 40 columns in 35 frames: less than the view, so neither draws it whole again.
    for (int frame = 0; frame < 35; ++frame)
    {
        rig.deck.render (960, 1);
        test::paintToImage (*rig.display);
    }
    EXPECT_EQ (test::countDifferentPixels (test::paintToImage (*rig.display), test::paintToImage (once)), 0);
}

// Set aside, the detail and strip views leave the display to draw their areas
// itself, in layers: the waveform blended over the ground and the grid as every
// paint drew it before the detail view kept pictures, the overview strip over the
// display's ground and frame. The views must show that to the pixel: the detail
// through its copies, the columns it lays into them and the few it draws in
// layers (the grid's vertical lines standing still under the scrolling waveform,
// the column under the playhead and the left edge), while the playhead crosses the
// grid in a track's first seconds, while the view scrolls mid-track, after each
// change of theme, and near the end while the red warning blinks.
TEST (WaveformDisplay, DetailAndStripViewsShowWhatTheDisplayDrawsInLayers)
{
    Palette::restoreInitialState();
    DeckDisplay rig (burstTrack(), true);
    // An odd detail width puts the playhead between two pixels mid-track.
    rig.display->setBounds (0, 0, width + 1, height);
    ASSERT_EQ (rig.display->getNumChildComponents(), 2);
    const auto views = { rig.display->getChildComponent (0), rig.display->getChildComponent (1) };
    const auto differences = [&] {
        const auto shown = test::paintToImage (*rig.display);
        for (auto* view : views)
            view->setVisible (false);
        const auto layered = test::paintToImage (*rig.display);
        for (auto* view : views)
            view->setVisible (true);
        return test::countDifferentPixels (shown, layered);
    };
    // The display's own frames, which blink the warning near the end.
    test::TimerFrames timers (*rig.display);

    struct Case
    {
        const char* name;
        double fromSeconds;
        std::vector<int> themes;   // each played for the frames in turn
        int frames;
    };
    const Case cases[] = {
        { "the playhead crossing the grid", 0.3, { 0 }, 60 },
        { "the view scrolling mid-track", 20.0, { 0 }, 30 },
        { "mid-track through every theme", 10.0, { 0, 1, 2, 3, 4, 5 }, 8 },
        { "near the end, the warning blinking", 34.0, { 0 }, 24 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rig.deck.player.seek (c.fromSeconds);
        for (int block = 0; block < 400 && std::abs (rig.deck.player.getPositionSeconds() - c.fromSeconds) > 0.1; ++block)
            rig.deck.render (480, 1);
        ASSERT_NEAR (rig.deck.player.getPositionSeconds(), c.fromSeconds, 0.1);
        int blinks = 0;
        for (const auto theme : c.themes)
        {
            SCOPED_TRACE (theme);
            applyTheme (theme);
            for (int frame = 0; frame < c.frames; ++frame)
            {
                rig.deck.render (960, 1);
                timers.advance (20.0);
                for (auto* view : views)
                    ASSERT_TRUE (view->isVisible());
                blinks += rig.display->isBlinkOn() ? 1 : 0;
                ASSERT_EQ (differences(), 0) << "frame " << frame;
            }
        }
        if (c.fromSeconds > 30.0)
        {
            EXPECT_GT (blinks, 0) << "the warning never showed";
        }
    }
    Palette::restoreInitialState();
}

// What lies behind a display, counting its paints.
struct Behind final : juce::Component
{
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::black);
    }
};

// `rig`'s display played to `seconds` into its track, in front of what lies
// behind it, in a window painted once.
struct PlayingInWindow
{
    DeckDisplay& rig;
    Behind behind;
    std::unique_ptr<test::RepaintRecorder> window;
    std::unique_ptr<test::TimerFrames> timers;

    PlayingInWindow (DeckDisplay& r, double seconds) : rig (r)
    {
        rig.deck.player.seek (seconds);
        for (int block = 0; block < 400 && rig.deck.player.getPositionSeconds() < seconds; ++block)
            rig.deck.render (480, 1);
        EXPECT_GE (rig.deck.player.getPositionSeconds(), seconds);
        behind.setSize (width + 20, height + 20);
        behind.addAndMakeVisible (*rig.display);
        rig.display->setTopLeftPosition (10, 10);
        window = std::make_unique<test::RepaintRecorder> (behind);
        timers = std::make_unique<test::TimerFrames> (behind);
        timers->advance (20.0);
        window->paintPending();
        behind.paints = 0;
    }
    ~PlayingInWindow()
    {
        timers.reset();
        window.reset();
        behind.removeChildComponent (rig.display.get());
    }

    // Plays `frames` 60 Hz frames; the pixels they repainted.
    int playFrames (int frames)
    {
        int repainted = 0;
        for (int frame = 0; frame < frames; ++frame)
        {
            rig.deck.render (800, 1);
            timers->advance (1000.0 / 60.0);
            repainted += window->paintPending();
        }
        return repainted;
    }

    // Pixels of the window that differ from a fresh paint of it. The renderer may
    // round a pixel on the edge of a repainted area by a level or two; a stale
    // picture differs by far more.
    int staleAfterFrames() const { return test::countDifferentPixels (window->picture(), window->freshPicture(), 2); }
};

// Mid-track the playhead stands still while the waveform, the strip's mark and
// its window move a little every frame: the frames repaint those parts alone,
// over their opaque views, and never paint what lies behind the display (on the
// full face a whole deck panel, painted again for a few pixels of the strip).
TEST (WaveformDisplay, MidTrackFramesPaintNothingBehindTheDisplay)
{
    Palette::restoreInitialState();
    DeckDisplay rig (burstTrack(), true);
    // Before the last 25 seconds, where the warning would blink the whole display.
    PlayingInWindow playing (rig, 10.0);
    EXPECT_GT (playing.playFrames (30), 0);
    EXPECT_EQ (playing.behind.paints, 0);
    EXPECT_EQ (playing.staleAfterFrames(), 0);
}

// In a track's first seconds the view stands still and the playhead moves: the
// frames repaint the columns it passes and its marks, not the whole view, and
// what they repaint is all that changed.
TEST (WaveformDisplay, FirstSecondsFramesRepaintTheColumnsThePlayheadPasses)
{
    Palette::restoreInitialState();
    DeckDisplay rig (burstTrack(), true);
    PlayingInWindow playing (rig, 0.5);
    // Half a second: the view starts to move once the playhead reaches its middle, 3.5 s in.
    const auto repainted = playing.playFrames (30);
    EXPECT_GT (repainted, 0);
    EXPECT_LT (repainted, 30 * (width - 8) * (height - 44) / 2);
    EXPECT_EQ (playing.staleAfterFrames(), 0);
}
