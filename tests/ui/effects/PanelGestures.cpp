#include "ui/effects/PanelGestures.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace test
{
void clickAndWait (juce::Button& button)
{
    button.triggerClick();
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });   // queued behind the click
    ASSERT_TRUE (runMessageLoopUntil ([&delivered] { return delivered; }, 10000));
}

void typeInto (juce::Label& label, const juce::String& text)
{
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, false);
    label.hideEditor (false);
}

juce::Label& valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    static juce::Label none;
    ADD_FAILURE() << "the slider has no value box";
    return none;
}

bool showAsWindow (juce::Component& component, juce::Point<int> position)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    component.setTopLeftPosition (position);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    component.toFront (false);
    return runMessageLoopUntil ([&] { return component.isShowing() && component.getPeer() != nullptr; }, 10000);
}

bool pressThroughPeer (juce::Component& target, juce::Point<int> local)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return false;
    // Events two seconds apart: no two presses ever count as a double-click.
    static juce::int64 eventTime = juce::Time::currentTimeMillis();
    eventTime += 2000;
    const auto at = peer->getComponent().getLocalPoint (&target, local).toFloat();
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    peer->handleMouseEvent (mouse, at, {}, pressure, orientation, eventTime);
    peer->handleMouseEvent (mouse, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), pressure, orientation,
                            eventTime + 10);
    peer->handleMouseEvent (mouse, at, {}, pressure, orientation, eventTime + 60);
    return true;
}
} // namespace test
