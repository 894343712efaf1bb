// Keys on the main component: which presses it takes (an armed assignment's
// key, a mapped key) and which go on; a key assigned by click, toasted, saved
// and played by the poll; a held key with the auto-repeat presses it brings.
// The keyboard state is scripted; every poll is a timer tick the test runs.

#include "ui/main/MainFaceRig.h"
#include "support/MainUnderTest.h"

#include "platform/AppFolders.h"

#include <set>

namespace
{
using MainKeys = test::MainFaceTest;

struct ScriptedKeys
{
    std::set<int> down;

    explicit ScriptedKeys (MidiMapper& mapper)
    {
        mapper.keyIsDown = [this] (int code) { return down.count (code) > 0; };
        mapper.programIsInFront = [] { return true; };
        mapper.textFieldHasFocus = [] { return false; };
    }
};

struct ConsumeCase
{
    const char* name;
    juce::KeyPress key;
    bool armed;
    bool consumed;
};

TEST_F (MainKeys, TheMainComponentTakesExactlyTheMappedKeysAndEveryKeyOfAnArmedAssignment)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const ConsumeCase cases[] = {
        { "a mapped letter", juce::KeyPress ('q'), false, true },
        { "the mapped letter with Shift", juce::KeyPress ('Q', shift, 'Q'), false, true },
        { "a mapped function key", juce::KeyPress (juce::KeyPress::F5Key), false, true },
        { "an unmapped letter", juce::KeyPress ('w'), false, false },
        { "an unmapped function key", juce::KeyPress (juce::KeyPress::F6Key), false, false },
        { "Escape while armed", juce::KeyPress (juce::KeyPress::escapeKey), true, true },
        { "an unmapped letter while armed", juce::KeyPress ('w'), true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        getMidiMappingsFile().deleteFile();   // an earlier case's assignment stays out
        test::MainUnderTest main;
        ScriptedKeys keys (main.midiMapper);
        main.midiMapper.keyMappings['q'] = "d1_dub";
        main.midiMapper.keyMappings[juce::KeyPress::F5Key] = "d1_loop";
        if (c.armed)
            main.midiMapper.startKeyAssign ("d1_rewind");
        EXPECT_EQ (main.keyPressed (c.key, &main), c.consumed);
        EXPECT_FALSE (main.midiMapper.keyLearning);
        if (c.armed)
        {
            EXPECT_EQ (main.midiMapper.keyMappings.count (MidiMapper::mappedKeyCode (c.key.getKeyCode())), 1u);
        }
    }
}

TEST_F (MainKeys, AKeyAssignedByClickIsToastedSavedAndPlayedByThePoll)
{
    test::MainUnderTest main;
    ScriptedKeys keys (main.midiMapper);
    auto* play = main.deck1Panel->findControlForParam ("playstop");
    ASSERT_NE (play, nullptr);
    main.header.keyAssignButton.setToggleState (true, juce::dontSendNotification);
    main.header.keyAssignButton.onClick();
    main.clickLearn.handleLearnClick (play);
    ASSERT_TRUE (main.midiMapper.keyLearning);

    keys.down = { 'a' };   // Shift+a, still held as its press arrives
    EXPECT_TRUE (main.keyPressed (juce::KeyPress ('A', juce::ModifierKeys::shiftModifier, 'A'), &main));
    EXPECT_EQ (main.midiMapper.keyMappings, (std::map<int, juce::String> { { 'a', "d1_playstop" } }));
    EXPECT_EQ (main.learnOverlay.toastText, "DECK 1 PLAYSTOP  ->  KEY A");
    EXPECT_FALSE (keyAssignModeOn);
    const auto saved = getMidiMappingsFile().loadFileAsString();
    EXPECT_TRUE (saved.contains ("code=\"97\"") && saved.contains ("d1_playstop")) << saved;

    const auto* target = main.midiMapper.findTarget ("d1_playstop");
    ASSERT_NE (target, nullptr);
    main.midiMapper.timerCallback();
    EXPECT_LT (target->getter(), 0.5f) << "the assigning press does not fire";
}

TEST_F (MainKeys, AKeyHeldTwoSecondsWithAutoRepeatHoldsItsTargetOnce)
{
    test::MainUnderTest main;
    ScriptedKeys keys (main.midiMapper);
    std::vector<float> writes;
    main.midiMapper.registerTarget (
        "held", "Held", [&] (float x) { writes.push_back (x); }, [] { return 0.0f; }, false,
        true);
    main.midiMapper.keyMappings['h'] = "held";

    keys.down = { 'h' };
    for (int tick = 0; tick < 125; ++tick)   // 2 s of 16 ms polls
    {
        if (tick % 3 == 0)   // the auto-repeat presses, taken and dropped
        {
            EXPECT_TRUE (main.keyPressed (juce::KeyPress ('h'), &main));
        }
        main.midiMapper.timerCallback();
    }
    keys.down.clear();
    main.midiMapper.timerCallback();
    main.midiMapper.timerCallback();
    EXPECT_EQ (writes, (std::vector<float> { 1.0f, 0.0f }));
}
}   // namespace
