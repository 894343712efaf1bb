#include "platform/window/DisplayFrames.h"

DisplayFrames::DisplayFrames (juce::Component& windowToFollow, FrameClock& frameClock)
    : window (windowToFollow), clock (frameClock)
{
    // Told when the window gets a new native window, and just before it loses one.
    window.addComponentListener (this);
    follow();
}

DisplayFrames::~DisplayFrames()
{
    window.removeComponentListener (this);
    leavePeer();
}

void DisplayFrames::follow()
{
    auto* now = window.getPeer();
    if (now != peer)
        leavePeer();
    peer = now;
    // Added again when the pointer stayed: a new native window may stand where
    // the old one was; a listener already there is not added twice.
    if (peer != nullptr)
        peer->addVBlankListener (this);
}

void DisplayFrames::leavePeer()
{
    // A native window taken away without a word (removeFromDesktop) is gone already.
    if (peer != nullptr && juce::ComponentPeer::isValidPeer (peer))
        peer->removeVBlankListener (this);
    peer = nullptr;
}
