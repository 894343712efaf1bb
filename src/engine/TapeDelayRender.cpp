#include "engine/TapeDelay.h"

// The audio-thread half of TapeDelay: sends, the tape loop and the input echo.

namespace
{
constexpr double delayGlidePerSample = 0.0008;   // a time change glides (and bends pitch) over ~26 ms at 48 kHz
constexpr float heldFilterShare = 0.25f;         // each pass of a held loop takes a quarter of the tape filtering
constexpr float heldWetGain = 0.85f;             // INF drops the wet a little so the held loop sits back
constexpr float sendLimit = 1.0f;
constexpr float tapeLimit = 1.5f;                // even feedback 1.15 cannot grow past this
constexpr float oscillationAbove = 0.99f;        // above this the loop may sing; a tanh keeps it below 0.92
constexpr float singingCeiling = 0.92f;
constexpr float loopClamp = 0.98f;
constexpr float heldKnee = 0.75f;
constexpr float heldKneeWidth = 0.2f;
constexpr float wetKnee = 1.2f;
constexpr float wetKneeWidth = 0.15f;
constexpr float wetKneeDrive = 3.0f;
constexpr float activeAbove = 0.01f;             // drive, gate and tone below this count as off
constexpr float saturateRange = 4.0f;
constexpr float meterKeep = 0.85f;
constexpr double filterTailSeconds = 0.05;       // the tape filters ring on this long after the loop falls quiet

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

void TapeDelay::process (juce::dsp::AudioBlock<float> block) noexcept
{
    if (! isPrepared() || ! enabled.load())
        return;   // switched off: the loop keeps its content and stands still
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
    float peak = 0.0f, wetSum = 0.0f;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        float wL = 0.0f, wR = 0.0f;
        renderSample (s, wL, wR);
        peak = juce::jmax (peak, std::abs (wL), std::abs (wR));
        wetSum += absoluteSum (wL, wR);   // a NaN or inf anywhere survives in the sum
        if (outL != nullptr)
            outL[i] += wL;
        if (outR != nullptr)
            outR[i] += wR;
    }

    if (! std::isfinite (wetSum))
    {
        clearAfterFault();
        peak = 0.0f;
    }
    outputLevel.store (meterKeep * outputLevel.load() + (1.0f - meterKeep) * peak);
    noteLoopLevel (static_cast<int> (block.getNumSamples()), s);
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

void TapeDelay::renderSample (const BlockSettings& s, float& wetL, float& wetR) noexcept
{
    const auto wetGain = mixRamp.getNextValue() * outputRamp.getNextValue();
    const auto loopGain = feedbackRamp.getNextValue();
    const auto modulation = nextModulationSamples (s);
    if (s.sandHOn)
        advanceSampleAndHold (s);
    const auto delay = nextReadDelay (s);

    float xL = 0.0f, xR = 0.0f;
    readTape (writePosition - delay - modulation, xL, xR);
    auto yL = xL, yR = xR;
    filterTape (yL, yR, s.toneOn);
    loopPeak = juce::jmax (loopPeak, std::abs (yL), std::abs (yR));

    // A held loop takes only a share of the tape filtering on each pass. The share
    // follows the send gate's 10 ms ramp, so INF fades between the two instead of clicking.
    const auto gate = gateRamp.getNextValue();
    const auto filterShare = heldFilterShare + (1.0f - heldFilterShare) * gate;
    if (filterShare < 1.0f)
    {
        yL = xL + filterShare * (yL - xL);
        yR = xR + filterShare * (yR - xR);
    }

    const auto fL = limitLoop (yL * loopGain, gate, loopGain, s);
    const auto fR = limitLoop (yR * loopGain, gate, loopGain, s);
    tapeL[writePosition] = juce::jlimit (-tapeLimit, tapeLimit, gate * ringL[writePosition] + fL);
    tapeR[writePosition] = juce::jlimit (-tapeLimit, tapeLimit, gate * ringR[writePosition] + fR);
    ringL[writePosition] = 0.0f;
    ringR[writePosition] = 0.0f;

    wetL = softenWet (wetGain * yL);
    wetR = softenWet (wetGain * yR);
    advanceWritePosition();
}

float TapeDelay::nextModulationSamples (const BlockSettings& s) noexcept
{
    wowPhase += s.wowStep;
    if (wowPhase >= 1.0)
        wowPhase -= 1.0;
    flutterPhase += s.flutterStep;
    if (flutterPhase >= 1.0)
        flutterPhase -= 1.0;

    double modulation = 0.0;
    if (s.wowDepthSamples > 0.0f)
        modulation += FastMath::sinOfPhase (wowPhase) * s.wowDepthSamples;
    if (s.flutterDepthSamples > 0.0f)
        modulation += FastMath::sinOfPhase (flutterPhase) * s.flutterDepthSamples;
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

void TapeDelay::readTape (double position, float& xL, float& xR) const noexcept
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
    const auto i1 = i0 + 1 < bufferLength ? i0 + 1 : 0;
    const auto f = juce::jlimit (0.0f, 1.0f, static_cast<float> (position - i0));
    xL = f * tapeL[i1] + (1.0f - f) * tapeL[i0];
    xR = f * tapeR[i1] + (1.0f - f) * tapeR[i0];
}

void TapeDelay::filterTape (float& yL, float& yR, bool toneOn) noexcept
{
    auto y = filters[tapeHighPass].processFrame (filters[tapeLowPass].processFrame (StereoBiquad::frame (yL, yR)));
    if (toneOn)
        y = filters[tone].processFrame (y);
    yL = StereoBiquad::left (y);
    yR = StereoBiquad::right (y);
}

float TapeDelay::limitLoop (float f, float gate, float loopGain, const BlockSettings& s) noexcept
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

float TapeDelay::softenWet (float x) noexcept
{
    if (x > wetKnee)
        return wetKnee + wetKneeWidth * saturate ((x - wetKnee) * wetKneeDrive);
    if (x < -wetKnee)
        return -wetKnee + wetKneeWidth * saturate ((x + wetKnee) * wetKneeDrive);
    return x;
}

float TapeDelay::softenInputWet (float x, FastMath::Tanh tanhCurve) noexcept
{
    const auto magnitude = std::abs (x);
    if (magnitude <= wetKnee)
        return x;
    return std::copysign (wetKnee + wetKneeWidth * tanhCurve (wetKneeDrive * (magnitude - wetKnee)), x);
}

float TapeDelay::limitInputLoop (float f, float loopGain, const BlockSettings& s, float driveNormal) noexcept
{
    if (s.saturation > activeAbove)
        f = saturate (f * s.saturation) / driveNormal;
    if (loopGain > oscillationAbove)
        return singingCeiling * s.tanhCurve (f / singingCeiling);
    return juce::jlimit (-loopClamp, loopClamp, f);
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

    auto* outL = echoOut.getChannelPointer (0);
    auto* outR = echoOut.getNumChannels() > 1 ? echoOut.getChannelPointer (1) : nullptr;
    float wetSum = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const auto sL = i < inputFrames ? juce::jlimit (-sendLimit, sendLimit, inputGain * inL[i]) : 0.0f;
        const auto sR = i < inputFrames ? juce::jlimit (-sendLimit, sendLimit, inputGain * inR[i]) : 0.0f;
        float wL = 0.0f, wR = 0.0f;
        renderInputSample (s, echo, sL, sR, wL, wR);
        outL[i] = wL;
        if (outR != nullptr)
            outR[i] = wR;
        wetSum += absoluteSum (wL, wR);
    }

    if (! std::isfinite (wetSum))
        clearAfterFault();
    loudSendThisBlock = ! silentInput;
    noteLoopLevel (n, s);
}

void TapeDelay::renderInputSample (const BlockSettings& s, const InputEcho& echo, float inL, float inR,
                                   float& wetL, float& wetR) noexcept
{
    float xL = 0.0f, xR = 0.0f;
    readTape (writePosition - echo.delay - nextModulationSamples (s), xL, xR);
    auto yL = xL, yR = xR;
    filterTape (yL, yR, false);
    loopPeak = juce::jmax (loopPeak, std::abs (yL), std::abs (yR));
    const auto fL = limitInputLoop (yL * echo.loopGain, echo.loopGain, s, echo.driveNormal);
    const auto fR = limitInputLoop (yR * echo.loopGain, echo.loopGain, s, echo.driveNormal);
    tapeL[writePosition] = juce::jlimit (-tapeLimit, tapeLimit, inL + fL);
    tapeR[writePosition] = juce::jlimit (-tapeLimit, tapeLimit, inR + fR);
    wetL = softenInputWet (echo.wetGain * yL, s.tanhCurve);
    wetR = softenInputWet (echo.wetGain * yR, s.tanhCurve);
    advanceWritePosition();
}

void TapeDelay::clearAfterFault() noexcept
{
    // Something non-finite got into the loop: start the next block clean.
    clearTape();
    resetFilters();
    smoothedDelay = limitDelay (delaySamples.load());
}
