#pragma once

// Fourth-order Lagrange resampling of a stereo stream, both sides in one pass.
// Sample for sample it is the framework's LagrangeInterpolator run once per side
// (the same five-point window, the same products in the same order, the same
// position arithmetic; swapping one for the other changes no sample), but the
// weights of each output frame are worked out once for both sides, both sides
// are multiplied together in one register and nothing is called per sample.
//
// Plain data its owner keeps; whoever owns it calls it from one thread at a
// time (a deck: reset() from the message thread only while audio is stopped,
// everything on the audio thread otherwise). Never allocates.
class StereoLagrange
{
public:
    // Forgets the history: call when the input jumps (another file, a seek).
    void reset() noexcept
    {
        for (auto& frame : window)
            frame = Frame {};
        position = 1.0;
    }

    // Writes numOutputFrames frames resampled at speedRatio input frames per
    // output frame; the inputs must hold ceil (speedRatio x numOutputFrames) + 1
    // frames. Returns the input frames used.
    int process (double speedRatio, const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                 int numOutputFrames) noexcept
    {
        int used = 0;
        auto pos = position;
        for (int i = 0; i < numOutputFrames; ++i)
        {
            while (pos >= 1.0)
            {
                push (Frame { inLeft[used], inRight[used], 0.0f, 0.0f });
                ++used;
                pos -= 1.0;
            }
            const auto y = valueAt (static_cast<float> (pos));
            outLeft[i] = y[0];
            outRight[i] = y[1];
            pos += speedRatio;
        }
        position = pos;
        return used;
    }

private:
    typedef float Frame __attribute__ ((vector_size (16)));   // left, right and two idle lanes
    static constexpr int points = 5;

    void push (Frame frame) noexcept
    {
        for (int k = 0; k + 1 < points; ++k)
            window[k] = window[k + 1];
        window[points - 1] = frame;
    }

    // Point k (0 the oldest) is weighted by the product over the other points j,
    // taken in order of j, of (j - 2 - offset) / (j - k), each factor rounded as
    // the framework rounds it; the weighted points are summed oldest first.
    Frame valueAt (float offset) const noexcept
    {
        float distance[points];
#pragma GCC unroll 5
        for (int j = 0; j < points; ++j)
            distance[j] = static_cast<float> (j - 2) - offset;

        Frame sum {};
#pragma GCC unroll 5
        for (int k = 0; k < points; ++k)
        {
            auto term = window[k];
#pragma GCC unroll 5
            for (int j = 0; j < points; ++j)
                if (j != k)
                    term *= distance[j] * inverseOf (j - k);
            sum += term;
        }
        return sum;
    }

    static constexpr float inverseOf (int n) noexcept { return 1.0f / static_cast<float> (n); }

    Frame window[points] {};   // the last five input frames, oldest first
    double position = 1.0;     // input frames since the newest, plus the next output's offset
};
