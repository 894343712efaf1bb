#include "ui/effects/PanelGestures.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace test
{
void clickAndWait (juce::Button& button)
{
    button.triggerClick();
    ASSERT_TRUE (runPostedMessages());
}

void typeInto (juce::Label& label, const juce::String& text)
{
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, false);
    label.hideEditor (false);
}

void turn (KnobComponent& knob, double value)
{
    knob.getSlider().setValue (value, juce::sendNotificationSync);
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

}   // namespace test
