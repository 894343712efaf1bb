#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Hands every key press made while a child of `owner` has the keyboard focus to
// `owner`'s key listener before the child sees it. The framework gives a
// press to the focused component first: a focused button takes Return, a list
// its arrows, so a key the performer mapped, or the key that completes an
// assignment, would act on the child instead. The owner's listener takes
// the keys that are its own and leaves the rest to the child as before. A
// text field, where letters are typed, keeps every key.
// It follows the keyboard focus as the framework tells it (after each move,
// from the message loop); a key pressed the moment the focus moves may still
// reach the child first.
// Message thread only; `owner` and its listener outlive this.
class KeysBeforeChildren final : private juce::KeyListener, private juce::FocusChangeListener
{
public:
    KeysBeforeChildren (juce::Component& owner, juce::KeyListener& ownerKeys);
    ~KeysBeforeChildren() override;

    // The focused component now: listened to when it is a child of the owner
    // (and no text field), the one listened to before let go.
    void follow (juce::Component* focused);
    // The child listened to, or null.
    juce::Component* listenedTo() const noexcept { return child.getComponent(); }

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* originator) override;
    void globalFocusChanged (juce::Component* focused) override { follow (focused); }

    juce::Component& owner;
    juce::KeyListener& ownerKeys;
    juce::Component::SafePointer<juce::Component> child;

    JUCE_DECLARE_NON_COPYABLE (KeysBeforeChildren)
};
