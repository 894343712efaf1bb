#include "engine/MusicCorpus.h"
#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

#include <map>

// A share of the music corpus (tests/engine/MusicCorpus.h; bench/tempo-corpus.sh
// measures the whole of it) held to floors, so a change to the analysis that
// loses tempos or keys fails here and not on stage: songs of every groove (a
// sparse dub one-drop, a soul ballad under a quiet hi-hat, a solo piano, a
// waltz and a 6/8 ballad among them), real loops, and material without a beat
// (speech, a spoken phrase, chimes, crackle, a still pad among them), each as
// WAV and as MP3, Ogg Vorbis or FLAC.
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
    // What the tempo method finds on this share (7 of its 19 pieces with a beat
    // within 4 %, 13 within 4 % of an octave or a third), less a piece of slack;
    // the beat check gives every one of them a tempo and every beatless piece
    // none, so one beat turned down or one tempo given to speech fails.
    EXPECT_GE (s.tempoWithin4Percent, 0.31);
    EXPECT_GE (s.tempoOctaveOrThird, 0.63);
    EXPECT_GE (s.tempoGiven, 0.97);
    EXPECT_GE (s.beatlessWithout, 0.95);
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
