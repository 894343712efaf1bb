#include "engine/TapeDelay.h"

// The audio-thread half of TapeDelay: sends, the block steps of the tape loop and
// the input echo. The runs of samples themselves are in TapeDelayRuns.cpp and
// TapeDelayLoop.cpp.

namespace
{
constexpr float heldWetGain = 0.85f;   // INF drops the wet a little so the held loop sits back
constexpr float meterKeep = 0.85f;
constexpr double filterTailSeconds = 0.05;   // the tape filters ring on this long after the loop falls quiet
}   // namespace

void TapeDelay::sendIn (const juce::dsp::AudioBlock<const float>& block, float gain, bool filtered) noexcept
{
    const auto channels = block.getNumChannels();
    if (! isPrepared() || ! enabled.load() || ! (gain > 0.0f) || ! std::isfinite (gain) || channels == 0)
        return;

    // New send filter designs are adopted by process(), once per block: a change
    // reaches the send a block later, and the hand-over is tried only once.
    const auto* inL = block.getChannelPointer (0);
    const auto* inR = channels > 1 ? block.getChannelPointer (1) : inL;   // mono feeds both sides
    const auto n = static_cast<int> (block.getNumSamples());
    if (SilenceWatch::isSilent (inL, n) && SilenceWatch::isSilent (inR, n))
    {
        if (silence.isAsleep())
            return;   // nothing enters a sleeping loop
    }
    else
    {
        loudSendThisBlock = true;
        silence.wake();
    }
    const bool highPass = filtered && hpOn.load();
    const bool lowPass = filtered && lpOn.load();
    if (! highPass && ! lowPass)
    {
        addToSendRing (inL, inR, gain, n);
        return;
    }
    auto position = writePosition;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        auto send = StereoBiquad::frame (gain * inL[i], gain * inR[i]);
        if (highPass)
            send = filters[sendHighPass].processFrame (send);
        if (lowPass)
            send = filters[sendLowPass].processFrame (send);
        ringL[position] += juce::jlimit (-sendLimit, sendLimit, StereoBiquad::left (send));
        ringR[position] += juce::jlimit (-sendLimit, sendLimit, StereoBiquad::right (send));
        position = position + 1 < bufferLength ? position + 1 : 0;
    }
}

// An unfiltered send, four samples at a time between the ring's wraps.
void TapeDelay::addToSendRing (const float* inL, const float* inR, float gain, int numSamples) noexcept
{
    using namespace FloatLanes;
    for (int done = 0; done < numSamples;)
    {
        const auto position = (writePosition + done) % bufferLength;
        const auto n = juce::jmin (numSamples - done, bufferLength - position);
        auto* toL = ringL + position;
        auto* toR = ringR + position;
        const auto* fromL = inL + done;
        const auto* fromR = inR + done;
        int i = 0;
        for (; i + numLanes <= n; i += numLanes)
        {
            store (toL + i, load (toL + i) + limit (-sendLimit, sendLimit, gain * load (fromL + i)));
            store (toR + i, load (toR + i) + limit (-sendLimit, sendLimit, gain * load (fromR + i)));
        }
        for (; i < n; ++i)
        {
            toL[i] += juce::jlimit (-sendLimit, sendLimit, gain * fromL[i]);
            toR[i] += juce::jlimit (-sendLimit, sendLimit, gain * fromR[i]);
        }
        done += n;
    }
}

void TapeDelay::process (juce::dsp::AudioBlock<float> block) noexcept
{
    if (! isPrepared())
        return;
    if (! enabled.load())
    {
        // Switched off: the loop keeps its content and stands still, and nothing
        // of it is heard, which the meter says at once.
        outputLevel.store (0.0f);
        return;
    }
    if (silence.isAsleep())
    {
        sleepThrough (readBlockSettings(), static_cast<int> (block.getNumSamples()));
        return;
    }

    adoptStagedDesigns();
    const auto s = readBlockSettings();
    startBlockRamps (s.holding);
    heldSandHDelay = limitDelay (sandHDelaySamples.load());

    auto* outL = block.getNumChannels() > 0 ? block.getChannelPointer (0) : nullptr;
    auto* outR = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    const auto numSamples = static_cast<int> (block.getNumSamples());
    WetTotals wet;
    for (int done = 0; done < numSamples; done += chunkFrames)
    {
        const auto frames = juce::jmin (chunkFrames, numSamples - done);
        planHeads (s, frames);
        for (int start = 0; start < frames;)
        {
            const auto end = runEnd (start, frames);
            readAndFilterRun (start, end, s.toneOn);
            loopRun (s, start, end, outL != nullptr ? outL + done : nullptr, outR != nullptr ? outR + done : nullptr, wet);
            advanceWritePosition (end - start);
            start = end;
        }
    }

    if (! std::isfinite (wet.sum))
    {
        clearAfterFault();
        wet.peak = 0.0f;
    }
    outputLevel.store (meterKeep * outputLevel.load() + (1.0f - meterKeep) * wet.peak);
    noteLoopLevel (numSamples, s);
}

// One pass round the loop, the wow and flutter swing and the filters' ring.
int TapeDelay::tailSamples (const BlockSettings& s) const noexcept
{
    const auto longestDelay = juce::jmax (smoothedDelay, static_cast<double> (s.delaySamples),
                                          static_cast<double> (heldSandHDelay));
    return static_cast<int> (longestDelay + s.wowDepthSamples + s.flutterDepthSamples + filterTailSeconds * sampleRate);
}

bool TapeDelay::loopMayGrow() const noexcept
{
    return feedbackRamp.getCurrentValue() > 1.0f || feedbackRamp.getTargetValue() > 1.0f;
}

// Asleep, the ramps, the glide and the wow and flutter still move as if the loop
// had run, so whatever was changed in the silence stands where it would have.
void TapeDelay::sleepThrough (const BlockSettings& s, int numSamples) noexcept
{
    startBlockRamps (s.holding);
    for (auto* ramp : { &feedbackRamp, &gateRamp, &mixRamp, &outputRamp })
        ramp->skip (numSamples);
    wowPhase = std::fmod (wowPhase + numSamples * s.wowStep, 1.0);
    flutterPhase = std::fmod (flutterPhase + numSamples * s.flutterStep, 1.0);
    const auto target = static_cast<double> (s.sandHOn ? heldSandHDelay : s.delaySamples);
    smoothedDelay = target + (smoothedDelay - target) * std::pow (1.0 - delayGlidePerSample, numSamples);
    outputLevel.store (meterKeep * outputLevel.load());
    // A loop gain above 1 grows whatever faint rest is left, as it would have.
    if (loopMayGrow())
        silence.wake();
}

void TapeDelay::noteLoopLevel (int numSamples, const BlockSettings& s) noexcept
{
    // A loop gain above 1 grows whatever is left, however faint: it never sleeps.
    if (! loopMayGrow())
        silence.noteBlock (! loudSendThisBlock && SilenceWatch::isQuiet (loopPeak), numSamples, tailSamples (s));
    loudSendThisBlock = false;
    loopPeak = 0.0f;
}

TapeDelay::BlockSettings TapeDelay::readBlockSettings() const noexcept
{
    BlockSettings s;
    const auto msToSamples = 0.001 * sampleRate;
    s.wowStep = wowRateRange.sanitise (wowRate.load()) / sampleRate;
    s.flutterStep = flutterRateRange.sanitise (flutterRate.load()) / sampleRate;
    s.wowDepthSamples = static_cast<float> (wowDepthRange.sanitise (wowDepth.load()) * msToSamples);
    s.flutterDepthSamples = static_cast<float> (flutterDepthRange.sanitise (flutterDepth.load()) * msToSamples);
    s.saturation = saturationRange.sanitise (saturation.load());
    s.sandHOn = sandHOn.load();
    s.sandHStep = sandHRateRange.sanitise (sandHRate.load()) / sampleRate;
    s.sandHDepthMs = sandHDepthRange.sanitise (sandHDepth.load());
    s.delayMs = delayMsRange.sanitise (delayMs.load());
    s.delaySamples = limitDelay (delaySamples.load());
    s.holding = hold.load();
    s.toneOn = dampRange.sanitise (damp.load()) > activeAbove;
    s.tanhCurve = FastMath::tanhForThisBlock();
    return s;
}

void TapeDelay::startBlockRamps (bool holding) noexcept
{
    const auto seconds = feedbackRampRange.sanitise (feedbackRampSeconds.load());
    if (seconds != appliedRampSeconds)
    {
        // A new ramp length starts from wherever the feedback stands now.
        appliedRampSeconds = seconds;
        const auto current = feedbackRamp.getCurrentValue();
        feedbackRamp.reset (static_cast<int> (std::floor (seconds * sampleRate)));
        feedbackRamp.setCurrentAndTargetValue (current);
    }
    feedbackRamp.setTargetValue (holding ? 1.0f : feedbackRange.sanitise (feedback.load()));
    gateRamp.setTargetValue (holding ? 0.0f : 1.0f);
    mixRamp.setTargetValue (levelRange.sanitise (mix.load()));
    // The held loop's lower wet level rides on the output ramp, so pressing INF never clicks.
    outputRamp.setTargetValue (levelRange.sanitise (output.load()) * (holding ? heldWetGain : 1.0f));
}

void TapeDelay::processWithInput (const juce::dsp::AudioBlock<const float>& input, juce::dsp::AudioBlock<float> echoOut,
                                  int numSamples, float inputGain) noexcept
{
    const auto n = juce::jmin (numSamples, static_cast<int> (echoOut.getNumSamples()));
    if (! isPrepared() || n <= 0 || echoOut.getNumChannels() == 0)
        return;
    const auto inputFrames = input.getNumChannels() > 0 ? static_cast<int> (input.getNumSamples()) : 0;
    const auto* inL = inputFrames > 0 ? input.getChannelPointer (0) : nullptr;
    const auto* inR = input.getNumChannels() > 1 ? input.getChannelPointer (1) : inL;   // mono feeds both sides
    const auto silentInput = inL == nullptr
                             || (SilenceWatch::isSilent (inL, juce::jmin (n, inputFrames))
                                 && SilenceWatch::isSilent (inR, juce::jmin (n, inputFrames)));
    if (! silentInput)
        silence.wake();
    if (! enabled.load() || ! (inputGain > 0.0f) || ! std::isfinite (inputGain) || silence.isAsleep())
    {
        if (silence.isAsleep())
            sleepThrough (readBlockSettings(), n);
        echoOut.getSubBlock (0, static_cast<size_t> (n)).clear();
        return;
    }

    adoptStagedDesigns();
    const auto s = readBlockSettings();
    InputEcho echo;
    echo.delay = samplesForMs (s.delayMs);   // no glide, no sample-and-hold
    echo.loopGain = feedbackRange.sanitise (feedback.load());
    echo.wetGain = levelRange.sanitise (mix.load()) * levelRange.sanitise (output.load());
    echo.driveNormal = s.saturation > activeAbove ? saturate (s.saturation) : 1.0f;

    echo.inputGain = inputGain;
    echo.inL = inL;
    echo.inR = inR;
    echo.inputFrames = inputFrames;

    auto* outL = echoOut.getChannelPointer (0);
    auto* outR = echoOut.getNumChannels() > 1 ? echoOut.getChannelPointer (1) : nullptr;
    WetTotals wet;
    for (int done = 0; done < n; done += chunkFrames)
    {
        const auto frames = juce::jmin (chunkFrames, n - done);
        planInputHeads (s, echo.delay, frames);
        for (int start = 0; start < frames;)
        {
            const auto end = runEnd (start, frames);
            readAndFilterRun (start, end, false);
            inputLoopRun (s, echo, done, start, end, outL + done, outR != nullptr ? outR + done : nullptr, wet);
            advanceWritePosition (end - start);
            start = end;
        }
    }

    if (! std::isfinite (wet.sum))
        clearAfterFault();
    loudSendThisBlock = ! silentInput;
    noteLoopLevel (n, s);
}

void TapeDelay::clearAfterFault() noexcept
{
    // Something non-finite got into the loop: start the next block clean.
    clearTape();
    resetFilters();
    smoothedDelay = limitDelay (delaySamples.load());
}
