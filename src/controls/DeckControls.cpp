#include "controls/DeckControls.h"

#include "engine/AudioFilePlayer.h"
#include "engine/DeckFilter.h"
#include "engine/Phaser.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float maxTrimGain = 4.0f;
// Below this a trim in dB means silence.
constexpr float floorDb = -100.0f;
// Below this trim gain the knob rests at its bottom.
constexpr float silentTrimGain = 0.0001f;
// VOLUME moves in thousandths, as its knob does; the pitch fader in tenths of a percent.
constexpr double volumeStep = 0.001;
constexpr double pitchStep = 0.1;

// `value` on the nearest multiple of `step` from `low` (ties upwards, as a
// knob's range snaps), within low..high.
double onKnobStep (double value, double low, double high, double step)
{
    if (step > 0.0)
        value = low + step * std::floor ((value - low) / step + 0.5);
    return juce::jlimit (low, high, value);
}

// An engine value as a control shows it: limited, or `fallback` when it is not a number.
float shownDeckValue (float value, float low, float high, float fallback)
{
    return std::isfinite (value) ? juce::jlimit (low, high, value) : fallback;
}

float deckUnitLevel (float value) { return juce::jlimit (0.0f, 1.0f, value); }
}   // namespace

DeckControls::DeckControls (int d, AudioFilePlayer& p, DeckFilter& f, Phaser& ph, TapeDelay& delay, SpringReverb& reverb)
    : deckIndex (d),
      player (p),
      filter (f),
      phaser (ph),
      delayLevel (d == 0 ? delay.deck1SendLevel : delay.deck2SendLevel),
      reverbLevel (d == 0 ? reverb.deck1SendLevel : reverb.deck2SendLevel),
      delaySwitch (d == 0 ? delay.send1 : delay.send2),
      reverbSwitch (d == 0 ? reverb.send1 : reverb.send2)
{
    // The deck starts unfiltered, ready to morph from low-pass.
    filter.setHighPass (false);
    filter.setEnabled (false);
    filter.setResonance (DeckFilter::defaultResonance);
}

float DeckControls::trimGainFor (float dB)
{
    const auto gain = dB > floorDb ? std::pow (10.0f, dB / 20.0f) : 0.0f;
    return juce::jlimit (0.0f, maxTrimGain, gain);
}

float DeckControls::volume() const noexcept { return shownDeckValue (player.volume.load(), 0.0f, 1.0f, 1.0f); }
float DeckControls::trimGain() const noexcept { return player.trimGain.load(); }
float DeckControls::resonance() const noexcept
{
    return shownDeckValue (filter.resonance, DeckFilter::minResonance, DeckFilter::maxResonance, DeckFilter::defaultResonance);
}
float DeckControls::delaySendLevel() const noexcept { return shownDeckValue (delayLevel.load(), 0.0f, 1.0f, 1.0f); }
float DeckControls::reverbSendLevel() const noexcept { return shownDeckValue (reverbLevel.load(), 0.0f, 1.0f, 1.0f); }
bool DeckControls::delaySendOn() const noexcept { return delaySwitch.load(); }
bool DeckControls::reverbSendOn() const noexcept { return reverbSwitch.load(); }
bool DeckControls::phaserOn() const noexcept { return phaser.enabled.load(); }
float DeckControls::phaserRate() const noexcept
{
    return shownDeckValue (phaser.rate.load(), Phaser::minRateHz, Phaser::maxRateHz, Phaser::defaultRateHz);
}
bool DeckControls::phaseHeld() const noexcept { return phaser.phaseHeld.load(); }
float DeckControls::pitchPercent() const noexcept
{
    return shownDeckValue (player.pitchPercent.load(), -maxPitchPercent, maxPitchPercent, 0.0f);
}

void DeckControls::setVolume (float value)
{
    if (! std::isfinite (value))
        return;
    const auto v = (float) onKnobStep (value, 0.0, 1.0, volumeStep);
    player.volume.store (v);
    if (volumeAlsoSets)
        volumeAlsoSets (v);
    changed();
}

void DeckControls::setTrimDb (float dB)
{
    if (! std::isfinite (dB))
        return;
    trim = juce::jlimit (minTrimDb, maxTrimDb, dB);
    player.trimGain.store (trimGainFor (trim));
    changed();
}

void DeckControls::setResonance (float q)
{
    if (! std::isfinite (q))
        return;
    // Stored as the setting a session saves and the mapper's getter reads; the
    // sound still glides to it.
    filter.setResonance (juce::jlimit (DeckFilter::minResonance, DeckFilter::maxResonance, q));
    changed();
}

void DeckControls::setDelaySendLevel (float level)
{
    // Written whether the send is on or not: a level set while off is there when it opens.
    if (! std::isfinite (level))
        return;
    delayLevel.store (deckUnitLevel (level));
    changed();
}

void DeckControls::setReverbSendLevel (float level)
{
    if (! std::isfinite (level))
        return;
    reverbLevel.store (deckUnitLevel (level));
    changed();
}

void DeckControls::setDelaySendOn (bool sendOn)
{
    delaySwitch.store (sendOn);
    changed();
}

void DeckControls::setReverbSendOn (bool sendOn)
{
    reverbSwitch.store (sendOn);
    changed();
}

void DeckControls::setPhaserOn (bool phaserOn)
{
    phaser.enabled.store (phaserOn);
    changed();
}

void DeckControls::setPhaserRate (float hz)
{
    if (! std::isfinite (hz))
        return;
    phaser.rate.store (juce::jlimit (Phaser::minRateHz, Phaser::maxRateHz, hz));
    changed();
}

void DeckControls::setPhaseHeld (bool held)
{
    phaser.phaseHeld.store (held);
    changed();
}

void DeckControls::setPitchPercent (float percent)
{
    if (! std::isfinite (percent))
        return;
    // The fader runs upside down (its top plays faster): its steps count from
    // its own end, as its range snaps a drag.
    const auto faderValue = onKnobStep (-(double) percent, -maxPitchPercent, maxPitchPercent, pitchStep);
    player.pitchPercent.store ((float) -faderValue);
    changed();
}

void DeckControls::setRewindHeld (bool held)
{
    rewinding = held;
    if (rewindDrives)
        rewindDrives (held);
    changed();
}

double DeckControls::knobInterval() const noexcept { return FilterKnobLaw::detentFor (mode, step); }

double DeckControls::onDetent (double position) const { return FilterKnobLaw::onDetent (position, knobInterval()); }

FilterSetting DeckControls::settingAt (double position) const { return FilterKnobLaw::settingAt (position, mode, step); }

double DeckControls::knobPositionFor (float cutoffHz) const
{
    if (! std::isfinite (cutoffHz) || mode == FilterKnobMode::morph)
        return 0.0;
    const auto highPass = mode == FilterKnobMode::highPass;
    // Continuous, a locked knob never rests inside its open band: the cutoff it shows must run.
    const auto share = FilterKnobLaw::shareFor (highPass, cutoffHz, step);
    return FilterKnobLaw::knobAt (highPass, step ? share : juce::jmax (FilterKnobLaw::lockedOpenShare, share));
}

void DeckControls::applyFilter()
{
    if (! on)
    {
        filter.setEnabled (false);
        return;
    }
    const auto s = settingAt (knob);
    if (s.active)
    {
        // setCutoff keeps the setting a session saves and jumps there at the next
        // slice: a knob move is a retune, never a glide.
        filter.setHighPass (s.highPass);
        filter.setCutoff (s.cutoffHz);
        filter.setEnabled (true);
    }
    else
    {
        filter.setEnabled (false);
    }
}

void DeckControls::setFilterKnob (double position)
{
    if (! std::isfinite (position))
        return;
    const auto placed = onDetent (position);
    if (placed == knob)
        return;
    knob = placed;
    applyFilter();
    changed();
}

void DeckControls::setFilterOn (bool shouldRun)
{
    on = shouldRun;
    applyFilter();
    changed();
}

void DeckControls::setStepped (bool shouldStep)
{
    step = shouldStep;
    knob = onDetent (knob);
    applyFilter();
    changed();
}

void DeckControls::lockFilter (bool highPass, bool lock)
{
    if (lock)
    {
        mode = highPass ? FilterKnobMode::highPass : FilterKnobMode::lowPass;
        morph = false;
        filter.setHighPass (highPass);
        filter.setCutoff (highPass ? DeckFilter::minCutoffHz : DeckFilter::maxCutoffHz);
    }
    else
    {
        mode = FilterKnobMode::morph;
        morph = true;
    }
    filter.setEnabled (false);
    knob = onDetent (lock ? (highPass ? -1.0 : 1.0) : 0.0);
    changed();
}

void DeckControls::setMorph (bool lit)
{
    morph = lit;
    if (lit)
    {
        mode = FilterKnobMode::morph;
        filter.setEnabled (false);
        knob = 0.0;
    }
    changed();
}

void DeckControls::followEngine()
{
    const auto running = filter.enabled.load(), highPass = filter.highPass.load();
    mode = ! running ? FilterKnobMode::morph : highPass ? FilterKnobMode::highPass
                                                        : FilterKnobMode::lowPass;
    morph = ! running;
    knob = running ? onDetent (knobPositionFor (filter.cutoff)) : 0.0;
    if (running)
        on = true;

    const auto gain = player.trimGain.load();
    if (! std::isfinite (gain))
        trim = 0.0f;
    else if (gain < silentTrimGain)
        trim = minTrimDb;
    else
        trim = juce::jlimit (minTrimDb, maxTrimDb, juce::jmax (20.0f * std::log10 (gain), floorDb));
    changed();
}

void DeckControls::restoreStepped (bool shouldStep)
{
    step = shouldStep;
    knob = onDetent (knob);
    changed();
}

void DeckControls::resetDeck()
{
    player.volume.store (1.0f);
    filter.setEnabled (false);
    mode = FilterKnobMode::morph;
    morph = true;
    step = false;
    knob = 0.0;
    trim = 0.0f;
    player.trimGain.store (1.0f);
    // Only the levels: whether the deck is sent at all stays the performer's.
    delayLevel.store (1.0f);
    reverbLevel.store (1.0f);
    // PHASE and REWIND let go, as at a first launch.
    phaser.phaseHeld.store (false);
    if (std::exchange (rewinding, false) && rewindDrives)
        rewindDrives (false);
    changed();
}

void DeckControls::changed()
{
    listeners.tell ([this] (Listener& l) { l.deckChanged (*this); });
}
