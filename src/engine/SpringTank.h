#pragma once

#include <cstddef>
#include <vector>

// The ringing part of the spring reverb, mono in: a short pre-delay, four diffusing
// allpasses, a chain of tiny allpass stages that smears every transient into the
// spring's falling "chirp", and six damped combs in parallel whose two groups of
// three become the two sides of the stereo image.
// Message thread, audio stopped: prepare() (lines keep what still fits).
// Audio thread: setCombs() and setDispersion() once per block, processSample(),
//   process(), clear().
class SpringTank
{
public:
    static constexpr int numCombs = 6;
    static constexpr int numAllpasses = 4;
    static constexpr int numDispersionStages = 40;

    // The two comb groups' sums, each already scaled to a comfortable level.
    struct Output
    {
        float groupA = 0.0f;
        float groupB = 0.0f;
    };

    void prepare (double sampleRate);
    bool isPrepared() const noexcept { return prepared; }

    // Empties every line and filter state (no allocation).
    void clear() noexcept;

    void setCombs (float feedback, float dampingCoefficient) noexcept;
    void setDispersion (float coefficient) noexcept { dispersion = coefficient; }

    Output processSample (float input) noexcept;

    // The same as processSample() n times over, sample for sample. With two
    // samples of memory per stage each part runs over the whole block in turn and
    // the dispersion as a wave (runDispersionWave); otherwise neighbouring samples
    // run side by side where their stages share no state. input may be groupA.
    void process (const float* input, float* groupA, float* groupB, int n) noexcept;

    // Samples each dispersion stage remembers (grows with the rate so the chirp keeps its pitch).
    int getDispersionStageLength() const noexcept { return dispersionLength; }

    // The longest way a sample takes through the tank before it leaves a comb:
    // pre-delay, allpasses, dispersion and the longest comb.
    int getTailSamples() const noexcept { return tailSamples; }

private:
    // A fixed delay: what is read is what was written one full length earlier.
    struct Line
    {
        std::vector<float> samples { 0.0f };
        int index = 0;

        void resize (int length);
        float read() const noexcept { return samples[static_cast<std::size_t> (index)]; }
        void writeAndAdvance (float value) noexcept;
    };

    struct Comb
    {
        Line line;
        float filterState = 0.0f;
    };

    float runPreDelay (float input) noexcept;
    float runAllpasses (float input) noexcept;
    float runDispersion (float input) noexcept;
    void runDispersionPair (float& first, float& second) noexcept;
    void runDispersionWave (float* samples, int n) noexcept;
    void runAllpassesOver (float* samples, int n) noexcept;
    void runCombGroupOver (int first, const float* input, float* output, int n) noexcept;
    Output runCombs (float input) noexcept;

    Line preDelay;
    float inputSmoothing = 0.0f;
    Line allpasses[numAllpasses];
    Comb combs[numCombs];

    // Every stage has the same length, so one index serves all; the histories are
    // interleaved (sample slot major) so one sample's forty stages sit side by side.
    std::vector<float> dispersionInputs, dispersionOutputs;
    int dispersionLength = 1;
    int dispersionIndex = 0;

    int tailSamples = 0;
    float dispersion = 0.62f;
    float combFeedback = 0.75f;
    float combDamping = 0.5f;
    bool prepared = false;
};
