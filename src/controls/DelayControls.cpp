// The main echo's controls: its values, SYNC and its divisions, TAP, the
// factory rows and INIT (the files are in DelayControlsPresets.cpp).

#include "controls/DelayControls.h"

#include "controls/DelayFactoryPresets.h"

#include <cmath>

namespace
{
constexpr double dottedFactor = 1.5;

// TIME's travel in milliseconds, with the middle of the travel at 500 ms.
juce::NormalisableRange<double> timeTravelRange()
{
    juce::NormalisableRange<double> range (DelayControls::minTimeMs, DelayControls::maxTimeMs);
    // The plain middle of 1..1000 is 500.5, so the skew bends the travel only slightly.
    range.setSkewForCentre (DelayControls::middleTimeMs);
    return range;
}

// Ids start at 1 while the table starts at 0, so 0 is not a division.
bool isDivision (int id)
{
    return id >= 1 && id <= DelayControls::numDivisions;
}
}   // namespace

// Shares of a whole note, held as floats as they always were (2/3 as 0.6666667).
const std::array<DelayControls::Division, DelayControls::numDivisions> DelayControls::divisions { {
    { "1/1", 1.0f },
    { "1/1 D", 1.5f },
    { "1/1 T", 2.0f / 3.0f },
    { "3/4", 0.75f },
    { "1/2", 0.5f },
    { "1/2 D", 0.75f },
    { "1/2 T", 1.0f / 3.0f },
    { "1/4", 0.25f },
    { "1/4 D", 0.375f },
    { "1/4 T", 1.0f / 6.0f },
    { "1/8", 0.125f },
    { "1/8 D", 0.1875f },
    { "1/8 T", 1.0f / 12.0f },
    { "1/16", 0.0625f },
    { "1/16 D", 0.09375f },
    { "1/16 T", 1.0f / 24.0f },
    { "1/32", 0.03125f },
    { "1/32 D", 0.046875f },
    { "1/32 T", 1.0f / 48.0f },
} };

DelayControls::DelayControls (TapeDelay& echo, TapTempo& tempo)
    : PresetControls ("twdelay", "DelayPreset", PresetLibrary::Root::exact), delay (echo), tapTempo (tempo)
{
}

// `bpm` must be above zero, which syncTime() checks before calling. An id out of range is held to
// the nearest end here, whereas setDivision() ignores it.
double DelayControls::syncedTimeMs (double bpm, int id, bool dotted)
{
    const auto& division = divisions[(size_t) (juce::jlimit (1, numDivisions, id) - 1)];
    // 60000 / bpm is one beat and four beats make the whole note: at 120 BPM that is 500 ms and
    // 2000 ms, and "1/8" (0.125) gives 250 ms, or 375 ms with DOT.
    auto ms = 60000.0 / bpm * 4.0 * static_cast<double> (division.factor);
    if (dotted)
        ms *= dottedFactor;
    // Long divisions at slow tempos hit the ceiling: "1/1" at 120 BPM would be 2000 ms and is held
    // to 1000.
    return juce::jlimit (minTimeMs, maxTimeMs, ms);
}

//==============================================================================
void DelayControls::setTimeMs (float ms)
{
    if (sync || ! std::isfinite (ms))
        return;
    delay.setDelayMs (ms);
    changed();
}

void DelayControls::sweepTimeMs (float ms)
{
    if (! std::isfinite (ms))
        return;
    delay.setDelayMs (ms);
    changed();
}

void DelayControls::setTimeTravel (float x)
{
    if (! std::isfinite (x))
        return;
    const auto travel = juce::jlimit (0.0, 1.0, (double) x);
    // Adding 0.5 before the floor rounds to the nearest id: travel 0.6 gives 1 + 10.8 + 0.5 =
    // 12.3, so division 12, and travel 1 gives 19.5, so 19.
    if (sync)
        setDivision (static_cast<int> (std::floor (1.0 + (numDivisions - 1) * travel + 0.5)));
    else
        setTimeMs (static_cast<float> (timeTravelRange().convertFrom0to1 (travel)));
}

float DelayControls::timeTravel() const
{
    // The inverse of setTimeTravel()'s steps: division 12 reads as 11/18, about 0.611, which maps
    // back to 12.
    if (sync)
        return static_cast<float> (divisionId - 1) / static_cast<float> (numDivisions - 1);
    // A sweep can leave the echo above the knob's 1000 ms, so the time is held to the travel
    // first; 1500 ms shows as the full travel.
    const auto ms = juce::jlimit (minTimeMs, maxTimeMs, (double) TapeDelay::delayMsRange.sanitise (delay.delayMs.load()));
    return static_cast<float> (timeTravelRange().convertTo0to1 (ms));
}

void DelayControls::setFeedback (float feedback)
{
    if (! std::isfinite (feedback))
        return;
    delay.setFeedback (feedback);
    changed();
}

void DelayControls::setMix (float mix)
{
    delay.mix.store (TapeDelay::levelRange.sanitise (mix));
    changed();
}

void DelayControls::setOutput (float output)
{
    delay.output.store (TapeDelay::levelRange.sanitise (output));
    changed();
}

void DelayControls::setTone (float tone)
{
    // updateToneFilter() is given no value, so the field has to hold the new tone before the call.
    delay.damp.store (TapeDelay::dampRange.sanitise (tone));
    delay.updateToneFilter();
    changed();
}

void DelayControls::setTape (Tape which, float value)
{
    // Each case pairs a field with its own range, so a value is limited before the render can read
    // it.
    const auto store = [value] (std::atomic<float>& field, const TapeDelayRange& range) { field.store (range.sanitise (value)); };
    switch (which)
    {
        case Tape::wowRate: store (delay.wowRate, TapeDelay::wowRateRange); break;
        case Tape::wowDepth: store (delay.wowDepth, TapeDelay::wowDepthRange); break;
        case Tape::flutterRate: store (delay.flutterRate, TapeDelay::flutterRateRange); break;
        case Tape::flutterDepth: store (delay.flutterDepth, TapeDelay::flutterDepthRange); break;
        case Tape::saturation: store (delay.saturation, TapeDelay::saturationRange); break;
        case Tape::sandHRate: store (delay.sandHRate, TapeDelay::sandHRateRange); break;
        case Tape::sandHDepth: store (delay.sandHDepth, TapeDelay::sandHDepthRange); break;
        // Of the tape values this one also needs the filters updated, after the store.
        case Tape::tapeLowPass:
            store (delay.tapeLPFreq, TapeDelay::tapeLowPassRange);
            delay.updateTapeFilters();
            break;
    }
    changed();
}

float DelayControls::tape (Tape which) const noexcept
{
    switch (which)
    {
        case Tape::wowRate: return delay.wowRate.load();
        case Tape::wowDepth: return delay.wowDepth.load();
        case Tape::flutterRate: return delay.flutterRate.load();
        case Tape::flutterDepth: return delay.flutterDepth.load();
        case Tape::saturation: return delay.saturation.load();
        case Tape::tapeLowPass: return delay.tapeLPFreq.load();
        case Tape::sandHRate: return delay.sandHRate.load();
        case Tape::sandHDepth: return delay.sandHDepth.load();
    }
    // Reached only if `which` holds a value outside the enumerators.
    return 0.0f;
}

void DelayControls::setBand (int band, bool on)
{
    // Pointers, because atomics cannot be copied into an array. The order fixes the band numbers
    // and must match bandOn().
    std::atomic<bool>* const bands[] = { &delay.bandLow, &delay.bandMid, &delay.bandTop };
    if (band < 0 || band >= (int) std::size (bands))
        return;
    bands[band]->store (on);
    delay.updateBandRouting();
    changed();
}

void DelayControls::setOn (bool on)
{
    delay.enabled.store (on);
    changed();
}

void DelayControls::setHold (bool on)
{
    delay.setHold (on);
    changed();
}

void DelayControls::setDubHold (bool on)
{
    delay.setHold (on);
    // setSweep() returns without telling anyone when a deck is already in the asked state, so the
    // changed() after the loop is what makes sure the views hear of the hold.
    for (const auto deck : { 0, 1 })
        setSweep (deck, on);
    changed();
}

void DelayControls::setSweep (int deck, bool on)
{
    // The deck is tested first so that a bad number never reaches the array. For a real change, a
    // sweep started at 375 ms and turned to 800 ms ends back at 375.
    if ((deck != 0 && deck != 1) || sweeps[(size_t) deck] == on)
        return;
    sweeps[(size_t) deck] = on;
    // Only a real change keeps or gives back the time: a repeated start must
    // not keep the swept time, a repeated end must not undo a time set on the
    // delay panel or by TAP.
    if (on)
        sweptFromMs[(size_t) deck] = delay.delayMs.load();
    else
        delay.setDelayMs (TapeDelay::delayMsRange.sanitise (sweptFromMs[(size_t) deck]));
    changed();
}

bool DelayControls::bandOn (int band) const noexcept
{
    switch (band)
    {
        case 0: return delay.bandLow.load();
        case 1: return delay.bandMid.load();
        case 2: return delay.bandTop.load();
        default: return false;
    }
}

void DelayControls::setSampleHold (bool on)
{
    delay.setSandHOn (on);
    changed();
}

void DelayControls::setSend (int deck, bool on)
{
    if (deck != 0 && deck != 1)
        return;
    (deck == 0 ? delay.send1 : delay.send2).store (on);
    changed();
}

//==============================================================================
void DelayControls::setSync (bool on)
{
    switchSync (on, false);
}

void DelayControls::pressSync (bool on)
{
    switchSync (on, true);
}

// Leaving SYNC keeps the echo's last synced time. Engaging it syncs at once
// when a tempo is known and nobody is to be asked; the lever asks only without
// a tempo, a press asks once whatever is known (after syncing to the tempo known).
void DelayControls::switchSync (bool on, bool askEvenWithTempo)
{
    // Set before anything is asked, because followTempo() ignores a tempo that arrives while
    // `sync` is false.
    sync = on;
    if (! on)
    {
        changed();
        return;
    }
    const auto tempoKnown = tapTempo.bpm > 0.0;
    // With no requestTempo nobody is asked, even on a press. The lever then falls through to
    // syncTime(), which writes nothing without a tempo.
    const auto ask = requestTempo != nullptr && (askEvenWithTempo || ! tempoKnown);
    if (askEvenWithTempo || ! ask)
        syncTime();
    // The views show SYNC before the request goes out, so whatever the answer changes is told
    // after this.
    changed();
    if (ask)
        askTempo();
}

void DelayControls::askTempo()
{
    // Told before the request: if the answer comes back within the call, its delayTempoShown()
    // follows this notice instead of being overwritten by it.
    listeners.tell ([] (Listener& l) { l.delayTempoAsked(); });
    if (requestTempo)
        requestTempo();
}

// Returns whether a time was written. It tells only the tempo readout; delayChanged() is left to
// the callers, which use the result to decide or tell the views anyway.
bool DelayControls::syncTime()
{
    const auto bpm = tapTempo.bpm;
    if (! (std::isfinite (bpm) && bpm > 0.0))
        return false;
    delay.setDelayMs (static_cast<float> (syncedTimeMs (bpm, divisionId, dot)));
    listeners.tell ([] (Listener& l) { l.delayTempoShown(); });
    return true;
}

void DelayControls::setDivision (int id)
{
    // A knob turned within one division's step ends here, so the echo is not rewritten and the
    // views stay quiet.
    if (! isDivision (id) || id == divisionId)
        return;
    takeDivision (id);
    changed();
}

void DelayControls::setDotted (bool dotted)
{
    if (dotted == dot)
        return;
    // Stored before syncTime(), which reads `dot` for the new time.
    dot = dotted;
    if (sync)
        syncTime();
    changed();
}

void DelayControls::tap()
{
    tapTempo.tap();
    // Told on every tap, even before the taps amount to a tempo. Once SYNC writes a time,
    // syncTime() tells the readout a second time.
    listeners.tell ([] (Listener& l) { l.delayTempoShown(); });
    if (sync && syncTime())
        changed();
}

void DelayControls::followTempo()
{
    if (sync && syncTime())
        changed();
}

void DelayControls::tempoChanged()
{
    listeners.tell ([] (Listener& l) { l.delayTempoShown(); });
    followTempo();
}

//==============================================================================
void DelayControls::applyFactoryRow (int newRow)
{
    if (newRow < 0 || newRow >= DelayFactoryPresets::numRows)
        return;
    const auto& preset = DelayFactoryPresets::rows[(size_t) newRow];
    // A row names a time of its own: TIME goes back to milliseconds.
    sync = false;
    // The division is left alone, so engaging SYNC after a row uses the one chosen before it.
    writeFiveValues (preset.delayMs, preset.feedback, preset.mix, preset.tone, preset.output);
    row = newRow;
    presets.setName (preset.name);
    changed();
}

void DelayControls::stepFactoryRow (int delta)
{
    const auto rows = DelayFactoryPresets::numRows;
    // C++ remainders keep the sign, so the row count is added before the second one. With twelve
    // rows and none chosen (-1 counts as 0), back gives -1, then 11, and on gives 1; from row 11,
    // on wraps to 0.
    applyFactoryRow (((std::max (row, 0) + delta) % rows + rows) % rows);
}

// Shared by the factory rows and the preset files. It tells no listener, so the caller has to once
// its other state is set.
void DelayControls::writeFiveValues (float ms, float feedback, float mix, float damp, float output)
{
    // The time is stored first because updateDelayTime() takes no argument.
    delay.delayMs.store (TapeDelay::delayMsRange.sanitise (ms));
    delay.updateDelayTime();
    delay.setFeedback (feedback);
    delay.mix.store (TapeDelay::levelRange.sanitise (mix));
    delay.damp.store (TapeDelay::dampRange.sanitise (damp));
    delay.updateToneFilter();
    delay.output.store (TapeDelay::levelRange.sanitise (output));
}

// INIT leaves SYNC and the row as they are; the echo's time stays what the
// reset gives it even while SYNC is on.
void DelayControls::resetToInit()
{
    delay.resetToDefaults();
    // After the reset, so that INIT leaves the echo on whatever the reset does to the switch.
    delay.enabled.store (true);
    presets.clearName();
    // Assigned directly: takeDivision() would sync at once while SYNC is on and overwrite the time
    // the reset just gave.
    divisionId = defaultDivisionId;
    changed();
}

void DelayControls::engineReset()
{
    sync = false;
    divisionId = defaultDivisionId;
    row = -1;
    // Cleared directly instead of through setSweep(), which would write each sweeping deck's kept
    // time into the echo that was just reset.
    sweeps = {};
    presets.clearName();
    changed();
}

void DelayControls::changed()
{
    listeners.tell ([this] (Listener& l) { l.delayChanged (*this); });
}
