#pragma once

#include "platform/KeySource.h"
#include "platform/window/KeyboardState.h"

// The keyboard as the window sees it: the X server's keymap (KeyboardState),
// the X focus, the framework's focused component (a text editor takes the keys)
// and the framework's names of keys.
// Message thread only.
class WindowKeySource final : public KeySource
{
public:
    void refresh() override;
    bool isDown (int keyCode) const override;
    bool programIsInFront() const override;
    bool textFieldHasFocus() const override;
    bool keyEventsWait() const override;
    juce::String keyName (int keyCode) const override;

private:
    KeyboardState keyboard;
};
