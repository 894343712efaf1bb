#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Converts a multichannel stream between the main device's rate and another
// device's rate at a fixed ratio (input frames per output frame), with one
// Lagrange interpolator per channel. Nothing is allocated after construction.
//
// Either side may drive it: a device that must fill a block asks how many input
// frames its output needs (inputFramesFor); a device that delivers a block asks
// how many output frames its input makes (outputFramesFrom). Both answers follow
// the interpolators' own stepping exactly, so process() uses precisely that many.
//
// Thread contract: one thread at a time (the device's callback thread); the
// owner resets it when the ratio changes.
class DeviceRateConverter
{
public:
    static constexpr int maxChannels = 8;
    // Rates further apart than this are not converted (the device stays silent).
    static constexpr double maxRatio = 16.0;

    // Input frames per output frame for a stream from inputRate to outputRate:
    // 1 while either rate is unknown (not above 0), 0 when they are too far apart.
    static double ratioBetween (double inputRate, double outputRate) noexcept;

    // Changing the ratio restarts the interpolation (a click at most, once).
    void setRatio (double inputFramesPerOutputFrame) noexcept;
    double getRatio() const noexcept { return ratio; }
    void reset() noexcept;

    // Input frames that the next numOutputFrames will consume.
    int inputFramesFor (int numOutputFrames) const noexcept;
    // Output frames the next numInputFrames can make without running out; the
    // input those outputs consume (at most numInputFrames) is inputFramesFor (result).
    int outputFramesFrom (int numInputFrames, int maxOutputFrames) const noexcept;

    // Makes numOutputFrames of each channel from input, which must hold
    // inputFramesFor (numOutputFrames) frames. Returns the input frames used.
    int process (const float* const* input, float* const* output, int numChannels, int numOutputFrames) noexcept;

private:
    std::array<juce::LagrangeInterpolator, maxChannels> interpolators;
    double ratio = 1.0;
    // Mirrors the interpolators' position so their consumption is known in advance.
    double position = 1.0;
};
