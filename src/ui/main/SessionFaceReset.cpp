// INIT and "Reset to Defaults", once the session menu's question is answered:
// everything the performer set goes back to its first-launch state, the engine
// by the core's sessions (SessionController::resetToDefaults) and the face
// here. Sessions, mappings, the cue routing and the capture device are left
// alone.
#include "ui/main/SessionFace.h"

#include "app/HubCore.h"
#include "app/SettingsFile.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/Palette.h"
#include "ui/main/DrawerHost.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/HeaderMenus.h"
#include "ui/main/RecordingControl.h"
#include "ui/playlist/PlaylistPanel.h"

void SessionFace::resetFaceLists()
{
    face.core.siren.resetSlotsToDefaults();
    face.panels.playlist->clearPlaylist();
}

void SessionFace::resetFace()
{
    // The pad file follows every pad change; otherwise the next start would bring them back.
    face.core.pads.save();
    resetHeaderModes();
    resetPanels();
    applyTheme (0);
    SettingsFile::writeReset();
    face.window.resized();
    menus.setup.drawStyle.repaintAppearance();
}

void SessionFace::resetHeaderModes()
{
    auto& gestures = face.core.gestures;
    if (! deckView.single)
    {
        deckView.single = true;
        header.oneDeckButton.setToggleState (true, juce::dontSendNotification);
        header.twoDecksButton.setToggleState (false, juce::dontSendNotification);
        deckView.apply();
    }
    if (gestures.vinylStopMode)
    {
        gestures.setVinylStopMode (false);
        header.vinylStopModeButton.setToggleState (false, juce::dontSendNotification);
    }
    gestures.setVinylStopSpeed (1);
    gestures.setVinylStopDelayOn (true);
    gestures.setVinylRewindDelayOn (true);
    if (face.core.radio.on)
        face.core.radio.stop();
    face.core.radio.stationIndex = 0;
    // The next playlist drop onto deck 1 loads at once again, as on a first launch.
    face.core.loads.deck1LoadedOnce = false;
    if (header.extInButton.getToggleState())
    {
        header.extInButton.setToggleState (false, juce::dontSendNotification);
        // The last input switched off closes the capture device; the input views are told.
        auto& inputs = face.core.inputs;
        inputs.setMicOn (false);
        inputs.setLineOn (1, false);
        inputs.setLineOn (2, false);
    }
    if (header.recButton.getToggleState())
        recording.switchOff();
}

void SessionFace::resetPanels()
{
    column.sections = {};
    column.playlistExpanded = true;
    face.panels.playlist->expanded = true;
    face.panels.eq->expanded = face.panels.delay->expanded = face.panels.reverb->expanded = false;
    face.panels.siren->expanded = face.panels.crossover->expanded = false;
    // Deck 1 is the primary deck again once the deck panels carry that flag.
    face.panels.delay->showFirstLaunch();
    face.panels.reverb->showFirstLaunch();
    face.core.crossover.followEngine();
    for (auto* panel : { face.panels.deck1.get(), face.panels.deck2.get() })
    {
        panel->resetDeck();
        panel->setPhaserOn (false);
    }
    face.panels.playlist->setFortyPlusMode (false);
    face.panels.playlist->autoPlay = false;
    face.panels.playlist->buttons.autoButton.setToggleState (false, juce::dontSendNotification);
    face.panels.playlist->repaint();
}
