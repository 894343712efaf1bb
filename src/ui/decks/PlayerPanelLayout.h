#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

// Where everything of a deck panel goes, as a pure function of the panel's size,
// the deck view and the widths of a few button texts: a top row (LOAD, CLEAR and
// the title line), the waveform over the transport row, a right column with the
// LIM lamp box, the meter and the volume knob, the pitch column beside it, and an
// effects row of sends, echo, phaser, reverb, filter, siren slots and the pad
// section. Below 500 pixels of main column the phaser and siren columns drop out.
// Controls placed nowhere (always zero size) are not listed. No component is
// touched here; PlayerPanel::resized applies the result.
// Any thread (no state); any size gives widths and heights of at least 0.
namespace PlayerPanelLayout
{
struct Input
{
    int width = 0, height = 0;
    // False only for deck 1 in the single-deck view: no CUE, bigger pad knobs.
    bool twoDeckLayout = true;
    // buttonWidthForText at height 20 of these texts.
    int delayTitleWidth = 0;          // the delay knob's title as it reads now
    int dubItWidth = 0;               // "DUB IT"
    int delaySendWidth = 0;           // the echo send switch's text
    int reverbSendWidth = 0;          // the reverb send switch's text
    int throwWidth = 0;               // "THROW"
    int phaserWidth = 0;              // the phaser switch's text
    int phaseWidth = 0;               // "PHASE"
    int stepWidth = 0, onWidth = 0;   // "STEP", "ON"
    int padDelayWidth = 0;            // the pad DELAY switch's text
};

struct Result
{
    // Section areas and divider positions the panel paints (0: no divider).
    juce::Rectangle<int> transportRowArea, filterArea, pitchColumnArea, meterArea, masterArea;
    juce::Rectangle<int> padSectionArea, sirenArea, sendsArea;
    std::array<int, 3> transportDividerX {};

    juce::Rectangle<int> loadButton, clearButton, fileNameLabel, waveform;
    juce::Rectangle<int> vuMeter, volumeTitle, volumeSlider, volumeValue;
    juce::Rectangle<int> trimTitle, trimKnob, trimValue, cueButton;
    juce::Rectangle<int> playButton, restartButton, nextButton, rewindButton;
    juce::Rectangle<int> delaySendButton, delaySendKnob, delayTitle, delayKnob, dubItButton;
    juce::Rectangle<int> reverbSendButton, reverbSendKnob, throwButton;
    juce::Rectangle<int> phaserButton, phaserKnob, phaseButton;
    juce::Rectangle<int> filterOnButton, stepButton, filterKnob, qKnob, qTitle, cutoffLabel, qValue;
    std::array<juce::Rectangle<int>, 4> sirenSlots {};
    std::array<juce::Rectangle<int>, 8> pads {};
    juce::Rectangle<int> padDelayButton, padDelayKnob, padVolumeTitle, padVolumeKnob;
    juce::Rectangle<int> nudgeUpButton, nudgeDownButton, pitchValue, pitchSlider;
};

// Panels narrower or lower than this keep their previous layout.
constexpr int smallestSide = 20;
// Main columns narrower than this drop the phaser and siren columns.
constexpr int fullMainColumn = 500;

// Nothing when the panel is smaller than smallestSide either way.
std::optional<Result> compute (const Input& input);
}   // namespace PlayerPanelLayout
