// INIT and "Reset to Defaults", once the session menu's question is answered:
// everything the performer set goes back to its first-launch state, the engine
// by the core's sessions (SessionController::resetToDefaults) and the face
// here. Sessions, mappings, the cue routing and the capture device are left
// alone.
#include "ui/main/SessionFace.h"

#include "app/SettingsFile.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

void SessionFace::resetFaceLists()
{
    main.sirenPanel->resetSlotsToDefaults();
    main.playlistPanel->clearPlaylist();
}

void SessionFace::resetFace()
{
    // The pad file follows every pad change; otherwise the next start would bring them back.
    main.core.pads.save();
    refreshDeckPadNames();
    resetHeaderModes();
    resetPanels();
    applyTheme (0);
    SettingsFile::writeReset();
    main.resized();
    main.menus.setup.drawStyle.repaintAppearance();
}

void SessionFace::resetHeaderModes()
{
    auto& gestures = main.core.gestures;
    if (! main.singleDeckView)
    {
        main.singleDeckView = true;
        main.header.oneDeckButton.setToggleState (true, juce::dontSendNotification);
        main.header.twoDecksButton.setToggleState (false, juce::dontSendNotification);
        main.applyDeckView();
    }
    if (gestures.vinylStopMode)
    {
        gestures.setVinylStopMode (false);
        main.header.vinylStopModeButton.setToggleState (false, juce::dontSendNotification);
    }
    gestures.setVinylStopSpeed (1);
    gestures.setVinylStopDelayOn (true);
    gestures.setVinylRewindDelayOn (true);
    if (main.core.radio.on)
        main.stopRadio();
    main.core.radio.stationIndex = 0;
    // The next playlist drop onto deck 1 loads at once again, as on a first launch.
    main.core.loads.deck1LoadedOnce = false;
    if (main.header.extInButton.getToggleState())
    {
        main.header.extInButton.setToggleState (false, juce::dontSendNotification);
        auto& engine = main.engine;
        engine.micEnabled = false;
        engine.lineEnabled = false;
        engine.line2Enabled = false;
        engine.inputCaptureActive = false;
        engine.inputCapture.stop();
    }
    if (main.header.recButton.getToggleState())
        main.recordingControl.switchOff();
}

void SessionFace::resetPanels()
{
    main.column.sections = {};
    main.column.playlistExpanded = true;
    main.playlistPanel->expanded = true;
    main.eqPanel->expanded = main.delayPanel->expanded = main.reverbPanel->expanded = false;
    main.sirenPanel->expanded = main.crossoverPanel->expanded = false;
    // Deck 1 is the primary deck again once the deck panels carry that flag.
    main.delayPanel->showFirstLaunch();
    main.reverbPanel->showFirstLaunch();
    main.eqPanel->syncFromEngine();
    main.crossoverPanel->refreshFromEngine();
    main.sirenPanel->showFirstLaunch();
    main.sirenPanel->echoStrip->resetLever();
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
    {
        panel->resetDeck();
        panel->setPhaserOn (false);
    }
    main.playlistPanel->setFortyPlusMode (false);
    main.playlistPanel->autoPlay = false;
    main.playlistPanel->autoButton.setToggleState (false, juce::dontSendNotification);
    main.playlistPanel->repaint();
}
