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

void SessionFace::refreshBandButtons()
{
    const auto low = face.core.engine.delay.bandLow.load(), mid = face.core.engine.delay.bandMid.load(), top = face.core.engine.delay.bandTop.load();
    face.panels.deck1->setEchoBands (low, mid, top);
    face.panels.deck2->setEchoBands (low, mid, top);
    face.panels.delay->setBandSendButtons (low, mid, top);
}

void SessionFace::refreshPanelsFromEngine()
{
    face.panels.delay->syncFromEngine();
    face.panels.reverb->syncFromEngine();
    face.core.equaliser.followEngine();
    face.core.crossover.followEngine();
    for (auto* panel : { face.panels.deck1.get(), face.panels.deck2.get() })
        panel->syncFromEngine();
    for (auto [panel, phaser] : { std::pair { face.panels.deck1.get(), &face.core.engine.deck1Phaser },
                                  std::pair { face.panels.deck2.get(), &face.core.engine.deck2Phaser } })
    {
        panel->setPhaserOn (phaser->enabled.load());
        panel->setPhaserRate (phaser->rate.load());
    }
    refreshBandButtons();
    face.panels.reverb->syncFromEngine();
    const auto mode = face.core.engine.cueMode.load();
    // Any number a file brings beyond the known modes shows as the external device, as it always has.
    header.cueModeBox.setSelectedId (mode == CueMode::off     ? CueModeBoxItem::off
                                     : mode == CueMode::split ? CueModeBoxItem::split
                                                              : CueModeBoxItem::externalDevice,
                                     juce::dontSendNotification);
    face.panels.deck1->cueButton.setToggleState (face.core.engine.cueDeck1.load(), juce::dontSendNotification);
    face.panels.deck2->cueButton.setToggleState (face.core.engine.cueDeck2.load(), juce::dontSendNotification);
    if (drawers.extInputPanel != nullptr)
        drawers.extInputPanel->repaint();
    face.window.resized();
    face.window.repaint();
}
