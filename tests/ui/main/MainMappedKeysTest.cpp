// A mapped key as a performer plays it: the window on the display with the
// keyboard focus, its key events through the window's peer and the mapper's
// poll reading the keymap (scripted), in every order in which the two can meet
// one press. The key plays deck 1's PLAY; every press starts or stops the deck
// once, whether the deck is on cue or not and wherever the pointer rests.

#include "ui/main/MainDeckRig.h"

#include "ui/windows/PeerMouse.h"

#include <set>

namespace
{
using MappedKeys = test::MainDeckTest;

// What happens, in order, during one press of the key.
enum class Step
{
    press,     // the press event reaches the window (auto-repeats too)
    release,   // a release event
    down,      // the keymap shows the key down
    up,        // the keymap shows it up
    poll       // one tick of the mapper's poll
};

struct Order
{
    const char* name;
    std::vector<Step> steps;
};
}   // namespace

TEST_F (MappedKeys, EveryPressStartsOrStopsTheDeckOnceWhateverItsCueAndWhereverThePointerRests)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    m.grabKeyboardFocus();
    ASSERT_TRUE (test::runMessageLoopUntil ([&m] { return m.hasKeyboardFocus (true); }));
    auto* peer = m.getPeer();
    ASSERT_NE (peer, nullptr);
    std::set<int> down;
    m.midiMapper.keyIsDown = [&down] (int code) { return down.count (code) > 0; };
    m.midiMapper.programIsInFront = [] { return true; };
    m.midiMapper.keyEventsWait = [] { return false; };
    m.midiMapper.keyMappings['q'] = "d1_playstop";
    ASSERT_TRUE (m.core.gestures.vinylStopMode);   // a stop is a vinyl stop, as at start

    using S = Step;
    const Order orders[] = {
        { "the event first, the poll seeing the key held", { S::press, S::down, S::poll, S::up, S::release, S::poll } },
        { "the poll first, the event after the poll saw the key go up", { S::down, S::poll, S::up, S::poll, S::press, S::release, S::poll } },
        { "a 12 ms tap between two polls", { S::press, S::release, S::poll } },
        { "the poll seeing it down, the tap ended before its events come", { S::down, S::poll, S::up, S::press, S::release, S::poll } },
        { "held, with the auto-repeat's presses and releases", { S::down, S::press, S::poll, S::release, S::press, S::poll, S::release, S::press, S::up, S::release, S::poll } },
    };
    auto& deck1 = deck (0);
    const juce::Point<float> rests[] = {
        m.getLocalPoint (&deck1.playButton, deck1.playButton.getLocalBounds().getCentre()).toFloat(),   // the button the key plays
        m.getLocalPoint (&deck1.cueButton, deck1.cueButton.getLocalBounds().getCentre()).toFloat(),
        { 700.0f, 6.0f },   // the header's background
    };
    for (const auto onCue : { true, false })
    {
        SCOPED_TRACE (onCue ? "deck 1 on cue, SPLIT L/R" : "no cue");
        engine().cueMode = onCue ? 1 : 0;
        if (deck1.cueButton.getToggleState() != onCue)
            click (deck1.cueButton);
        ASSERT_EQ (engine().cueDeck1.load(), onCue);
        ASSERT_TRUE (player (0).loadFile (wav ("one.wav", 600.0)));
        m.midiMapper.timerCallback();   // the poll has looked since the focus came
        auto playing = false;
        for (const auto& rest : rests)
            for (const auto& order : orders)
            {
                SCOPED_TRACE (juce::String (order.name) + " at " + rest.toString());
                test::peerMove (m, rest);
                for (const auto step : order.steps)
                    switch (step)
                    {
                        case S::press: EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('q'))); break;
                        case S::release: peer->handleKeyUpOrDown (false); break;
                        case S::down: down = { 'q' }; break;
                        case S::up: down.clear(); break;
                        case S::poll: m.midiMapper.timerCallback(); break;
                    }
                playing = ! playing;
                // A second action would start a vinyl stop at once, or start the deck again
                // after its stop: the deck must stand where the one press left it once every
                // stop has come to rest.
                EXPECT_TRUE (renderUntil ([&] { return player (0).isPlaying() == playing; }));
                render (200);
                engine().processPendingDeckActions();
                EXPECT_EQ (player (0).isPlaying(), playing);
                EXPECT_FALSE (engine().deck1VinylStopActive.load());
            }
        if (playing)
        {
            player (0).stop();
            render (20);
        }
    }
}

// A focused button takes Return for a click of its own, before its window
// hears it: a mapped key, and the key that completes an assignment, reach the
// mapper first wherever the focus lies in the window, and the button stays still.
TEST_F (MappedKeys, AFocusedButtonTakesNeitherAMappedKeyNorTheKeyOfAnAssignment)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    auto* peer = m.getPeer();
    ASSERT_NE (peer, nullptr);
    m.midiMapper.keyIsDown = [] (int) { return false; };
    m.midiMapper.programIsInFront = [] { return true; };
    ASSERT_TRUE (player (0).loadFile (wav ("one.wav")));
    auto& play = deck (0).playButton;
    play.grabKeyboardFocus();
    ASSERT_TRUE (test::runMessageLoopUntil ([&play] { return play.hasKeyboardFocus (false); }));
    ASSERT_TRUE (test::runPostedMessages());   // the window hears where the focus went
    const auto returnKey = juce::KeyPress (juce::KeyPress::returnKey);

    m.midiMapper.keyMappings[juce::KeyPress::returnKey] = "d1_phaser";
    EXPECT_TRUE (peer->handleKeyPress (returnKey));
    peer->handleKeyUpOrDown (false);
    EXPECT_TRUE (m.core.deckControls (0).phaserOn());
    EXPECT_FALSE (player (0).isPlaying()) << "PLAY took the key";

    m.midiMapper.startKeyAssign ("d1_rewind");
    EXPECT_TRUE (peer->handleKeyPress (returnKey));
    peer->handleKeyUpOrDown (false);
    EXPECT_EQ (m.midiMapper.keyMappings, (std::map<int, juce::String> { { juce::KeyPress::returnKey, "d1_rewind" } }));
    EXPECT_TRUE (m.core.deckControls (0).phaserOn());
    ASSERT_TRUE (test::runPostedMessages());   // a click the button would have posted
    EXPECT_FALSE (player (0).isPlaying());
    EXPECT_TRUE (play.hasKeyboardFocus (false));
}
