// The compact player's end-of-track rule without its window: a deck-1 track
// that plays out steps to the next one 200 ms later, only while the compact
// player is the face on screen.

#include "ui/playlist/CompactTrackEnd.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

namespace
{
using TrackEndFace = CompactTrackEnd::Face;

constexpr TrackEndFace faceShown { true, false, false }, faceHidden { false, false, false };
constexpr double trackEndTickMs = 41.0;

// Plays `seconds` of tone on the deck until it ends by itself.
void playDeckToItsEnd (test::Deck& deck, double seconds)
{
    ASSERT_TRUE (deck.start (test::writeWavFile ("end.wav", test::toneFile (440.0, seconds))));
    const auto ends = deck.player.endsReached.load();
    for (int i = 0; i < 2000 && deck.player.endsReached.load() == ends; ++i)
        deck.render (test::defaultBlock);
    ASSERT_EQ (deck.player.endsReached.load(), ends + 1);
}

struct TrackEndCase
{
    const char* what;
    double seconds;
    TrackEndFace atTheEnd, afterwards;
    int expectedSteps;
};

class CompactTrackEndCases : public ::testing::TestWithParam<TrackEndCase>
{
};

std::string trackEndCaseName (const ::testing::TestParamInfo<TrackEndCase>& param)
{
    return juce::String (param.param.what).removeCharacters (" -,").toStdString();
}

// Ticks every 41 ms over a second from the tick that sees the end, and counts
// the steps and the tick (ms after the end was seen) of the first.
TEST_P (CompactTrackEndCases, StepsOnlyForAnEndTheCompactFaceShows)
{
    const auto c = GetParam();
    test::Deck deck;
    CompactTrackEnd trackEnd (deck.player);
    double now = 1000.0;
    EXPECT_FALSE (trackEnd.tick (now, c.atTheEnd));
    playDeckToItsEnd (deck, c.seconds);

    const double seenAt = now += trackEndTickMs;
    int steps = 0;
    double firstStepAfter = -1.0;
    if (trackEnd.tick (now, c.atTheEnd))
        ++steps;
    for (int i = 0; i < 25; ++i)
    {
        now += trackEndTickMs;
        if (trackEnd.tick (now, c.afterwards) && ++steps == 1)
            firstStepAfter = now - seenAt;
    }
    EXPECT_EQ (steps, c.expectedSteps);
    if (c.expectedSteps > 0)
    {
        EXPECT_EQ (firstStepAfter, 5 * trackEndTickMs) << "the first tick 200 ms after the end";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, CompactTrackEndCases,
    ::testing::Values (TrackEndCase { "compact face shown", 1.0, faceShown, faceShown, 1 },
                       TrackEndCase { "full face shown", 1.0, faceHidden, faceHidden, 0 },
                       TrackEndCase { "ended on the full face then compact shown", 1.0, faceHidden, faceShown, 0 },
                       TrackEndCase { "compact face left before the step", 1.0, faceShown, faceHidden, 0 },
                       TrackEndCase { "radio", 1.0, TrackEndFace { true, true, false }, TrackEndFace { true, true, false }, 0 },
                       TrackEndCase { "playlist AUTO on", 1.0, TrackEndFace { true, false, true }, TrackEndFace { true, false, true }, 0 },
                       TrackEndCase { "half a second or less", 0.45, faceShown, faceShown, 0 }),
    trackEndCaseName);

// The compact face is built on its first use, perhaps long after deck 1's
// tracks have ended on the full face: none of those ends is new to it.
TEST (CompactTrackEnd, EndsBeforeItWasMadeNeverStep)
{
    test::Deck deck;
    playDeckToItsEnd (deck, 1.0);
    CompactTrackEnd trackEnd (deck.player);
    int steps = 0;
    for (int i = 0; i < 25; ++i)
        steps += trackEnd.tick (1000.0 + i * trackEndTickMs, faceShown) ? 1 : 0;
    EXPECT_EQ (steps, 0);
}
}   // namespace
