// The tempo estimate, shared by the deck's file tempo and the playlist's
// analysis, and the one read of the file that feeds it and the key. The key's
// own measurement is in KeyEstimate.cpp, the background queue in
// TrackAnalyserQueue.cpp.

#include "engine/TrackAnalyser.h"

#include "engine/AudioFormats.h"
#include "engine/KeyEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace
{
constexpr int frameSamples = 512;             // one onset-energy frame
constexpr double tempoSeconds = 30.0;         // read from the start of the file
constexpr double keySeconds = 10.0;           // of those, the key listens to this much
constexpr juce::int64 fewestSamples = 1024;   // shorter files have no tempo or key
constexpr int fewestFileTempoFrames = 8;
constexpr double slowestLagBpm = 60.0, fastestLagBpm = 180.0;
constexpr double foldLowBpm = 70.0, foldHighBpm = 170.0;

// Outside these a reader's header is damaged rather than unusual; reading it
// anyway could loop forever or allocate without bound.
constexpr double minRateHz = 8000.0, maxRateHz = 768000.0;
constexpr unsigned int maxChannels = 256;
constexpr int readChunkFrames = 16 * frameSamples;

bool isUsable (const juce::AudioFormatReader* reader)
{
    if (reader == nullptr)
        return false;
    const auto rate = reader->sampleRate;   // the comparisons are false for NaN
    return reader->numChannels > 0 && reader->numChannels <= maxChannels && rate >= minRateHz && rate <= maxRateHz
           && reader->lengthInSamples >= 0;
}

// How much of a usable reader the estimates look at, and the lags they try.
struct Plan
{
    double rate = 0.0;
    juce::int64 numSamples = 0;   // the first 30 s at most
    juce::int64 keySamples = 0;   // the first 10 s at most
    juce::int64 numFrames = 0;
    double framesPerMinute = 0.0;
    int smallestLag = 1, largestLag = 0;
};

Plan planFor (const juce::AudioFormatReader& reader)
{
    Plan plan;
    plan.rate = reader.sampleRate;
    plan.numSamples = std::min (reader.lengthInSamples, static_cast<juce::int64> (tempoSeconds * plan.rate));
    plan.keySamples = std::min (static_cast<juce::int64> (keySeconds * plan.rate), plan.numSamples);
    plan.numFrames = plan.numSamples / frameSamples;
    plan.framesPerMinute = plan.rate / frameSamples * 60.0;
    plan.smallestLag = std::max (1, static_cast<int> (plan.framesPerMinute / fastestLagBpm));
    // The longest lag needs two whole periods inside the signal.
    plan.largestLag = static_cast<int> (std::min (static_cast<juce::int64> (plan.framesPerMinute / slowestLagBpm),
                                                  plan.numSamples / (2 * frameSamples)));
    return plan;
}

// One pass over the start of the file: frame energies for the tempo and, when
// asked, the chroma for the key.
struct Scan
{
    std::vector<double> frameEnergies;
    std::array<double, 12> chroma {};
};

// The mean of the channels, in double so long sums keep their precision. A read
// error counts as silence, and so does a sample that is not a number.
void readMono (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& chunk, juce::int64 start, int count,
               double* mono)
{
    const auto numChannels = chunk.getNumChannels();
    if (! reader.read (chunk.getArrayOfWritePointers(), numChannels, start, count))
        chunk.clear();

    std::fill (mono, mono + count, 0.0);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* x = chunk.getReadPointer (ch);
        for (int i = 0; i < count; ++i)
            mono[i] += static_cast<double> (x[i]);
    }
    for (int i = 0; i < count; ++i)
        mono[i] = std::isfinite (mono[i]) ? mono[i] / numChannels : 0.0;
}

// Chunks start on frame boundaries, so every whole frame lies in one chunk.
void addFrameEnergies (const double* mono, juce::int64 start, int count, std::vector<double>& energies)
{
    const auto firstFrame = static_cast<size_t> (start / frameSamples);
    for (size_t j = 0; j < static_cast<size_t> (count / frameSamples) && firstFrame + j < energies.size(); ++j)
    {
        double sum = 0.0;
        for (size_t i = j * frameSamples; i < (j + 1) * frameSamples; ++i)
            sum += mono[i] * mono[i];
        energies[firstFrame + j] = sum / frameSamples;
    }
}

Scan scan (juce::AudioFormatReader& reader, const Plan& plan, bool withKey, const std::atomic<bool>* abandon)
{
    Scan result;
    result.frameEnergies.assign (static_cast<size_t> (plan.numFrames), 0.0);
    juce::AudioBuffer<float> chunk (static_cast<int> (reader.numChannels), readChunkFrames);
    std::vector<double> mono (readChunkFrames);
    std::optional<ChromaMeter> chromaMeter;
    if (withKey)
        chromaMeter.emplace (plan.rate);

    for (juce::int64 start = 0; start < plan.numSamples; start += readChunkFrames)
    {
        if (abandon != nullptr && abandon->load())
            break;
        const auto count = static_cast<int> (std::min (static_cast<juce::int64> (readChunkFrames), plan.numSamples - start));
        readMono (reader, chunk, start, count, mono.data());
        addFrameEnergies (mono.data(), start, count, result.frameEnergies);
        if (chromaMeter && start < plan.keySamples)
            chromaMeter->push (mono.data(), static_cast<int> (std::min (static_cast<juce::int64> (count), plan.keySamples - start)));
    }
    if (chromaMeter)
        result.chroma = chromaMeter->finish();
    return result;
}

// Rises in frame energy; frame 0 has none.
std::vector<double> onsetStrengths (const std::vector<double>& energies)
{
    std::vector<double> onsets (energies.size(), 0.0);
    for (size_t j = 1; j < energies.size(); ++j)
        onsets[j] = std::max (0.0, energies[j] - energies[j - 1]);
    return onsets;
}

// Whether onsets hold a beat. One measure alone cannot tell: a dense groove (a
// one-drop under an organ bubble, hats on every eighth) repeats less sharply than
// a tone's frame-energy ripple, which repeats perfectly. What a beat has and the
// others lack, measured on songs, loops, tones, noise, pads, held chords and a
// speech-like babble (bench/tempo-corpus.sh):
// - its rises are peaky: the strongest tenth of the frames holds half the rise
//   or more (a tone's ripple, noise and a swelling pad rise a little in every
//   frame: 0.3 to 0.47; music 0.51 and up);
// - it lifts the energy by a good share of itself: the rises add up to a tenth
//   of the energy or more (held chords, most pads' slow swells: 0.06 to 0.095;
//   music 0.11 and up);
// - the rises repeat at the best lag: correlated with themselves that far on by
//   0.15 or more (noise, a babble, held strings: 0.1 or less; music 0.16 and up),
//   or, for sparse loops whose hits vary, by 0.08 with a best lag that stands
//   well above the mean pairing (3.2 times, as a click track's or a drum loop's
//   does; a piano chord now and then stands as high, but does not repeat).
// Where the two cannot both be had, the limits lean towards keeping a beat: a
// wrong "--" takes the echo's SYNC away from a track that has a tempo.
constexpr double minPeakiness = 0.48;
constexpr double minRise = 0.1;
constexpr double minPeriodicity = 0.15;
constexpr double minSparsePeriodicity = 0.08, minSparseProminence = 3.2;

// The mean product of onset pairs `lag` frames apart.
double onsetPairScore (const std::vector<double>& onsets, int lag)
{
    const auto numFrames = static_cast<int> (onsets.size());
    double sum = 0.0;
    for (int j = 0; j + lag < numFrames; ++j)
        sum += onsets[static_cast<size_t> (j)] * onsets[static_cast<size_t> (j + lag)];
    return sum / (numFrames - lag);
}

// The share of all the rise that the strongest tenth of the frames holds.
double peakiness (std::vector<double> onsets)
{
    const auto total = std::accumulate (onsets.begin(), onsets.end(), 0.0);
    const auto tenth = onsets.size() / 10;
    if (total <= 0.0 || tenth == 0)
        return 0.0;
    std::nth_element (onsets.begin(), onsets.begin() + static_cast<std::ptrdiff_t> (tenth), onsets.end(), std::greater<>());
    return std::accumulate (onsets.begin(), onsets.begin() + static_cast<std::ptrdiff_t> (tenth), 0.0) / total;
}

// Whether the onsets of these frame energies, whose best pairing is bestScore,
// hold a beat by the three measures above.
bool holdsABeat (const std::vector<double>& energies, const std::vector<double>& onsets, double bestScore, int largestLag)
{
    const auto numFrames = static_cast<int> (onsets.size());
    const auto rise = std::accumulate (onsets.begin(), onsets.end(), 0.0);
    const auto energy = std::accumulate (energies.begin(), energies.end(), 0.0);
    if (rise < minRise * energy || peakiness (onsets) < minPeakiness)
        return false;

    // The correlation at the best lag: its pairing less the pairing of unrelated
    // frames, over the onsets' own spread.
    const auto mean = rise / numFrames;
    const auto meanSquare = std::inner_product (onsets.begin(), onsets.end(), onsets.begin(), 0.0) / numFrames;
    const auto spread = meanSquare - mean * mean;
    const auto periodicity = spread > 0.0 ? (bestScore - mean * mean) / spread : 0.0;
    if (periodicity >= minPeriodicity)
        return true;

    // The mean pairing over every lag from one frame to twice the slowest beat,
    // so that it spans whole cycles of any slow energy ripple.
    const auto lastLag = std::min (2 * largestLag, numFrames - 1);
    double sum = 0.0;
    for (int lag = 1; lag <= lastLag; ++lag)
        sum += onsetPairScore (onsets, lag);
    return periodicity >= minSparsePeriodicity && bestScore >= minSparseProminence * sum / lastLag;
}

// The lag at which the onsets best repeat (ties keep the shorter lag), or 0 when
// they hold no beat: no onsets paired within the search, or onsets that
// holdsABeat() turns down (a tone, noise, a pad, held chords).
int beatLag (const std::vector<double>& energies, const std::vector<double>& onsets, int smallestLag, int largestLag)
{
    const auto numFrames = static_cast<int> (onsets.size());
    auto bestLag = 0;
    auto bestScore = 0.0;
    for (int lag = smallestLag; lag <= largestLag && lag < numFrames; ++lag)
    {
        const auto score = onsetPairScore (onsets, lag);
        if (score > bestScore)
        {
            bestScore = score;
            bestLag = lag;
        }
    }
    return bestLag > 0 && holdsABeat (energies, onsets, bestScore, largestLag) ? bestLag : 0;
}

// Into 70..170 BPM. Only a finite, positive tempo folds (anything else would
// halve or double forever); it gives 0, no tempo.
double foldTempo (double bpm)
{
    if (! (std::isfinite (bpm) && bpm > 0.0))
        return 0.0;
    while (bpm > foldHighBpm)
        bpm /= 2.0;
    while (bpm < foldLowBpm)
        bpm *= 2.0;
    return bpm;
}

}   // namespace

double estimateFileTempo (const juce::File& file, juce::AudioFormatManager& formatManager)
{
    const auto reader = openAudioFileReader (formatManager, file);
    if (! isUsable (reader.get()))
        return 0.0;

    const auto plan = planFor (*reader);
    if (plan.numFrames < fewestFileTempoFrames || plan.largestLag <= plan.smallestLag)
        return 0.0;

    const auto found = scan (*reader, plan, false, nullptr);
    const auto lag = beatLag (found.frameEnergies, onsetStrengths (found.frameEnergies), plan.smallestLag, plan.largestLag);
    return lag > 0 ? foldTempo (plan.framesPerMinute / lag) : 0.0;
}

TrackAnalyser::Result TrackAnalyser::measureLength (const juce::AudioFormatReader* reader)
{
    Result result;
    result.stage = Result::Stage::length;
    if (reader == nullptr)
        return result;
    result.readerOpened = true;
    if (reader->sampleRate > 0.0 && std::isfinite (reader->sampleRate))
        result.lengthSeconds = static_cast<double> (reader->lengthInSamples) / reader->sampleRate;
    return result;
}

TrackAnalyser::Result TrackAnalyser::measure (juce::AudioFormatReader* reader, const std::atomic<bool>* abandon)
{
    auto result = measureLength (reader);
    result.stage = Result::Stage::tempoAndKey;
    if (! isUsable (reader) || reader->lengthInSamples < fewestSamples)
        return result;

    const auto plan = planFor (*reader);
    const auto found = scan (*reader, plan, true, abandon);
    // A file too short to hold two beats at the slowest tempo shows no beat either.
    const auto lag = beatLag (found.frameEnergies, onsetStrengths (found.frameEnergies), plan.smallestLag, plan.largestLag);
    const auto bpm = lag > 0 ? foldTempo (plan.framesPerMinute / lag) : 0.0;

    result.analysed = true;
    if (bpm > 0.0)
    {
        result.bpm = static_cast<float> (bpm);
        result.bpmText = juce::String (static_cast<int> (std::lround (bpm)));
    }
    result.keyIndex = keyForChroma (found.chroma);
    result.keyText = keyText (result.keyIndex);
    return result;
}
