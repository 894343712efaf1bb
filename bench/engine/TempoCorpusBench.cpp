#include "engine/KeyEstimate.h"
#include "engine/MusicCorpus.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

// The tempo and key analysis on music with known answers (tests/engine/MusicCorpus.h):
// every song, loop and beatless piece in every container the program reads,
// scored on the part of the corpus the analysis was tuned on, the part it never
// was, and both.
// Not a timing: its counters are the scores (fractions of the pieces) and the
// analysis CPU per minute of audio. bench/tempo-corpus.sh builds the corpus and
// runs this with the table of every reading.
//   TWH_TEMPO_CORPUS=FOLDER   where the corpus is built and kept (default ./tempo-corpus)
//   TWH_TEMPO_TABLE=1         print every piece's reading, and the scores per container
namespace
{
const char* const containers[] = { "wav", "mp3", "ogg", "flac" };

void printTable (const std::vector<corpus::Reading>& readings)
{
    std::printf ("%-40s %-8s %-5s %7s %7s %5s %5s\n", "piece", "part", "file", "truth", "read", "key", "read");
    for (const auto& r : readings)
    {
        const auto& piece = *r.piece;
        std::printf ("%-40s %-8s %-5s %7.1f %7s %5s %5s\n", piece.name.toRawUTF8(), corpus::nameOf (corpus::partOf (piece)),
                     piece.file.getFileExtension().substring (1).toRawUTF8(), piece.bpm, r.result.bpmText.toRawUTF8(),
                     piece.key >= 0 ? keyText (piece.key).toRawUTF8() : "-", r.result.keyText.toRawUTF8());
    }
    std::printf ("\n%-9s %-6s %7s %9s %11s %9s %9s %9s %9s %13s\n", "part", "file", "pieces", "tempo 4%", "oct/third", "given",
                 "beatless", "key", "weighted", "cpu s/min");
    const auto line = [] (const char* part, const char* file, const std::vector<corpus::Reading>& some) {
        const auto s = corpus::score (some);
        std::printf ("%-9s %-6s %7d %8.1f%% %10.1f%% %8.1f%% %8.1f%% %8.1f%% %8.1f%% %13.4f\n", part, file, static_cast<int> (some.size()),
                     100 * s.tempoWithin4Percent, 100 * s.tempoOctaveOrThird, 100 * s.tempoGiven, 100 * s.beatlessWithout,
                     100 * s.keyExact, 100 * s.keyWeighted, s.cpuSecondsPerAudioMinute);
    };
    const std::optional<corpus::Part> parts[] = { corpus::Part::tuning, corpus::Part::heldOut, std::nullopt };
    for (const auto& part : parts)
    {
        std::map<juce::String, std::vector<corpus::Reading>> byContainer;
        std::vector<corpus::Reading> all;
        for (const auto& r : readings)
            if (! part || corpus::partOf (*r.piece) == *part)
            {
                byContainer[r.piece->file.getFileExtension().substring (1)].push_back (r);
                all.push_back (r);
            }
        const auto* partName = part ? corpus::nameOf (*part) : "both";
        for (const auto& [name, some] : byContainer)
            line (partName, name.toRawUTF8(), some);
        line (partName, "all", all);
    }
    std::fflush (stdout);
}
}   // namespace

static void TrackAnalyser_corpusScores (benchmark::State& state)
{
    const auto* folderName = std::getenv ("TWH_TEMPO_CORPUS");
    corpus::Plan plan;
    plan.folder = juce::File::getCurrentWorkingDirectory().getChildFile (folderName != nullptr ? folderName : "tempo-corpus");
    plan.containers = juce::StringArray (containers, static_cast<int> (std::size (containers)));
    juce::String whyNot;
    const auto pieces = corpus::build (plan, whyNot);
    if (pieces.empty())
    {
        state.SkipWithError (whyNot.toRawUTF8());
        return;
    }
    std::vector<corpus::Reading> readings;
    for (auto _ : state)
        readings = corpus::analyse (pieces);
    const auto s = corpus::score (readings);
    state.counters["pieces"] = static_cast<double> (pieces.size());
    state.counters["tempo4pct"] = s.tempoWithin4Percent;
    state.counters["octaveOrThird"] = s.tempoOctaveOrThird;
    state.counters["beatlessDashed"] = s.beatlessWithout;
    state.counters["keyExact"] = s.keyExact;
    state.counters["keyWeighted"] = s.keyWeighted;
    state.counters["cpuSecondsPerAudioMinute"] = s.cpuSecondsPerAudioMinute;
    if (const auto* table = std::getenv ("TWH_TEMPO_TABLE"); table != nullptr && *table == '1')
        printTable (readings);
}
BENCHMARK (TrackAnalyser_corpusScores)->Iterations (1)->Unit (benchmark::kSecond);
