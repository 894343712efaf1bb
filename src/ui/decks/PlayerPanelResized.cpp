// The deck panel's resized: the pure layout (PlayerPanelLayout.cpp) measured
// for the panel's size and its buttons' texts, and applied to the children.
#include "ui/decks/PlayerPanel.h"

#include "ui/look/SharedPainters.h"

namespace
{
// A knob whose slider fills it, without its own title (and readout).
void fillWithSlider (KnobComponent& knob, juce::Rectangle<int> bounds, bool keepReadout)
{
    // The knob's bounds come first, as the slider is then sized from the knob's new local bounds.
    knob.setBounds (bounds);
    knob.titleLabel.setVisible (false);
    knob.valueLabel.setVisible (keepReadout);
    knob.getSlider().setBounds (knob.getLocalBounds());
}
}   // namespace

// Button widths are measured from the texts as they read now, so a changed text moves nothing
// until the next resized.
void PlayerPanel::resized()
{
    PlayerPanelLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    in.twoDeckLayout = twoDeckLayout;
    const auto bw = [] (const juce::String& text) { return buttonWidthForText (text, 20); };
    in.delayTitleWidth = bw (delayKnobTitle.getButtonText());
    in.dubItWidth = bw ("DUB IT");
    in.delaySendWidth = bw (delaySendButton.getButtonText());
    in.reverbSendWidth = bw (reverbSendButton.getButtonText());
    in.throwWidth = bw ("THROW");
    in.phaserWidth = bw (phaserButton.getButtonText());
    in.phaseWidth = bw ("PHASE");
    in.stepWidth = bw ("STEP");
    in.onWidth = bw ("ON");
    in.padDelayWidth = bw (padDelayButton.getButtonText());
    // With no layout, neither the painted areas nor the children's bounds change, so the two still
    // match each other.
    if (const auto layout = PlayerPanelLayout::compute (in))
        applyLayout (*layout);
}

// Stores the areas the panel paints, then places the children. The waveform and the knobs are used
// without a null check, so they must be built before the panel first gets a size of 20 x 20 or
// more.
void PlayerPanel::applyLayout (const PlayerPanelLayout::Result& r)
{
    padSectionArea = r.padSectionArea;
    sirenArea = r.sirenArea;
    sendsArea = r.sendsArea;
    transportDividerX = r.transportDividerX;
    transportRowArea = r.transportRowArea;
    filterArea = r.filterArea;
    pitchColumnArea = r.pitchColumnArea;
    meterArea = r.meterArea;
    masterArea = r.masterArea;

    // Empty rectangles are applied as well: they take CUE off the single-deck view and the phaser
    // off a narrow panel, where the old bounds would otherwise remain.
    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &loadButton, r.loadButton },
        { &clearButton, r.clearButton },
        { &fileNameLabel, r.fileNameLabel },
        { waveformDisplay.get(), r.waveform },
        { &vuMeter, r.vuMeter },
        { &volumeTitleLabel, r.volumeTitle },
        { &volumeSlider, r.volumeSlider },
        { &volumeValueLabel, r.volumeValue },
        { &trimTitleLabel, r.trimTitle },
        { &trimValueLabel, r.trimValue },
        { &cueButton, r.cueButton },
        { &playButton, r.playButton },
        { &restartButton, r.restartButton },
        { &nextButton, r.nextButton },
        { &rewindButton, r.rewindButton },
        { &delaySendButton, r.delaySendButton },
        { delaySendKnob.get(), r.delaySendKnob },
        { &delayKnobTitle, r.delayTitle },
        { delayKnob.get(), r.delayKnob },
        { &dubItButton, r.dubItButton },
        { &reverbSendButton, r.reverbSendButton },
        { reverbSendKnob.get(), r.reverbSendKnob },
        { &throwButton, r.throwButton },
        { &phaserButton, r.phaserButton },
        { phaserKnob.get(), r.phaserKnob },
        { &phaseButton, r.phaseButton },
        { &filterOnButton, r.filterOnButton },
        { &stepButton, r.stepButton },
        { &qTitleLabel, r.qTitle },
        { &cutoffLabel, r.cutoffLabel },
        { &qValueLabel, r.qValue },
        { &padDelayButton, r.padDelayButton },
        { padDelayKnob.get(), r.padDelayKnob },
        { &padVolumeTitle, r.padVolumeTitle },
        { padVolumeKnob.get(), r.padVolumeKnob },
        { &nudgeUpButton, r.nudgeUpButton },
        { &nudgeDownButton, r.nudgeDownButton },
        { &pitchValueLabel, r.pitchValue },
        { &pitchSlider, r.pitchSlider },
    };
    for (const auto& [component, bounds] : placed)
        component->setBounds (bounds);
    // The layout has exactly 4 siren slots and 8 pads and is indexed unchecked, so neither button
    // array may grow without it. On a narrow panel the siren slots come out empty.
    for (size_t i = 0; i < sirenSlotButtons.size(); ++i)
        sirenSlotButtons[i].setBounds (r.sirenSlots[i]);
    for (size_t i = 0; i < padButtons.size(); ++i)
        padButtons[i].setBounds (r.pads[i]);
    // False raises the button over its siblings without giving it the keyboard focus.
    stepButton.toFront (false);

    // These three knobs are missing from the table above because their inner slider has to be
    // sized too. Their own readouts are hidden, as the panel has separate labels for trim, cutoff
    // and Q.
    fillWithSlider (*trimKnob, r.trimKnob, false);
    // The cutoff readout under the knob stands for the knob's own.
    fillWithSlider (*filterKnob, r.filterKnob, false);
    fillWithSlider (*qKnob, r.qKnob, false);
    // The hidden label still holds the knob's text, so copying it here makes the visible readout
    // agree with the knob after each layout.
    cutoffLabel.setText (filterKnob->valueLabel.getText(), juce::dontSendNotification);

    // At zero size a component neither paints nor takes clicks. This runs last, so a control
    // listed both here and in the table would end up empty.
    for (auto* unplaced : alwaysZeroSize())
        unplaced->setBounds ({});
}

// The pointers lead to the panel's own members and are valid only as long as the panel is. A
// control that gets a place in the layout has to leave this list.
std::vector<juce::Component*> PlayerPanel::alwaysZeroSize()
{
    std::vector<juce::Component*> list { &micOnButton, &micSetButton, &lineSetButton, &muteButton, &bandLowButton,
                                         &bandMidButton, &bandHighButton, &killButton, &infButton, &dubGestureButton,
                                         &lpButton, &hpButton, &morphButton, &remainingTimeLabel, &elapsedTimeLabel,
                                         &pitchTitleLabel, &resonanceLabel, &qSlider, &delaySendValueLabel,
                                         &reverbSendValueLabel, &loopButton };
    for (auto& preset : resonancePresetButtons)
        list.push_back (&preset);
    return list;
}
