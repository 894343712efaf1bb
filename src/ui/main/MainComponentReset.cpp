// INIT and "Reset to Defaults": after one question, everything the performer set
// goes back to its first-launch state. Sessions, mappings, the cue routing and
// the capture device are left alone.
#include "ui/main/MainComponent.h"

#include "app/SettingsFile.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/Palette.h"

namespace
{
constexpr int resetResult = 1;
constexpr float defaultSplitsHz[] { 90.0f, 200.0f, 4500.0f };
} // namespace

void MainComponent::confirmResetToDefaults()
{
    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Reset to Defaults?";
    box.message = juce::String ("This will reset everything to first-launch state:\n\n")
                  + "  - All EQ, Crossover, FX, and Siren settings\n"
                  + "  - Loaded tracks (decks will be cleared)\n"
                  + "  - All sample pads (A-H)\n"
                  + "  - Mic gain and sends\n"
                  + "  - Deck modes, vinyl, radio, ext input\n\n"
                  + "Your saved sessions and MIDI mappings will not be affected.\n\n"
                  + "Continue?";
    box.buttons = { { "Reset Everything", resetResult }, { "Cancel", 0 } };
    recordingDialogs->showBox (box, [safe = SafePointer<MainComponent> (this)] (int result) {
        if (safe != nullptr && result == resetResult)
            safe->resetToDefaults();
    });
}

void MainComponent::resetToDefaults()
{
    engine.deck1Player.stopAndReturnToStart();
    engine.deck2Player.stopAndReturnToStart();
    core.recording.stopRecorders();
    resetEngineBlocks();
    sirenPanel->resetSlotsToDefaults();
    playlistPanel->clearPlaylist();
    resetInputs();
    engine.deck1Player.unload();
    engine.deck2Player.unload();
    // Deck 1's first load after the reset only cues, once the deck view keeps that flag.
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
        engine.samplePads.clearPad (pad);
    // The pad file follows every pad change; otherwise the next start would bring them back.
    saveSamplePads();
    refreshDeckPadNames();
    resetHeaderModes();
    resetPanels();
    applyTheme (0);
    SettingsFile::writeReset();
    resized();
    repaintAppearance();
}

void MainComponent::resetEngineBlocks()
{
    engine.delay.resetToDefaults();
    engine.reverb.resetToDefaults();
    engine.masterEq.resetFlat();
    engine.crossover.reset();
    engine.vinylDelay.resetToDefaults();
    engine.masterGain = 1.0f;
    engine.limiter.enabled = true;
    engine.limiter.ceiling = 0.98f;
    engine.limiter.attackMs = MasterLimiter::defaultAttackMs;
    engine.limiter.setReleaseMs (MasterLimiter::defaultReleaseMs);
    for (auto* phaser : { &engine.deck1Phaser, &engine.deck2Phaser })
    {
        phaser->enabled = false;
        phaser->rate = Phaser::defaultRateHz;
    }
    engine.feedbackKiller.enabled = false;
    engine.feedbackKiller.sensitivity = 1;
    for (int split = 0; split < BandCrossover::numSplits; ++split)
        engine.crossover.setSplitFrequency (split, defaultSplitsHz[split]);
    for (size_t band = 0; band < BandCrossover::numBands; ++band)
    {
        engine.crossover.bandKill[band] = false;
        engine.crossover.bandSolo[band] = false;
        engine.crossover.bandGainDb[band] = 0.0f;
    }
    // The echo's band sends split where the crossover now does.
    setEchoBandCorner (1, defaultSplitsHz[1]);
    setEchoBandCorner (2, defaultSplitsHz[2]);

    auto& siren = engine.siren;
    siren.setTrigger (false);
    siren.pitch = 280.0f;
    siren.modRate = 0.5f;
    siren.modDepth = 24.0f;
    siren.tone = 0.5f;
    siren.volume = 0.7f;
    siren.waveform = 3;
    siren.modDestFlags = 1;
    siren.mode = 2;
    siren.clearSweepState();   // the render owns the sweep; it restarts it at its next block
    siren.dubFxOn = false;
    siren.tremRate = 0.0f;
    siren.tremDepth = 0.0f;
    engine.sirenDelaySend = 0.5f;
    engine.sirenReverbSend = 0.0f;
}

void MainComponent::resetInputs()
{
    engine.micGain = 1.0f;
    engine.micMuted = false;
    engine.micDelaySend = 0.0f;
    engine.micReverbSend = 0.0f;
    engine.gateEnabled = true;
    engine.gateThreshold = 0.02f;
    engine.hpfEnabled = false;
    engine.lineGain = 1.0f;
    engine.setLineEnabled (false);
    engine.line2Gain = 1.0f;
    engine.setLine2Enabled (false);
    engine.lineChL = 0;
    engine.lineChR = 1;
    engine.line2ChL = 2;
    engine.line2ChR = 3;
    engine.micEcho.delayMs = 375.0f;
    engine.micEcho.updateDelayTime();
    engine.micEcho.setFeedback (0.3f);
    engine.micEcho.enabled = false;
    engine.sirenEcho.enabled = true;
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
    if (vinylStopMode)
    {
        vinylStopMode = false;
        header.vinylStopModeButton.setToggleState (false, juce::dontSendNotification);
        engine.vinylStopMode = false;
    }
    setVinylStopSpeed (1);
    vinylStopDelayOn = vinylRewindDelayOn = true;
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
        switchRecOff();
}

void MainComponent::resetPanels()
{
    delayReverbExpanded = eqExpanded = sirenExpanded = crossoverExpanded = false;
    playlistExpanded = true;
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
