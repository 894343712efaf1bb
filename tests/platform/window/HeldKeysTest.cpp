// A key's own press told from the repeats of a key held down, with the
// server's keymap and the queue of unheard key events scripted.

#include "platform/window/HeldKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct ScriptedHeldKeys
{
    HeldKeys keys;
    std::set<int> serverShowsDown;
    bool eventsWait = false;

    ScriptedHeldKeys()
    {
        keys.serverShowsDown = [this] (int code) { return serverShowsDown.count (code) > 0; };
        keys.keyEventsWait = [this] { return eventsWait; };
    }
};

TEST (HeldKeys, APressStartsAHoldThatRepeatsKeepUntilTheServerShowsTheKeyUp)
{
    ScriptedHeldKeys s;
    s.serverShowsDown = { 'c' };
    EXPECT_TRUE (s.keys.pressed ('C'));
    for (int repeat = 0; repeat < 5; ++repeat)
    {
        EXPECT_FALSE (s.keys.pressed ('C'));
        s.keys.letGoOfKeysUp();   // a repeat's release taken for a real one: the key is still down
    }
    EXPECT_FALSE (s.keys.pressed ('c')) << "either case is the one key";
    EXPECT_TRUE (s.keys.pressed ('x')) << "another key is a press of its own";

    s.serverShowsDown.clear();
    s.keys.letGoOfKeysUp();
    EXPECT_FALSE (s.keys.anyHeld());
    EXPECT_TRUE (s.keys.pressed ('C'));
}

TEST (HeldKeys, NothingIsLetGoWhileKeyEventsWaitToBeHeard)
{
    ScriptedHeldKeys s;
    s.serverShowsDown = { 'c' };
    ASSERT_TRUE (s.keys.pressed ('c'));
    s.serverShowsDown.clear();   // let go, but a repeat's press may still be among the unheard events
    s.eventsWait = true;
    s.keys.letGoOfKeysUp();
    EXPECT_FALSE (s.keys.pressed ('c'));
    s.eventsWait = false;
    s.keys.letGoOfKeysUp();
    EXPECT_TRUE (s.keys.pressed ('c'));
}
}   // namespace
