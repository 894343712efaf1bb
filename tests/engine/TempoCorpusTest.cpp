#include "engine/MusicCorpus.h"
#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

#include <map>

// A share of the music corpus (tests/engine/MusicCorpus.h; bench/tempo-corpus.sh
// measures the whole of it) held to floors, so a change to the analysis that
// loses tempos or keys fails here and not on stage: songs of every groove,
// real loops and material without a beat, each as WAV and as MP3, Ogg Vorbis or FLAC.
namespace
{
corpus::Plan smallPlan()
{
    corpus::Plan plan;
    plan.folder = test::homeFile ("corpus");
    plan.small = true;
    plan.containers = { "wav", "mp3", "ogg", "flac" };
    return plan;
}

juce::String describe (const std::vector<corpus::Reading>& readings)
{
    juce::String text;
    for (const auto& r : readings)
        text << r.piece->file.getFileName() << ": " << r.piece->bpm << " BPM read " << r.result.bpmText << ", key "
             << r.piece->key << " read " << r.result.keyIndex << "\n";
    return text;
}
}   // namespace

TEST (TempoCorpus, MusicReadsItsTempoAndKeyAndBeatlessMaterialReadsNoTempo)
{
    juce::String whyNot;
    const auto pieces = corpus::build (smallPlan(), whyNot);
    ASSERT_FALSE (pieces.empty()) << whyNot;
    const auto readings = corpus::analyse (pieces);
    const auto s = corpus::score (readings);
    SCOPED_TRACE (describe (readings));
    // What the tempo method finds on this share (it reads every beat there is;
    // some a half, a third, twice or three times over); a beat turned down loses
    // at least one in thirteen.
    EXPECT_GE (s.tempoWithin4Percent, 0.45);
    EXPECT_GE (s.tempoOctaveOrThird, 0.65);
    EXPECT_GE (s.tempoGiven, 0.95);
    EXPECT_GE (s.beatlessWithout, 0.9);
    EXPECT_GE (s.keyExact, 0.8);
    EXPECT_GE (s.keyWeighted, 0.85);

    // The same audio reads the same whatever holds it.
    std::map<juce::String, const corpus::Reading*> wav;
    for (const auto& r : readings)
        if (r.piece->file.hasFileExtension ("wav"))
            wav[r.piece->name] = &r;
    for (const auto& r : readings)
    {
        SCOPED_TRACE (r.piece->file.getFileName());
        const auto& same = *wav.at (r.piece->name);
        EXPECT_EQ (r.result.bpmText, same.result.bpmText);
        EXPECT_EQ (r.result.keyText, same.result.keyText);
    }
}
