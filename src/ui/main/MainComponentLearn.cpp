#include "ui/main/MainComponent.h"

#include "ui/look/LearnHighlight.h"

namespace
{
const juce::Identifier learnParam { "midiParam" };
constexpr juce::uint32 midiLearnColour = 0xff2288ee, keyAssignColour = 0xffaa44ff;

// Ids a control's component ID may carry itself, tested in this order.
const char* const idPrefixes[] = { "xover_", "d1_",     "d2_",  "siren_",  "delay_", "reverb_",
                                   "master_", "mic_",   "sample_", "limiter", "pl_" };

void setModeColour (juce::TextButton& button, std::optional<juce::uint32> colour)
{
    if (colour)
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (*colour));
    else
        button.removeColour (juce::TextButton::buttonColourId);
}
} // namespace

void MainComponent::midiLearnButtonToggled()
{
    midiLearnButtonOff.pending = false;   // the performer's own press wins
    midiLearnModeOn = header.midiLearnButton.getToggleState();
    learnTargetControl = nullptr;
    repaint();
    if (! midiLearnModeOn)
    {
        learnOverlay.midiLearnClickArmed = false;
        midiMapper.cancelLearn();
        setModeColour (header.midiLearnButton, {});
        learnOverlay.stopListeningToClicks();
        return;
    }
    learnOverlay.midiLearnClickArmed = true;
    learnOverlay.keyAssignClickArmed = false;
    header.keyAssignButton.setToggleState (false, juce::dontSendNotification);
    keyAssignModeOn = false;
    setModeColour (header.keyAssignButton, {});
    midiMapper.learnModeActive = true;
    rebuildLearnControlMap();
    setModeColour (header.midiLearnButton, midiLearnColour);
    learnOverlay.listenToClicks();
}

void MainComponent::keyAssignButtonToggled()
{
    keyAssignButtonOff.pending = false;
    learnTargetControl = nullptr;
    if (! header.keyAssignButton.getToggleState())
    {
        // A key assignment a click already armed stays armed for the next key.
        learnOverlay.keyAssignClickArmed = false;
        keyAssignModeOn = false;
        setModeColour (header.keyAssignButton, {});
        repaint();
        learnOverlay.stopListeningToClicks();
        return;
    }
    learnOverlay.midiLearnClickArmed = false;
    learnOverlay.keyAssignClickArmed = true;
    keyAssignModeOn = true;
    midiLearnModeOn = false;
    rebuildLearnControlMap();
    repaint();
    header.midiLearnButton.setToggleState (false, juce::dontSendNotification);
    midiMapper.cancelLearn();
    setModeColour (header.midiLearnButton, {});
    setModeColour (header.keyAssignButton, keyAssignColour);
    learnOverlay.listenToClicks();
}

void MainComponent::handleLearnClick (juce::Component* clicked)
{
    if (clicked == &header.midiLearnButton || clicked == &header.keyAssignButton || ! (learnOverlay.midiLearnClickArmed || learnOverlay.keyAssignClickArmed))
        return;
    rebuildLearnControlMap();
    const auto id = resolveControlParamId (clicked);
    if (id.isEmpty())
        return;   // a label, a background or another window: the mode waits for the next click

    const auto forMidi = learnOverlay.midiLearnClickArmed;
    learnOverlay.midiLearnClickArmed = learnOverlay.keyAssignClickArmed = false;
    learnOverlay.stopListeningToClicks();
    if (forMidi)
    {
        if (midiMapper.learnModeActive)
            midiMapper.startLearn (id);
    }
    else
    {
        midiMapper.startKeyAssign (id);
        grabKeyboardFocus();
    }

    auto* target = clicked;
    for (auto* c = clicked; c != nullptr; c = c->getParentComponent())
        if (const auto it = learnOverlay.learnControlMap.find (c); it != learnOverlay.learnControlMap.end() && it->second.control != nullptr)
        {
            target = c;
            break;
        }
    learnTargetControl = target;
    repaint();
}

juce::String MainComponent::resolveControlParamId (juce::Component* control) const
{
    for (auto* c = control; c != nullptr; c = c->getParentComponent())
    {
        if (const auto it = learnOverlay.learnControlMap.find (c); it != learnOverlay.learnControlMap.end() && it->second.control != nullptr)
            return it->second.id;
        if (const auto property = c->getProperties()[learnParam].toString(); property.isNotEmpty())
            return property;
        const auto componentId = c->getComponentID();
        for (const auto* prefix : idPrefixes)
            if (componentId.startsWith (prefix))
                return componentId;
    }
    return {};
}

bool MainComponent::componentHasMidiMapping (juce::Component* control) const
{
    const auto id = resolveControlParamId (control);
    return id.isNotEmpty() && midiMapper.hasMidiMapping (id);
}

bool MainComponent::componentHasKeyMapping (juce::Component* control) const
{
    const auto id = resolveControlParamId (control);
    return id.isNotEmpty() && midiMapper.hasKeyMapping (id);
}
