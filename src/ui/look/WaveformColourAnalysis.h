#pragma once

#include "engine/LatestJobThread.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The spectral balance of a track, per 1024-sample block, that colours the deck
// waveform: bass, middle and treble shares from two one-pole low-passes
// (250 Hz and 4 kHz), and the block's peak.

// One block's record. Not computed yet: peak 0 and equal shares.
struct ColourBlock
{
    float peak = 0.0f;
    float low = 0.33f, mid = 0.33f, high = 0.33f;
};

struct ColourAnalysisResult
{
    int request = 0;
    int blocksPerSecond = 0;
    std::vector<ColourBlock> blocks;
};

// Reads the whole file through `reader` on the calling thread. Nothing when the
// reader has no samples or no rate, when `cancelled` is seen set (checked at
// every block), or when memory for the records runs out.
std::optional<ColourAnalysisResult> analyseColours (juce::AudioFormatReader& reader, int request,
                                                    const std::atomic<bool>& cancelled);

// Runs analyseColours on a background thread of its own, which owns the
// reader, and hands a result to `deliver` on the message thread unless
// `cancelled` is set by then. A job that has not begun when the next one starts
// is dropped; the destructor waits for the job under way, so its owner sets
// that job's `cancelled` first (the analysis then ends within a block).
// Message thread: start(), the destructor. runningJobs() from any thread: the
// jobs of every instance that are waiting or running.
class ColourAnalysisJob
{
public:
    ColourAnalysisJob() = default;

    void start (std::unique_ptr<juce::AudioFormatReader> reader, int request,
                std::shared_ptr<std::atomic<bool>> cancelled, std::function<void (ColourAnalysisResult)> deliver);
    static int runningJobs();

private:
    LatestJobThread thread { "WaveformColours" };

    JUCE_DECLARE_NON_COPYABLE (ColourAnalysisJob)
};

// The colour the waveform shows for a record: bass red, middle green, treble
// blue, balanced so the strongest component is full.
juce::Colour colourForBlock (const ColourBlock& block);
// The colour as drawn: unchanged, or in the single waveform colour (brightness
// following the frequency colour's luminance) when the single-colour setting is on.
juce::Colour applyWaveformMono (juce::Colour colour);
