// Choosing a control in KEY ASSIGN or MIDI LEARN, and the key or controller
// that completes the assignment, only assign: the control does not act and
// the sound stays as it was. Every on/off control the key-assign list offers
// (on the decks, the folded sections' strips, an open section and the
// drawers) is chosen by a press at its centre through the window, as a
// performer's hand reaches it.

#include "ui/main/MainDeckRig.h"

#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ExtInputPanel.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/windows/PeerMouse.h"
#include "ui/windows/SettingsDrawer.h"

#include <map>
#include <set>

namespace
{
using LearnOnlyAssigns = test::MainDeckTest;

// Where the face stands before the modes switch on, and the control then chosen.
struct Row
{
    const char* id;
    // Run on the face as the row before left it, so it has to bring its control into view from
    // there.
    std::function<void (MainComponent&)> arrange;
    // Looked up after arrange has run, because the drawers' panels need not exist before that.
    std::function<juce::Component&(MainComponent&)> control;
};

void twoDecks (MainComponent& m) { test::clickAsPerformer (m.header.twoDecksButton); }
void nothing (MainComponent&) {}

// A slide position of 1 is fully out. A drawer that was never made counts as not out.
bool slidOut (const std::unique_ptr<SettingsDrawer>& drawer) { return drawer != nullptr && drawer->slidePosition >= 1.0f; }

// The control shows where its press reaches it: on top at its centre.
bool reachable (MainComponent& m, juce::Component& control)
{
    // Hidden, folded or not yet laid out: such a control has no centre worth pressing.
    if (! control.isShowing() || control.getWidth() < 2 || control.getHeight() < 2)
        return false;
    // The overlay lies over the face and could be found in place of the control, so it is hidden
    // for the lookup and shown again straight after.
    m.learnOverlay.setVisible (false);
    const auto centre = m.getLocalPoint (&control, control.getLocalBounds().getCentre());
    auto* under = m.getComponentAt (centre);
    m.learnOverlay.setVisible (true);
    // The topmost component may be a part inside the control, which is just as good. With nothing
    // under the point both tests are false.
    return under == &control || control.isParentOf (under);
}
}   // namespace

// Each row goes through both modes with real window events. The target's value is read before the
// mode is switched on and compared after the choosing press, its release and the completing key or
// controller, along with both decks' playing state and the siren's trigger.
TEST_F (LearnOnlyAssigns, ChoosingAControlAndCompletingItsAssignmentLeaveItAndTheSoundAsTheyWere)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    // Time moves when the test adds to it, so toasts and lit buttons last exactly as long as the
    // steps below allow.
    double clockMs = 100000.0;
    holdClockAt (clockMs);
    // A deck whose PLAY would start it, on each deck.
    ASSERT_TRUE (player (0).loadFile (wav ("one.wav")));
    ASSERT_TRUE (player (1).loadFile (wav ("two.wav")));
    // The scripted keyboard: the mapper's poll sees a key as held while its code is in this set.
    std::set<int> down;
    m.midiMapper.keyIsDown = [&down] (int code) { return down.count (code) > 0; };
    // Fixed answers, so the poll does not depend on which window the desktop has in front or on
    // events that happen to be queued.
    m.midiMapper.programIsInFront = [] { return true; };
    m.midiMapper.keyEventsWait = [] { return false; };

    // Turns a choice of a part on a player panel into the form a row needs. It takes a plain
    // function pointer, so the lambdas passed to it must not capture anything.
    const auto deck1 = [] (juce::Component& (*part) (PlayerPanel&) ) {
        return [part] (MainComponent& face) -> juce::Component& { return part (*face.deck1Panel); };
    };
    // The order matters, because nothing puts the face back between rows. The controls on the
    // folded sections' strips come before the row that opens delay and reverb, and the drawers
    // come last.
    const Row rows[] = {
        { "d1_playstop", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.playButton; }) },
        { "d1_phaser", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.phaserButton; }) },
        { "d1_phase", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.phaseButton; }) },
        { "d1_dub", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.dubItButton; }) },
        { "d1_throw", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.throwButton; }) },
        { "d1_rewind", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.rewindButton; }) },
        { "d1_filter_on", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.filterOnButton; }) },
        { "d1_filter_step", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.stepButton; }) },
        { "d1_delay_on", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.delaySendButton; }) },
        { "d1_reverb_on", nothing, deck1 ([] (PlayerPanel& p) -> juce::Component& { return p.reverbSendButton; }) },
        { "d2_playstop", twoDecks, [] (MainComponent& face) -> juce::Component& { return face.deck2Panel->playButton; } },
        { "d2_phase", twoDecks, [] (MainComponent& face) -> juce::Component& { return face.deck2Panel->phaseButton; } },
        { "siren_trigger", nothing, [] (MainComponent& face) -> juce::Component& { return face.sirenPanel->triggerButton; } },
        { "siren_hold", nothing, [] (MainComponent& face) -> juce::Component& { return face.sirenPanel->holdButton; } },
        { "delay_on", nothing, [] (MainComponent& face) -> juce::Component& { return face.delayPanel->onButton; } },
        { "reverb_on", nothing, [] (MainComponent& face) -> juce::Component& { return face.reverbPanel->onButton; } },
        { "xover_kill_1", nothing, [] (MainComponent& face) -> juce::Component& { return face.crossoverPanel->collapsedKillButtons[1]; } },
        { "delay_sync",
          [] (MainComponent& face) { face.applySectionRule (ColumnSection::delayReverb, true); },
          [] (MainComponent& face) -> juce::Component& { return face.delayPanel->timeModeSwitch; } },
        { "mic_on", [] (MainComponent& face) { face.showMicSettings(); },
          [] (MainComponent& face) -> juce::Component& { return face.drawers.extInputPanel->micOnButton; } },
        { "mic_mute", [] (MainComponent& face) { face.showMicSettings(); },
          [] (MainComponent& face) -> juce::Component& { return face.drawers.extInputPanel->muteButton; } },
        { "limiter_soft", [] (MainComponent& face) { face.toggleMasterDrawer(); },
          [] (MainComponent& face) -> juce::Component& { return face.drawers.limiterTargetPanel->softButton; } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        row.arrange (m);
        // A drawer that is sliding out moves its controls, so a press at a centre taken too early
        // would miss. The wait passes over a drawer that is missing or not meant to be open.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] {
            return (m.drawers.inputDrawer == nullptr || ! m.drawers.inputDrawer->targetOpen || slidOut (m.drawers.inputDrawer))
                   && (m.drawers.masterDrawer == nullptr || ! m.drawers.masterDrawer->targetOpen || slidOut (m.drawers.masterDrawer))
                   && reachable (m, row.control (m));
        }));
        const auto* target = m.midiMapper.findTarget (row.id);
        ASSERT_NE (target, nullptr);
        // The key 'k' and controller 20 are used again for each row, so from the second row on
        // they already belong to the previous target. Completing an assignment must not set that
        // one off either: a 'k' still playing "d1_playstop" would show in the deck's playing
        // state.
        for (const auto midi : { false, true })
        {
            SCOPED_TRACE (midi ? "MIDI LEARN" : "KEY ASSIGN");
            const auto before = target->getter();
            const auto deck1Plays = player (0).isPlaying(), deck2Plays = player (1).isPlaying();
            test::clickAsPerformer (midi ? m.header.midiLearnButton : m.header.keyAssignButton);
            ASSERT_TRUE (m.core.learn.clickArmed());

            auto& control = row.control (m);
            const auto centre = control.getLocalBounds().getCentre().toFloat();
            test::peerMove (control, centre);
            test::peerPress (control, centre);
            // Checked before the release as well, because some controls act when pressed and
            // others when let go.
            EXPECT_EQ (target->getter(), before) << "the choosing press";
            test::peerRelease (control, centre);
            EXPECT_EQ (target->getter(), before) << "the choosing click";
            if (midi)
            {
                EXPECT_TRUE (m.midiMapper.learning);
                EXPECT_EQ (m.midiMapper.learnTarget, row.id);
                // A button of the controller: pressed, which completes the learn, and let go.
                for (const auto value : { 127, 0 })
                    m.midiMapper.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 20, value));
                // The value 127 completes the learn, and the 0 that follows already meets the new
                // mapping. Both have to be worked off before the value is compared. Channel 1 of
                // the message is "ch 0" in the toast.
                ASSERT_TRUE (test::runPostedMessages());
                EXPECT_EQ (m.learnOverlay.toastText, LearnController::formatParamLabel (row.id) + "  ->  CC 20  ch 0");
            }
            else
            {
                EXPECT_TRUE (m.midiMapper.keyLearning);
                EXPECT_EQ (m.midiMapper.keyLearnTarget, row.id);
                // The key held as its press arrives, read by a poll, let go.
                auto* peer = m.getPeer();
                ASSERT_NE (peer, nullptr);
                // Marked as held before the key event is sent, so the poll that follows finds the
                // key down, as it would under a real finger.
                down = { 'k' };
                EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('k')));
                // Called by hand as one poll. The key is now assigned and still held, and this
                // must not count as a new press of it.
                m.midiMapper.timerCallback();
                EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('k'))) << "a repeat";
                // The key is let go in the set first and then announced to the window, so the next
                // poll sees the release.
                down.clear();
                peer->handleKeyUpOrDown (false);
                m.midiMapper.timerCallback();
                EXPECT_EQ (m.learnOverlay.toastText, LearnController::formatParamLabel (row.id) + "  ->  KEY K");
            }
            EXPECT_EQ (target->getter(), before) << "the completing press";
            EXPECT_EQ (player (0).isPlaying(), deck1Plays);
            EXPECT_EQ (player (1).isPlaying(), deck2Plays);
            EXPECT_FALSE (m.engine.siren.trigger.load());

            // The mode's button goes off after its lit moment, before the next choice.
            holdClockAt (clockMs += 1000.0);
            // Works off what has become due on the held clock. If the mode's button were still
            // lit, the next click on it would switch the mode off instead of on.
            m.core.learn.runDueSteps();
            EXPECT_FALSE (m.header.midiLearnButton.getToggleState() || m.header.keyAssignButton.getToggleState());
        }
    }
}

namespace
{
// A showing control of the face that a press at its centre reaches and that stands for `id`.
juce::Component* reachableControlFor (MainComponent& m, const juce::String& id)
{
    // A named std::function, because the search calls itself for the children. A parent is tested
    // before its children, so the outermost component that stands for the id is the one returned.
    std::function<juce::Component*(juce::Component&)> search = [&] (juce::Component& c) -> juce::Component* {
        if (c.isShowing() && m.clickLearn.resolveControlParamId (&c) == id && reachable (m, c))
            return &c;
        for (auto* child : c.getChildren())
            if (child != &m.learnOverlay)
                if (auto* found = search (*child))
                    return found;
        return nullptr;
    };
    return search (m);
}
}   // namespace

// Every target the key-assign list offers that a control on the face stands
// for is assigned by a click on that control in KEY ASSIGN, whichever way the
// face must be arranged to show it. The targets no control stands for are
// assigned from the list alone.
TEST_F (LearnOnlyAssigns, EveryControlTheKeyAssignListOffersIsAssignedByAClickOnIt)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    std::set<int> down;
    m.midiMapper.keyIsDown = [&down] (int code) { return down.count (code) > 0; };
    m.midiMapper.programIsInFront = [] { return true; };
    m.midiMapper.keyEventsWait = [] { return false; };
    double clockMs = 100000.0;
    holdClockAt (clockMs);

    // Waits for the drawers alone. Whether a particular control can be reached is asked
    // separately, because the first pass looks for many of them at once.
    const auto settled = [&m] {
        return (m.drawers.inputDrawer == nullptr || ! m.drawers.inputDrawer->targetOpen || slidOut (m.drawers.inputDrawer))
               && (m.drawers.masterDrawer == nullptr || ! m.drawers.masterDrawer->targetOpen || slidOut (m.drawers.masterDrawer));
    };
    const auto section = [] (ColumnSection which) {
        return [which] (MainComponent& face) { face.applySectionRule (which, true); };
    };
    // Each arrangement is applied on top of the one before, in the first pass and again for each
    // target later on. The master drawer is therefore toggled only when it is closed; a plain
    // toggle would shut it on the second visit.
    const std::pair<const char*, std::function<void (MainComponent&)>> arrangements[] = {
        { "as it starts", nothing },
        { "two decks", twoDecks },
        { "siren open", section (ColumnSection::siren) },
        { "equaliser open", section (ColumnSection::equaliser) },
        { "delay and reverb open", section (ColumnSection::delayReverb) },
        { "crossover open", section (ColumnSection::crossover) },
        { "mic drawer", [] (MainComponent& face) { face.showMicSettings(); } },
        { "master drawer", [] (MainComponent& face) { if (! face.drawers.masterDrawerOpen()) face.toggleMasterDrawer(); } },
    };
    // Where each target's control first shows.
    std::map<juce::String, size_t> arrangementOf;
    for (size_t a = 0; a < std::size (arrangements); ++a)
    {
        arrangements[a].second (m);
        ASSERT_TRUE (test::runMessageLoopUntil (settled)) << arrangements[a].first;
        // Opening a drawer can add controls, and ids are resolved through this map, so it is
        // rebuilt before the search.
        m.clickLearn.rebuildLearnControlMap();
        // A target already found keeps its earlier arrangement, so the stored index is the first
        // that shows it.
        for (const auto& [id, name] : m.midiMapper.getButtonTargets())
            if (arrangementOf.count (id) == 0 && reachableControlFor (m, id) != nullptr)
                arrangementOf[id] = a;
    }

    // Reached by keys and controllers alone: the face shows no button for them
    // (an EQ band's on/off is not laid out, the reverb has no freeze button).
    const std::set<juce::String> withoutAControl {
        "d1_loop",
        "d1_tape_stop",
        "d2_loop",
        "d2_tape_stop",
        "delay_hold",
        "pl_drop1",
        "pl_load1",
        "pl_load2",
        "pl_load_next",
        "pl_page_down",
        "pl_page_up",
        "pl_play1",
        "pl_play2",
        "pl_playnext",
        "pl_sel_down",
        "pl_sel_up",
        "eq_ben_0",
        "eq_ben_1",
        "eq_ben_2",
        "eq_ben_3",
        "eq_ben_4",
        "eq_ben_5",
        "eq_ben_6",
        "eq_ben_7",
        "reverb_freeze",
    };
    // Advanced before it is used, so the first assignment takes 'b', and after 'z' it goes back to
    // 'a'. Two targets in a row thus never share a key, and each toast can be told from the last.
    int key = 'a';
    for (const auto& [id, name] : m.midiMapper.getButtonTargets())
    {
        SCOPED_TRACE (id);
        // Checked in both directions: a target without a control must be in the list above, and
        // one with a control must not be. A button added to or taken off the face therefore calls
        // for a change to that list.
        if (arrangementOf.count (id) == 0)
        {
            EXPECT_EQ (withoutAControl.count (id), 1u) << name << ": no control on the face stands for it";
            continue;
        }
        EXPECT_EQ (withoutAControl.count (id), 0u) << "a control stands for it after all";
        // The face stands as the previous target left it, so the arrangement is applied again, and
        // the wait below decides when the control can really be reached.
        arrangements[arrangementOf[id]].second (m);
        juce::Component* control = nullptr;
        // The map is rebuilt on each round, and the search starts once the drawers stand still.
        // The pointer used afterwards comes from the round that succeeded.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] {
            m.clickLearn.rebuildLearnControlMap();
            return settled() && (control = reachableControlFor (m, id)) != nullptr;
        })) << arrangements[arrangementOf[id]].first;

        test::clickAsPerformer (m.header.keyAssignButton);
        ASSERT_TRUE (m.core.learn.clickArmed());
        const auto centre = control->getLocalBounds().getCentre().toFloat();
        test::peerMove (*control, centre);
        test::peerPress (*control, centre);
        test::peerRelease (*control, centre);
        // Pressing and releasing the control is enough to arm the assignment; the key comes in the
        // next step.
        EXPECT_TRUE (m.midiMapper.keyLearning) << name;
        EXPECT_EQ (m.midiMapper.keyLearnTarget, id);

        auto* peer = m.getPeer();
        ASSERT_NE (peer, nullptr);
        key = key == 'z' ? 'a' : key + 1;
        down = { key };
        EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (key)));
        m.midiMapper.timerCallback();
        down.clear();
        peer->handleKeyUpOrDown (false);
        m.midiMapper.timerCallback();
        EXPECT_EQ (m.learnOverlay.toastText,
                   LearnController::formatParamLabel (id) + "  ->  KEY " + juce::String::charToString ((juce::juce_wchar) key).toUpperCase());
        // The key has ended the wait, while the button stays lit until the clock moves on below.
        EXPECT_FALSE (m.midiMapper.keyLearning);

        holdClockAt (clockMs += 1000.0);
        m.core.learn.runDueSteps();
        EXPECT_FALSE (m.header.keyAssignButton.getToggleState()) << "the mode ends";
    }
}
