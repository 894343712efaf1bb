// Making the deck show what the engine holds (after a session load, a reset or
// a pad change) and the reset of the deck's sound. Mirrors set controls without
// notifications, so a refresh can never echo back into the engine.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "engine/DeckFilter.h"
#include "engine/SamplePadBank.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"

#include <cmath>

namespace
{
constexpr float pitchRangePercent = 18.0f;
constexpr float trimRangeDb = 12.0f;
// Below this trim gain the knob rests at its bottom.
constexpr float silentTrimGain = 0.0001f;

// An engine value as a control may show it: clamped, or the control's default
// when the value is not a number at all (a hostile session or MIDI message).
float shown (const std::atomic<float>& value, float minimum, float maximum, float fallback)
{
    const auto v = value.load();
    return std::isfinite (v) ? juce::jlimit (minimum, maximum, v) : fallback;
}

float shownTrimDb (float gain)
{
    if (! std::isfinite (gain))
        return 0.0f;
    if (gain < silentTrimGain)
        return -trimRangeDb;
    return juce::jlimit (-trimRangeDb, trimRangeDb, juce::jmax (20.0f * std::log10 (gain), -100.0f));
}

void setQuietly (KnobComponent* knob, float value)
{
    if (knob == nullptr)
        return;
    // As the decimal it was set as: 0.7f is 0.69999999 as a double, which a
    // percent readout that truncates would show as 69 %.
    constexpr double digits = 1.0e6;
    knob->getSlider().setValue (std::round ((double) value * digits) / digits, juce::dontSendNotification);
    knob->updateValueLabel();
}
} // namespace

void PlayerPanel::syncFromEngine()
{
    showEngineFilter();
    loopButton.setToggleState (player.isLooping(), juce::dontSendNotification);

    followEngineSends();
    setQuietly (delaySendKnob.get(), shown (isDeckOne ? delay.deck1SendLevel : delay.deck2SendLevel, 0.0f, 1.0f, 1.0f));
    setQuietly (reverbSendKnob.get(), shown (isDeckOne ? reverb.deck1SendLevel : reverb.deck2SendLevel, 0.0f, 1.0f, 1.0f));

    if (qKnob != nullptr)
    {
        const auto q = std::isfinite (filter.resonance)
                           ? juce::jlimit (DeckFilter::minResonance, DeckFilter::maxResonance, filter.resonance)
                           : DeckFilter::defaultResonance;
        setQuietly (qKnob.get(), q);
        qValueLabel.setText (juce::String (q, 2), juce::dontSendNotification);
    }

    // The fader's own readout: +2.5 % set before a save reads +2.5% after the load.
    const auto pitch = shown (player.pitchPercent, -pitchRangePercent, pitchRangePercent, 0.0f);
    pitchSlider.setValue (-pitch, juce::dontSendNotification);
    pitchValueLabel.setText (pitchText (pitch), juce::dontSendNotification);

    refreshPadNames();
    followEngineKnobs();

    const auto volume = shown (player.volume, 0.0f, 1.0f, 1.0f);
    volumeSlider.setValue (volume, juce::dontSendNotification);
    volumeValueLabel.setText (volumeText (volume), juce::dontSendNotification);

    if (trimKnob != nullptr)
    {
        const auto dB = shownTrimDb (player.trimGain.load());
        setQuietly (trimKnob.get(), dB);
        trimValueLabel.setText (trimText (dB), juce::dontSendNotification);
    }
    repaint();
}

// A running filter comes back locked to its type with the knob where it runs
// that cutoff and ON lit, so the knob reads what is heard and the next move
// starts from there; an idle one comes back as morph at the centre (OPEN).
// ON is left as it is for an idle filter: either way nothing is filtered.
void PlayerPanel::showEngineFilter()
{
    const auto running = filter.enabled.load(), highPass = filter.highPass.load();
    lpButton.setToggleState (running && ! highPass, juce::dontSendNotification);
    hpButton.setToggleState (running && highPass, juce::dontSendNotification);
    morphButton.setToggleState (! running, juce::dontSendNotification);
    filterMorphOn = ! running;
    if (filterKnob == nullptr)
        return;
    updateFilterStepInterval();
    filterKnob->getSlider().setValue (running ? knobPositionFor (filter.cutoff) : 0.0, juce::dontSendNotification);
    if (running)
    {
        filterOnButton.setToggleState (true, juce::dontSendNotification);
        showFilterLook (true);
    }
    showFilterReadouts();
}

void PlayerPanel::resetDeck()
{
    playButton.setToggleState (false, juce::dontSendNotification);
    // Empty rather than "No file loaded": the file is still remembered for the
    // radio face to show again.
    fileNameLabel.setText ({}, juce::dontSendNotification);
    radioMode = false;

    player.volume.store (1.0f);
    player.setLooping (false);
    filter.setEnabled (false);

    loopButton.setToggleState (false, juce::dontSendNotification);
    lpButton.setToggleState (false, juce::dontSendNotification);
    hpButton.setToggleState (false, juce::dontSendNotification);
    morphButton.setToggleState (true, juce::dontSendNotification);
    stepButton.setToggleState (false, juce::dontSendNotification);
    filterStepOn = false;
    filterMorphOn = true;
    updateFilterStepInterval();

    volumeSlider.setValue (1.0, juce::dontSendNotification);
    player.trimGain.store (1.0f);
    setQuietly (trimKnob.get(), 0.0f);

    // Only the levels: whether the deck is sent at all stays the performer's.
    (isDeckOne ? delay.deck1SendLevel : delay.deck2SendLevel).store (1.0f);
    (isDeckOne ? reverb.deck1SendLevel : reverb.deck2SendLevel).store (1.0f);
    syncFromEngine();
}

void PlayerPanel::refreshPadNames()
{
    if (padBank == nullptr)
        return;
    for (size_t i = 0; i < padButtons.size(); ++i)
    {
        const auto& pad = padBank->pads[i];
        auto& button = padButtons[i];
        button.padName = pad.loaded.load() ? pad.name : juce::String ("---");
        button.padVolume = pad.volume.load();
        button.repaint();
    }
}
