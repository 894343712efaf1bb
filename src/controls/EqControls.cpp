/*
 * Checks and limits equaliser settings, writes them into the engine's bands or graphic gains, then
 * tells the listeners which part changed. Single settings go through the engine's own setters,
 * while the start values, parametric rows and INIT fill a band record directly and then call
 * updateParametricBand to put it to use. The values stay in the engine; only the row last applied
 * and the trims are kept here. State is written before the telling, because a listener is handed
 * this object and can read the new values from it.
 */
#include "controls/EqControls.h"

#include "controls/EqFactoryPresets.h"

#include <cmath>

// The index is the engine's band number, so the order matters. Saving a preset limits a band's
// frequency to its lowest and highest here: an engine frequency of 120 Hz in SUB 1 is stored as
// 90.
const std::array<EqControls::BandRange, EqControls::numBands> EqControls::bandRanges { {
    { "SUB 1", 20, 90, 32, 40 },
    { "SUB 2", 20, 90, 52, 60 },
    { "BASS 1", 90, 200, 110, 120 },
    { "BASS 2", 90, 250, 220, 150 },
    { "MID 1", 200, 4500, 320, 500 },
    { "MID 2", 200, 4500, 2200, 2500 },
    { "PRES", 4500, 12000, 4700, 5500 },
    { "AIR", 4500, 20000, 16000, 18000 },
} };

namespace
{
bool isEqBand (int band) { return juce::isPositiveAndBelow (band, EqControls::numBands); }
}   // namespace

EqControls::EqControls (ParametricEqualiser& equaliser, CrossoverControls& bandCrossover)
    : PresetControls ("eqpreset", "EQPreset"), eq (equaliser), crossover (bandCrossover)
{
}

// Only frequency and Q are written; each band's gain and switch keep what the engine holds.
void EqControls::writeStartBands()
{
    for (int band = 0; band < numBands; ++band)
    {
        auto& record = eq.bands[(size_t) band];
        const auto& range = bandRanges[(size_t) band];
        record.frequencyHz = (float) juce::jlimit (range.minHz, range.maxHz, range.defaultHz);
        record.q = defaultQ;
        eq.updateParametricBand (band);
    }
    tell ({ Part::everything });
}

void EqControls::setEnabled (bool on)
{
    eq.enabled.store (on);
    tell ({ Part::power });
}

void EqControls::setBandGain (int band, float gainDb)
{
    // NaN must be turned away before the limit: it fails both of jlimit's comparisons and would
    // reach the engine unchanged. An infinite gain is dropped too, not taken as 12 dB.
    if (! isEqBand (band) || ! std::isfinite (gainDb))
        return;
    eq.setBandGain (band, juce::jlimit (minGainDb, maxGainDb, gainDb));
    tell ({ Part::gain, band });
}

void EqControls::setBandFrequency (int band, float hz)
{
    if (! isEqBand (band) || ! std::isfinite (hz))
        return;
    // The limit is the wide one, not the band's own span: SUB 1 takes 300 Hz here although its
    // knob ends at 90.
    eq.setBandFrequency (band, juce::jlimit (lowestHz, highestHz, hz));
    tell ({ Part::frequency, band });
}

void EqControls::setBandQ (int band, float q)
{
    if (! isEqBand (band) || ! std::isfinite (q))
        return;
    eq.setBandQ (band, juce::jlimit (minQ, maxQ, q));
    tell ({ Part::q, band });
}

void EqControls::setBandEnabled (int band, bool on)
{
    if (! isEqBand (band))
        return;
    eq.setBandEnabled (band, on);
    tell ({ Part::bandSwitch, band });
}

void EqControls::setGraphicGain (int band, float gainDb)
{
    if (! juce::isPositiveAndBelow (band, numGraphicBands) || ! std::isfinite (gainDb))
        return;
    eq.setGraphicGain (band, juce::jlimit (minGainDb, maxGainDb, gainDb));
    tell ({ Part::graphic, band });
}

void EqControls::selectMode (bool graphic)
{
    eq.graphicMode = graphic;
    tell ({ Part::mode });
}

void EqControls::applyFactoryRow (bool graphic, int index)
{
    const auto rows = graphic ? EqFactoryPresets::numGraphicRows : EqFactoryPresets::numParametricRows;
    // Checked before any write, so a bad index leaves the mode, the remembered row and the shown
    // name alone.
    if (! juce::isPositiveAndBelow (index, rows))
        return;
    if (graphic)
        applyGraphicRow (index);
    else
        applyParametricRow (index);
    lastRow = index;
    presets.setName (graphic ? EqFactoryPresets::graphicRows[(size_t) index].name
                             : EqFactoryPresets::parametricRows[(size_t) index].name);
    tell ({ Part::row });
}

void EqControls::applyGraphicRow (int index)
{
    eq.graphicMode = true;
    const auto& row = EqFactoryPresets::graphicRows[(size_t) index];
    for (int k = 0; k < numGraphicBands; ++k)
        eq.setGraphicGain (k, row.gainsDb[(size_t) k]);
}

// Every band switched on and written whole, then designed once.
void EqControls::applyParametricRow (int index)
{
    eq.graphicMode = false;
    const auto& row = EqFactoryPresets::parametricRows[(size_t) index];
    for (int band = 0; band < numBands; ++band)
    {
        // Table values go in as they stand, without the limits setBandGain and its siblings apply,
        // so a row has to keep within the controls' ranges itself.
        const auto& values = row.bands[(size_t) band];
        auto& record = eq.bands[(size_t) band];
        record.enabled = true;
        record.frequencyHz = values.frequencyHz;
        record.q = values.q;
        record.gainDb = values.gainDb;
        eq.updateParametricBand (band);
    }
}

void EqControls::stepFactoryRow (int direction)
{
    const auto graphic = eq.graphicMode;
    const auto rows = graphic ? EqFactoryPresets::numGraphicRows : EqFactoryPresets::numParametricRows;
    const auto current = std::max (lastRow, 0);
    // A C++ remainder keeps the sign of the dividend, hence the added `rows`: from row 0 of 14, a
    // step of -1 gives -1, then 13. The remainder also brings in a row remembered from the longer
    // table: graphic row 15 stepped by +1 in the parametric table gives 16 % 14 = 2.
    applyFactoryRow (graphic, ((current + direction) % rows + rows) % rows);
}

void EqControls::resetToInit()
{
    presets.clearName();
    if (eq.graphicMode)
    {
        for (int k = 0; k < numGraphicBands; ++k)
            eq.setGraphicGain (k, 0.0f);
    }
    else
    {
        for (int band = 0; band < numBands; ++band)
        {
            // The band's own switch is not touched, so a band that was off is still off after
            // INIT.
            auto& record = eq.bands[(size_t) band];
            record.gainDb = 0.0f;
            record.frequencyHz = (float) bandRanges[(size_t) band].defaultHz;
            record.q = defaultQ;
            eq.updateParametricBand (band);
        }
        eq.enabled.store (true);
    }
    tell ({ Part::init });
}

void EqControls::setTrim (int pair, float dB)
{
    if (! juce::isPositiveAndBelow (pair, numTrims) || ! std::isfinite (dB))
        return;
    trims[(size_t) pair] = juce::jlimit (minGainDb, maxGainDb, dB);
    // The limited value is sent, so trim() and the crossover are given the same number: 15 dB
    // becomes 12 for both.
    crossover.setBandGain (pair, trims[(size_t) pair]);
    tell ({ Part::trim, pair });
}

void EqControls::followEngine()
{
    tell ({ Part::everything });
}

void EqControls::engineReset()
{
    // With no row remembered the next arrow counts from row 0: +1 applies row 1, -1 the last row.
    lastRow = noRow;
    // The crossover's band gains are back at 0 dB: so are the trims that set them.
    trims = {};
    presets.clearName();
    tell ({ Part::everything });
}

void EqControls::tell (Change change)
{
    listeners.tell ([this, change] (Listener& l) { l.equaliserChanged (*this, change); });
}
