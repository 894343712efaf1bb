/*
 * Links the MIDI learn and key assign modes held in core.learn to what is shown and clicked in the
 * window. A mode button passes its toggle state to the core; while a click is armed, the clicked
 * component is resolved to a parameter id and handed over as the target. Look-ups read
 * learnOverlay.learnControlMap, so it is rebuilt when a mode is switched on and before a click is
 * resolved.
 */
#include "ui/main/MainComponent.h"

#include "ui/look/LearnHighlight.h"

namespace
{
const juce::Identifier learnParam { "midiParam" };
constexpr juce::uint32 midiLearnColour = 0xff2288ee, keyAssignColour = 0xffaa44ff;

// Ids a control's component ID may carry itself, tested in this order.
const char* const idPrefixes[] = { "xover_", "d1_",     "d2_",  "siren_",  "delay_", "reverb_",
                                   "master_", "mic_",   "sample_", "limiter", "pl_" };

// Without a colour the button's own override goes and the look-and-feel's colour shows again.
void setModeColour (juce::TextButton& button, std::optional<juce::uint32> colour)
{
    if (colour)
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (*colour));
    else
        button.removeColour (juce::TextButton::buttonColourId);
}
} // namespace

// The mode buttons and the armed click show what the core's learn holds; the
// glow's process-wide state follows its modes.
void MainComponent::learnStateChanged()
{
    const auto& learn = core.learn;
    midiLearnModeOn = learn.midiLearnOn();
    keyAssignModeOn = learn.keyAssignOn();
    // No notification, as these calls only show the state: a click message would run the button's
    // onClick and send it back as a request.
    header.midiLearnButton.setToggleState (learn.midiLearnButtonLit(), juce::dontSendNotification);
    header.keyAssignButton.setToggleState (learn.keyAssignButtonLit(), juce::dontSendNotification);
    setModeColour (header.midiLearnButton, learn.midiLearnOn() ? std::optional (midiLearnColour) : std::nullopt);
    setModeColour (header.keyAssignButton, learn.keyAssignOn() ? std::optional (keyAssignColour) : std::nullopt);
    if (learn.clickArmed())
        learnOverlay.listenToClicks();
    else
        learnOverlay.stopListeningToClicks();
}

void MainComponent::midiLearnButtonToggled()
{
    learnTargetControl = nullptr;
    if (header.midiLearnButton.getToggleState())
        rebuildLearnControlMap();
    core.learn.setMidiLearn (header.midiLearnButton.getToggleState());
    repaint();
}

void MainComponent::keyAssignButtonToggled()
{
    learnTargetControl = nullptr;
    if (header.keyAssignButton.getToggleState())
        rebuildLearnControlMap();
    core.learn.setKeyAssign (header.keyAssignButton.getToggleState());
    repaint();
}

void MainComponent::handleLearnClick (juce::Component* clicked)
{
    // The mode buttons switch the modes themselves, so a click on one is not taken as a target.
    if (clicked == &header.midiLearnButton || clicked == &header.keyAssignButton || ! core.learn.clickArmed())
        return;
    // Panels may have been built since the mode was switched on.
    rebuildLearnControlMap();
    const auto id = resolveControlParamId (clicked);
    if (id.isEmpty())
        return;   // a label, a background or another window: the mode waits for the next click

    // Keyboard focus brings the next key press to keyPressed, which gives it to the mapper.
    if (core.learn.pickTarget (id) == LearnController::Pick::keyAssign)
        grabKeyboardFocus();
    // The click may land on a part inside a control, so the nearest mapped ancestor becomes the
    // target, or the clicked component if there is none.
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

// Walks up from the control and returns the first id found, so a nearer component wins over its
// parents. On each level the map comes first, then the property, then a component ID with a known
// prefix: "d1_vol" is returned as it is, while "dots" matches none and the search moves to the
// parent. Empty when nothing up to the window has an id.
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
