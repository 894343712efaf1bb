/*
 * Plays timelines of a station's health into the failover rule and checks when it first asks to
 * give way. Time is only a number handed over in steps of 100 ms, so cases of several minutes need
 * no waiting and each answer is a multiple of 100, or -1.
 */
#include "engine/RadioDecoder.h"

#include <gtest/gtest.h>

namespace
{
struct Tick
{
    double atMs;
    RadioHealth health;
};

// Runs the main component's 100 ms check over a timeline (the last state holds
// until the next entry) and returns when it first asks for a failover, or -1.
double firstFailoverMs (const std::vector<Tick>& timeline, double endMs)
{
    RadioFailoverRule rule;
    rule.restart (0.0);
    size_t next = 0;
    RadioHealth now;
    for (double t = 0.0; t <= endMs; t += 100.0)
    {
        // Entries must be in ascending order. Those due are taken in before the rule is asked, so
        // a change at 500 already counts in the check at 500.
        while (next < timeline.size() && timeline[next].atMs <= t)
            now = timeline[next++].health;
        if (rule.shouldFailOver (now, t))
            return t;
    }
    return -1.0;
}

constexpr RadioHealth connecting { false, false, false, 0.0f };
constexpr RadioHealth failed { false, false, true, 0.0f };
constexpr RadioHealth buffering { true, false, false, 0.0f };
constexpr RadioHealth playingHealth { true, true, false, 0.0f };
}   // namespace

TEST (RadioFailoverRule, GivesWayOnlyWhenTheStationIsReallyUnavailable)
{
    struct Case
    {
        const char* what;
        std::vector<Tick> timeline;
        double expectedMs;
    };
    // The 25 s figures fit a wait that must be exceeded, counted from the last check that saw the
    // station play: from 0 that is first so at 25100, from 299900 at 325000.
    const Case cases[] = {
        { "an open failed: after the 6 s grace", { { 0, connecting }, { 500, failed } }, 6000 },
        { "an open failed late", { { 0, playingHealth }, { 60000, failed } }, 60000 },
        { "never connects: 25 s", { { 0, connecting } }, 25100 },
        { "connects but never buffers: 25 s", { { 0, connecting }, { 2000, buffering } }, 25100 },
        { "plays for 5 min, then a 2 s reconnect", { { 0, playingHealth }, { 300000, connecting }, { 301000, buffering }, { 302000, playingHealth } }, -1 },
        { "plays for 5 min, then never back", { { 0, playingHealth }, { 300000, connecting } }, 325000 },
        { "plays, then stalls while buffering", { { 0, playingHealth }, { 100000, buffering } }, 125000 },
        { "15 s of silence while playing", { { 0, playingHealth }, { 30000, { true, true, false, 15.0f } } }, 30000 },
        { "14.9 s of silence", { { 0, playingHealth }, { 30000, { true, true, false, 14.9f } } }, -1 },
        { "15 s of silence, reconnecting", { { 0, playingHealth }, { 30000, { false, false, false, 15.0f } } }, 30000 },
        { "15 s of silence, rebuffering", { { 0, playingHealth }, { 30000, { true, false, false, 15.0f } } }, 30000 },
        { "plays throughout", { { 0, buffering }, { 3000, playingHealth } }, -1 },
    };
    // Ends well after the latest expected failover at 325000. Exact comparison works because sums
    // of whole hundreds are exact in a double.
    for (const auto& c : cases)
        EXPECT_EQ (firstFailoverMs (c.timeline, 400000.0), c.expectedMs) << c.what;
}
