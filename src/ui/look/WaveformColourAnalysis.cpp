/*
 * Splits a track into blocks, measures how its energy divides between three bands, and turns those
 * shares into colours. A job hands the reader to a background thread, where the blocks are read in
 * order through one pair of running filters; the finished records then travel to the message
 * thread in a queued call. The shared cancel flag is tested at each of these stages. Colouring is
 * a separate step that works on one record at a time, with the single-colour setting applied last.
 */
#include "ui/look/WaveformColourAnalysis.h"

#include "ui/look/Palette.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
constexpr int blockFrames = 1024;
// Compared with the summed band energy of a block, not an average: over 1024 frames it is about
// 1e-7 per frame. At or below it the record keeps its equal default shares.
constexpr float silentEnergy = 0.0001f;

std::atomic<int> jobsRunning { 0 };

struct RunningJob
{
    RunningJob() { ++jobsRunning; }
    ~RunningJob() { --jobsRunning; }
    RunningJob (const RunningJob&) = delete;
    RunningJob& operator= (const RunningJob&) = delete;
};

// Carries the two filter states from block to block.
struct BandSplit
{
    // The fraction of the remaining distance a low-pass moves per sample: at 44100 Hz about 0.035
    // for 250 Hz and 0.43 for 4 kHz.
    float lowCoefficient, midCoefficient;
    float lp250 = 0.0f, lp4000 = 0.0f;

    explicit BandSplit (double rate)
        : lowCoefficient (static_cast<float> (1.0 - std::exp (-juce::MathConstants<double>::twoPi * 250.0 / rate))),
          midCoefficient (static_cast<float> (1.0 - std::exp (-juce::MathConstants<double>::twoPi * 4000.0 / rate)))
    {
    }

    // The filters carry on from the previous block, so blocks must be measured in track order. The
    // peak is that of the mono mix, so opposite samples in left and right cancel.
    ColourBlock measure (const juce::AudioBuffer<float>& audio, int numFrames, int numChannels)
    {
        double lowEnergy = 0.0, midEnergy = 0.0, highEnergy = 0.0;
        float peak = 0.0f;
        const auto* left = audio.getReadPointer (0);
        const auto* right = numChannels >= 2 ? audio.getReadPointer (1) : nullptr;
        for (int i = 0; i < numFrames; ++i)
        {
            auto x = right != nullptr ? 0.5f * (left[i] + right[i]) : left[i];
            // A NaN or infinity let into the filters would stay in their state and spoil the
            // following blocks too.
            if (! std::isfinite (x))
                x = 0.0f;
            lp250 += (x - lp250) * lowCoefficient;
            lp4000 += (x - lp4000) * midCoefficient;
            // The three bands add back up to x, the middle being what the 4 kHz filter passes and
            // the 250 Hz one does not.
            const auto low = lp250, mid = lp4000 - lp250, high = x - lp4000;
            lowEnergy += low * low;
            midEnergy += mid * mid;
            highEnergy += high * high;
            peak = std::max (peak, std::abs (x));
        }
        ColourBlock block;
        block.peak = peak;
        const auto total = lowEnergy + midEnergy + highEnergy;
        if (total > silentEnergy)
        {
            block.low = static_cast<float> (lowEnergy / total);
            block.mid = static_cast<float> (midEnergy / total);
            block.high = static_cast<float> (highEnergy / total);
        }
        return block;
    }
};
}   // namespace

std::optional<ColourAnalysisResult> analyseColours (juce::AudioFormatReader& reader, int request,
                                                    const std::atomic<bool>& cancelled)
{
    const auto rate = reader.sampleRate;
    const auto length = reader.lengthInSamples;
    // Written as a negated comparison so that a NaN rate is refused too.
    if (length <= 0 || ! (rate > 0.0) || ! std::isfinite (rate) || reader.numChannels < 1)
        return std::nullopt;
    try
    {
        ColourAnalysisResult result;
        result.request = request;
        // Rounded down: 44100 Hz gives 43, not 43.07.
        result.blocksPerSecond = static_cast<int> (rate / blockFrames);
        // Rounded up so a partial last block gets its own record: 2500 frames make 3 blocks, the
        // last of 452 frames.
        result.blocks.reserve (static_cast<size_t> ((length + blockFrames - 1) / blockFrames));
        const auto channels = std::min (2, static_cast<int> (reader.numChannels));
        juce::AudioBuffer<float> audio (channels, blockFrames);
        BandSplit split (rate);
        for (juce::int64 start = 0; start < length; start += blockFrames)
        {
            if (cancelled.load())
                return std::nullopt;
            const auto frames = static_cast<int> (std::min<juce::int64> (blockFrames, length - start));
            audio.clear();
            reader.read (&audio, 0, frames, start, true, channels >= 2);
            result.blocks.push_back (split.measure (audio, frames, channels));
        }
        return result;
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
    catch (const std::length_error&)
    {
        return std::nullopt;
    }
}

void ColourAnalysisJob::start (std::unique_ptr<juce::AudioFormatReader> reader, int request,
                               std::shared_ptr<std::atomic<bool>> cancelled,
                               std::function<void (ColourAnalysisResult)> deliver)
{
    if (reader == nullptr || cancelled == nullptr)
        return;
    // Shared ownership lets the posted function be copied while the reader lives until the last
    // copy goes.
    std::shared_ptr<juce::AudioFormatReader> owned (std::move (reader));
    // Counted until the job has run or was dropped: the count falls when the last copy goes.
    auto counted = std::make_shared<RunningJob>();
    thread.post ([owned, request, cancelled, deliver, counted] {
        auto result = analyseColours (*owned, request, *cancelled);
        // A failed or cancelled analysis ends silently; deliver is not called.
        if (! result.has_value() || cancelled->load())
            return;
        auto shared = std::make_shared<ColourAnalysisResult> (std::move (*result));
        juce::MessageManager::callAsync ([shared, cancelled, deliver] {
            // Tested again because the flag may be set while this call waits in the queue. The
            // call uses nothing of the job object, so it can still run after that object is gone.
            if (! cancelled->load())
                deliver (std::move (*shared));
        });
    });
}

int ColourAnalysisJob::runningJobs() { return jobsRunning.load(); }

// The power of 0.6 lifts the weaker bands before mixing: shares of 0.8, 0.15 and 0.05 come out
// near red 1, green 0.45, blue 0.19. Equal shares, as in a silent block, give about 0.89, 1 and
// 0.75. If all shares are zero, both divisions are skipped and the result is black.
juce::Colour colourForBlock (const ColourBlock& block)
{
    auto l = std::pow (std::max (0.0f, block.low), 0.6f);
    auto m = std::pow (std::max (0.0f, block.mid), 0.6f);
    auto h = std::pow (std::max (0.0f, block.high), 0.6f);
    const auto sum = l + m + h;
    if (sum > 0.001f)
    {
        l /= sum;
        m /= sum;
        h /= sum;
    }
    auto r = l + 0.15f * m + 0.1f * h;
    auto g = m + 0.05f * l + 0.35f * h;
    auto b = h + 0.05f * m;
    const auto largest = std::max ({ r, g, b });
    if (largest > 0.01f)
    {
        r /= largest;
        g /= largest;
        b /= largest;
    }
    return juce::Colour::fromFloatRGBA (std::min (1.0f, r), std::min (1.0f, g), std::min (1.0f, b), 1.0f);
}

juce::Colour applyWaveformMono (juce::Colour colour)
{
    if (! waveformMono)
        return colour;
    const juce::Colour single (waveformMonoColour);
    const auto luminance = 0.3f * colour.getFloatRed() + 0.59f * colour.getFloatGreen() + 0.11f * colour.getFloatBlue();
    // Black still gets 0.55 of the single colour's brightness, and luminance above about 0.69 gets
    // all of it.
    const auto brightness = std::min (1.0f, luminance * 0.65f + 0.55f) * single.getBrightness();
    return juce::Colour (single.getHue(), single.getSaturation(), brightness, single.getFloatAlpha() * colour.getFloatAlpha());
}
