#include "engine/TapeDelay.h"

// The tape loop's limits, writes and wet output over a run of samples, on the
// audio thread: one sample at a time, and four side by side.

namespace
{
constexpr float heldFilterShare = 0.25f;    // each pass of a held loop takes a quarter of the tape filtering
constexpr float tapeLimit = 1.5f;           // even feedback 1.15 cannot grow past this
constexpr float oscillationAbove = 0.99f;   // above this the loop may sing; a tanh keeps it below 0.92
constexpr float singingCeiling = 0.92f;
constexpr float loopClamp = 0.98f;
constexpr float heldKnee = 0.75f;
constexpr float heldKneeWidth = 0.2f;
constexpr float wetKnee = 1.2f;
constexpr float wetKneeWidth = 0.15f;
constexpr float wetKneeDrive = 3.0f;
constexpr float saturateRange = 4.0f;

float absoluteSum (float a, float b) noexcept { return std::abs (a) + std::abs (b); }
}   // namespace

float TapeDelay::saturate (float x) noexcept
{
    if (x > saturateRange)
        return 1.0f;
    if (x < -saturateRange)
        return -1.0f;
    // The rational curve meets 1 at |x| = 3 and would overshoot it up to |x| = 4;
    // holding it at 1 there keeps the curve smooth and every limit it sets exact.
    return juce::jlimit (-1.0f, 1.0f, x * (27.0f + x * x) / (27.0f + 9.0f * x * x));
}

// The loop's limits and the wet's knee run twice a sample: inline, they cost no call.
inline float TapeDelay::limitLoop (float f, float gate, float loopGain, const BlockSettings& s) noexcept
{
    if (s.holding)
    {
        // A held loop is left alone below the knee and rounded off above it.
        const auto magnitude = std::abs (f);
        if (magnitude <= heldKnee)
            return f;
        return std::copysign (heldKnee + heldKneeWidth * saturate ((magnitude - heldKnee) / heldKneeWidth), f);
    }
    if (s.saturation > activeAbove && gate > activeAbove)
        f = saturate (f * s.saturation) / s.saturation;
    if (loopGain > oscillationAbove)
        return singingCeiling * s.tanhCurve (f / singingCeiling);
    return juce::jlimit (-loopClamp, loopClamp, f);
}

inline float TapeDelay::softenWet (float x) noexcept
{
    if (x > wetKnee)
        return wetKnee + wetKneeWidth * saturate ((x - wetKnee) * wetKneeDrive);
    if (x < -wetKnee)
        return -wetKnee + wetKneeWidth * saturate ((x + wetKnee) * wetKneeDrive);
    return x;
}

inline float TapeDelay::softenInputWet (float x, FastMath::Tanh tanhCurve) noexcept
{
    const auto magnitude = std::abs (x);
    if (magnitude <= wetKnee)
        return x;
    return std::copysign (wetKnee + wetKneeWidth * tanhCurve (wetKneeDrive * (magnitude - wetKnee)), x);
}

inline float TapeDelay::limitInputLoop (float f, float loopGain, const BlockSettings& s, float driveNormal) noexcept
{
    if (s.saturation > activeAbove)
        f = saturate (f * s.saturation) / driveNormal;
    if (loopGain > oscillationAbove)
        return singingCeiling * s.tanhCurve (f / singingCeiling);
    return juce::jlimit (-loopClamp, loopClamp, f);
}

// Four samples at once: each lane gets exactly what the scalar limits above give it.
// The rare branches (a held loop, a singing loop, a wet over its knee) take the
// scalar form for the lanes that need them.
namespace
{
using FloatLanes::splat;

FloatLanes::Lanes saturateLanes (FloatLanes::Lanes x) noexcept
{
    const auto curve = FloatLanes::limit (-1.0f, 1.0f, x * (27.0f + x * x) / (27.0f + 9.0f * x * x));
    return x > splat (saturateRange) ? splat (1.0f) : (x < splat (-saturateRange) ? splat (-1.0f) : curve);
}
}   // namespace

inline TapeDelay::Lanes TapeDelay::singOrClamp (Lanes f, Lanes loopGain, const BlockSettings& s) noexcept
{
    auto limited = FloatLanes::limit (-loopClamp, loopClamp, f);
    const auto singing = loopGain > splat (oscillationAbove);
    if (FloatLanes::anyLane (singing))
        for (int j = 0; j < FloatLanes::numLanes; ++j)
            if (singing[j] != 0)
                limited[j] = singingCeiling * s.tanhCurve (f[j] / singingCeiling);
    return limited;
}

inline TapeDelay::Lanes TapeDelay::limitLoopLanes (Lanes f, Lanes gate, Lanes loopGain, const BlockSettings& s) noexcept
{
    if (s.holding)
    {
        for (int j = 0; j < FloatLanes::numLanes; ++j)
            f[j] = limitLoop (f[j], gate[j], loopGain[j], s);
        return f;
    }
    if (s.saturation > activeAbove)
        f = gate > splat (activeAbove) ? saturateLanes (f * s.saturation) / s.saturation : f;
    return singOrClamp (f, loopGain, s);
}

inline TapeDelay::Lanes TapeDelay::limitInputLoopLanes (Lanes f, Lanes loopGain, const BlockSettings& s, float driveNormal) noexcept
{
    if (s.saturation > activeAbove)
        f = saturateLanes (f * s.saturation) / driveNormal;
    return singOrClamp (f, loopGain, s);
}

inline TapeDelay::Lanes TapeDelay::softenWetLanes (Lanes x) noexcept
{
    if (FloatLanes::anyLane ((x > splat (wetKnee)) | (x < splat (-wetKnee))))
        for (int j = 0; j < FloatLanes::numLanes; ++j)
            x[j] = softenWet (x[j]);
    return x;
}

inline TapeDelay::Lanes TapeDelay::softenInputWetLanes (Lanes x, FastMath::Tanh tanhCurve) noexcept
{
    if (FloatLanes::anyLane (FloatLanes::absolute (x) > splat (wetKnee)))
        for (int j = 0; j < FloatLanes::numLanes; ++j)
            x[j] = softenInputWet (x[j], tanhCurve);
    return x;
}

void TapeDelay::loopRun (const BlockSettings& s, int start, int end, float* outL, float* outR, WetTotals& wet) noexcept
{
    // The run writes one stretch of the line from the write head on.
    auto* writeL = tapeL + writePosition;
    auto* writeR = tapeR + writePosition;
    auto* sendL = ringL + writePosition;
    auto* sendR = ringR + writePosition;
    auto i = start;
    if (outL != nullptr)
        i = loopLanes (s, start, end, outL, outR, wet);
    for (; i < end; ++i)
    {
        const auto k = (size_t) i;
        const auto w = i - start;
        const auto gate = chunk.gate[k], loopGain = chunk.loopGain[k];
        const auto xL = chunk.readL[k], xR = chunk.readR[k];
        auto yL = chunk.filteredL[k], yR = chunk.filteredR[k];

        // A held loop takes only a share of the tape filtering on each pass. The share
        // follows the send gate's 10 ms ramp, so INF fades between the two instead of clicking.
        const auto filterShare = heldFilterShare + (1.0f - heldFilterShare) * gate;
        if (filterShare < 1.0f)
        {
            yL = xL + filterShare * (yL - xL);
            yR = xR + filterShare * (yR - xR);
        }

        const auto fL = limitLoop (yL * loopGain, gate, loopGain, s);
        const auto fR = limitLoop (yR * loopGain, gate, loopGain, s);
        writeL[w] = juce::jlimit (-tapeLimit, tapeLimit, gate * sendL[w] + fL);
        writeR[w] = juce::jlimit (-tapeLimit, tapeLimit, gate * sendR[w] + fR);
        sendL[w] = 0.0f;
        sendR[w] = 0.0f;

        const auto wL = softenWet (chunk.wetGain[k] * yL);
        const auto wR = softenWet (chunk.wetGain[k] * yR);
        wet.peak = juce::jmax (wet.peak, std::abs (wL), std::abs (wR));
        wet.sum += absoluteSum (wL, wR);   // a NaN or inf anywhere survives in the sum
        if (outL != nullptr)
            outL[i] += wL;
        if (outR != nullptr)
            outR[i] += wR;
    }
}

// loopRun's samples four at a time, as far as whole groups of four go; returns where it stopped.
int TapeDelay::loopLanes (const BlockSettings& s, int start, int end, float* outL, float* outR, WetTotals& wet) noexcept
{
    using namespace FloatLanes;
    auto* writeL = tapeL + writePosition;
    auto* writeR = tapeR + writePosition;
    auto* sendL = ringL + writePosition;
    auto* sendR = ringR + writePosition;
    auto peak = splat (wet.peak), sum = splat (0.0f);
    auto i = start;
    for (; i + numLanes <= end; i += numLanes)
    {
        const auto k = (size_t) i;
        const auto w = i - start;
        const auto gate = load (&chunk.gate[k]), loopGain = load (&chunk.loopGain[k]);
        const auto xL = load (&chunk.readL[k]), xR = load (&chunk.readR[k]);
        auto yL = load (&chunk.filteredL[k]), yR = load (&chunk.filteredR[k]);

        const auto filterShare = heldFilterShare + (1.0f - heldFilterShare) * gate;
        const auto shared = filterShare < splat (1.0f);
        yL = shared ? xL + filterShare * (yL - xL) : yL;
        yR = shared ? xR + filterShare * (yR - xR) : yR;

        const auto fL = limitLoopLanes (yL * loopGain, gate, loopGain, s);
        const auto fR = limitLoopLanes (yR * loopGain, gate, loopGain, s);
        store (writeL + w, limit (-tapeLimit, tapeLimit, gate * load (sendL + w) + fL));
        store (writeR + w, limit (-tapeLimit, tapeLimit, gate * load (sendR + w) + fR));
        store (sendL + w, splat (0.0f));
        store (sendR + w, splat (0.0f));

        const auto wetGain = load (&chunk.wetGain[k]);
        const auto wL = softenWetLanes (wetGain * yL);
        const auto wR = softenWetLanes (wetGain * yR);
        const auto aL = absolute (wL), aR = absolute (wR);
        peak = runningMax (runningMax (peak, aL), aR);
        sum += aL + aR;   // a NaN anywhere survives in the sum
        store (outL + i, load (outL + i) + wL);
        if (outR != nullptr)
            store (outR + i, load (outR + i) + wR);
    }
    wet.peak = largestLane (peak);
    wet.sum += laneSum (sum);
    return i;
}

void TapeDelay::inputLoopRun (const BlockSettings& s, const InputEcho& echo, int chunkStart, int start, int end,
                              float* outL, float* outR, WetTotals& wet) noexcept
{
    auto* writeL = tapeL + writePosition;
    auto* writeR = tapeR + writePosition;
    for (int i = inputLoopLanes (s, echo, chunkStart, start, end, outL, outR, wet); i < end; ++i)
    {
        const auto k = (size_t) i;
        const auto w = i - start;
        const auto frame = chunkStart + i;
        const auto sL = frame < echo.inputFrames ? juce::jlimit (-sendLimit, sendLimit, echo.inputGain * echo.inL[frame]) : 0.0f;
        const auto sR = frame < echo.inputFrames ? juce::jlimit (-sendLimit, sendLimit, echo.inputGain * echo.inR[frame]) : 0.0f;
        const auto yL = chunk.filteredL[k], yR = chunk.filteredR[k];
        const auto fL = limitInputLoop (yL * echo.loopGain, echo.loopGain, s, echo.driveNormal);
        const auto fR = limitInputLoop (yR * echo.loopGain, echo.loopGain, s, echo.driveNormal);
        writeL[w] = juce::jlimit (-tapeLimit, tapeLimit, sL + fL);
        writeR[w] = juce::jlimit (-tapeLimit, tapeLimit, sR + fR);

        const auto wL = softenInputWet (echo.wetGain * yL, s.tanhCurve);
        const auto wR = softenInputWet (echo.wetGain * yR, s.tanhCurve);
        outL[i] = wL;
        if (outR != nullptr)
            outR[i] = wR;
        wet.sum += absoluteSum (wL, wR);
    }
}

// inputLoopRun's samples four at a time, as far as whole groups of four with input go.
int TapeDelay::inputLoopLanes (const BlockSettings& s, const InputEcho& echo, int chunkStart, int start, int end,
                               float* outL, float* outR, WetTotals& wet) noexcept
{
    using namespace FloatLanes;
    auto* writeL = tapeL + writePosition;
    auto* writeR = tapeR + writePosition;
    auto sum = splat (0.0f);
    auto i = start;
    for (; i + numLanes <= end && chunkStart + i + numLanes <= echo.inputFrames; i += numLanes)
    {
        const auto k = (size_t) i;
        const auto w = i - start;
        const auto frame = chunkStart + i;
        const auto sL = limit (-sendLimit, sendLimit, echo.inputGain * load (echo.inL + frame));
        const auto sR = limit (-sendLimit, sendLimit, echo.inputGain * load (echo.inR + frame));
        const auto yL = load (&chunk.filteredL[k]), yR = load (&chunk.filteredR[k]);
        const auto loopGain = splat (echo.loopGain);
        const auto fL = limitInputLoopLanes (yL * echo.loopGain, loopGain, s, echo.driveNormal);
        const auto fR = limitInputLoopLanes (yR * echo.loopGain, loopGain, s, echo.driveNormal);
        store (writeL + w, limit (-tapeLimit, tapeLimit, sL + fL));
        store (writeR + w, limit (-tapeLimit, tapeLimit, sR + fR));

        const auto wL = softenInputWetLanes (echo.wetGain * yL, s.tanhCurve);
        const auto wR = softenInputWetLanes (echo.wetGain * yR, s.tanhCurve);
        store (outL + i, wL);
        if (outR != nullptr)
            store (outR + i, wR);
        sum += absolute (wL) + absolute (wR);
    }
    wet.sum += laneSum (sum);
    return i;
}
