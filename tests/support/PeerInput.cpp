/*
 * Turns positions in a component into mouse events on its window's peer. Moves, presses and
 * releases all go through send and differ just in the buttons reported as held; JUCE works out
 * presses and releases from the change between events.
 */
#include "support/PeerInput.h"

namespace test
{
namespace
{
void send (juce::Component& target, juce::Point<int> position, juce::ModifierKeys buttons)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr);
    if (peer == nullptr)
        return;
    // The peer expects coordinates of its own top-level component, not the target's.
    const auto inPeer = peer->getComponent().getLocalPoint (&target, position).toFloat();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, buttons,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}
}   // namespace

void mouseMoveThroughPeer (juce::Component& target, juce::Point<int> position)
{
    send (target, position, juce::ModifierKeys());
}

void mouseDownThroughPeer (juce::Component& target, juce::Point<int> position)
{
    mouseMoveThroughPeer (target, position);
    send (target, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
}

void mouseUpThroughPeer (juce::Component& target, juce::Point<int> position)
{
    send (target, position, juce::ModifierKeys());
}
}   // namespace test
