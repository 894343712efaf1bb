#pragma once

#include <juce_core/juce_core.h>

// The computer keyboard as the key mapper reads it: which keys are down, whether
// the program is in front and a text field has the focus, whether key events
// still wait to be heard, and what a key is called. The window hands one to the
// mapper (WindowKeySource, over the X server's keymap and the framework's
// focus); a program without a window has none, and its keys are all up.
// Message thread only.
class KeySource
{
public:
    virtual ~KeySource() = default;

    // Reads the keyboard once; isDown() then answers from that reading.
    virtual void refresh() = 0;
    virtual bool isDown (int keyCode) const = 0;
    virtual bool programIsInFront() const = 0;
    virtual bool textFieldHasFocus() const = 0;
    virtual bool keyEventsWait() const = 0;
    // The key's name as the performer reads it on a label ("A", "F5", "escape").
    virtual juce::String keyName (int keyCode) const = 0;
};
