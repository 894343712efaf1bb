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

// The method's best lag stands unless the material plainly has no beat: a wrong
// "--" takes the echo's SYNC away from a track that has a tempo, so only strong
// evidence withholds one. Measured on songs, loops, tones, noise, pads, held
// chords, chimes, crackle and speech (bench/tempo-corpus.sh, on the part of the
// corpus the rule may be tuned on), three kinds of evidence are strong enough:
// - the energy barely moves: its rises add up to under 3 % of the energy (a
//   steady tone, white noise, a sweep: 0 to 2.2 %; music 7 % and up);
// - it rises as a smooth ripple, not in strikes: the strongest tenth of the
//   frames holds under 40 % of the rise (a low tone's frame ripple, tones
//   beating: 0.31 to 0.36), or under half of it while even its loudest rises
//   (the largest twentieth) stay under 4 dB (held chords of pure tones, a still
//   pad: 0.42 to 0.48 and 1.7 to 3.8 dB). Music strikes: 0.51 and up, or rises
//   of 4.8 dB and more, but for one loop whose hits drown in its own sustain,
//   whose tempo the method misreads anyway;
// - its rises never repeat: at no lag from the fastest beat to four seconds (a
//   bar at 60 BPM) do the rises, in decibels, correlate with themselves by more
//   than 2.5 times what chance gives over that many lags (speech in any voice
//   and language, chimes, crackle, noise, chords changing at random: 0.8 to 2.4
//   over 30 s; music 2.9 and up, the sparsest waltz and one-drop included).
//   Decibels weigh a soft hi-hat like a loud kick and keep one loud event from
//   standing for a pattern. Chance weighs more in a short file: a groove of a
//   few bars shows less of its repetition.
// A hum or an organ whose swell repeats steadily shows none of the three, and
// keeps the tempo of its swell.
constexpr double minRiseShare = 0.03;
constexpr double smoothPeakiness = 0.4;
constexpr double gentlePeakiness = 0.5, gentleRiseDb = 4.0;
constexpr double minRepetition = 2.5;
constexpr double repetitionSeconds = 4.0;
constexpr double decibelFloor = 1.0e-4;   // of the mean energy: silences count as 40 dB down

// The mean product of onset pairs `lag` frames apart.
double onsetPairScore (const std::vector<double>& onsets, int lag)
{
    const auto numFrames = static_cast<int> (onsets.size());
    double sum = 0.0;
    for (int j = 0; j + lag < numFrames; ++j)
        sum += onsets[static_cast<size_t> (j)] * onsets[static_cast<size_t> (j + lag)];
    return sum / (numFrames - lag);
}

// The sum of the `count` largest values.
double sumOfLargest (std::vector<double> values, size_t count)
{
    count = std::min (count, values.size());
    std::nth_element (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (count), values.end(), std::greater<>());
    return std::accumulate (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (count), 0.0);
}

// The share of all the rise that the strongest tenth of the frames holds.
double peakiness (const std::vector<double>& onsets)
{
    const auto total = std::accumulate (onsets.begin(), onsets.end(), 0.0);
    const auto tenth = onsets.size() / 10;
    return total > 0.0 && tenth > 0 ? sumOfLargest (onsets, tenth) / total : 0.0;
}

// The rises of the frame energies in decibels; frame 0 has none.
std::vector<double> decibelRises (const std::vector<double>& energies)
{
    const auto floor = decibelFloor * std::accumulate (energies.begin(), energies.end(), 0.0) / static_cast<double> (energies.size());
    std::vector<double> rises (energies.size(), 0.0);
    for (size_t j = 1; j < energies.size(); ++j)
        rises[j] = std::max (0.0, 10.0 * std::log10 ((energies[j] + floor) / (energies[j - 1] + floor)));
    return rises;
}

// The mean of the loudest twentieth of the rises, in decibels.
double loudestRisesDb (const std::vector<double>& rises)
{
    const auto twentieth = std::max<size_t> (1, rises.size() / 20);
    return sumOfLargest (rises, twentieth) / static_cast<double> (twentieth);
}

// How far the rises' best correlation with themselves, at any lag from
// `smallestLag` to `longestLag`, stands above chance: each lag's correlation in
// units of its own spread by chance (one over the root of the pairs it has),
// over the spread of the largest of that many chance values.
double repetition (std::vector<double> rises, int smallestLag, int longestLag)
{
    const auto numFrames = static_cast<int> (rises.size());
    const auto mean = std::accumulate (rises.begin(), rises.end(), 0.0) / numFrames;
    for (auto& rise : rises)
        rise -= mean;
    const auto variance = std::inner_product (rises.begin(), rises.end(), rises.begin(), 0.0) / numFrames;
    if (! (variance > 0.0) || longestLag < smallestLag)
        return 0.0;
    auto best = 0.0;
    for (int lag = smallestLag; lag <= longestLag; ++lag)
    {
        const auto correlation = onsetPairScore (rises, lag) / variance;
        best = std::max (best, correlation * std::sqrt (static_cast<double> (numFrames - lag)));
    }
    const auto lags = std::max (2, longestLag - smallestLag + 1);
    return best / std::sqrt (2.0 * std::log (static_cast<double> (lags)));
}

// Whether frame energies whose onsets pair best at some lag hold a beat, or are
// plainly beatless by one of the three measures above.
bool holdsABeat (const std::vector<double>& energies, const std::vector<double>& onsets, const Plan& plan)
{
    const auto rise = std::accumulate (onsets.begin(), onsets.end(), 0.0);
    const auto energy = std::accumulate (energies.begin(), energies.end(), 0.0);
    if (rise < minRiseShare * energy)
        return false;
    const auto rises = decibelRises (energies);
    const auto peaky = peakiness (onsets);
    if (peaky < smoothPeakiness || (peaky < gentlePeakiness && loudestRisesDb (rises) < gentleRiseDb))
        return false;
    // Two whole periods inside the signal, as for the tempo's own lags.
    const auto longestLag = std::min (static_cast<int> (plan.framesPerMinute * repetitionSeconds / 60.0), static_cast<int> (energies.size() / 2));
    return repetition (rises, plan.smallestLag, longestLag) >= minRepetition;
}

// The lag at which the onsets of the frame energies best repeat (ties keep the
// shorter lag), or 0 when they hold no beat: no onsets paired within the search,
// or material holdsABeat() turns down (a tone, noise, speech, held chords).
int beatLag (const std::vector<double>& energies, const Plan& plan)
{
    const auto onsets = onsetStrengths (energies);
    const auto numFrames = static_cast<int> (onsets.size());
    auto bestLag = 0;
    auto bestScore = 0.0;
    for (int lag = plan.smallestLag; lag <= plan.largestLag && lag < numFrames; ++lag)
    {
        const auto score = onsetPairScore (onsets, lag);
        if (score > bestScore)
        {
            bestScore = score;
            bestLag = lag;
        }
    }
    return bestLag > 0 && holdsABeat (energies, onsets, plan) ? bestLag : 0;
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
    const auto lag = beatLag (found.frameEnergies, plan);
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
    const auto lag = beatLag (found.frameEnergies, plan);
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
