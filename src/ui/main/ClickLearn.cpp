// Learn by click on the full-control face: the mode buttons' presses, the
// clicked control's target and the completion, shown on the header's buttons
// and the learn overlay as the core's learn tells them.
#include "ui/main/ClickLearn.h"

#include "ui/look/LearnHighlight.h"
#include "ui/main/MainComponent.h"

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

ClickLearn::ClickLearn (MainComponent& owner) : main (owner) {}

std::map<juce::Component*, LearnOverlay::LearnEntry>& ClickLearn::controlMap() const
{
    return main.learnOverlay.learnControlMap;
}

// The mode buttons and the armed click show what the core's learn holds; the
// glow's process-wide state follows its modes.
void ClickLearn::learnStateChanged()
{
    const auto& learn = main.core.learn;
    midiLearnModeOn = learn.midiLearnOn();
    keyAssignModeOn = learn.keyAssignOn();
    main.header.midiLearnButton.setToggleState (learn.midiLearnButtonLit(), juce::dontSendNotification);
    main.header.keyAssignButton.setToggleState (learn.keyAssignButtonLit(), juce::dontSendNotification);
    setModeColour (main.header.midiLearnButton, learn.midiLearnOn() ? std::optional (midiLearnColour) : std::nullopt);
    setModeColour (main.header.keyAssignButton, learn.keyAssignOn() ? std::optional (keyAssignColour) : std::nullopt);
    if (learn.clickArmed())
        main.learnOverlay.listenToClicks();
    else
        main.learnOverlay.stopListeningToClicks();
}

void ClickLearn::midiLearnButtonToggled()
{
    modeButtonToggled (main.header.midiLearnButton, &LearnController::setMidiLearn);
}

void ClickLearn::keyAssignButtonToggled()
{
    modeButtonToggled (main.header.keyAssignButton, &LearnController::setKeyAssign);
}

void ClickLearn::modeButtonToggled (const juce::Button& button, void (LearnController::*setMode) (bool))
{
    learnTargetControl = nullptr;
    const auto on = button.getToggleState();
    if (on)
        rebuildLearnControlMap();
    (main.core.learn.*setMode) (on);
    main.repaint();
}

void ClickLearn::handleLearnClick (juce::Component* clicked)
{
    auto& header = main.header;
    if (clicked == &header.midiLearnButton || clicked == &header.keyAssignButton || ! main.core.learn.clickArmed())
        return;
    rebuildLearnControlMap();
    const auto id = resolveControlParamId (clicked);
    if (id.isEmpty())
        return;   // a label, a background or another window: the mode waits for the next click

    if (main.core.learn.pickTarget (id) == LearnController::Pick::keyAssign)
        main.grabKeyboardFocus();
    auto* target = clicked;
    for (auto* c = clicked; c != nullptr; c = c->getParentComponent())
        if (const auto it = controlMap().find (c); it != controlMap().end() && it->second.control != nullptr)
        {
            target = c;
            break;
        }
    learnTargetControl = target;
    main.repaint();
}

juce::String ClickLearn::resolveControlParamId (juce::Component* control) const
{
    for (auto* c = control; c != nullptr; c = c->getParentComponent())
    {
        if (const auto it = controlMap().find (c); it != controlMap().end() && it->second.control != nullptr)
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

bool ClickLearn::componentHasMidiMapping (juce::Component* control) const
{
    const auto id = resolveControlParamId (control);
    return id.isNotEmpty() && main.midiMapper.hasMidiMapping (id);
}

bool ClickLearn::componentHasKeyMapping (juce::Component* control) const
{
    const auto id = resolveControlParamId (control);
    return id.isNotEmpty() && main.midiMapper.hasKeyMapping (id);
}

void ClickLearn::learnCompleted (const juce::String& text)
{
    learnStateChanged();
    main.learnOverlay.showCompletion (text, learnTargetControl.getComponent());
    learnTargetControl = nullptr;
    main.repaint();
}
