// What the performer sees of a learn: badges on the controls already mapped
// while a learn click is armed, a green flash on the control just learnt and a
// toast naming the target and its controller or key. A completion also ends the
// mode and saves the mapping file, so a learn survives a crash right after it.
// Message thread only: the mapper calls the completions from its dispatch.
#include "ui/main/MainComponent.h"

#include "ui/look/LearnHighlight.h"
#include "ui/main/LearnBadge.h"

#include <cmath>

namespace
{
constexpr juce::uint32 flashMs = 550, toastMs = 2200, toastFadeMs = 400;
constexpr int buttonOffAfterMs = 600;
constexpr juce::uint32 flashColour = 0xff22dd66, toastFill = 0xff0e1a0e;
constexpr juce::uint32 midiBadgeFill = 0xff0e2e44, midiBadgeBorder = 0xff2fa8e0;
constexpr juce::uint32 keyBadgeFill = 0xff241038, keyBadgeBorder = 0xffb070e0;

// The first prefix an id starts with gives the toast its group word.
struct GroupWord
{
    const char* prefix;
    const char* word;
};
const GroupWord groupWords[] = { { "d1_", "DECK 1 " },      { "d2_", "DECK 2 " },   { "xover_", "XOVER " },
                                 { "siren_", "SIREN " },    { "delay_", "DELAY " }, { "reverb_", "REVERB " },
                                 { "master_", "MASTER " },  { "mic_", "MIC " },     { "sample_", "SAMPLE " },
                                 { "limiter_", "LIMITER " }, { "limiter", "LIMITER " }, { "pl_", "PLAYLIST " } };

juce::String keyName (int keyCode) { return juce::KeyPress (keyCode).getTextDescription().toUpperCase(); }

juce::Font toastFont() { return juce::Font (14.0f, juce::Font::bold); }

// Share left of a span that ends at `until`, over its last `spanMs`.
float remaining (juce::uint32 now, juce::uint32 until, juce::uint32 spanMs)
{
    return now >= until ? 0.0f : juce::jlimit (0.0f, 1.0f, (float) (until - now) / (float) spanMs);
}
} // namespace

void MainComponent::installLearnCallbacks()
{
    // The mapper is a member: it never calls these once the component is gone.
    midiMapper.onLearned = [this] (const juce::String& id, int number, int channel) {
        handleMidiLearned (id, number, channel);
    };
    midiMapper.onKeyAssigned = [this] (const juce::String& id, int keyCode) { handleKeyAssigned (id, keyCode); };
}

void MainComponent::paintLearnOverlay (juce::Graphics& g)
{
    const auto now = learnClock();
    paintLearnFlash (g, now);
    if (toastText.isNotEmpty())
    {
        if (now < toastUntil)
            drawToast (g, now);
        else
            toastText.clear();
    }
    if (midiLearnClickArmed || keyAssignClickArmed)
        paintLearnBadges (g);
}

void MainComponent::paintLearnFlash (juce::Graphics& g, juce::uint32 now)
{
    if (learnFlashControl == nullptr)
        return;
    if (now >= learnFlashUntil)
    {
        learnFlashControl = nullptr;
        return;
    }
    auto* control = learnFlashControl.getComponent();
    if (! control->isShowing())
        return;
    const auto area = getLocalArea (control, control->getLocalBounds()).toFloat();
    const auto pulse = (std::sin ((float) now * 0.03f) * 0.5f + 0.5f) * 0.55f + 0.45f;
    const auto a = pulse * remaining (now, learnFlashUntil, flashMs);
    const juce::Rectangle<float> r (area.getX() + 0.5f, area.getY() + 0.5f, std::max (area.getWidth() - 1.0f, 0.0f),
                                    std::max (area.getHeight() - 1.0f, 0.0f));
    g.setColour (juce::Colour (flashColour).withAlpha (a * 0.2f));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (flashColour).withAlpha (a));
    g.drawRoundedRectangle (r, 5.0f, 3.0f);
}

void MainComponent::paintLearnBadges (juce::Graphics& g)
{
    for (const auto& entry : learnControlMap)
    {
        auto* control = entry.second.control.getComponent();
        if (control == nullptr || ! control->isShowing())
            continue;   // deleted or hidden since the map was built
        const auto text = learnBadgeText (entry.second.id);
        if (text.isEmpty())
            continue;
        // A tick repaints only the glowing controls: the badges elsewhere are
        // not drawn again, which keeps a clip of many small areas cheap.
        const auto area = getLocalArea (control, control->getLocalBounds()).toFloat();
        if (g.clipRegionIntersects (learnBadgeBounds (area, text).getSmallestIntegerContainer().expanded (1)))
            drawLearnBadge (g, area, text, midiLearnModeOn);
    }
}

juce::String MainComponent::learnBadgeText (const juce::String& id) const
{
    if (midiLearnModeOn)
        return midiMapper.getShortMappingLabel (id);
    for (const auto& [code, target] : midiMapper.keyMappings)
        if (target == id)
            return keyName (code);
    return {};
}

void MainComponent::drawLearnBadge (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool midi)
{
    const auto font = learnBadgeFont();
    const auto badge = learnBadgeBounds (area, text);
    g.setColour (juce::Colour (midi ? midiBadgeFill : keyBadgeFill).withAlpha (0.95f));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (juce::Colour (midi ? midiBadgeBorder : keyBadgeBorder).withAlpha (0.95f));
    g.drawRoundedRectangle (badge, 3.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.95f));
    g.setFont (font);
    g.drawText (text, badge, juce::Justification::centred, false);
}

juce::Rectangle<int> MainComponent::toastArea() const
{
    const auto w = std::max ((int) std::ceil (toastFont().getStringWidthFloat (toastText) + 44.0f), 200);
    return { (getWidth() - w) / 2, getHeight() - 72, w, 34 };
}

void MainComponent::drawToast (juce::Graphics& g, juce::uint32 now)
{
    // Fully opaque until its last moments, then fading out.
    const auto k = remaining (now, toastUntil, toastFadeMs);
    const auto area = toastArea().toFloat();
    g.setColour (juce::Colour (toastFill).withAlpha (k * 0.92f));
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (juce::Colour (flashColour).withAlpha (k * 0.9f));
    g.drawRoundedRectangle (area, 8.0f, 1.5f);
    g.setColour (juce::Colours::white.withAlpha (k));
    g.setFont (toastFont());
    g.drawText (toastText, area, juce::Justification::centred, false);
}

// Numbers as the mapper reports them: a note shows its number plus 128, and
// channels count from 0.
void MainComponent::handleMidiLearned (const juce::String& id, int number, int channel)
{
    midiLearnClickArmed = false;
    midiLearnModeOn = false;
    endLearnButton (true);
    showLearnCompletion (formatParamLabel (id) + "  ->  CC " + juce::String (number) + "  ch " + juce::String (channel));
}

void MainComponent::handleKeyAssigned (const juce::String& id, int keyCode)
{
    keyAssignClickArmed = false;
    keyAssignModeOn = false;
    endLearnButton (false);
    showLearnCompletion (formatParamLabel (id) + "  ->  KEY " + keyName (keyCode));
}

// A learn started from a menu has no clicked control, so it toasts without a flash.
void MainComponent::showLearnCompletion (const juce::String& text)
{
    const auto now = learnClock();
    learnFlashControl = learnTargetControl.getComponent();
    learnFlashUntil = now + flashMs;
    toastText = text;
    toastUntil = now + toastMs;
    learnTargetControl = nullptr;
    repaint();
    if (learnMouseListener != nullptr)
        juce::Desktop::getInstance().removeGlobalMouseListener (learnMouseListener.get());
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
    (midi ? midiLearnButtonOff : keyAssignButtonOff).arm (learnClock(), buttonOffAfterMs);
}

// Called by the main timer: a button whose time has come goes off without
// running its handler (the mode already ended with the learn).
void MainComponent::runDueLearnButtonOffs()
{
    const auto now = learnClock();
    for (auto [off, button] : { std::pair { &midiLearnButtonOff, &header.midiLearnButton },
                                std::pair { &keyAssignButtonOff, &header.keyAssignButton } })
        if (off->takeIfDue (now))
            button->setToggleState (false, juce::dontSendNotification);
}

juce::String MainComponent::formatParamLabel (const juce::String& id)
{
    auto label = id;
    for (const auto& group : groupWords)
        if (id.startsWith (group.prefix))
        {
            label = group.word + id.substring ((int) std::strlen (group.prefix));
            break;
        }
    return label.replaceCharacter ('_', ' ').toUpperCase();
}
