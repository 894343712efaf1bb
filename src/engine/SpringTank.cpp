#include "engine/SpringTank.h"

#include <algorithm>
#include <cmath>

namespace
{
// Mutually prime-ish lengths so the combs' echoes never line up into a flutter.
constexpr double combSeconds[SpringTank::numCombs] = { 0.0297, 0.0371, 0.0413, 0.0313, 0.0397, 0.0439 };
constexpr double allpassSeconds[SpringTank::numAllpasses] = { 0.005, 0.0017, 0.0033, 0.0071 };
constexpr double preDelaySeconds = 0.012;
constexpr float allpassGain = 0.7f;

// The dispersion stages were voiced with two samples of memory at 44.1 kHz.
constexpr double dispersionVoicingRate = 44100.0;
constexpr double dispersionVoicingSamples = 2.0;
// The stages' memory, in samples, for which they run as a wave (44.1 and 48 kHz).
constexpr int waveMemory = 2;

// One-pole smoothing of the send before the pre-delay takes the edge off clicks.
constexpr float inputSmoothingCoefficient = 0.35f;

// Each comb group is the sum of three combs; this keeps a group near unit level.
constexpr float combGroupScale = 0.33f;

int lengthFor (double seconds, double sampleRate)
{
    return std::max (1, static_cast<int> (seconds * sampleRate));
}
}   // namespace

void SpringTank::Line::resize (int length)
{
    samples.resize (static_cast<size_t> (length), 0.0f);
    index = 0;
}

void SpringTank::Line::writeAndAdvance (float value) noexcept
{
    samples[static_cast<size_t> (index)] = value;
    if (++index == static_cast<int> (samples.size()))
        index = 0;
}

void SpringTank::prepare (double sampleRate)
{
    for (int c = 0; c < numCombs; ++c)
        combs[c].line.resize (lengthFor (combSeconds[c], sampleRate));
    for (int a = 0; a < numAllpasses; ++a)
        allpasses[a].resize (lengthFor (allpassSeconds[a], sampleRate));
    preDelay.resize (lengthFor (preDelaySeconds, sampleRate));
    inputSmoothing = 0.0f;

    dispersionLength = std::max (1, static_cast<int> (std::lround (dispersionVoicingSamples * sampleRate
                                                                   / dispersionVoicingRate)));
    const auto historySize = static_cast<size_t> (dispersionLength * numDispersionStages);
    dispersionInputs.resize (historySize, 0.0f);
    dispersionOutputs.resize (historySize, 0.0f);
    dispersionIndex = 0;

    tailSamples = static_cast<int> (preDelay.samples.size()) + dispersionLength * numDispersionStages;
    size_t longestComb = 0;
    for (const auto& comb : combs)
        longestComb = std::max (longestComb, comb.line.samples.size());
    tailSamples += static_cast<int> (longestComb);
    for (const auto& allpass : allpasses)
        tailSamples += static_cast<int> (allpass.samples.size());
    prepared = true;
}

void SpringTank::clear() noexcept
{
    for (auto& comb : combs)
    {
        std::fill (comb.line.samples.begin(), comb.line.samples.end(), 0.0f);
        comb.filterState = 0.0f;
    }
    for (auto& allpass : allpasses)
        std::fill (allpass.samples.begin(), allpass.samples.end(), 0.0f);
    std::fill (preDelay.samples.begin(), preDelay.samples.end(), 0.0f);
    std::fill (dispersionInputs.begin(), dispersionInputs.end(), 0.0f);
    std::fill (dispersionOutputs.begin(), dispersionOutputs.end(), 0.0f);
    inputSmoothing = 0.0f;
}

void SpringTank::setCombs (float feedback, float dampingCoefficient) noexcept
{
    combFeedback = feedback;
    combDamping = dampingCoefficient;
}

SpringTank::Output SpringTank::processSample (float input) noexcept
{
    return runCombs (runDispersion (runAllpasses (runPreDelay (input))));
}

void SpringTank::process (const float* input, float* groupA, float* groupB, int n) noexcept
{
    if (dispersionLength == waveMemory && n > 0)
    {
        // Each part in turn over the whole block: every part keeps its own state, so
        // each sample meets each part exactly as one sample at a time would.
        for (int i = 0; i < n; ++i)
            groupA[i] = runPreDelay (input[i]);
        runAllpassesOver (groupA, n);
        runDispersionWave (groupA, n);
        // Group B first: it reads the dispersion's output, which group A replaces.
        runCombGroupOver (numCombs / 2, groupA, groupB, n);
        runCombGroupOver (0, groupA, groupA, n);
        return;
    }

    int i = 0;
    // With one sample of memory per stage the next sample needs this one's stages.
    if (dispersionLength > 1)
        for (; i + 1 < n; i += 2)
        {
            auto first = runAllpasses (runPreDelay (input[i]));
            auto second = runAllpasses (runPreDelay (input[i + 1]));
            runDispersionPair (first, second);
            const auto out = runCombs (first);
            const auto next = runCombs (second);
            groupA[i] = out.groupA;
            groupB[i] = out.groupB;
            groupA[i + 1] = next.groupA;
            groupB[i + 1] = next.groupB;
        }
    for (; i < n; ++i)
    {
        const auto out = processSample (input[i]);
        groupA[i] = out.groupA;
        groupB[i] = out.groupB;
    }
}

float SpringTank::runPreDelay (float input) noexcept
{
    inputSmoothing += (input - inputSmoothing) * inputSmoothingCoefficient;
    const auto delayed = preDelay.read();
    preDelay.writeAndAdvance (inputSmoothing);
    return delayed;
}

float SpringTank::runAllpasses (float input) noexcept
{
    auto x = input;
    for (auto& allpass : allpasses)
    {
        const auto delayed = allpass.read();
        const auto y = delayed - allpassGain * x;
        allpass.writeAndAdvance (x + allpassGain * y);
        x = y;
    }
    return x;
}

float SpringTank::runDispersion (float input) noexcept
{
    const auto a = dispersion;
    const auto slot = static_cast<size_t> (dispersionIndex * numDispersionStages);
    auto* inputs = dispersionInputs.data() + slot;
    auto* outputs = dispersionOutputs.data() + slot;
    auto x = input;
    for (int s = 0; s < numDispersionStages; ++s)
    {
        // First-order allpass over n samples: y = a x + x[n ago] - a y[n ago]. What
        // does not wait for x is summed first: the chain is one multiply and one add.
        const auto y = a * x + (inputs[s] - a * outputs[s]);
        inputs[s] = x;
        outputs[s] = y;
        x = y;
    }
    if (++dispersionIndex == dispersionLength)
        dispersionIndex = 0;
    return x;
}

// Two neighbouring samples through the stages, each exactly as runDispersion()
// takes it; their histories sit in different slots.
void SpringTank::runDispersionPair (float& first, float& second) noexcept
{
    const auto a = dispersion;
    const auto nextIndex = dispersionIndex + 1 == dispersionLength ? 0 : dispersionIndex + 1;
    auto* inputs = dispersionInputs.data() + static_cast<size_t> (dispersionIndex * numDispersionStages);
    auto* outputs = dispersionOutputs.data() + static_cast<size_t> (dispersionIndex * numDispersionStages);
    auto* nextInputs = dispersionInputs.data() + static_cast<size_t> (nextIndex * numDispersionStages);
    auto* nextOutputs = dispersionOutputs.data() + static_cast<size_t> (nextIndex * numDispersionStages);
    auto x = first, z = second;
    for (int s = 0; s < numDispersionStages; ++s)
    {
        const auto y = a * x + (inputs[s] - a * outputs[s]);
        inputs[s] = x;
        outputs[s] = y;
        x = y;
        const auto w = a * z + (nextInputs[s] - a * nextOutputs[s]);
        nextInputs[s] = z;
        nextOutputs[s] = w;
        z = w;
    }
    dispersionIndex = nextIndex + 1 == dispersionLength ? 0 : nextIndex + 1;
    first = x;
    second = z;
}

// The stages as a wave: four neighbouring stages sit side by side in one register,
// ten registers hold all forty, and at step t stage s works on sample t - s. A
// stage's input is what the stage before it gave one step earlier, so a step is
// one multiply-and-add per register that no register waits on another for, where
// one sample at a time waits on forty stages in a row. Each stage does exactly
// the arithmetic runDispersion() does, on the same samples in the same order.
// Only for two samples of memory: stage s of sample m then reads what it wrote
// for sample m - 2, which it wrote two steps ago, so the histories are a ring of
// two steps. Steps where a stage has no sample of this block leave it untouched.
void SpringTank::runDispersionWave (float* samples, int n) noexcept
{
    typedef float Lanes __attribute__ ((vector_size (16)));
    typedef int Mask __attribute__ ((vector_size (16)));
    constexpr int width = 4;
    constexpr int registers = numDispersionStages / width;
    static_assert (registers * width == numDispersionStages, "the stages fill whole registers");
    constexpr int lastStage = numDispersionStages - 1;

    // The histories as the ring of steps takes them: sample -2 of stage s is read
    // at step s, of parity s, and sample -1 at step s + 1.
    Lanes inputs[2][registers], outputs[2][registers];
    const auto older = static_cast<size_t> (dispersionIndex * numDispersionStages);
    const auto newer = static_cast<size_t> ((1 - dispersionIndex) * numDispersionStages);
    for (int s = 0; s < numDispersionStages; ++s)
    {
        const auto even = s % 2;
        inputs[even][s / width][s % width] = dispersionInputs[older + (size_t) s];
        outputs[even][s / width][s % width] = dispersionOutputs[older + (size_t) s];
        inputs[1 - even][s / width][s % width] = dispersionInputs[newer + (size_t) s];
        outputs[1 - even][s / width][s % width] = dispersionOutputs[newer + (size_t) s];
    }

    const Lanes a = Lanes {} + dispersion;
    Lanes last[registers] {};   // each register's outputs of the step before
    const auto step = [&] (int t, bool partial) noexcept {
        const auto ring = t % 2;
        const Lanes fresh = Lanes {} + (t < n ? samples[t] : 0.0f);
#pragma GCC unroll 10
        for (int r = registers - 1; r >= 0; --r)
        {
            // Lane j takes lane j - 1's last output; lane 0 the register before's lane 3.
            const auto x = __builtin_shuffle (last[r], r > 0 ? last[r - 1] : fresh, Mask { 7, 0, 1, 2 });
            const auto y = a * x + (inputs[ring][r] - a * outputs[ring][r]);
            if (partial)
            {
                // Stage s works only on the samples of this block: 0 <= t - s < n.
                const Mask stage = Mask { 0, 1, 2, 3 } + r * width;
                const auto live = (stage <= t) & (stage > t - n);
                inputs[ring][r] = live ? x : inputs[ring][r];
                outputs[ring][r] = live ? y : outputs[ring][r];
            }
            else
            {
                inputs[ring][r] = x;
                outputs[ring][r] = y;
            }
            last[r] = y;
        }
        if (t >= lastStage)
            samples[t - lastStage] = last[registers - 1][width - 1];
    };
    const auto steadyEnd = n;
    int t = 0;
    for (; t < std::min (lastStage, steadyEnd); ++t)
        step (t, true);
    for (; t < steadyEnd; ++t)
        step (t, false);
    for (; t < n + lastStage; ++t)
        step (t, true);

    dispersionIndex = (dispersionIndex + n) % 2;
    const auto nextOlder = static_cast<size_t> (dispersionIndex * numDispersionStages);
    const auto nextNewer = static_cast<size_t> ((1 - dispersionIndex) * numDispersionStages);
    for (int s = 0; s < numDispersionStages; ++s)
    {
        const auto even = (n + s) % 2;   // sample n - 2 was stage s's step n - 2 + s
        dispersionInputs[nextOlder + (size_t) s] = inputs[even][s / width][s % width];
        dispersionOutputs[nextOlder + (size_t) s] = outputs[even][s / width][s % width];
        dispersionInputs[nextNewer + (size_t) s] = inputs[1 - even][s / width][s % width];
        dispersionOutputs[nextNewer + (size_t) s] = outputs[1 - even][s / width][s % width];
    }
}

// runAllpasses() over a block, one allpass at a time: an allpass hears only the one
// before it and its own line, so every sample meets each one as sample by sample.
void SpringTank::runAllpassesOver (float* samples, int n) noexcept
{
    for (auto& allpass : allpasses)
    {
        auto* line = allpass.samples.data();
        const auto length = static_cast<int> (allpass.samples.size());
        auto index = allpass.index;
        for (int i = 0; i < n; ++i)
        {
            const auto x = samples[i];
            const auto y = line[index] - allpassGain * x;
            line[index] = x + allpassGain * y;
            samples[i] = y;
            index = index + 1 == length ? 0 : index + 1;
        }
        allpass.index = index;
    }
}

// The three combs from `first` over a block, each as runCombs() runs it, and their
// group's sum as runCombs() makes it. output may be input.
void SpringTank::runCombGroupOver (int first, const float* input, float* output, int n) noexcept
{
    constexpr int groupSize = numCombs / 2;
    float* lines[groupSize];
    int lengths[groupSize], indices[groupSize];
    float states[groupSize];
    for (int k = 0; k < groupSize; ++k)
    {
        auto& comb = combs[first + k];
        lines[k] = comb.line.samples.data();
        lengths[k] = static_cast<int> (comb.line.samples.size());
        indices[k] = comb.line.index;
        states[k] = comb.filterState;
    }
    for (int i = 0; i < n; ++i)
    {
        const auto x = input[i];
        float sums[groupSize];
        for (int k = 0; k < groupSize; ++k)
        {
            const auto delayed = lines[k][indices[k]];
            states[k] += (delayed - states[k]) * combDamping;
            lines[k][indices[k]] = x + states[k] * combFeedback;
            sums[k] = states[k];
            indices[k] = indices[k] + 1 == lengths[k] ? 0 : indices[k] + 1;
        }
        output[i] = combGroupScale * (sums[0] + sums[1] + sums[2]);
    }
    for (int k = 0; k < groupSize; ++k)
    {
        combs[first + k].line.index = indices[k];
        combs[first + k].filterState = states[k];
    }
}

SpringTank::Output SpringTank::runCombs (float input) noexcept
{
    float sums[numCombs];
    for (int c = 0; c < numCombs; ++c)
    {
        auto& comb = combs[c];
        const auto delayed = comb.line.read();
        comb.filterState += (delayed - comb.filterState) * combDamping;
        comb.line.writeAndAdvance (input + comb.filterState * combFeedback);
        sums[c] = comb.filterState;
    }
    return { combGroupScale * (sums[0] + sums[1] + sums[2]), combGroupScale * (sums[3] + sums[4] + sums[5]) };
}
