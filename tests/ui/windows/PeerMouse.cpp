/*
 * Plays mouse and key input into the peer of a component's window, so tests exercise the
 * framework's own dispatch instead of calling a component's handlers. Positions arrive in the
 * component's coordinates and are converted to those of the peer's component before they are sent.
 * Simple gestures convert at each event, while a drag converts both ends once and then works in
 * window coordinates. Mouse and wheel events share one rising clock, so their order of sending is
 * also their order in time.
 */
#include "ui/windows/PeerMouse.h"

namespace test
{
namespace
{
// Each event a little later than the one before, so no two look simultaneous.
juce::int64 nextEventTime()
{
    static juce::int64 last = 0;
    // Two events within millisecond 1000 are stamped 1000 and 1001, and if the clock steps back
    // the stamps still rise.
    last = juce::jmax (last + 1, juce::Time::currentTimeMillis());
    return last;
}

void sendInPeer (juce::ComponentPeer& peer, juce::Point<float> inPeer, juce::ModifierKeys mods)
{
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods, juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, nextEventTime());
}

void send (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods)
{
    auto* peer = component.getPeer();
    jassert (peer != nullptr);
    if (peer != nullptr)
        sendInPeer (*peer, peer->getComponent().getLocalPoint (&component, position), mods);
}

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
}   // namespace

void peerMove (juce::Component& component, juce::Point<float> position) { send (component, position, {}); }
void peerPress (juce::Component& component, juce::Point<float> position, juce::ModifierKeys button)
{
    send (component, position, button);
}
void peerRelease (juce::Component& component, juce::Point<float> position) { send (component, position, {}); }
void peerRightPress (juce::Component& component, juce::Point<float> position) { send (component, position, rightButton); }
void peerRightRelease (juce::Component& component, juce::Point<float> position) { send (component, position, {}); }

void peerDrag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps)
{
    auto* peer = component.getPeer();
    jassert (peer != nullptr);
    if (peer == nullptr)
        return;
    // Where the gesture runs on the window, fixed at the start: the component may move under it.
    const auto start = peer->getComponent().getLocalPoint (&component, from);
    const auto end = peer->getComponent().getLocalPoint (&component, to);
    sendInPeer (*peer, start, {});
    sendInPeer (*peer, start, leftButton);
    // With 4 steps the moves land at a quarter, half, three quarters and the full way, so the last
    // one is at the end before the release. With 0 steps no move is sent and the division is never
    // reached.
    for (int i = 1; i <= steps; ++i)
        sendInPeer (*peer, start + (end - start) * (static_cast<float> (i) / static_cast<float> (steps)), leftButton);
    sendInPeer (*peer, end, {});
}

void peerClick (juce::Component& component, juce::Point<float> position, juce::ModifierKeys button)
{
    peerMove (component, position);
    peerPress (component, position, button);
    peerRelease (component, position);
}

void peerWheel (juce::Component& component, juce::Point<float> position, float deltaY)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return;
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                            peer->getComponent().getLocalPoint (&component, position), nextEventTime(), wheel);
}
void clickHolding (int modifiers, juce::Component& component, juce::Point<int> position)
{
    // The record is global to the process, so it is put back after the click; otherwise later
    // events would still seem to have the keys held.
    const auto before = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (modifiers);
    peerClick (component, position.toFloat());
    juce::ModifierKeys::currentModifiers = before;
}

bool peerKey (juce::Component& component, const juce::KeyPress& key)
{
    auto* peer = component.getPeer();
    jassert (peer != nullptr);
    // Without a peer the key counts as not consumed.
    return peer != nullptr && peer->handleKeyPress (key);
}
}   // namespace test
