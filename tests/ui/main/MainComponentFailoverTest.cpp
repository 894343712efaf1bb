#include "ui/main/RadioControlRig.h"

#include "engine/RadioRig.h"
#include "platform/FfmpegTestFiles.h"
#include "support/ScriptedHttpServer.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Open = test::SteeredStation::Open;

struct FailoverCase
{
    const char* what;
    int row;
    Open open;
    std::function<bool (test::RadioControl&)> ready;   // the station has reached the state to judge
    double quietAtMs, failsAtMs;
    std::function<void (test::RadioControl&)> beforeQuiet = [] (test::RadioControl&) {}, beforeFail = [] (test::RadioControl&) {};
};

bool openFailed (test::RadioControl& r) { return r.main.engine.radio.connectFailed.load(); }
bool opening (test::RadioControl& r) { return r.station.opens.load() > 0; }
bool connected (test::RadioControl& r) { return r.main.engine.radio.connected.load(); }
bool buffered (test::RadioControl& r) { return r.main.engine.radio.buffered.load(); }

void expectNotice (test::RadioControl& r, const FailoverCase& c, double failedAtMs)
{
    const auto failed = test::testStation (c.row), next = test::testStation ((c.row + 1) % 3);
    EXPECT_EQ (r.main.core.radio.failoverStation, (c.row + 1) % 3);
    EXPECT_DOUBLE_EQ (r.main.core.radio.failoverTime, failedAtMs + 6500.0);
    EXPECT_TRUE (r.main.core.radio.on);
    EXPECT_FALSE (r.main.engine.radioMode.load());
    EXPECT_FALSE (r.main.engine.radio.isRunning());
    EXPECT_TRUE (r.deck.radioOn);
    EXPECT_EQ (r.deck.name, "STATION UNAVAILABLE");
    EXPECT_EQ (r.deck.page, failed.supportPage);
    EXPECT_EQ (r.deck.ticker, "");
    EXPECT_EQ (r.deck.stationText, failed.name + " is currently unavailable. We will automatically switch you to "
                                       + next.name + ". We apologize for the inconvenience.");
    ASSERT_NE (r.main.compact.player, nullptr);
    EXPECT_EQ (r.main.compact.player->switchingNotice, failed.name + " unavailable - switching to " + next.name);
    EXPECT_DOUBLE_EQ (r.main.compact.player->switchingNoticeUntil, failedAtMs + 6500.0);
}
}   // namespace

// Each station is judged on the radio clock from its start: a failed open after
// 6 s, no connection or no buffer for 25 s, 15 s of silence while playing. The
// notice then stands for 6.5 s before the next row (after row 2, row 0) plays.
TEST (MainComponentFailover, UnavailableStationGivesWayToTheNextAfterTheNotice)
{
    TWH_REQUIRE_DISPLAY();
    const FailoverCase cases[] = {
        { "an open fails", 0, Open::fails, openFailed, 5900.0, 6000.0 },
        { "an open fails on the last row", 2, Open::fails, openFailed, 5900.0, 6000.0 },
        { "never connects", 1, Open::hangs, opening, 24900.0, 25100.0 },
        { "connects but never buffers", 0, Open::staysEmpty, connected, 24900.0, 25100.0 },
        { "15 s of silence while playing", 0, Open::plays, buffered, 20000.0, 20100.0,
          [] (test::RadioControl& r) { r.playFor (14.5); }, [] (test::RadioControl& r) { r.playFor (0.6); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::RadioControl r;
        r.main.setCompactMode (true);
        r.station.open = c.open;
        r.station.amplitude = 0.0f;
        r.main.startRadioStation (c.row);
        ASSERT_TRUE (test::waitFor ([&] { return c.ready (r); }, 3000));

        c.beforeQuiet (r);
        r.tickAt (c.quietAtMs);
        EXPECT_FALSE (r.main.core.radio.failoverPending);
        EXPECT_EQ (r.main.core.radio.stationIndex, c.row);

        c.beforeFail (r);
        r.tickAt (c.failsAtMs);
        ASSERT_TRUE (r.main.core.radio.failoverPending);
        expectNotice (r, c, c.failsAtMs);

        // The notice stays on deck 1 while the switch is pending.
        r.station.open = Open::hangs;
        r.tickAt (c.failsAtMs + 6400.0);
        EXPECT_TRUE (r.main.core.radio.failoverPending);
        EXPECT_EQ (r.deck.name, "STATION UNAVAILABLE");
        EXPECT_TRUE (r.deck.stationText.contains ("is currently unavailable"));

        r.tickAt (c.failsAtMs + 6500.0);
        const auto next = test::testStation ((c.row + 1) % 3);
        EXPECT_FALSE (r.main.core.radio.failoverPending);
        EXPECT_EQ (r.main.core.radio.stationIndex, (c.row + 1) % 3);
        EXPECT_TRUE (r.main.engine.radioMode.load());
        EXPECT_EQ (r.main.engine.radio.getStationName(), next.name);
        EXPECT_EQ (r.deck.name, next.name);
        EXPECT_EQ (r.deck.stationText, "Connecting...");
        EXPECT_DOUBLE_EQ (r.main.core.radio.startTime, c.failsAtMs + 6500.0);
    }
}

// "Not connected" counts from the last tick that heard the station playing, not
// from its start: a short reconnect late in a set keeps it, a lasting one does not.
TEST (MainComponentFailover, ShortReconnectLateInASetKeepsTheStation)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.main.startRadioStation (0);
    ASSERT_TRUE (test::waitFor ([&] { return buffered (r); }, 3000));
    r.tickAt (300000.0);

    const auto reconnect = [&] (Open how) {
        r.station.open = how;
        r.station.dropConnection = true;
        ASSERT_TRUE (r.playUntil ([&] { return ! connected (r); }));
    };
    reconnect (Open::hangs);
    r.tickAt (301000.0);
    r.station.open = Open::plays;
    ASSERT_TRUE (r.playUntil ([&] { return buffered (r); }));
    r.tickAt (302000.0);
    EXPECT_FALSE (r.main.core.radio.failoverPending);

    reconnect (Open::hangs);
    r.tickAt (326900.0);
    EXPECT_FALSE (r.main.core.radio.failoverPending);
    r.tickAt (327100.0);
    EXPECT_TRUE (r.main.core.radio.failoverPending);
    EXPECT_EQ (r.main.core.radio.failoverStation, 1);
}

namespace
{
// The stream decoder as the program opens it, but with a read time-out of 1 s:
// a stall becomes a reconnect after 1 s of real time instead of 10, so the test
// need not wait. Whether the radio gives way is judged on the test's clock.
RadioDecoderFactory quickToNoticeAStall()
{
    return [real = streamDecoderFactory()] (const StreamDecoder::Options& options, juce::String& whyNot) {
        auto quicker = options;
        quicker.readTimeoutMs = 1000;
        return real (quicker, whyNot);
    };
}
}   // namespace

// A server that sends a few seconds of sound and then stalls: the read time-out
// turns the stall into a reconnect, and the stalled server never answers it.
// The silence counts on through the reconnect, so the station gives way 15 s
// after its last sound, not when the connect time-out gives up.
TEST (MainComponentFailover, StalledServerGivesWayFifteenSecondsAfterItsLastSound)
{
    TWH_REQUIRE_DISPLAY();
    ASSERT_TRUE (StreamDecoder::initialiseNetworking());
    // 5 s of MP3 (3 s to start playing, 2 s more); later connections hang unanswered.
    test::ScriptedHttpServer server ({ true, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: Close", test::mp3Bytes (440.0, 5.0), 0, {}, test::ScriptedHttpServer::Ending::hang, 1 });
    test::RadioControl r (StationTable ({ test::loopbackStation (server.url()), test::testStation (1), test::testStation (2) }));
    r.main.engine.radio.setDecoderFactory (quickToNoticeAStall());
    r.main.startRadioStation (0);
    ASSERT_TRUE (test::waitFor ([&] { return buffered (r); }, 15000));

    // Deck 1 plays on the radio clock, about half a second a step; the clock
    // moves by what was rendered, as the silence count does, and the failover
    // check runs after each step, as the main component's timer would.
    double lastSoundMs = 0.0;
    const auto step = [&] {
        r.clockMs += r.playFor (0.5);
        // The last audible block, wherever in the step it fell: on a fast machine
        // the decoder can run just behind the player, and a step that ends in an
        // underrun still had sound in it.
        const auto silentMs = 1000.0 * r.main.engine.radio.silenceSeconds.load();
        if (silentMs < 500.0)
            lastSoundMs = r.clockMs - silentMs;
        r.main.failOverStation();
    };
    while (r.clockMs - lastSoundMs < 6000.0 && r.clockMs < 30000.0)
        step();
    ASSERT_GT (lastSoundMs, 2000.0);   // the station played before it fell silent
    // The stall has become a reconnect the server never answers.
    ASSERT_TRUE (test::waitFor ([&] { return server.requests() >= 2 && ! connected (r); }, 15000));
    EXPECT_FALSE (r.main.core.radio.failoverPending);

    while (! r.main.core.radio.failoverPending && r.clockMs - lastSoundMs < 30000.0)
        step();
    ASSERT_TRUE (r.main.core.radio.failoverPending);
    // The product sums block lengths in single precision: a millisecond of slack.
    EXPECT_GE (r.clockMs - lastSoundMs, 15000.0 - 1.0);
    EXPECT_LE (r.clockMs - lastSoundMs, 17000.0);
    EXPECT_EQ (r.main.core.radio.failoverStation, 1);
}
