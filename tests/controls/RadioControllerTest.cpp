// Deck 1's radio without a window: the core's controller against a station the
// test steers, a clock the test sets and a listener that writes down what it hears.
#include "app/HubCore.h"

#include "engine/PlayerRig.h"
#include "engine/RadioRig.h"
#include "support/SteeredStation.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Open = test::SteeredStation::Open;

struct HeardLog final : RadioController::Listener
{
    std::vector<juce::String> heard;
    void radioStationStarting() override { heard.push_back ("starting"); }
    void radioStationStarted (const Station& station) override { heard.push_back ("started " + station.name); }
    void radioStopped() override { heard.push_back ("stopped"); }
    void radioStationFailed (const Station& failed, const Station& next, double nowMs) override
    {
        heard.push_back ("failed " + failed.name + " for " + next.name + " at " + juce::String (nowMs));
    }
};

// The core on the steered station and the test's clock, its radio heard by `log`.
struct RadioRun
{
    RadioRun()
    {
        core.engine.radio.setDecoderFactory (station.factory());
        core.engine.radio.decoderReady = true;   // the device's prepare would set it
        core.radio.setListener (&log);
    }
    ~RadioRun() { core.radio.stop(); }

    test::SteeredStation station;   // outlives the streamer that reads it
    double clockMs = 0.0;
    HeardLog log;
    HubCore core { test::testStations(), [this] { return clockMs; } };
    RadioController& radio = core.radio;
};

void expectOffTheAir (RadioRun& r)
{
    EXPECT_FALSE (r.radio.on);
    EXPECT_FALSE (r.radio.failoverPending);
    EXPECT_EQ (r.radio.stationIndex, 0);
    EXPECT_FALSE (r.core.engine.radioMode.load());
    EXPECT_FALSE (r.core.engine.radio.isRunning());
}
}   // namespace

// A row out of range plays the nearest one; the current one starts again from
// "Connecting...". The listener hears before the start (so a recording can end
// ahead of the cut) and after it.
TEST (RadioController, StartPlaysTheRowOnDeckOneAndTellsAroundIt)
{
    struct Case
    {
        int asked, played;
    };
    for (const auto c : { Case { 1, 1 }, Case { -4, 0 }, Case { 9, 2 } })
    {
        SCOPED_TRACE (c.asked);
        RadioRun r;
        r.station.open = Open::hangs;
        r.clockMs = 1234.0;
        r.radio.startStation (c.asked);
        const auto name = test::testStation (c.played).name;
        EXPECT_TRUE (r.radio.on);
        EXPECT_EQ (r.radio.stationIndex, c.played);
        EXPECT_DOUBLE_EQ (r.radio.startTime, 1234.0);
        EXPECT_TRUE (r.core.engine.radioMode.load());
        EXPECT_TRUE (r.core.engine.radio.isRunning());
        EXPECT_EQ (r.core.engine.radio.getStationName(), name);
        EXPECT_EQ (r.log.heard, (std::vector<juce::String> { "starting", "started " + name }));

        r.radio.startStation (c.played);
        EXPECT_EQ (r.radio.stationIndex, c.played);
        EXPECT_TRUE (r.core.engine.radio.isRunning());
        EXPECT_EQ (r.log.heard.size(), 4u);
    }
}

TEST (RadioController, StopLeavesTheAirAndIsHarmlessWhenIdle)
{
    RadioRun r;
    r.radio.stop();
    expectOffTheAir (r);
    r.station.open = Open::hangs;
    r.radio.startStation (2);
    r.radio.stop();
    expectOffTheAir (r);
    EXPECT_EQ (r.log.heard, (std::vector<juce::String> { "stopped", "starting", "started Test Two", "stopped" }));
}

// Deck 1's station steps wrap round the table in both directions and start
// nothing while the radio is off.
TEST (RadioController, StationStepsWrapRoundTheTableOnlyOnTheAir)
{
    RadioRun r;
    r.station.open = Open::hangs;
    r.radio.startNextStation();
    r.radio.startPreviousStation();
    EXPECT_FALSE (r.radio.on);
    EXPECT_TRUE (r.log.heard.empty());

    r.radio.startStation (0);
    std::vector<int> rows;
    for (const auto forward : { true, true, true, false, false, false })
    {
        if (forward)
            r.radio.startNextStation();
        else
            r.radio.startPreviousStation();
        rows.push_back (r.radio.stationIndex);
        EXPECT_EQ (r.core.engine.radio.getStationName(), test::testStation (rows.back()).name);
    }
    EXPECT_EQ (rows, (std::vector<int> { 1, 2, 0, 2, 1, 0 }));
}

// A playing deck stops as its transport button would: with a vinyl stop in
// vinyl-stop mode, else with the player's fade.
TEST (RadioController, StartingAStationStopsThePlayingDecks)
{
    const auto file = test::writeWavFile ("deck.wav", test::toneFile (440.0, 5.0));
    for (const auto vinylStopMode : { false, true })
    {
        SCOPED_TRACE (vinylStopMode ? "vinyl stop" : "fade");
        RadioRun r;
        r.station.open = Open::hangs;
        auto& engine = r.core.engine;
        engine.prepareToPlay (512, 48000.0);
        engine.vinylStopMode = vinylStopMode;
        for (auto* player : { &engine.deck1Player, &engine.deck2Player })
        {
            ASSERT_TRUE (player->loadFile (file));
            player->play();
            ASSERT_TRUE (player->isPlaying());
        }

        r.radio.startStation (0);
        // Each block once the decks' read-ahead has it, as a device's pace allows:
        // a fade only moves on while its deck is heard.
        const auto render = [&] {
            juce::AudioBuffer<float> device (2, 512);
            for (int block = 0; block < 20; ++block)
            {
                for (auto* player : { &engine.deck1Player, &engine.deck2Player })
                    test::waitForReadAhead (*player);
                engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, 512));
            }
        };
        if (vinylStopMode)
        {
            EXPECT_TRUE (engine.deck1VinylStopActive.load() && engine.deck1StopOnVinylEnd.load());
            EXPECT_TRUE (engine.deck2VinylStopActive.load() && engine.deck2StopOnVinylEnd.load());
            continue;
        }
        render();
        EXPECT_FALSE (engine.deck2Player.isPlaying());
        r.radio.stop();
        render();
        EXPECT_FALSE (engine.deck1Player.isPlaying());
        EXPECT_FALSE (engine.deck1VinylStopActive.load() || engine.deck2VinylStopActive.load());
    }
}

// A deck wound down by the station's start in vinyl-stop mode, close to its
// track's end: the file may reach its end under the wind-down, but that end
// is the stop's, so the playlist's AUTO never follows it with its next entry
// over the radio.
TEST (RadioController, AVinylStopNearATracksEndIsNoTrackEnd)
{
    const auto file = test::writeWavFile ("ending.wav", test::toneFile (440.0, 5.0));
    RadioRun r;
    r.station.open = Open::hangs;
    auto& engine = r.core.engine;
    engine.prepareToPlay (512, 48000.0);
    engine.vinylStopMode = true;
    juce::AudioBuffer<float> device (2, 512);
    const auto render = [&] (int blocks) {
        for (int block = 0; block < blocks; ++block)
        {
            for (auto* player : { &engine.deck1Player, &engine.deck2Player })
                test::waitForReadAhead (*player);
            engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, 512));
            engine.processPendingDeckActions();
        }
    };
    for (auto* player : { &engine.deck1Player, &engine.deck2Player })
    {
        ASSERT_TRUE (player->loadFile (file));
        player->seek (4.9);
        player->play();
    }
    render (4);
    ASSERT_TRUE (engine.deck1Player.isPlaying() && engine.deck2Player.isPlaying());
    const auto ends1 = engine.deck1Player.endsReached.load(), ends2 = engine.deck2Player.endsReached.load();

    r.radio.startStation (0);
    render (48000 * 4 / 512);   // well past the file's end and the wind-down
    EXPECT_FALSE (engine.deck1Player.isPlaying());
    EXPECT_FALSE (engine.deck2Player.isPlaying());
    EXPECT_EQ (engine.deck1Player.endsReached.load(), ends1);
    EXPECT_EQ (engine.deck2Player.endsReached.load(), ends2);
}

// A station whose open fails is judged 6 s after its start; the notice then
// stands 6.5 s on the clock before the next row (after the last, the first) plays.
TEST (RadioController, FailedStationGivesWayToTheNextAfterTheNotice)
{
    RadioRun r;
    r.station.open = Open::fails;
    r.clockMs = 1000.0;
    r.radio.startStation (2);
    ASSERT_TRUE (test::waitFor ([&] { return r.core.engine.radio.connectFailed.load(); }, 3000));

    r.clockMs = 6900.0;
    r.radio.failOver();
    EXPECT_FALSE (r.radio.failoverPending);
    EXPECT_TRUE (r.core.engine.radioMode.load());

    r.clockMs = 7000.0;
    r.radio.failOver();
    EXPECT_TRUE (r.radio.on);
    EXPECT_TRUE (r.radio.failoverPending);
    EXPECT_EQ (r.radio.failoverStation, 0);
    EXPECT_DOUBLE_EQ (r.radio.failoverTime, 13500.0);
    EXPECT_FALSE (r.core.engine.radioMode.load());
    EXPECT_FALSE (r.core.engine.radio.isRunning());
    EXPECT_EQ (r.log.heard.back(), "failed Test Two for Test Zero at 7000");

    r.station.open = Open::hangs;
    r.clockMs = 13499.0;
    r.radio.failOver();
    EXPECT_TRUE (r.radio.failoverPending);
    EXPECT_EQ (r.radio.stationIndex, 2);

    r.clockMs = 13500.0;
    r.radio.failOver();
    EXPECT_FALSE (r.radio.failoverPending);
    EXPECT_EQ (r.radio.stationIndex, 0);
    EXPECT_DOUBLE_EQ (r.radio.startTime, 13500.0);
    EXPECT_TRUE (r.core.engine.radio.isRunning());
    EXPECT_EQ (r.log.heard.back(), "started Test Zero");
}
