// The effect sections of a session: master gain, the two tape echoes, the spring
// reverb, the master equaliser and the band crossover.
#include "app/SessionEngineSections.h"

#include "app/SessionFields.h"

namespace sessionSections
{
namespace
{
using Range = TapeDelayRange;

// The values go in the order SessionField declares them: fallback, minimum, maximum. The member is
// bound by address, so the echo has to outlive the list.
SessionField ranged (const char* name, std::atomic<float>& member, const Range& range)
{
    return { name, &member, range.fallback, range.minimum, range.maximum };
}

// The main echo's attributes before the DUB IT hold, which is written between them.
SessionFields delayFieldsBeforeHold (TapeDelay& d)
{
    return { ranged ("delayMs", d.delayMs, TapeDelay::delayMsRange),
             ranged ("feedback", d.feedback, TapeDelay::feedbackRange),
             ranged ("mix", d.mix, TapeDelay::levelRange),
             ranged ("hpFreq", d.hpFreq, TapeDelay::highPassRange),
             { "hpOn", &d.hpOn, 1 },
             ranged ("damp", d.damp, TapeDelay::dampRange),
             { "sandHOn", &d.sandHOn, 0 },
             ranged ("sandHRate", d.sandHRate, TapeDelay::sandHRateRange),
             ranged ("sandHDepth", d.sandHDepth, TapeDelay::sandHDepthRange),
             { "enabled", &d.enabled, 1 } };
}

// These follow the hold attribute in the written section. A bare 0 or 1 in third place is the
// fallback for a missing attribute, so bandLow then reads as 0 while bandMid and bandTop read as
// 1.
SessionFields delayFieldsAfterHold (TapeDelay& d)
{
    return { { "send1", &d.send1, 0 },
             { "send2", &d.send2, 0 },
             { "bandLow", &d.bandLow, 0 },
             { "bandMid", &d.bandMid, 1 },
             { "bandTop", &d.bandTop, 1 },
             ranged ("wowRate", d.wowRate, TapeDelay::wowRateRange),
             ranged ("wowDepth", d.wowDepth, TapeDelay::wowDepthRange),
             ranged ("flutterRate", d.flutterRate, TapeDelay::flutterRateRange),
             ranged ("flutterDepth", d.flutterDepth, TapeDelay::flutterDepthRange),
             ranged ("saturation", d.saturation, TapeDelay::saturationRange),
             ranged ("tapeLPFreq", d.tapeLPFreq, TapeDelay::tapeLowPassRange),
             ranged ("output", d.output, TapeDelay::levelRange) };
}

// Five of the main echo's attributes, with the same names and ranges, bound to another TapeDelay.
// Settings not listed here are not saved for this echo.
SessionFields vinylDelayFields (TapeDelay& d)
{
    return { ranged ("delayMs", d.delayMs, TapeDelay::delayMsRange),
             ranged ("feedback", d.feedback, TapeDelay::feedbackRange),
             ranged ("mix", d.mix, TapeDelay::levelRange),
             ranged ("damp", d.damp, TapeDelay::dampRange),
             ranged ("output", d.output, TapeDelay::levelRange) };
}

// The stored values go through the echo's own setters, which design what follows.
void applyEchoTimeAndFeedback (TapeDelay& d)
{
    d.setDelayMs (d.delayMs.load());
    d.setFeedback (d.feedback.load());
    // Takes no argument, so it works from what the echo already holds; both readers fill their
    // tables before they call this helper.
    d.updateToneFilter();
}

// A value outside its range is pulled to the nearer end, so a stored dispersion of 1.0 reads as
// 0.9.
SessionFields reverbFields (SpringReverb& r)
{
    return { { "roomSize", &r.roomSize, 0.5f, 0.0f, 1.0f },
             { "damping", &r.damping, 0.5f, 0.0f, 1.0f },
             { "wetLevel", &r.wetLevel, 0.33f, 0.0f, 1.0f },
             { "width", &r.width, 0.9f, 0.0f, 1.0f },
             { "dispersion", &r.dispersion, 0.62f, 0.0f, 0.9f },
             { "enabled", &r.enabled, 1 },
             { "send1", &r.send1, 0 },
             { "send2", &r.send2, 0 },
             { "bandLow", &r.bandLow, 0 },
             { "bandMid", &r.bandMid, 1 },
             { "bandTop", &r.bandTop, 1 } };
}

// One limit for the graphic and the parametric gains, used with both signs: a stored 20 reads as
// 12 and a stored -20 as -12.
constexpr float maxEqGainDb = 12.0f;

// The graphic gains become flat attributes named geq0, geq1 and so on, one for each element of
// graphicGainsDb. The parametric bands are kept apart, as child elements.
SessionFields eqHeaderFields (ParametricEqualiser& eq)
{
    SessionFields fields { { "enabled", &eq.enabled, 1 }, { "graphicMode", &eq.graphicMode, 0 } };
    for (size_t band = 0; band < eq.graphicGainsDb.size(); ++band)
        fields.push_back ({ "geq" + juce::String (band), &eq.graphicGainsDb[band], 0.0f, -maxEqGainDb, maxEqGainDb });
    return fields;
}

// Bound to a single band. A child that gives nothing but its index resets that band to 1000 Hz, 0
// dB, q 0.707 and enabled, because a missing attribute takes the fallback and does not keep the
// current value.
SessionFields eqBandFields (ParametricEqualiser::Band& band)
{
    return { { "freq", &band.frequencyHz, 1000.0f, 20.0f, 20000.0f },
             { "gain", &band.gainDb, 0.0f, -maxEqGainDb, maxEqGainDb },
             { "q", &band.q, 0.707f, 0.1f, 10.0f },
             { "enabled", &band.enabled, 1 } };
}

// Each band adds three attributes to the section itself, so band 1 is stored as gain1, kill1 and
// solo1. The gain range is lopsided: a stored 20 reads as 12, a stored -30 as -24.
SessionFields crossoverBandFields (BandCrossover& x)
{
    SessionFields fields;
    for (size_t band = 0; band < BandCrossover::numBands; ++band)
    {
        const auto number = juce::String (band);
        fields.push_back ({ "gain" + number, &x.bandGainDb[band], 0.0f, -24.0f, 12.0f });
        fields.push_back ({ "kill" + number, &x.bandKill[band], 0 });
        fields.push_back ({ "solo" + number, &x.bandSolo[band], 0 });
    }
    return fields;
}
}   // namespace

void writeMaster (juce::XmlElement& root, AudioEngine& engine)
{
    writeSessionFloat (addSection (root, "Master"), "gain", engine.masterGain.load());
}

// A missing gain reads as 1.0, and a stored 1.5 is limited to that same 1.0.
void readMaster (const juce::XmlElement& section, AudioEngine& engine)
{
    engine.masterGain.store (readSessionFloat (section, "gain", 1.0f, 0.0f, 1.0f));
}

void writeDelay (juce::XmlElement& root, AudioEngine& engine)
{
    auto& section = addSection (root, "Delay");
    writeSessionFields (section, delayFieldsBeforeHold (engine.delay));
    // A session never starts frozen: the hold is the performer's gesture of the moment.
    writeSessionFlag (section, "hold", false);
    writeSessionFields (section, delayFieldsAfterHold (engine.delay));
}

// Both tables write straight into the echo's members without running a setter. The setter and
// update calls therefore come after both reads; moved above them, they would work from the
// previous settings.
void readDelay (const juce::XmlElement& section, AudioEngine& engine)
{
    auto& d = engine.delay;
    readSessionFields (section, delayFieldsBeforeHold (d));
    readSessionFields (section, delayFieldsAfterHold (d));
    applyEchoTimeAndFeedback (d);
    d.setHighPassFrequency (d.hpFreq.load());
    // With sandHOn off, this delay is made equal to the echo's own. The copy is taken after
    // applyEchoTimeAndFeedback, once the session's delay time has gone through setDelayMs.
    if (! d.sandHOn.load())
        d.sandHDelaySamples.store (d.delaySamples.load());
    // The stored hold attribute is not read at all, so a file with hold set to 1 still ends
    // released.
    d.setHold (false);   // an engaged hold lets go over the INF switch's slow ramp
    d.updateBandRouting();
    d.updateTapeFilters();
}

void writeVinylDelay (juce::XmlElement& root, AudioEngine& engine)
{
    writeSessionFields (addSection (root, "VinylDelay"), vinylDelayFields (engine.vinylDelay));
}

// The table holds no band, high-pass or tape values, so the further updates that readDelay makes
// have no counterpart here.
void readVinylDelay (const juce::XmlElement& section, AudioEngine& engine)
{
    readSessionFields (section, vinylDelayFields (engine.vinylDelay));
    applyEchoTimeAndFeedback (engine.vinylDelay);
}

void writeReverb (juce::XmlElement& root, AudioEngine& engine)
{
    auto& section = addSection (root, "Reverb");
    auto& filter = engine.reverb.outputFilter;
    // The table covers the reverb's own members. The output filter's four values are written
    // singly below, and readReverb hands them to the filter's setters.
    writeSessionFields (section, reverbFields (engine.reverb));
    writeSessionFlag (section, "outFiltEnabled", filter.enabled.load());
    writeSessionFlag (section, "outFiltHighPass", filter.highPass.load());
    writeSessionFloat (section, "outFiltCutoff", filter.cutoff);
    writeSessionFloat (section, "outFiltResonance", filter.resonance);
}

void readReverb (const juce::XmlElement& section, AudioEngine& engine)
{
    auto& reverb = engine.reverb;
    readSessionFields (section, reverbFields (reverb));
    reverb.updateCombs();
    reverb.updateSendBandFilter();
    auto& filter = reverb.outputFilter;
    filter.setEnabled (readSessionFlag (section, "outFiltEnabled", false));
    filter.setHighPass (readSessionFlag (section, "outFiltHighPass", false));
    filter.setCutoff (readSessionFloat (section, "outFiltCutoff", DeckFilter::maxCutoffHz));
    filter.setResonance (readSessionFloat (section, "outFiltResonance", DeckFilter::defaultResonance));
}

void writeEq (juce::XmlElement& root, AudioEngine& engine)
{
    auto& eq = engine.masterEq;
    auto& section = addSection (root, "EQ");
    writeSessionFields (section, eqHeaderFields (eq));
    for (size_t index = 0; index < eq.bands.size(); ++index)
    {
        auto& band = *section.createNewChildElement ("Band");
        band.setAttribute ("index", static_cast<int> (index));
        writeSessionFields (band, eqBandFields (eq.bands[index]));
    }
}

// Bands the section does not mention keep their settings. If two children carry the same index the
// later one wins whole, since its missing attributes go back to their fallbacks too.
void readEq (const juce::XmlElement& section, AudioEngine& engine)
{
    auto& eq = engine.masterEq;
    readSessionFields (section, eqHeaderFields (eq));
    for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
        eq.updateGraphicBand (band);

    // Every child counts as a band, whatever its tag; only its index decides which.
    for (const auto* child : section.getChildIterator())
    {
        const auto index = readSessionIndex (*child, ParametricEqualiser::numParametricBands);
        // An unusable index comes back as -1, which the cast to size_t below would turn into a
        // huge subscript.
        if (index < 0)
            continue;
        auto& band = eq.bands[static_cast<size_t> (index)];
        readSessionFields (*child, eqBandFields (band));
        eq.setBandEnabled (index, band.enabled);
        eq.updateParametricBand (index);
    }
}

void writeCrossover (juce::XmlElement& root, AudioEngine& engine)
{
    auto& crossover = engine.crossover;
    auto& section = addSection (root, "Crossover");
    writeSessionFields (section, crossoverBandFields (crossover));
    for (size_t split = 0; split < BandCrossover::numSplits; ++split)
        writeSessionFloat (section, "freq" + juce::String (split), crossover.splitFrequencies[split]);
    writeSessionFlag (section, "firMode", crossover.firMode.load());
}

void readCrossover (const juce::XmlElement& section, AudioEngine& engine)
{
    auto& crossover = engine.crossover;
    readSessionFields (section, crossoverBandFields (crossover));
    // One default per split, for a freq attribute that is missing or not finite. The loop indexes
    // this array by split, so another split needs another entry.
    constexpr float defaultSplitsHz[] { 90.0f, 200.0f, 4500.0f };
    for (int split = 0; split < BandCrossover::numSplits; ++split)
        crossover.setSplitFrequency (split, readSessionFloat (section, "freq" + juce::String (split),
                                                              defaultSplitsHz[split], 20.0f, 20000.0f));
    crossover.firMode.store (readSessionFlag (section, "firMode", true));

    // The echo's band sends split where the crossover does, as at start-up.
    engine.delay.bandCornerLow.store (crossover.splitFrequencies[1]);
    // Both corners are taken from the crossover and not from the XML, so the echo gets what the
    // crossover holds after setSplitFrequency. Elements 1 and 2 are the splits whose defaults are
    // 200 and 4500 Hz.
    engine.delay.bandCornerHigh.store (crossover.splitFrequencies[2]);
    engine.delay.updateBandRouting();
}
}   // namespace sessionSections
