/*
 * Writes hostile numbers into the engine's atomics, one at a time, while a full scene renders, and
 * checks that the output stays finite and under the limiter's ceiling. The add functions build a
 * table of rows, each pairing a printable name with a pointer to one atomic. The test walks that
 * table: it reads and keeps the current value, stores each hostile value through write, renders
 * some blocks, measures them with worstSample and puts the kept value back. The rows point into
 * the scene's engine, so they may be used only while that scene lives.
 */
#include "support/FullScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace
{
// One public atomic of the engine or of one of its blocks.
using Slot = std::variant<std::atomic<float>*, std::atomic<double>*, std::atomic<int>*>;

// The name serves the failure message and the choice of ceiling in the test; the slot is a
// borrowed pointer that keeps its type inside the variant, so write can convert for it.
struct Row
{
    std::string name;
    Slot slot;
};

// Needs a reference named e in the surrounding function. The member's own text becomes the name,
// so TWH_ROW (siren.pitch) gives the name "siren.pitch" and the address of e.siren.pitch.
#define TWH_ROW(member) \
    Row { #member, &e.member }

// Shared by the four echoes, which are all TapeDelay objects. The echo argument is the prefix that
// tells their rows apart, as in "micEcho.feedback".
void addTapeDelayRows (std::vector<Row>& rows, const std::string& echo, TapeDelay& d)
{
    // The pointers have different types; each one selects the matching alternative of Slot as its
    // pair is built.
    const std::pair<const char*, Slot> slots[] = {
        { "wowRate", &d.wowRate },
        { "wowDepth", &d.wowDepth },
        { "flutterRate", &d.flutterRate },
        { "flutterDepth", &d.flutterDepth },
        { "saturation", &d.saturation },
        { "tapeLPFreq", &d.tapeLPFreq },
        { "delayMs", &d.delayMs },
        { "feedback", &d.feedback },
        { "feedbackRampSeconds", &d.feedbackRampSeconds },
        { "mix", &d.mix },
        { "sandHRate", &d.sandHRate },
        { "sandHDepth", &d.sandHDepth },
        { "damp", &d.damp },
        { "hpFreq", &d.hpFreq },
        { "lpFreq", &d.lpFreq },
        { "bandCornerLow", &d.bandCornerLow },
        { "bandCornerHigh", &d.bandCornerHigh },
        { "deck1SendLevel", &d.deck1SendLevel },
        { "deck2SendLevel", &d.deck2SendLevel },
        { "output", &d.output },
        { "delaySamples", &d.delaySamples },
        { "sandHDelaySamples", &d.sandHDelaySamples },
        { "outputLevel", &d.outputLevel },
    };
    for (const auto& [name, slot] : slots)
        rows.push_back ({ echo + "." + name, slot });
}

void addDeckRows (std::vector<Row>& rows, AudioEngine& e)
{
    for (auto* player : { &e.deck1Player, &e.deck2Player, &e.playlistPlayer })
    {
        // The name is found by comparing addresses, so a player added to the loop above needs its
        // own branch here, or it will be reported as playlistPlayer.
        const std::string p = player == &e.deck1Player ? "deck1Player" : player == &e.deck2Player ? "deck2Player"
                                                                                                  : "playlistPlayer";
        // The first pair spells out its type so that the braced entries after it are read as the
        // same type. New entries can go anywhere but in front of it.
        for (const auto& [name, slot] : { std::pair<const char*, Slot> { "volume", &player->volume }, { "trimGain", &player->trimGain }, { "pitchPercent", &player->pitchPercent }, { "fadeAction", &player->fadeAction }, { "seekTarget", &player->seekTarget }, { "loadGeneration", &player->loadGeneration }, { "peakLevel", &player->peakLevel } })
            rows.push_back ({ p + "." + name, slot });
    }
    rows.insert (rows.end(), {
                                 TWH_ROW (deck1TapeStop.rate),
                                 TWH_ROW (deck2TapeStop.rate),
                                 TWH_ROW (deck1Rewind.active),
                                 TWH_ROW (deck2Rewind.active),
                                 TWH_ROW (deck1Filter.targetCutoff),
                                 TWH_ROW (deck1Filter.targetResonance),
                                 TWH_ROW (deck2Filter.targetCutoff),
                                 TWH_ROW (deck2Filter.targetResonance),
                                 TWH_ROW (deck1Phaser.rate),
                                 TWH_ROW (deck2Phaser.rate),
                                 TWH_ROW (deck1StopCountdown),
                                 TWH_ROW (deck2StopCountdown),
                             });
}

void addBlockRows (std::vector<Row>& rows, AudioEngine& e)
{
    rows.insert (rows.end(), {
                                 TWH_ROW (reverb.dispersion),
                                 TWH_ROW (reverb.throwBlend),
                                 TWH_ROW (reverb.roomSize),
                                 TWH_ROW (reverb.damping),
                                 TWH_ROW (reverb.wetLevel),
                                 TWH_ROW (reverb.width),
                                 TWH_ROW (reverb.deck1SendLevel),
                                 TWH_ROW (reverb.deck2SendLevel),
                                 TWH_ROW (reverb.hpFreq),
                                 TWH_ROW (reverb.lpFreq),
                                 TWH_ROW (reverb.outputLevel),
                                 TWH_ROW (samplePads.masterVolume),
                                 TWH_ROW (siren.waveform),
                                 TWH_ROW (siren.modDestFlags),
                                 TWH_ROW (siren.mode),
                                 TWH_ROW (siren.pitch),
                                 TWH_ROW (siren.volume),
                                 TWH_ROW (siren.modRate),
                                 TWH_ROW (siren.modDepth),
                                 TWH_ROW (siren.tone),
                                 TWH_ROW (siren.porta),
                                 TWH_ROW (siren.tremRate),
                                 TWH_ROW (siren.tremDepth),
                                 TWH_ROW (siren.decay),
                                 TWH_ROW (siren.lfoWave),
                                 TWH_ROW (siren.lfo2Rate),
                                 TWH_ROW (siren.lfo2Depth),
                                 TWH_ROW (siren.lfoStartPh),
                                 TWH_ROW (siren.envelope),
                                 TWH_ROW (siren.glidedPitch),
                                 TWH_ROW (limiter.ceiling),
                                 TWH_ROW (limiter.attackMs),
                                 TWH_ROW (limiter.releaseMs),
                                 TWH_ROW (limiter.releaseCoeff),
                                 TWH_ROW (limiter.sampleRate),
                                 TWH_ROW (feedbackKiller.sensitivity),
                             });
    // The band gains are an array, which the macro would name by its source text alone, so the
    // index is put into the name here.
    for (int band = 0; band < BandCrossover::numBands; ++band)
        rows.push_back ({ "crossover.bandGainDb[" + std::to_string (band) + "]", &e.crossover.bandGainDb[(size_t) band] });
    // Takes pads 0, 3, 6 and so on as a sample of the bank; each pad taken adds three rows.
    for (int pad = 0; pad < SamplePadBank::numPads; pad += 3)
    {
        auto& p = e.samplePads.pads[(size_t) pad];
        const auto name = "samplePads.pads[" + std::to_string (pad) + "].";
        rows.insert (rows.end(), { { name + "volume", &p.volume }, { name + "rate", &p.rate }, { name + "position", &p.position } });
    }
    addTapeDelayRows (rows, "delay", e.delay);
    addTapeDelayRows (rows, "vinylDelay", e.vinylDelay);
    addTapeDelayRows (rows, "sirenEcho", e.sirenEcho);
    addTapeDelayRows (rows, "micEcho", e.micEcho);
}

// Joins the engine's own atomics with those of its decks and blocks. A new atomic is not picked up
// by itself: it is tested only once it has a row in one of these lists.
std::vector<Row> everyPublicAtomic (AudioEngine& e)
{
    std::vector<Row> rows {
        TWH_ROW (radioVolume),
        TWH_ROW (sirenDelaySend),
        TWH_ROW (sampleDelaySend),
        TWH_ROW (sirenReverbSend),
        TWH_ROW (masterGain),
        TWH_ROW (sampleRate),
        TWH_ROW (cueVolume),
        TWH_ROW (cueMode),
        TWH_ROW (gateThreshold),
        TWH_ROW (hpfFreq),
        TWH_ROW (micGain),
        TWH_ROW (lineGain),
        TWH_ROW (line2Gain),
        TWH_ROW (micDelaySend),
        TWH_ROW (micReverbSend),
        TWH_ROW (lineChL),
        TWH_ROW (lineChR),
        TWH_ROW (micCh),
        TWH_ROW (line2ChL),
        TWH_ROW (line2ChR),
        TWH_ROW (radioScopeWrite),
        TWH_ROW (micLevel),
        TWH_ROW (outputLevelL),
    };
    addDeckRows (rows, e);
    addBlockRows (rows, e);
    return rows;
}

#undef TWH_ROW

// Writes a hostile number into the slot, as well as its type can hold it.
void write (const Slot& slot, double value)
{
    // get_if gives null when the slot holds another type, so exactly one branch stores. NaN and
    // the infinities pass unchanged into float and double.
    if (auto* f = std::get_if<std::atomic<float>*> (&slot))
        (*f)->store (static_cast<float> (value));
    else if (auto* d = std::get_if<std::atomic<double>*> (&slot))
        (*d)->store (value);
    else
    {
        // Converting NaN or an out-of-range double to int is undefined in C++. NaN therefore
        // becomes the smallest int and the infinities are limited to the ends of the range, while
        // -1 and 1e9 fit as they are.
        const auto asInt = std::isnan (value) ? std::numeric_limits<int>::min()
                                              : static_cast<int> (juce::jlimit (-2147483648.0, 2147483647.0, value));
        std::get<std::atomic<int>*> (slot)->store (asInt);
    }
}

// A double holds each float and int value exactly, so a value read here and handed back to write
// is restored without rounding.
double read (const Slot& slot)
{
    return std::visit ([] (auto* atomic) { return static_cast<double> (atomic->load()); }, slot);
}

// The largest magnitude in the block, or infinity when a sample is not finite.
float worstSample (const juce::AudioBuffer<float>& block)
{
    float worst = 0.0f;
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto x = block.getSample (ch, i);
            // The finite check has to come before the comparison: NaN compares false with
            // everything, so jmax would drop it. Once worst is infinity, no later sample can lower
            // it.
            worst = std::isfinite (x) ? juce::jmax (worst, std::abs (x)) : std::numeric_limits<float>::infinity();
        }
    return worst;
}
}   // namespace

TEST (AudioEngineHostile, EveryPublicNumberTakesHostileValuesWhileTheFullSceneRenders)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scene");
    ASSERT_TRUE (folder.createDirectory());
    test::FullScene scene (folder);
    // Gets the scene sounding before the first value is written; the level check after it keeps
    // the test from passing on mere silence.
    scene.warmUp();
    EXPECT_GT (worstSample (scene.output), 0.5f);   // the scene plays, loud enough for the limiter

    constexpr int blocksPerValue = 6;   // past the 20 ms parameter glides
    // Covers the two kinds of non-finite number, a negative one and a huge finite one. At six
    // blocks each, a row takes 30 blocks.
    const double hostile[] = { std::nan (""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), -1.0, 1e9 };
    for (const auto& row : everyPublicAtomic (*scene.engine))
    {
        // Kept so that each row is tried with the other slots at their normal settings.
        const auto kept = read (row.slot);
        // A write to the ceiling itself may raise the limit, so that row is held to the highest
        // ceiling allowed. The other rows must stay under the default one.
        const auto ceiling = row.name == "limiter.ceiling" ? MasterLimiter::maxCeiling : MasterLimiter::defaultCeiling;
        for (const auto value : hostile)
        {
            write (row.slot, value);
            float worst = 0.0f;
            for (int b = 0; b < blocksPerValue; ++b)
            {
                // Comes before each block, so that the block is not rendered ahead of the players.
                scene.waitForPlayers();
                scene.renderBlock();
                worst = juce::jmax (worst, worstSample (scene.output));
            }
            // Infinity from worstSample fails this comparison as well, so one check covers both
            // loudness and non-finite samples. It is an EXPECT so that the remaining rows still
            // run and the kept value is put back.
            EXPECT_LE (worst, ceiling + 1e-6f) << row.name << " = " << value;
        }
        // Restored only after the last value, so the hostile values follow one another directly:
        // the engine goes from NaN to infinity without a normal block between them.
        write (row.slot, kept);
    }
}
