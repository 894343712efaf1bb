// SESSION and INIT wired to the session menu, and the panels following a loaded
// session; the save and the load are the core's (app/SessionController.h).
#include "ui/main/SessionFace.h"

#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/DrawerHost.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/HeaderMenus.h"
#include "ui/main/RecordingControl.h"
#include "ui/playlist/PlaylistPanel.h"

SessionFace::SessionFace (FaceParts faceParts, HeaderBar& faceHeader, HeaderMenus& headerMenus, DrawerHost& faceDrawers,
                          ColumnState& columnState, RecordingControl& recordingControl, DeckView view)
    : face (std::move (faceParts)),
      header (faceHeader),
      menus (headerMenus),
      drawers (faceDrawers),
      column (columnState),
      recording (recordingControl),
      deckView (std::move (view))
{
}

void SessionFace::connect()
{
    face.core.sessions.setFace (this);
    header.sessionButton.onClick = [this] { menus.session.showSessionMenu(); };
    header.initButton.onClick = [this] { menus.session.confirmResetToDefaults(); };
}


void SessionFace::refreshPanelsFromEngine()
{
    face.panels.delay->syncFromEngine();
    face.panels.reverb->syncFromEngine();
    face.core.crossover.followEngine();
    for (auto* panel : { face.panels.deck1.get(), face.panels.deck2.get() })
        panel->syncFromEngine();
    for (const auto deck : { 0, 1 })
    {
        // PHASER lit while PHASE holds, as the deck's controls show it.
        const auto& controls = face.core.deckControls (deck);
        face.panels.deck (deck)->setPhaserOn (controls.phaserLit());
        face.panels.deck (deck)->setPhaserRate (controls.phaserRate());
    }
    face.panels.reverb->syncFromEngine();
    const auto mode = face.core.engine.cueMode.load();
    // Any number a file brings beyond the known modes shows as the external device, as it always has.
    header.cueModeBox.setSelectedId (mode == CueMode::off     ? CueModeBoxItem::off
                                     : mode == CueMode::split ? CueModeBoxItem::split
                                                              : CueModeBoxItem::externalDevice,
                                     juce::dontSendNotification);
    if (drawers.extInputPanel != nullptr)
        drawers.extInputPanel->repaint();
    face.window.resized();
    face.window.repaint();
}
