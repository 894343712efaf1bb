/*
 * Walks the framework's current peer list on each call, so windows opened or closed since need no
 * registration.
 */
#include "platform/window/BackBufferKeeper.h"

void BackBufferKeeper::touchTitledWindows()
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        if ((peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0)
            peer->repaint ({ 0, 0, 1, 1 });
    }
}
