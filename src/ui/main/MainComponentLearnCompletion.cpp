// A completed learn on the main component: the flash and the toast on the
// learn overlay, the mode's button lit a moment, and the mapping file saved,
// so a learn survives a crash right after it.
// Message thread only: the mapper calls the completions from its dispatch.
#include "ui/main/MainComponent.h"

#include "ui/look/LearnHighlight.h"

namespace
{
constexpr int buttonOffAfterMs = 600;
} // namespace

void MainComponent::installLearnCallbacks()
{
    // The mapper is a member: it never calls these once the component is gone.
    midiMapper.onLearned = [this] (const juce::String& id, int number, int channel) {
        handleMidiLearned (id, number, channel);
    };
    midiMapper.onKeyAssigned = [this] (const juce::String& id, int keyCode) { handleKeyAssigned (id, keyCode); };
}

// Numbers as the mapper reports them: a note shows its number plus 128, and
// channels count from 0.
void MainComponent::handleMidiLearned (const juce::String& id, int number, int channel)
{
    learnOverlay.midiLearnClickArmed = false;
    midiLearnModeOn = false;
    endLearnButton (true);
    showLearnCompletion (LearnOverlay::formatParamLabel (id) + "  ->  CC " + juce::String (number) + "  ch "
                         + juce::String (channel));
}

void MainComponent::handleKeyAssigned (const juce::String& id, int keyCode)
{
    learnOverlay.keyAssignClickArmed = false;
    keyAssignModeOn = false;
    endLearnButton (false);
    showLearnCompletion (LearnOverlay::formatParamLabel (id) + "  ->  KEY " + LearnOverlay::keyName (keyCode));
}

// A learn started from a menu has no clicked control, so it toasts without a flash.
void MainComponent::showLearnCompletion (const juce::String& text)
{
    learnOverlay.showCompletion (text, learnTargetControl.getComponent());
    learnTargetControl = nullptr;
    repaint();
}

// The mapping file is written first: its synced write can take seconds on a
// busy disk, and the button's time (and the toast's, set after this) count
// from when the performer can see them.
void MainComponent::endLearnButton (bool midi)
{
    saveMidiMappings (false);
    auto& button = midi ? header.midiLearnButton : header.keyAssignButton;
    button.removeColour (juce::TextButton::buttonColourId);
    button.setToggleState (true, juce::dontSendNotification);
    (midi ? midiLearnButtonOff : keyAssignButtonOff).arm (learnOverlay.learnClock(), buttonOffAfterMs);
}

// Called by the main timer: a button whose time has come goes off without
// running its handler (the mode already ended with the learn).
void MainComponent::runDueLearnButtonOffs()
{
    const auto now = learnOverlay.learnClock();
    for (auto [off, button] : { std::pair { &midiLearnButtonOff, &header.midiLearnButton },
                                std::pair { &keyAssignButtonOff, &header.keyAssignButton } })
        if (off->takeIfDue (now))
            button->setToggleState (false, juce::dontSendNotification);
}
