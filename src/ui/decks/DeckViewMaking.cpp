/*
 * Sets up buttons and knobs with their click behaviour, tooltip and starting state before adding
 * them to the owner as visible children.
 */
#include "ui/decks/DeckViewMaking.h"

void addPressButton (juce::Component& owner, juce::Button& button, const char* tooltip, bool toggles)
{
    button.setTriggeredOnMouseDown (true);
    button.setClickingTogglesState (toggles);
    if (tooltip != nullptr)
        button.setTooltip (tooltip);
    owner.addAndMakeVisible (button);
}

void addToggleButton (juce::Component& owner, juce::Button& button, const char* tooltip, bool on)
{
    button.setClickingTogglesState (true);
    // Set without notification, so the starting state does not run a click handler.
    button.setToggleState (on, juce::dontSendNotification);
    button.setTooltip (tooltip);
    owner.addAndMakeVisible (button);
}

std::unique_ptr<KnobComponent> addDotKnob (juce::Component& owner, const juce::String& title, double minimum,
                                           double maximum, double defaultValue, const char* tooltip)
{
    auto knob = makeKnob (title, minimum, maximum, defaultValue);
    knob->setDotsStyle (0);
    knob->getSlider().setTooltip (tooltip);
    // The owner only shows the knob; the caller holds the returned pointer and decides its
    // lifetime.
    owner.addAndMakeVisible (*knob);
    return knob;
}
