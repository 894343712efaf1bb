/*
 * Pins down when isLearnHighlightTarget says that a component should glow during learning. Each
 * test sets the shared state the question depends on (the two mode flags, the two mapping
 * predicates and the armed control) and then asks about a few loose or nested components, without
 * painting. State that a test does not set is expected to be at its default, so a leftover from an
 * earlier test would change the answers.
 */
#include "ui/look/LookProbe.h"

namespace
{
using LearnHighlight = test::LookTest;

struct Tree
{
    juce::Component panel, control, inner, other;
    Tree()
    {
        panel.addAndMakeVisible (control);
        panel.addAndMakeVisible (other);
        control.addAndMakeVisible (inner);
    }
};
}   // namespace

TEST_F (LearnHighlight, ModesDecideWhoAsks)
{
    struct Case
    {
        bool midi, keys, midiLearnOnly, expected;
    };
    // midiLearnOnly silences only key mode: keys alone turn from true to false with it, while MIDI
    // mode answers true either way.
    for (const auto& c : { Case { false, false, false, false }, Case { false, false, true, false },
                           Case { true, false, false, true }, Case { true, false, true, true },
                           Case { false, true, false, true }, Case { false, true, true, false },
                           Case { true, true, true, true }, Case { true, true, false, true } })
    {
        SCOPED_TRACE (testing::Message() << "midi " << c.midi << " keys " << c.keys << " only " << c.midiLearnOnly);
        Tree tree;
        midiLearnModeOn = c.midi;
        keyAssignModeOn = c.keys;
        EXPECT_EQ (isLearnHighlightTarget (tree.control, c.midiLearnOnly), c.expected);
    }
}

TEST_F (LearnHighlight, ExistingMappingsDimTheControlUnlessEmpty)
{
    struct Case
    {
        bool midi, keys;
        int midiPredicate, keyPredicate;
        bool expected;
    };   // -1: not installed
    // Each mode consults its own predicate: { true, false, 0, 1 } still glows because the key
    // mapping does not count in MIDI mode. With both modes on, one hit in either predicate dims.
    for (const auto& c : { Case { true, false, -1, -1, true }, Case { true, false, 1, -1, false },
                           Case { true, false, 0, 1, true }, Case { false, true, 1, -1, true },
                           Case { false, true, -1, 1, false }, Case { false, true, -1, 0, true },
                           Case { true, true, 0, 1, false }, Case { true, true, 1, 0, false } })
    {
        SCOPED_TRACE (testing::Message() << c.midi << c.keys << c.midiPredicate << c.keyPredicate);
        Tree tree;
        midiLearnModeOn = c.midi;
        keyAssignModeOn = c.keys;
        // Cleared for each case, or a predicate from the case before would answer where -1 asks
        // for none.
        learnHasMidiMapping = nullptr;
        learnHasKeyMapping = nullptr;
        if (c.midiPredicate >= 0)
            learnHasMidiMapping = [v = c.midiPredicate == 1] (juce::Component&) { return v; };
        if (c.keyPredicate >= 0)
            learnHasKeyMapping = [v = c.keyPredicate == 1] (juce::Component&) { return v; };
        EXPECT_EQ (isLearnHighlightTarget (tree.control, false), c.expected);
    }
}

TEST_F (LearnHighlight, ArmedControlAndItsChildrenAloneGlowEvenWhenMapped)
{
    Tree tree;
    midiLearnModeOn = true;
    // With everything reported as mapped, only being armed can explain a glow.
    learnHasMidiMapping = [] (juce::Component&) { return true; };
    learnTargetControl = &tree.control;
    EXPECT_TRUE (isLearnHighlightTarget (tree.control, true));
    EXPECT_TRUE (isLearnHighlightTarget (tree.inner, true));
    EXPECT_FALSE (isLearnHighlightTarget (tree.other, true));
    EXPECT_FALSE (isLearnHighlightTarget (tree.panel, true));
}

TEST_F (LearnHighlight, NothingInsideAPresetScreenGlows)
{
    Tree tree;
    midiLearnModeOn = keyAssignModeOn = true;
    tree.panel.setComponentID ("preset_screen");
    // The ID is on the grandparent of inner, so the answer depends on walking up the parents.
    EXPECT_FALSE (isLearnHighlightTarget (tree.inner, false));
    learnTargetControl = &tree.control;
    EXPECT_FALSE (isLearnHighlightTarget (tree.control, false));
}

TEST_F (LearnHighlight, DeletedArmedControlLetsGoOfItsGlow)
{
    midiLearnModeOn = true;
    auto armed = std::make_unique<juce::Component>();
    // Held weakly: deleting the component turns this into null, not a dangling pointer.
    learnTargetControl = armed.get();
    armed.reset();
    EXPECT_EQ (learnTargetControl.getComponent(), nullptr);

    // With no armed control left, every unmapped control glows again.
    juce::Component successor;
    EXPECT_TRUE (isLearnHighlightTarget (successor, true));
}
