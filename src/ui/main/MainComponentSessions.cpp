// SESSION and INIT wired to the session menu, and the panels following a loaded
// session; the save and the load are the core's (app/SessionController.h).
#include "ui/main/MainComponent.h"

#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"

void MainComponent::wireSessionButtons()
{
    core.sessions.setFace (this);
    header.sessionButton.onClick = [this] { menus.session.showSessionMenu(); };
    header.initButton.onClick = [this] { menus.session.confirmResetToDefaults(); };
}

void MainComponent::refreshBandButtons()
{
    const auto low = engine.delay.bandLow.load(), mid = engine.delay.bandMid.load(), top = engine.delay.bandTop.load();
    deck1Panel->setEchoBands (low, mid, top);
    deck2Panel->setEchoBands (low, mid, top);
    delayPanel->setBandSendButtons (low, mid, top);
}

void MainComponent::refreshPanelsFromEngine()
{
    delayPanel->syncFromEngine();
    reverbPanel->syncFromEngine();
    eqPanel->syncFromEngine();
    crossoverPanel->refreshFromEngine();
    sirenPanel->refreshFromEngine();
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        panel->syncFromEngine();
    for (auto [panel, phaser] : { std::pair { deck1Panel.get(), &engine.deck1Phaser },
                                  std::pair { deck2Panel.get(), &engine.deck2Phaser } })
    {
        panel->setPhaserOn (phaser->enabled.load());
        panel->setPhaserRate (phaser->rate.load());
    }
    refreshBandButtons();
    reverbPanel->syncFromEngine();
    const auto mode = engine.cueMode.load();
    // Any number a file brings beyond the known modes shows as the external device, as it always has.
    header.cueModeBox.setSelectedId (mode == CueMode::off     ? CueModeBoxItem::off
                              : mode == CueMode::split ? CueModeBoxItem::split
                                                       : CueModeBoxItem::externalDevice,
                              juce::dontSendNotification);
    deck1Panel->cueButton.setToggleState (engine.cueDeck1.load(), juce::dontSendNotification);
    deck2Panel->cueButton.setToggleState (engine.cueDeck2.load(), juce::dontSendNotification);
    if (drawers.extInputPanel != nullptr)
        drawers.extInputPanel->repaint();
    resized();
    repaint();
}
