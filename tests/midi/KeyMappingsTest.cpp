// Computer keys: what an assignment stores and replaces, and what the key poll
// does with the keyboard's state: held keys hold, presses flip, and nothing
// fires while a text field has the focus or the program is in the background.
// The keyboard, the foreground and the text focus are scripted; every poll is
// one timer tick the test runs itself.

#include "midi/MapperFixture.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/WindowKeySource.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace
{
using test::MapperFixture;
using Kind = MapperFixture::Kind;

// The keyboard as the poll and the key events see it: the server's keymap
// and the key events still waiting in Xlib's queue.
struct ScriptedKeyboard
{
    MidiMapper& mapper;
    // Names the keys on labels as the window does.
    WindowKeySource names;
    std::set<int> down;
    // By default the program is in front, nothing is being typed and no event waits. With hearing
    // false, the poll may take presses by itself.
    bool inFront = true, textFocus = false, eventsWait = false, hearing = false;

    // The hooks capture this object, so it must stay where it is, and the mapper must not poll
    // after it is gone. Each test changes the plain fields and the mapper sees the new state at
    // its next call.
    explicit ScriptedKeyboard (MidiMapper& keyMapper) : mapper (keyMapper)
    {
        mapper.useKeySource (&names);
        mapper.keyIsDown = [this] (int code) { return down.count (code) > 0; };
        mapper.programIsInFront = [this] { return inFront; };
        mapper.textFieldHasFocus = [this] { return textFocus; };
        mapper.keyEventsWait = [this] { return eventsWait; };
        mapper.windowHearsKeyPresses = [this] { return hearing; };
    }
    // The mapper is declared first in each test and outlives this object, so it has to let go of
    // the names before they are destroyed.
    ~ScriptedKeyboard() { mapper.useKeySource (nullptr); }
};

// The last report of the assignment callback and how many reports there were, so that a second
// call for one press shows up.
struct Assigned
{
    juce::String id;
    int code = 0, calls = 0;
};

struct AssignCase
{
    const char* name;
    // The code as the key event delivers it. The stored code can differ: 'A' arrives as 65 and is
    // kept as 97.
    int pressed;
    int stored;
    const char* label;
};

TEST (KeyMappings, AnArmedAssignmentStoresTheKeyAsTheLabelNamesIt)
{
    const AssignCase cases[] = {
        { "a", 'a', 97, "[Key: A]" },
        { "Shift+a arrives as A", 'A', 97, "[Key: A]" },
        { "a digit", '7', '7', "[Key: 7]" },
        { "Escape is a key like any other", juce::KeyPress::escapeKey, juce::KeyPress::escapeKey, "[Key: escape]" },
        { "a function key", juce::KeyPress::F5Key, juce::KeyPress::F5Key, "[Key: F5]" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MapperFixture f;
        ScriptedKeyboard keys (*f.mapper);
        Assigned assigned;
        // The old count is read while the new value is being built, before the assignment
        // overwrites it, so calls goes up by one each time.
        f.mapper->onKeyAssigned = [&] (const juce::String& id, int code) { assigned = { id, code, assigned.calls + 1 }; };
        f.add ("siren_trigger", Kind::momentary);
        f.mapper->startKeyAssign ("siren_trigger");
        ASSERT_TRUE (f.mapper->keyLearning);

        f.mapper->handleKeyAssign (c.pressed);
        EXPECT_FALSE (f.mapper->keyLearning);
        EXPECT_TRUE (f.mapper->keyLearnTarget.isEmpty());
        // The whole map is compared, so an entry left under the code as pressed would fail too.
        EXPECT_EQ (f.mapper->keyMappings, (std::map<int, juce::String> { { c.stored, "siren_trigger" } }));
        EXPECT_EQ (f.mapper->getKeyLabel ("siren_trigger"), c.label);
        EXPECT_TRUE (f.mapper->hasKeyMapping ("siren_trigger"));
        EXPECT_EQ (assigned.calls, 1);
        EXPECT_EQ (assigned.id, "siren_trigger");
        EXPECT_EQ (assigned.code, c.stored);
        // The assignment leaves the key poll's timer running, without which a held key would not
        // be noticed.
        EXPECT_TRUE (f.mapper->isTimerRunning());
    }
}

TEST (KeyMappings, ANewKeyReplacesTheTargetsOldKeyAndTakesTheKeyFromItsFormerTarget)
{
    MapperFixture f;
    ScriptedKeyboard keys (*f.mapper);
    f.add ("x", Kind::toggle);
    f.add ("y", Kind::momentary);
    // Arms the target, then delivers the key, the same two steps a user takes.
    const auto assign = [&] (const char* id, int code) {
        f.mapper->startKeyAssign (id);
        f.mapper->handleKeyAssign (code);
    };
    assign ("x", 'a');
    assign ("x", 'b');   // x's second key: a goes
    EXPECT_EQ (f.mapper->keyMappings, (std::map<int, juce::String> { { 'b', "x" } }));
    EXPECT_EQ (f.mapper->getKeyLabel ("x"), "[Key: B]");

    // Capital B is stored as b, the key x holds, so the two collide only because the case is
    // folded before the map is searched.
    assign ("y", 'B');   // b was x's: now y's alone
    EXPECT_EQ (f.mapper->keyMappings, (std::map<int, juce::String> { { 'b', "y" } }));
    EXPECT_FALSE (f.mapper->hasKeyMapping ("x"));
    EXPECT_TRUE (f.mapper->getKeyLabel ("x").isEmpty());
    EXPECT_TRUE (f.mapper->hasKeyMapping ("y"));
}

TEST (KeyMappings, OnlyARegisteredButtonLikeTargetArmsAnAssignment)
{
    MapperFixture f;
    ScriptedKeyboard keys (*f.mapper);
    auto assignedCalls = 0;
    f.mapper->onKeyAssigned = [&] (const juce::String&, int) { ++assignedCalls; };
    f.add ("knob", Kind::continuous);
    // A continuous target, an id nobody registered and an empty id: none of them may arm.
    for (const auto* id : { "knob", "never_registered", "" })
    {
        SCOPED_TRACE (id);
        f.mapper->startKeyAssign (id);
        EXPECT_FALSE (f.mapper->keyLearning);
        // A key that arrives with nothing armed must store nothing and call nobody.
        f.mapper->handleKeyAssign ('a');
        EXPECT_TRUE (f.mapper->keyMappings.empty());
    }
    EXPECT_EQ (assignedCalls, 0);
}

TEST (KeyMappings, ThePressThatAssignsAKeyDoesNotFireItsTarget)
{
    MapperFixture f;
    ScriptedKeyboard keys (*f.mapper);
    auto& toggle = f.add ("t", Kind::toggle);
    f.mapper->startKeyAssign ("t");
    keys.down = { 'a' };   // still held when the press event arrives
    f.mapper->handleKeyAssign ('a');
    // The first poll finds the key down, but this is the press that assigned it and must not count
    // as a new one. The second poll sees it up, which makes the next press a fresh one.
    f.mapper->timerCallback();
    keys.down.clear();
    f.mapper->timerCallback();
    EXPECT_TRUE (toggle.writes.empty());

    keys.down = { 'a' };   // the next press plays it
    f.mapper->timerCallback();
    EXPECT_EQ (toggle.writes, std::vector<float> { 1.0f });
}

// One poll's world: which keys are down, and whether the poll may look.
struct Tick
{
    // The short initialisers below follow this order: { true, false } is a key down in the
    // background, and { true, true, true } a key down while typing.
    bool down;
    bool inFront = true;
    bool textFocus = false;
};

std::vector<Tick> held (int ticks, Tick tick)
{
    return std::vector<Tick> ((size_t) ticks, tick);
}

// The left side is taken by value, so the sequence grows in a copy and chains of + leave their
// parts unchanged.
std::vector<Tick> operator+ (std::vector<Tick> a, const std::vector<Tick>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct PollCase
{
    const char* name;
    Kind kind;
    std::vector<Tick> ticks;
    // Every value the target receives, in order. An empty list means that it must receive none.
    std::vector<float> writes;
};

TEST (KeyMappings, ThePollDrivesTargetsFromTheKeysStateAtEachTick)
{
    // 16 ms ticks: 125 of them are two seconds.
    const Tick down { true }, up { false };
    // Polls that may not look leave the remembered key state alone, which explains the rows about
    // coming back. A key released in the background is still remembered as down, so the first poll
    // back writes the 0. A key pressed in the background is still remembered as up, so if it is
    // held on return, that poll writes the 1.
    const PollCase cases[] = {
        { "a momentary target is held for as long as its key", Kind::momentary, held (125, down) + held (3, up), { 1.0f, 0.0f } },
        { "a toggle-type target flips once per press, not on release", Kind::toggle, held (5, down) + held (5, up) + held (5, down) + held (5, up), { 1.0f, 0.0f } },
        { "a continuous target is not driven by a key", Kind::continuous, held (3, down) + held (3, up), {} },
        { "keys typed into a text field drive nothing", Kind::momentary, held (5, { true, true, true }) + held (5, { false, true, true }), {} },
        { "keys pressed in the background drive nothing", Kind::momentary, held (5, { true, false }) + held (5, { false, false }), {} },
        { "a key still held on return fires at the next poll", Kind::momentary, held (3, { true, false }) + held (1, down) + held (2, up), { 1.0f, 0.0f } },
        { "a key released in the background lets go at the first poll back", Kind::momentary, held (3, down) + held (3, { false, false }) + held (1, up), { 1.0f, 0.0f } },
        { "a key held while a text field had the focus fires once the field lets go", Kind::momentary, held (3, { true, true, true }) + held (2, down), { 1.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MapperFixture f;
        ScriptedKeyboard keys (*f.mapper);
        auto& target = f.add ("t", c.kind);
        // Written straight into the map, because a continuous target could not get a key through
        // an assignment.
        f.mapper->keyMappings[' '] = "t";
        for (const auto& tick : c.ticks)
        {
            // The scripted world is set before the poll, since the poll reads it at the moment it
            // runs.
            keys.down = tick.down ? std::set<int> { ' ' } : std::set<int> {};
            keys.inFront = tick.inFront;
            keys.textFocus = tick.textFocus;
            f.mapper->timerCallback();
        }
        EXPECT_EQ (target.writes, c.writes);
    }
}

// What the window hears and the keyboard shows, step by step: a tap of 12 ms
// begins and ends between two 16 ms polls, which see the key up both times.
enum class Step
{
    press,         // a press event reaches the main component (auto-repeats too)
    release,       // a release event (the framework also sends one for some repeats)
    keyDown,       // the key is down on the server
    keyUp,         // the key is up on the server
    eventsWait,    // key events wait in Xlib's queue, unheard
    eventsHeard,   // the queue holds no key event
    hearing,       // the window's focus brings it every key press
    notHearing,    // another window, or none, has the keys
    poll
};

struct TapCase
{
    const char* name;
    Kind kind;
    std::vector<Step> steps;
    std::vector<float> writes;
};

TEST (KeyMappings, EveryPressActsOnceHoweverShortAndAHeldKeyOnceWhateverItsRepeats)
{
    using S = Step;
    // The rows above the inner comment never set hearing, so either the event or the poll may play
    // a press, and the one that comes second must not play it again. In the row with the waiting
    // press, the first release is ignored because events still wait. Had it let the key go, the
    // repeat's press would have flipped the toggle back and the writes would be 1, 0 instead of 1.
    const TapCase cases[] = {
        { "a tap between two polls flips a toggle-type target", Kind::toggle, { S::poll, S::press, S::release, S::poll, S::poll }, { 1.0f } },
        { "a tap between two polls presses and lets go of a momentary target", Kind::momentary, { S::poll, S::press, S::release, S::poll }, { 1.0f, 0.0f } },
        { "two taps between two polls are two presses", Kind::toggle, { S::press, S::release, S::press, S::release, S::poll }, { 1.0f, 0.0f } },
        { "a held key's repeats, and their releases, add nothing to its press", Kind::toggle, { S::press, S::keyDown, S::poll, S::press, S::release, S::press, S::release, S::press, S::poll, S::keyUp, S::release, S::poll }, { 1.0f } },
        { "a repeat's release heard after the key went up, its press still waiting, lets nothing go", Kind::toggle, { S::press, S::keyDown, S::eventsWait, S::keyUp, S::release, S::press, S::eventsHeard, S::release, S::poll }, { 1.0f } },
        { "a press the poll saw first is not played again by its event", Kind::momentary, { S::keyDown, S::poll, S::press, S::poll, S::keyUp, S::poll }, { 1.0f, 0.0f } },
        { "the poll waits while the press's event is on its way, and the event plays it once", Kind::toggle, { S::keyDown, S::eventsWait, S::poll, S::eventsHeard, S::press, S::poll, S::keyUp, S::poll, S::poll }, { 1.0f } },
        { "a release whose event went elsewhere is read by the poll", Kind::momentary, { S::press, S::keyDown, S::poll, S::keyUp, S::poll }, { 1.0f, 0.0f } },
        // While the window hears presses they are its events': the keymap can
        // show a press before the window hears it, and a tap can end before the
        // next poll, so the poll would take the same press for a new one too.
        { "heard, a press the poll sees down and up before its event comes flips once", Kind::toggle, { S::hearing, S::poll, S::keyDown, S::poll, S::keyUp, S::poll, S::press, S::release, S::poll }, { 1.0f } },
        { "heard, the same for a momentary target: one press, one release", Kind::momentary, { S::hearing, S::poll, S::keyDown, S::poll, S::keyUp, S::poll, S::press, S::release, S::poll }, { 1.0f, 0.0f } },
        { "heard, a press whose event comes first flips once", Kind::toggle, { S::hearing, S::poll, S::press, S::keyDown, S::poll, S::keyUp, S::release, S::poll }, { 1.0f } },
        { "heard, a held key and its repeats hold once and let go at the release the poll reads", Kind::momentary, { S::hearing, S::poll, S::keyDown, S::poll, S::press, S::poll, S::press, S::release, S::press, S::poll, S::keyUp, S::poll }, { 1.0f, 0.0f } },
        { "a press made while another window had the keys is the poll's, even as the window hears again", Kind::toggle, { S::notHearing, S::poll, S::keyDown, S::hearing, S::poll, S::press, S::keyUp, S::release, S::poll }, { 1.0f } },
        { "a key held through the window's return is the poll's, once", Kind::momentary, { S::notHearing, S::keyDown, S::poll, S::hearing, S::poll, S::press, S::poll, S::keyUp, S::poll }, { 1.0f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MapperFixture f;
        ScriptedKeyboard keys (*f.mapper);
        auto& target = f.add ("t", c.kind);
        f.mapper->keyMappings['p'] = "t";
        for (const auto step : c.steps)
        {
            switch (step)
            {
                // True means that the key is mapped and the event is used up. This holds for
                // repeats as well, although they write nothing.
                case S::press: EXPECT_TRUE (f.mapper->handleKeyPressEvent ('p')); break;
                // The release event names no key, so the mapper has to ask the keyboard which one
                // went up. In a row without keyDown the key reads as up, which makes press and
                // release a complete tap.
                case S::release: f.mapper->handleKeyReleaseEvent(); break;
                // The steps for keys, queue and focus change only the script. The mapper learns of
                // them at its next event or poll.
                case S::keyDown: keys.down = { 'p' }; break;
                case S::keyUp: keys.down.clear(); break;
                case S::eventsWait: keys.eventsWait = true; break;
                case S::eventsHeard: keys.eventsWait = false; break;
                case S::hearing: keys.hearing = true; break;
                case S::notHearing: keys.hearing = false; break;
                case S::poll: f.mapper->timerCallback(); break;
            }
        }
        // Checked once at the end, so a write that comes too often at any step shows as an extra
        // value.
        EXPECT_EQ (target.writes, c.writes);
    }
}

TEST (KeyMappings, KeyEventsOfUnmappedKeysGoOnAndWhileTypingOrAssigningDriveNothing)
{
    MapperFixture f;
    ScriptedKeyboard keys (*f.mapper);
    auto& target = f.add ("t", Kind::toggle);
    f.mapper->keyMappings['p'] = "t";
    // False lets the event travel on to whatever else wants the key.
    EXPECT_FALSE (f.mapper->handleKeyPressEvent ('q'));
    EXPECT_TRUE (f.mapper->handleKeyPressEvent ('P')) << "Shift+p is the key p";
    f.mapper->handleKeyReleaseEvent();
    EXPECT_EQ (target.writes, std::vector<float> { 1.0f });

    keys.textFocus = true;
    // The event of a mapped key is still used up while typing, but the target gets nothing.
    EXPECT_TRUE (f.mapper->handleKeyPressEvent ('p'));
    f.mapper->handleKeyReleaseEvent();
    keys.textFocus = false;
    f.mapper->startKeyAssign ("t");
    // With an assignment armed the key is used up too, and the list still holds just the one write
    // from the start.
    EXPECT_TRUE (f.mapper->handleKeyPressEvent ('p'));
    EXPECT_EQ (target.writes, std::vector<float> { 1.0f });
}

TEST (KeyMappings, AToggleTypeTargetWithoutAGetterCannotFlip)
{
    MapperFixture f;
    ScriptedKeyboard keys (*f.mapper);
    std::vector<float> writes;
    // Registered by hand because the getter has to be empty. The last two arguments make it a
    // toggle and not momentary.
    f.mapper->registerTarget (
        "t", "T", [&] (float x) { writes.push_back (x); }, {}, true, false);
    f.mapper->keyMappings['t'] = "t";
    // Down, up, down is two presses. A flip writes the opposite of the value read, and without a
    // getter there is no value to start from, so neither press writes.
    for (const auto down : { true, false, true })
    {
        keys.down = down ? std::set<int> { 't' } : std::set<int> {};
        f.mapper->timerCallback();
    }
    EXPECT_TRUE (writes.empty());
}

TEST (KeyMappings, KeysOfUnknownTargetsAreTrackedButFireNothingAndAnArmedAssignmentPausesThePoll)
{
    MapperFixture f;
    ScriptedKeyboard keys (*f.mapper);
    auto& target = f.add ("t", Kind::momentary);
    f.mapper->keyMappings['q'] = "gone_target";
    f.mapper->keyMappings['w'] = "t";
    keys.down = { 'q' };
    f.mapper->timerCallback();
    // The state is remembered even though the key's target isn't registered, and the poll passes
    // over the missing target without failing.
    EXPECT_TRUE (f.mapper->keyStates['q']);

    f.mapper->startKeyAssign ("t");   // armed: the poll waits
    // In a running poll this key would write 1 to the momentary target.
    keys.down = { 'w' };
    f.mapper->timerCallback();
    EXPECT_TRUE (target.writes.empty());
    // The new key e replaces w, so although w is still down at the next poll, it belongs to no
    // target.
    f.mapper->handleKeyAssign ('e');
    f.mapper->timerCallback();
    EXPECT_TRUE (target.writes.empty());   // w is no longer its key
}

TEST (KeyMappings, TheMappingCountsFollowEveryChangeOfTheMaps)
{
    MapperFixture f;
    ScriptedKeyboard keys (*f.mapper);
    f.add ("t", Kind::toggle);
    f.add ("m", Kind::momentary);
    // One mapping of each sort, made the way a user makes them: a key through an assignment and a
    // controller through learning.
    f.mapper->startKeyAssign ("t");
    f.mapper->handleKeyAssign ('a');
    f.mapper->startLearn ("m");
    f.cc (0, 7, 100);
    f.pump();
    ASSERT_TRUE (f.mapper->hasKeyMapping ("t"));
    ASSERT_TRUE (f.mapper->hasMidiMapping ("m"));

    juce::XmlElement saved ("TarnWickHubMidi");
    // Saved before the removals, so that reading it back has both mappings to restore.
    f.mapper->writeToXml (saved);
    f.mapper->removeKeyMappingFor ("t");
    f.mapper->removeMappingFor ("m");
    EXPECT_FALSE (f.mapper->hasKeyMapping ("t"));
    EXPECT_FALSE (f.mapper->hasMidiMapping ("m"));

    f.mapper->readFromXml (saved);
    EXPECT_TRUE (f.mapper->hasKeyMapping ("t"));
    EXPECT_TRUE (f.mapper->hasMidiMapping ("m"));
    // at() throws when there is no entry, so this shows two things: reading made a state for the
    // restored key, and that state starts as up.
    EXPECT_FALSE (f.mapper->keyStates.at ('a'));

    // Clearing the keys empties their remembered states too and leaves the MIDI side alone. The
    // MIDI mappings are cleared in their own step.
    f.mapper->clearKeyMappings();
    EXPECT_FALSE (f.mapper->hasKeyMapping ("t"));
    EXPECT_TRUE (f.mapper->keyStates.empty());
    EXPECT_TRUE (f.mapper->hasMidiMapping ("m"));
    f.mapper->clearMidiMappings();
    EXPECT_FALSE (f.mapper->hasMidiMapping ("m"));

    f.map (9, 0, "t");   // written into the map directly, as an editor may
    f.mapper->keyMappings['z'] = "m";
    // These answers have to come from the maps as they are now. A count kept only by the mapper's
    // own methods would miss both entries.
    EXPECT_TRUE (f.mapper->hasMidiMapping ("t"));
    EXPECT_TRUE (f.mapper->hasKeyMapping ("m"));
}

TEST (KeyMappings, EditorRowsListTheKeysInCodeOrder)
{
    MapperFixture f;
    f.add ("t", Kind::toggle);
    // Entered out of order on purpose: the rows must follow the codes, a before b, not the order
    // of insertion.
    f.mapper->keyMappings['b'] = "t";
    f.mapper->keyMappings['a'] = "unknown";
    const auto rows = f.mapper->getKeyMappingInfos();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].keyCode, 'a');
    // A key whose target isn't registered still gets a row and shows the raw id in place of a
    // label, so it can be seen and removed.
    EXPECT_EQ (rows[0].displayName, "unknown");
    EXPECT_FALSE (rows[0].known);
    EXPECT_EQ (rows[1].displayName, "Label t");
    EXPECT_TRUE (rows[1].known);
    for (const auto& row : rows)
    {
        EXPECT_TRUE (row.isKey);
        EXPECT_EQ (row.param, row.keyCode == 'a' ? "unknown" : "t");
        // Fields that only mean something for MIDI hold fixed values in a key's row: no channel,
        // mode 2 and no button target, even though t is a toggle.
        EXPECT_EQ (row.channel, -1);
        EXPECT_EQ (row.effectiveMode, 2);
        EXPECT_FALSE (row.isButtonTarget);
    }
}

TEST (KeyboardState, KeyCodesBecomeTheKeysymsTheFrameworkLooksFor)
{
    // Printable keys keep their code as the keysym, and unlike in an assignment the case isn't
    // folded: 'A' stays 0x41. Named keys map to X11's 0xff range, for example F5 to 0xffc2. Zero
    // and negative codes give 0, which X11 uses for no symbol.
    const std::pair<int, unsigned long> cases[] = {
        { 'a', 0x61 },
        { 'A', 0x41 },
        { ' ', 0x20 },
        { juce::KeyPress::tabKey, 0xff09 },
        { juce::KeyPress::returnKey, 0xff0d },
        { juce::KeyPress::escapeKey, 0xff1b },
        { juce::KeyPress::backspaceKey, 0xff08 },
        { juce::KeyPress::F5Key, 0xffc2 },
        { juce::KeyPress::leftKey, 0xff51 },
        { juce::KeyPress::deleteKey, 0xffff },
        { 0, 0 },
        { -97, 0 },
    };
    for (const auto& [code, keysym] : cases)
        EXPECT_EQ (KeyboardState::keysymFor (code), keysym) << code;
}
}   // namespace
