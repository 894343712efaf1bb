/*
 * Shows a component in a real window and clicks on it through that window's peer. The component,
 * or a parent of it, must be on the desktop before clickThroughPeer can find a peer.
 */
#include "support/PeerMouse.h"

#include "support/MessageLoop.h"

namespace test
{
bool showOnDesktop (juce::Component& component, juce::Point<int> position)
{
    // Without a display no window can appear, so give up before creating one.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    component.setTopLeftPosition (position);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    component.toFront (false);
    return runMessageLoopUntil ([&] { return component.isShowing() && component.getPeer() != nullptr; }, 5000);
}

bool clickThroughPeer (juce::Component& target, juce::Point<int> local, juce::ModifierKeys button)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return false;
    // Event times two seconds apart: no two presses ever make a double-click.
    static juce::int64 eventTime = juce::Time::currentTimeMillis();
    // The static clock runs on across calls and targets. The release comes 50 ms after its press,
    // leaving 1950 ms until the next press.
    eventTime += 2000;

    const auto at = peer->getComponent().getLocalPoint (&target, local).toFloat();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    peer->handleMouseEvent (source, at, juce::ModifierKeys().withFlags (button.getRawFlags()), pressure, orientation, eventTime);
    peer->handleMouseEvent (source, at, juce::ModifierKeys(), pressure, orientation, eventTime + 50);
    return true;
}
} // namespace test
