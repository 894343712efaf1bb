#include "engine/TapeDelay.h"

// The tape loop's runs of samples, on the audio thread: where the heads read and
// the tape reads and filters. The loop's limits, writes and wet output are in
// TapeDelayLoop.cpp.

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
    // Ramps at rest give their targets every sample.
    const auto rampsAtRest = ! (mixRamp.isSmoothing() || outputRamp.isSmoothing() || feedbackRamp.isSmoothing()
                                || gateRamp.isSmoothing());
    if (rampsAtRest)
    {
        std::fill_n (chunk.wetGain.begin(), numFrames, mixRamp.getTargetValue() * outputRamp.getTargetValue());
        std::fill_n (chunk.loopGain.begin(), numFrames, feedbackRamp.getTargetValue());
        std::fill_n (chunk.gate.begin(), numFrames, gateRamp.getTargetValue());
    }
    auto position = writePosition;
    for (int i = 0; i < numFrames; ++i)
    {
        if (! rampsAtRest)
        {
            chunk.wetGain[(size_t) i] = mixRamp.getNextValue() * outputRamp.getNextValue();
            chunk.loopGain[(size_t) i] = feedbackRamp.getNextValue();
            chunk.gate[(size_t) i] = gateRamp.getNextValue();
        }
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

void TapeDelay::advanceWritePosition (int numFrames) noexcept
{
    // A run never crosses the line's end, so it lands at most on the end itself.
    writePosition += numFrames;
    if (writePosition >= bufferLength)
        writePosition -= bufferLength;
}
