// INIT and "Reset to Defaults", once the session menu's question is answered:
// everything the performer set goes back to its first-launch state, the engine
// by the core's sessions (SessionController::resetToDefaults) and the face
// here. Sessions, mappings, the cue routing and the capture device are left
// alone.
#include "ui/main/MainComponent.h"

#include "app/SettingsFile.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/Palette.h"

void MainComponent::resetFaceLists()
{
    sirenPanel->resetSlotsToDefaults();
    playlistPanel->clearPlaylist();
}

void MainComponent::resetFace()
{
    // The pad file follows every pad change; otherwise the next start would bring them back.
    core.pads.save();
    padWiring.refreshDeckPadNames();
    resetHeaderModes();
    resetPanels();
    applyTheme (0);
    SettingsFile::writeReset();
    resized();
    menus.setup.drawStyle.repaintAppearance();
}

void MainComponent::resetHeaderModes()
{
    if (! singleDeckView)
    {
        singleDeckView = true;
        header.oneDeckButton.setToggleState (true, juce::dontSendNotification);
        header.twoDecksButton.setToggleState (false, juce::dontSendNotification);
        applyDeckView();
    }
    if (core.gestures.vinylStopMode)
    {
        core.gestures.vinylStopMode = false;
        header.vinylStopModeButton.setToggleState (false, juce::dontSendNotification);
        engine.vinylStopMode = false;
    }
    core.gestures.setVinylStopSpeed (1);
    core.gestures.vinylStopDelayOn = core.gestures.vinylRewindDelayOn = true;
    engine.stopDelayOn = true;
    engine.rewindDelayOn = true;
    if (core.radio.on)
        stopRadio();
    core.radio.stationIndex = 0;
    // The next playlist drop onto deck 1 loads at once again, as on a first launch.
    core.loads.deck1LoadedOnce = false;
    if (header.extInButton.getToggleState())
    {
        header.extInButton.setToggleState (false, juce::dontSendNotification);
        engine.micEnabled = false;
        engine.lineEnabled = false;
        engine.line2Enabled = false;
        engine.inputCaptureActive = false;
        engine.inputCapture.stop();
    }
    if (header.recButton.getToggleState())
        recordingControl.switchOff();
}

void MainComponent::resetPanels()
{
    column.sections = {};
    column.playlistExpanded = true;
    playlistPanel->expanded = true;
    eqPanel->expanded = delayPanel->expanded = reverbPanel->expanded = false;
    sirenPanel->expanded = crossoverPanel->expanded = false;
    // Deck 1 is the primary deck again once the deck panels carry that flag.
    delayPanel->syncFromEngine();
    reverbPanel->syncFromEngine();
    eqPanel->syncFromEngine();
    crossoverPanel->refreshFromEngine();
    sirenPanel->applyFactoryPreset (0);
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->resetDeck();
        panel->setPhaserOn (false);
    }
    playlistPanel->setFortyPlusMode (false);
    playlistPanel->autoPlay = false;
    playlistPanel->autoButton.setToggleState (false, juce::dontSendNotification);
    playlistPanel->repaint();
}
