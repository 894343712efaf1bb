#include "engine/TapeDelay.h"

// The tape loop's runs of samples, on the audio thread: where the heads read,
// the tape reads and filters, and the loop's limits, writes and wet output.

namespace
{
constexpr float heldFilterShare = 0.25f;         // each pass of a held loop takes a quarter of the tape filtering
constexpr float tapeLimit = 1.5f;                // even feedback 1.15 cannot grow past this
constexpr float oscillationAbove = 0.99f;        // above this the loop may sing; a tanh keeps it below 0.92
constexpr float singingCeiling = 0.92f;
constexpr float loopClamp = 0.98f;
constexpr float heldKnee = 0.75f;
constexpr float heldKneeWidth = 0.2f;
constexpr float wetKnee = 1.2f;
constexpr float wetKneeWidth = 0.15f;
constexpr float wetKneeDrive = 3.0f;
constexpr float saturateRange = 4.0f;

float absoluteSum (float a, float b) noexcept { return std::abs (a) + std::abs (b); }
} // namespace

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
} // namespace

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

// The wow's and flutter's phases move on one sample; the chunk keeps them for frame.
void TapeDelay::advanceModulation (const BlockSettings& s, int frame) noexcept
{
    wowPhase += s.wowStep;
    if (wowPhase >= 1.0)
        wowPhase -= 1.0;
    flutterPhase += s.flutterStep;
    if (flutterPhase >= 1.0)
        flutterPhase -= 1.0;
    chunk.wowPhase[(size_t) frame] = wowPhase;
    chunk.flutterPhase[(size_t) frame] = flutterPhase;
}

// How far the wow and flutter swing the head at frame, in samples.
inline float TapeDelay::modulationSamples (const BlockSettings& s, int frame) const noexcept
{
    const auto sines = FastMath::sinOfPhasePair (
        FastMath::DoublePair { chunk.wowPhase[(size_t) frame], chunk.flutterPhase[(size_t) frame] });
    double modulation = 0.0;
    if (s.wowDepthSamples > 0.0f)
        modulation += sines[0] * s.wowDepthSamples;
    if (s.flutterDepthSamples > 0.0f)
        modulation += sines[1] * s.flutterDepthSamples;
    return static_cast<float> (modulation);
}

void TapeDelay::advanceSampleAndHold (const BlockSettings& s) noexcept
{
    sandHPhase += s.sandHStep;
    if (sandHPhase < 1.0)
        return;
    sandHPhase -= 1.0;
    sandHValue = random.nextFloat();
    const auto ms = juce::jlimit (static_cast<double> (delayMsRange.minimum), static_cast<double> (delayMsRange.maximum),
                                  (sandHValue - 0.5) * 2.0 * s.sandHDepthMs + s.delayMs);
    heldSandHDelay = samplesForMs (ms);
    sandHDelaySamples.store (heldSandHDelay);
}

double TapeDelay::nextReadDelay (const BlockSettings& s) noexcept
{
    const auto target = static_cast<double> (s.sandHOn ? heldSandHDelay : s.delaySamples);
    smoothedDelay += (target - smoothedDelay) * delayGlidePerSample;
    return s.sandHOn ? heldSandHDelay : smoothedDelay;   // sample-and-hold jumps
}

// The ramps, the phases and the glide sample by sample, as they carry on from one
// sample to the next; then the reads, which share nothing from sample to sample.
void TapeDelay::planHeads (const BlockSettings& s, int numFrames) noexcept
{
    // A glide come to rest (its next step would not move it) holds the head's delay
    // as it stands, and the samples need not wait on one another's glide steps.
    const auto target = static_cast<double> (s.delaySamples);
    const auto atRest = ! s.sandHOn && smoothedDelay + (target - smoothedDelay) * delayGlidePerSample == smoothedDelay;
    auto position = writePosition;
    for (int i = 0; i < numFrames; ++i)
    {
        chunk.wetGain[(size_t) i] = mixRamp.getNextValue() * outputRamp.getNextValue();
        chunk.loopGain[(size_t) i] = feedbackRamp.getNextValue();
        chunk.gate[(size_t) i] = gateRamp.getNextValue();
        advanceModulation (s, i);
        if (s.sandHOn)
            advanceSampleAndHold (s);
        chunk.unswungPosition[(size_t) i] = position - (atRest ? smoothedDelay : nextReadDelay (s));
        position = position + 1 < bufferLength ? position + 1 : 0;
    }
    planReads (s, numFrames);
}

// The input echo's head: a fixed delay, wow and flutter.
void TapeDelay::planInputHeads (const BlockSettings& s, double delay, int numFrames) noexcept
{
    auto position = writePosition;
    for (int i = 0; i < numFrames; ++i)
    {
        advanceModulation (s, i);
        chunk.unswungPosition[(size_t) i] = position - delay;
        position = position + 1 < bufferLength ? position + 1 : 0;
    }
    planReads (s, numFrames);
}

// The swings first, in a loop of their own: the sine's long chain of multiplies
// and adds for many samples is then under way at once.
void TapeDelay::planReads (const BlockSettings& s, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        chunk.swing[(size_t) i] = modulationSamples (s, i);
    for (int i = 0; i < numFrames; ++i)
        planRead (i, chunk.unswungPosition[(size_t) i] - chunk.swing[(size_t) i]);
}

inline void TapeDelay::planRead (int frame, double position) noexcept
{
    // Every delay is limited to the line and the wow and flutter to a few ms, each
    // taken through its guard once per block, so the position lies less than two
    // lengths below the line or one above it; the index check is a last net.
    const auto length = static_cast<double> (bufferLength);
    if (position < 0.0)
        position += length;
    if (position < 0.0)
        position += length;
    if (position >= length)
        position -= length;

    auto i0 = static_cast<int> (position);
    if (i0 < 0 || i0 >= bufferLength)
        i0 = 0;
    chunk.readIndex[(size_t) frame] = i0;
    chunk.readFraction[(size_t) frame] = juce::jlimit (0.0f, 1.0f, static_cast<float> (position - i0));
}

// The run from `start` ends before the first sample that would read what the run
// itself writes (a head closer than the run is long), or where the write head
// wraps round the line.
int TapeDelay::runEnd (int start, int numFrames) const noexcept
{
    const auto first = writePosition;
    for (int i = start + 1; i < numFrames; ++i)
    {
        const auto written = first + (i - start);   // the run has written [first, written) when sample i reads
        if (written >= bufferLength)
            return i;
        const auto i0 = chunk.readIndex[(size_t) i];
        const auto i1 = i0 + 1 < bufferLength ? i0 + 1 : 0;
        if ((i0 >= first && i0 < written) || (i1 >= first && i1 < written))
            return i;
    }
    return numFrames;
}

void TapeDelay::readAndFilterRun (int start, int end, bool toneOn) noexcept
{
    for (int i = start; i < end; ++i)
    {
        const auto i0 = chunk.readIndex[(size_t) i];
        const auto i1 = i0 + 1 < bufferLength ? i0 + 1 : 0;
        const auto f = chunk.readFraction[(size_t) i];
        chunk.readL[(size_t) i] = f * tapeL[i1] + (1.0f - f) * tapeL[i0];
        chunk.readR[(size_t) i] = f * tapeR[i1] + (1.0f - f) * tapeR[i0];
    }

    // The filters' states stay in registers over the run.
    auto lowPass = filters[tapeLowPass], highPass = filters[tapeHighPass], toneLowPass = filters[tone];
    auto peak = loopPeak;
    for (int i = start; i < end; ++i)
    {
        auto y = highPass.processFrame (lowPass.processFrame (StereoBiquad::frame (chunk.readL[(size_t) i], chunk.readR[(size_t) i])));
        if (toneOn)
            y = toneLowPass.processFrame (y);
        const auto yL = StereoBiquad::left (y), yR = StereoBiquad::right (y);
        chunk.filteredL[(size_t) i] = yL;
        chunk.filteredR[(size_t) i] = yR;
        peak = juce::jmax (peak, std::abs (yL), std::abs (yR));
    }
    loopPeak = peak;
    filters[tapeLowPass] = lowPass;
    filters[tapeHighPass] = highPass;
    filters[tone] = toneLowPass;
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

void TapeDelay::advanceWritePosition (int numFrames) noexcept
{
    // A run never crosses the line's end, so it lands at most on the end itself.
    writePosition += numFrames;
    if (writePosition >= bufferLength)
        writePosition -= bufferLength;
}
