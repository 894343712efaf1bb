// The effect panels' callbacks: meter sources, fold boxes (the delay and the
// reverb open and fold together), the delay's SYNC, what its FEEDBACK knob and
// band buttons tell the decks, the equaliser's trims, and the crossover's
// splits, which the main echo's band buttons share.
#include "ui/main/EffectPanelWiring.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainComponent.h"

EffectPanelWiring::EffectPanelWiring (MainComponent& owner) : main (owner) {}

void EffectPanelWiring::connectPanels()
{
    connectReverbPanel();
    connectDelayPanel();
    connectEqualiserPanel();
    connectCrossoverTrims();
    // The main echo's band buttons split at the crossover's bass/mid and
    // mid/high frequencies, so an echo band is the same band the crossover kills.
    setEchoBandCornersFromCrossover (main.engine);
}

// The reverb's meter reads the engine's published reverb level.
void EffectPanelWiring::connectReverbPanel()
{
    auto& engine = main.engine;
    main.reverbPanel->levelSource = [&engine] { return engine.reverbLevel.load (std::memory_order_relaxed); };
    main.reverbPanel->onExpandToggled = [this] {
        main.applySectionRule (ColumnSection::delayReverb, main.reverbPanel->expanded);
    };
}

void EffectPanelWiring::connectDelayPanel()
{
    auto& engine = main.engine;
    main.delayPanel->levelSource = [&engine] { return engine.delayLevel.load (std::memory_order_relaxed); };
    main.delayPanel->onExpandToggled = [this] {
        main.applySectionRule (ColumnSection::delayReverb, main.delayPanel->expanded);
    };
    main.delayPanel->onTempoRequest = [this] { main.core.tempo.requestFromPlayingDeck(); };
    main.core.tempo.setListener (this);
}

void EffectPanelWiring::tempoChanged()
{
    if (main.delayPanel != nullptr)
        main.delayPanel->updateBpmDisplay();
}

// FEEDBACK reaches the echo once more (a controller may call this directly) and
// shows on the panel's own knob and on every deck knob in FEEDBACK mode, without
// a second notification; the decks' L / M / H follow the panel's band buttons.
void EffectPanelWiring::connectDelayFeedbackAndBands()
{
    main.delayPanel->onFeedbackChanged = [this] (float feedback) {
        main.engine.delay.setFeedback (feedback);
        for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
            if (panel != nullptr && ! panel->delayKnobTimeMode && panel->delayKnob != nullptr)
            {
                panel->delayKnob->getSlider().setValue (feedback, juce::dontSendNotification);
                panel->delayKnob->updateValueLabel();
            }
        auto& knob = *main.delayPanel->feedbackKnob;
        knob.getSlider().setValue (feedback, juce::dontSendNotification);
        knob.updateValueLabel();
    };
    main.delayPanel->onBandSendsChanged = [this] (bool low, bool mid, bool high) {
        for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
            if (panel != nullptr)
                panel->setEchoBands (low, mid, high);
    };
}

void EffectPanelWiring::connectEqualiserPanel()
{
    main.eqPanel->onExpandToggled = [this] { main.applySectionRule (ColumnSection::equaliser, main.eqPanel->expanded); };
}

// The equaliser's four trims are the crossover's band gains in dB: SUB, BASS,
// MID, HIGH. Any other band number writes nothing.
void EffectPanelWiring::connectCrossoverTrims()
{
    main.eqPanel->onCrossoverTrimChanged = [this] (int band, float gainDb) {
        if (band >= 0 && band < BandCrossover::numBands)
            main.engine.crossover.setBandGain (band, gainDb);
        if (main.crossoverPanel != nullptr)
            main.crossoverPanel->refreshFromEngine();
    };
}

void EffectPanelWiring::buildCrossoverPanel()
{
    main.crossoverPanel = std::make_unique<CrossoverPanel> (main.engine.crossover);
    main.crossoverPanel->onExpandToggled = [this] {
        main.applySectionRule (ColumnSection::crossover, main.crossoverPanel->expanded);
    };
    // Split 1 moves the echo's low band corner, split 2 its high one.
    main.crossoverPanel->onSplitFrequencyChanged = [&engine = main.engine] (int split, float hz) {
        setEchoBandCorner (engine, split, hz);
    };
    main.addAndMakeVisible (*main.crossoverPanel);
}

void EffectPanelWiring::buildSirenPanel()
{
    auto& engine = main.engine;
    main.sirenPanel = std::make_unique<SirenPanel> (engine.siren, engine);
    main.sirenPanel->resetSlotsToDefaults();
    main.core.gestures.sirenSlotHost = main.sirenPanel.get();
    main.sirenPanel->onExpandToggled = [this] { main.applySectionRule (ColumnSection::siren, main.sirenPanel->expanded); };
    main.sirenPanel->onDelaySendChanged = [&engine] (float level) { engine.sirenDelaySend = level; };
    main.sirenPanel->onReverbSendChanged = [&engine] (float level) { engine.sirenReverbSend = level; };
    // onSlotStored flashes the stored slot on both deck panels once they exist.
    main.addAndMakeVisible (*main.sirenPanel);
}
