// SESSION and INIT wired to the session menu, and the panels following a loaded
// session; the save and the load are the core's (app/SessionController.h).
#include "ui/main/SessionFace.h"

#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainComponent.h"

SessionFace::SessionFace (MainComponent& owner) : main (owner) {}

void SessionFace::connect()
{
    main.core.sessions.setFace (this);
    main.header.sessionButton.onClick = [this] { main.menus.session.showSessionMenu(); };
    main.header.initButton.onClick = [this] { main.menus.session.confirmResetToDefaults(); };
}

void SessionFace::refreshBandButtons()
{
    const auto low = main.engine.delay.bandLow.load(), mid = main.engine.delay.bandMid.load(), top = main.engine.delay.bandTop.load();
    main.deck1Panel->setEchoBands (low, mid, top);
    main.deck2Panel->setEchoBands (low, mid, top);
    main.delayPanel->setBandSendButtons (low, mid, top);
}

void SessionFace::refreshPanelsFromEngine()
{
    main.delayPanel->syncFromEngine();
    main.reverbPanel->syncFromEngine();
    main.eqPanel->syncFromEngine();
    main.crossoverPanel->refreshFromEngine();
    main.sirenPanel->refreshFromEngine();
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
        panel->syncFromEngine();
    for (auto [panel, phaser] : { std::pair { main.deck1Panel.get(), &main.engine.deck1Phaser },
                                  std::pair { main.deck2Panel.get(), &main.engine.deck2Phaser } })
    {
        panel->setPhaserOn (phaser->enabled.load());
        panel->setPhaserRate (phaser->rate.load());
    }
    refreshBandButtons();
    main.reverbPanel->syncFromEngine();
    const auto mode = main.engine.cueMode.load();
    // Any number a file brings beyond the known modes shows as the external device, as it always has.
    main.header.cueModeBox.setSelectedId (mode == CueMode::off     ? CueModeBoxItem::off
                              : mode == CueMode::split ? CueModeBoxItem::split
                                                       : CueModeBoxItem::externalDevice,
                              juce::dontSendNotification);
    main.deck1Panel->cueButton.setToggleState (main.engine.cueDeck1.load(), juce::dontSendNotification);
    main.deck2Panel->cueButton.setToggleState (main.engine.cueDeck2.load(), juce::dontSendNotification);
    if (main.drawers.extInputPanel != nullptr)
        main.drawers.extInputPanel->repaint();
    main.resized();
    main.repaint();
}
