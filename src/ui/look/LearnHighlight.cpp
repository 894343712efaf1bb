/*
 * Answers two questions for the painters: whether a control glows now, and how strongly. The first
 * answer comes from the mode flags, the clicked control and the two mapping predicates, the second
 * from the clock unless a ScopedLearnPulse holds it fixed.
 */
#include "ui/look/LearnHighlight.h"

#include <cmath>

bool midiLearnModeOn = false;
bool keyAssignModeOn = false;
juce::Component::SafePointer<juce::Component> learnTargetControl;
std::function<bool (juce::Component&)> learnHasMidiMapping;
std::function<bool (juce::Component&)> learnHasKeyMapping;

namespace
{
bool isInsidePresetScreen (juce::Component& control)
{
    for (auto* c = &control; c != nullptr; c = c->getParentComponent())
        if (c->getComponentID() == "preset_screen")
            return true;
    return false;
}

bool isOrIsInside (juce::Component& control, juce::Component* ancestor)
{
    return ancestor != nullptr && (ancestor == &control || ancestor->isParentOf (&control));
}
}   // namespace

bool isLearnHighlightTarget (juce::Component& control, bool midiLearnOnly)
{
    const auto modeOn = midiLearnOnly ? midiLearnModeOn : (midiLearnModeOn || keyAssignModeOn);
    if (! modeOn || isInsidePresetScreen (control))
        return false;

    // Once a control has been clicked, only it (and what it holds) glows,
    // mapped or not: the performer is now moving that one control.
    if (auto* armed = learnTargetControl.getComponent())
        return isOrIsInside (control, armed);

    // With both modes on, a control glows only if it has neither mapping. Calling an empty
    // std::function throws, so each predicate is tested first.
    if (midiLearnModeOn && learnHasMidiMapping && learnHasMidiMapping (control))
        return false;
    if (! keyAssignModeOn)
        return true;
    return ! (learnHasKeyMapping && learnHasKeyMapping (control));
}

namespace
{
float fixedLearnPulse = 0.0f;
bool learnPulseFixed = false;
}   // namespace

// Saves value and flag together, so an inner scope hands back the outer one's pulse.
ScopedLearnPulse::ScopedLearnPulse (float pulse) : previous (fixedLearnPulse), previouslySet (learnPulseFixed)
{
    fixedLearnPulse = pulse;
    learnPulseFixed = true;
}

ScopedLearnPulse::~ScopedLearnPulse()
{
    fixedLearnPulse = previous;
    learnPulseFixed = previouslySet;
}

float learnPulse()
{
    if (learnPulseFixed)
        return fixedLearnPulse;
    const auto t = juce::Time::getMillisecondCounterHiRes();
    // Swings between 0.10 and 0.80, one cycle taking about 1047 ms (2 pi / 0.006).
    return 0.45f + 0.35f * (float) std::sin (0.006 * t);
}
