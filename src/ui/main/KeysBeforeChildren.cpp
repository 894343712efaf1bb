/*
 * Moves a single key listener along with the keyboard focus inside the owner and passes each press
 * to the owner's listener, whose result decides whether the child still gets the key.
 */
#include "ui/main/KeysBeforeChildren.h"

KeysBeforeChildren::KeysBeforeChildren (juce::Component& keyOwner, juce::KeyListener& keys)
    : owner (keyOwner), ownerKeys (keys)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeysBeforeChildren::~KeysBeforeChildren()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    // The child may live on, so it must not keep a pointer to this listener.
    follow (nullptr);
}

void KeysBeforeChildren::follow (juce::Component* focused)
{
    const auto takes = focused != nullptr && owner.isParentOf (focused) && dynamic_cast<juce::TextEditor*> (focused) == nullptr;
    auto* next = takes ? focused : nullptr;
    if (next == child.getComponent())
        return;
    // Null when the child was deleted meanwhile.
    if (auto* previous = child.getComponent())
        previous->removeKeyListener (this);
    child = next;
    if (next != nullptr)
        next->addKeyListener (this);
}

bool KeysBeforeChildren::keyPressed (const juce::KeyPress& key, juce::Component* originator)
{
    return ownerKeys.keyPressed (key, originator);
}
