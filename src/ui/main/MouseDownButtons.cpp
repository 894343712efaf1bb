/*
 * Switches buttons to mouse-down by walking the component tree recursively.
 */
#include "ui/main/MouseDownButtons.h"

void makeButtonsTriggerOnMouseDown (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setTriggeredOnMouseDown (true);
        // Buttons are descended into as well, since they can hold children.
        makeButtonsTriggerOnMouseDown (*child);
    }
}
