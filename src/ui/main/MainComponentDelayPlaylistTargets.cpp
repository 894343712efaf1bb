// What the delay, reverb, playlist and view control targets reach of the main
// component. Message thread.
#include "ui/main/MainComponent.h"

DelayReverbParts MainComponent::delayReverbTargetParts()
{
    return { engine.delay, engine.reverb, delayPanel, reverbPanel, deck1Panel, deck2Panel };
}

PlaylistViewParts MainComponent::playlistViewTargetParts()
{
    return { playlistPanel,
             [this] (bool single) {
                 singleDeckView = single;
                 (single ? header.oneDeckButton : header.twoDecksButton).setToggleState (true, juce::dontSendNotification);
                 applyDeckView();
             },
             [this] { return singleDeckView; },
             [this] { return drawers.playlistDrawerOpen(); },
             [this] { togglePlaylistDrawer(); },
             header.playlistButton };
}
