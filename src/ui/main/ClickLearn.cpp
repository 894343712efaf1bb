// Learn by click on the full-control face: the mode buttons' presses, the
// clicked control's target and the completion, shown on the header's buttons
// and the learn overlay as the core's learn tells them.
#include "ui/main/ClickLearn.h"

#include "app/HubCore.h"
#include "ui/look/LearnGlowPictures.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/HeaderBar.h"

namespace
{
const juce::Identifier learnParam { "midiParam" };
constexpr juce::uint32 midiLearnColour = 0xff2288ee, keyAssignColour = 0xffaa44ff;

// Ids a control's component ID may carry itself, tested in this order.
const char* const idPrefixes[] = { "xover_", "d1_", "d2_", "siren_", "delay_", "reverb_",
                                   "master_", "mic_", "sample_", "limiter", "pl_" };

void setModeColour (juce::TextButton& button, std::optional<juce::uint32> colour)
{
    if (colour)
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (*colour));
    else
        button.removeColour (juce::TextButton::buttonColourId);
}
}   // namespace

ClickLearn::ClickLearn (FaceParts faceParts, HeaderBar& faceHeader, LearnOverlay& learnOverlay, DrawerHost& faceDrawers)
    : face (std::move (faceParts)), header (faceHeader), overlay (learnOverlay), drawers (faceDrawers)
{
}

std::map<juce::Component*, LearnOverlay::LearnEntry>& ClickLearn::controlMap() const
{
    return overlay.learnControlMap;
}

// The mode buttons and the armed click show what the core's learn holds; the
// glow's process-wide state follows its modes.
void ClickLearn::learnStateChanged()
{
    const auto& learn = face.core.learn;
    midiLearnModeOn = learn.midiLearnOn();
    keyAssignModeOn = learn.keyAssignOn();
    header.midiLearnButton.setToggleState (learn.midiLearnButtonLit(), juce::dontSendNotification);
    header.keyAssignButton.setToggleState (learn.keyAssignButtonLit(), juce::dontSendNotification);
    setModeColour (header.midiLearnButton, learn.midiLearnOn() ? std::optional (midiLearnColour) : std::nullopt);
    setModeColour (header.keyAssignButton, learn.keyAssignOn() ? std::optional (keyAssignColour) : std::nullopt);
    if (learn.clickArmed())
        overlay.listenToClicks();
    else
        overlay.stopListeningToClicks();
    overlay.refreshBadges();
}

void ClickLearn::midiLearnButtonToggled()
{
    modeButtonToggled (header.midiLearnButton, &LearnController::setMidiLearn);
}

void ClickLearn::keyAssignButtonToggled()
{
    modeButtonToggled (header.keyAssignButton, &LearnController::setKeyAssign);
}

void ClickLearn::modeButtonToggled (const juce::Button& button, void (LearnController::*setMode) (bool))
{
    learnTargetControl = nullptr;
    const auto on = button.getToggleState();
    if (on)
        rebuildLearnControlMap();
    (face.core.learn.*setMode) (on);
    // The glows' pictures are kept from here, under the whole repaint, so
    // the first learn tick repaints only what glows.
    if (on)
        LearnGlowKeeper::on (face.window);
    face.window.repaint();
}

void ClickLearn::handleLearnClick (juce::Component* clicked)
{
    if (clicked == &header.midiLearnButton || clicked == &header.keyAssignButton || ! face.core.learn.clickArmed())
        return;
    rebuildLearnControlMap();
    const auto id = resolveControlParamId (clicked);
    if (id.isEmpty())
        return;   // a label, a background or another window: the mode waits for the next click

    if (face.core.learn.pickTarget (id) == LearnController::Pick::keyAssign)
        face.window.grabKeyboardFocus();
    auto* target = clicked;
    for (auto* c = clicked; c != nullptr; c = c->getParentComponent())
        if (const auto it = controlMap().find (c); it != controlMap().end() && it->second.control != nullptr)
        {
            target = c;
            break;
        }
    learnTargetControl = target;
    face.window.repaint();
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
    return id.isNotEmpty() && face.core.midiMapper.hasMidiMapping (id);
}

bool ClickLearn::componentHasKeyMapping (juce::Component* control) const
{
    const auto id = resolveControlParamId (control);
    return id.isNotEmpty() && face.core.midiMapper.hasKeyMapping (id);
}

void ClickLearn::learnCompleted (const juce::String& text)
{
    learnStateChanged();
    overlay.showCompletion (text, learnTargetControl.getComponent());
    learnTargetControl = nullptr;
    face.window.repaint();
}
