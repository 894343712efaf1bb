/*
 * Answers questions about keys by passing them to the keymap reader and the framework; isDown()
 * reads the keymap that the last refresh() stored.
 */
#include "platform/window/WindowKeySource.h"

#include <juce_gui_basics/juce_gui_basics.h>

void WindowKeySource::refresh() { keyboard.refresh(); }

bool WindowKeySource::isDown (int keyCode) const { return keyboard.isDown (keyCode); }

bool WindowKeySource::programIsInFront() const { return KeyboardState::isProgramInFront(); }

bool WindowKeySource::textFieldHasFocus() const
{
    // With no component focused the cast gets null and gives null, so the answer is false.
    return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

bool WindowKeySource::keyEventsWait() const { return KeyboardState::keyEventsWait(); }

juce::String WindowKeySource::keyName (int keyCode) const { return juce::KeyPress (keyCode).getTextDescription(); }
