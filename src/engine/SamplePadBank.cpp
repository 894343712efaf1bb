#include "engine/SamplePadBank.h"

#include "engine/AudioFormats.h"
#include "platform/PathBytes.h"

#include <cmath>
#include <limits>
#include <new>

namespace
{
// How long a load waits for the audio thread to leave the pad it replaces;
// far longer than any device block.
constexpr double renderLeaveTimeoutMs = 500.0;
constexpr int maxPosition = std::numeric_limits<int>::max();
// Only for the wording of the length limit.
constexpr int referenceRateHz = 48000;

float sanitisedParameter (const std::atomic<float>& parameter, float lowest, float highest, float fallback) noexcept
{
    const auto value = parameter.load (std::memory_order_relaxed);
    return std::isnan (value) ? fallback : juce::jlimit (lowest, highest, value);
}

juce::String quoted (const juce::File& file)
{
    return "\"" + readableFileName (file.getFullPathName()) + "\"";
}

juce::String noPadText (int index)
{
    return "There is no pad " + juce::String (static_cast<juce::int64> (index) + 1) + ".";
}

juce::String lengthLimitText()
{
    const auto seconds = SamplePadBank::maxSamplesPerPad / SamplePadBank::maxChannels / referenceRateHz;
    return "a pad holds at most " + juce::String (SamplePadBank::maxSamplesPerPad) + " samples (about "
           + juce::String (seconds / 60) + " min " + juce::String (seconds % 60) + " s of stereo at 48 kHz)";
}

// At the file's own rate every output sample is the next file sample and the
// interpolation adds nothing: whole runs up to the sample's end are added at
// once, each sample as the stepping loop would add it.
int addSampleAtFileRate (const juce::AudioBuffer<float>& sample, juce::dsp::AudioBlock<float>& block, int position,
                         float gain, bool loop, bool& ended) noexcept
{
    const auto length = sample.getNumSamples();
    const auto sampleChannels = static_cast<size_t> (sample.getNumChannels());
    const auto numFrames = static_cast<int> (block.getNumSamples());
    auto p = position;
    for (int t = 0; t < numFrames;)
    {
        if (p >= length)
        {
            if (! loop)
            {
                ended = true;
                return p;
            }
            p = 0;
        }
        const auto run = juce::jmin (numFrames - t, length - p);
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            // A mono pad sounds on every channel.
            const auto* s = sample.getReadPointer (static_cast<int> (ch < sampleChannels ? ch : 0));
            juce::FloatVectorOperations::addWithMultiply (block.getChannelPointer (ch) + t, s + p, gain, run);
        }
        t += run;
        p += run;
    }
    return p;
}

// Adds the sample into the block from output sample `position` on, stepping
// `step` file samples per output sample with linear interpolation. Returns the
// position after the block; `ended` tells that a one-shot ran out.
int addSample (const juce::AudioBuffer<float>& sample, juce::dsp::AudioBlock<float>& block, int position,
               double step, float gain, bool loop, bool& ended) noexcept
{
    if (step == 1.0)
        return addSampleAtFileRate (sample, block, position, gain, loop, ended);

    const auto length = sample.getNumSamples();
    const auto sampleChannels = static_cast<size_t> (sample.getNumChannels());
    const auto* const* source = sample.getArrayOfReadPointers();
    const auto numChannels = block.getNumChannels();
    auto p = position;
    for (size_t t = 0; t < block.getNumSamples(); ++t)
    {
        // Double precision keeps the fraction exact deep into a long sample.
        auto v = p * step;
        if (v >= length || p == maxPosition)
        {
            if (! loop)
            {
                ended = true;
                return p;
            }
            p = 0;
            v = 0.0;
        }
        const auto i0 = static_cast<int> (v);
        const auto i1 = i0 + 1 < length ? i0 + 1 : 0;
        const auto frac = static_cast<float> (v - i0);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            // A mono pad sounds on every channel.
            const auto* s = source[ch < sampleChannels ? ch : 0];
            block.getChannelPointer (ch)[t] += gain * (s[i0] + (s[i1] - s[i0]) * frac);
        }
        ++p;
    }
    return p;
}
}   // namespace

SamplePadBank::SamplePadBank()
{
    registerAudioFormats (formatManager);
}

//==============================================================================
// Message thread.

bool SamplePadBank::loadPad (int index, const juce::File& file)
{
    juce::String ignored;
    return loadPad (index, file, ignored);
}

bool SamplePadBank::loadPad (int index, const juce::File& file, juce::String& reason)
{
    if (! isPadIndex (index))
    {
        reason = noPadText (index);
        return false;
    }
    // Read before touching the pad: it keeps playing, and a failed read changes nothing.
    PadSample fresh;
    return readPadSample (formatManager, file, fresh, reason) && installPadSample (index, std::move (fresh), reason);
}

bool SamplePadBank::readPadSample (juce::AudioFormatManager& formats, const juce::File& file, PadSample& into,
                                   juce::String& reason)
{
    juce::String whyNot;
    const auto reader = openAudioFileReader (formats, file, whyNot);
    if (reader == nullptr)
    {
        reason = quoted (file) + " cannot be played: " + whyNot + ".";
        return false;
    }

    const auto channels = static_cast<int> (juce::jmin (reader->numChannels, static_cast<unsigned int> (maxChannels)));
    const auto frames = reader->lengthInSamples;
    if (frames > maxSamplesPerPad / channels)
    {
        reason = quoted (file) + " is too long for a pad: " + lengthLimitText() + ".";
        return false;
    }

    try
    {
        into.audio.setSize (channels, static_cast<int> (frames));
    }
    catch (const std::bad_alloc&)
    {
        reason = quoted (file) + " does not fit in memory.";
        return false;
    }
    if (! reader->read (&into.audio, 0, static_cast<int> (frames), 0, true, true))
    {
        reason = quoted (file) + " could not be read to its end.";
        return false;
    }
    into.fileRate = reader->sampleRate;
    into.file = file;
    return true;
}

bool SamplePadBank::installPadSample (int index, PadSample&& sample, juce::String& reason)
{
    if (! isPadIndex (index))
    {
        reason = noPadText (index);
        return false;
    }
    auto& pad = pads[static_cast<size_t> (index)];
    const auto wasLoaded = pad.loaded.load();
    pad.playing.store (false);
    pad.loaded.store (false);
    if (! waitUntilRenderLeaves (pad))
    {
        pad.loaded.store (wasLoaded);
        reason = "Pad " + juce::String (index + 1) + " is busy; " + quoted (sample.file) + " was not loaded.";
        return false;
    }

    // The audio thread is out and will not enter again until loaded is set: the
    // old sample is freed with `sample`, on this thread.
    std::swap (pad.sample, sample.audio);
    pad.fileRate = sample.fileRate;
    pad.name = labelFor (sample.file);
    pad.path = sample.file.getFullPathName();
    pad.position.store (0);
    pad.restartRequested.store (false);
    pad.loaded.store (true);   // last, so the render sees the new sample whole
    return true;
}

// The render raises `rendering` and then re-checks `loaded`, while a load clears
// `loaded` and then reads `rendering`: with both in sequentially consistent order
// at least one of them sees the other, so a sample is never swapped under a render.
bool SamplePadBank::waitUntilRenderLeaves (const Pad& pad) const
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + renderLeaveTimeoutMs;
    while (pad.rendering.load())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

void SamplePadBank::clearPad (int index)
{
    if (! isPadIndex (index))
        return;
    auto& pad = pads[static_cast<size_t> (index)];
    pad.playing.store (false);
    pad.loaded.store (false);
    pad.position.store (0);
    pad.name = "---";
    pad.path = {};
}

void SamplePadBank::setPadVolume (int index, float volume) noexcept
{
    if (isPadIndex (index) && ! std::isnan (volume))
        pads[static_cast<size_t> (index)].volume.store (juce::jlimit (0.0f, 1.0f, volume));
}

void SamplePadBank::setPadRate (int index, float rate) noexcept
{
    if (isPadIndex (index) && ! std::isnan (rate))
        pads[static_cast<size_t> (index)].rate.store (juce::jlimit (minRate, maxRate, rate));
}

void SamplePadBank::setPadLoop (int index, bool shouldLoop) noexcept
{
    if (isPadIndex (index))
        pads[static_cast<size_t> (index)].loop.store (shouldLoop);
}

void SamplePadBank::setSampleRate (double deviceRateHz) noexcept
{
    if (std::isfinite (deviceRateHz) && deviceRateHz > 0.0)
        sampleRate.store (deviceRateHz);
}

//==============================================================================
// Any thread.

void SamplePadBank::trigger (int index) noexcept
{
    if (! isPadIndex (index))
        return;
    auto& pad = pads[static_cast<size_t> (index)];
    if (! pad.loaded.load())
        return;
    pad.position.store (0);
    pad.restartRequested.store (true);
    pad.playing.store (true);
}

juce::String SamplePadBank::labelFor (const juce::File& file)
{
    return readableFileName (file.getFullPathName(), true);
}

bool SamplePadBank::isAnyPadPlaying() const noexcept
{
    for (const auto& pad : pads)
        if (pad.playing.load (std::memory_order_relaxed))
            return true;
    return false;
}

//==============================================================================
// Audio thread.

void SamplePadBank::render (juce::dsp::AudioBlock<float> block) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    if (block.getNumChannels() == 0 || block.getNumSamples() == 0)
        return;

    const auto masterGain = sanitisedParameter (masterVolume, 0.0f, 1.0f, defaultVolume);
    const auto deviceRateHz = sampleRate.load (std::memory_order_relaxed);
    for (auto& pad : pads)
        if (pad.loaded.load() && pad.playing.load())
            renderPad (pad, block, masterGain, deviceRateHz);
}

void SamplePadBank::renderPad (Pad& pad, juce::dsp::AudioBlock<float>& block, float masterGain,
                               double deviceRateHz) noexcept
{
    pad.rendering.store (true);
    // A load may have taken the pad between the caller's check and the flag.
    if (pad.loaded.load() && pad.sample.getNumSamples() > 0)
    {
        const auto gain = sanitisedParameter (pad.volume, 0.0f, 1.0f, defaultVolume) * masterGain;
        // File samples per output sample: the pad's rate on the file's own clock,
        // so a 44.1 kHz pad on a 48 kHz device keeps its pitch and length.
        const auto step = sanitisedParameter (pad.rate, minRate, maxRate, 1.0f) * pad.fileRate / deviceRateHz;
        // position is public: a negative one stored from outside would read before the sample.
        const auto start = pad.restartRequested.exchange (false) ? 0 : juce::jmax (0, pad.position.load());
        bool ended = false;
        pad.position.store (addSample (pad.sample, block, start, step, gain, pad.loop.load(), ended));
        if (ended)
        {
            // A trigger that came in during this block keeps the pad playing.
            pad.playing.store (false);
            if (pad.restartRequested.load())
                pad.playing.store (true);
        }
    }
    pad.rendering.store (false);
}
