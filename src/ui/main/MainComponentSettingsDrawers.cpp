// The input drawer (microphone and line settings) and the master drawer, and
// the click-outside dismissal they share. Both slide in from the right edge
// and close only by their toggles or by a click outside them.
#include "ui/main/MainComponent.h"
#include "ui/main/MouseDownButtons.h"

#include <cmath>

namespace
{
// Used for two waits: a button click this soon after a dismissal is swallowed, and a drawer opened
// this recently ignores clicks outside it.
constexpr juce::uint32 dismissGuardMs = 250;
constexpr int masterDrawerWidth = 502, masterContentHeight = 600;
} // namespace

void MainComponent::showMicSettings() { showInputDrawer (1, "MIC SETTINGS", 720); }

void MainComponent::showLineSettings() { showInputDrawer (2, "LINE SETTINGS", 820); }

// A closed drawer puts all three buttons off whatever the type; an open one lights EXT IN and
// either MIC (1) or LINE (2).
void MainComponent::showInputButtons (bool open, int type)
{
    header.extInButton.setToggleState (open, juce::dontSendNotification);
    header.micButton.setToggleState (open && type == 1, juce::dontSendNotification);
    header.lineButton.setToggleState (open && type == 2, juce::dontSendNotification);
}

// MIC and LINE share one drawer. Asking for the kind already open closes it; asking for the other
// swaps view, title and height in place.
void MainComponent::showInputDrawer (int type, const juce::String& title, int contentHeight)
{
    installDrawerDismissListener();
    // A press on a button outside an open drawer has already closed it through the listener.
    // Without this test the click that follows would find targetOpen false and open the drawer
    // again.
    if (consumeDrawerDismissClick())
    {
        // MIC, LINE and EXT IN flipped on the click; they show the drawer as it is.
        showInputButtons (inputDrawer != nullptr && inputDrawer->targetOpen, inputDrawerType);
        return;
    }
    if (inputDrawer == nullptr)
        buildInputDrawer (contentHeight);

    if (inputDrawer->targetOpen && type == inputDrawerType)
    {
        inputDrawer->close();
        header.extInButton.setToggleState (false, juce::dontSendNotification);   // MIC or LINE goes off after the slide
        return;
    }
    inputDrawerType = type;
    extInputPanel->setViewMode (type);
    inputDrawer->titleLabel.setText (title, juce::dontSendNotification);
    inputDrawer->contentHeight = contentHeight;
    // Laid out by hand: content going from 720 to 820 need not change the drawer's own size, and
    // JUCE calls resized() by itself only when that changes.
    inputDrawer->resized();
    inputDrawer->open();
    showInputButtons (true, type);
}

// Runs at the first request only. extInputPanel keeps ownership and the drawer gets a plain
// pointer, so the panel must outlive the drawer's use of it.
void MainComponent::buildInputDrawer (int contentHeight)
{
    extInputPanel = std::make_unique<ExtInputPanel> (engine);
    extInputPanel->setSize (300, contentHeight);
    inputDrawer = std::make_unique<SettingsDrawer>();
    inputDrawer->setContent (extInputPanel.get(), contentHeight);
    inputDrawer->hideHeader();
    inputDrawer->onClosed = [this] { showInputButtons (false, inputDrawerType); };
    inputDrawer->setVisible (true);
    addAndMakeVisible (*inputDrawer);
    inputDrawer->updateBounds();
    makeButtonsTriggerOnMouseDown (*inputDrawer);
}

void MainComponent::toggleMasterDrawer()
{
    installDrawerDismissListener();
    if (consumeDrawerDismissClick())
        return;
    if (masterDrawer == nullptr)
        buildMasterDrawer();
    // A controller or a session may have moved the gain since the last opening.
    const auto gain = engine.masterGain.load();
    // A gain that is not finite shows as 1.0. No notification goes out, so following the engine
    // does not count as a turn of the knob.
    masterLimiterPanel->masterKnob.setValue (std::isfinite (gain) ? gain : 1.0, juce::dontSendNotification);

    if (masterDrawer->targetOpen)
        masterDrawer->close();
    else
        masterDrawer->open();
}

void MainComponent::buildMasterDrawer()
{
    masterLimiterPanel = std::make_unique<MasterLimiterPanel> (engine);
    // Both refer to the panel masterLimiterPanel owns; code that replaces the panel must set them
    // again.
    limiterTargetPanel = masterTargetPanel = masterLimiterPanel.get();
    masterDrawer = std::make_unique<SettingsDrawer>();
    masterDrawer->setContent (masterLimiterPanel.get(), masterContentHeight);
    masterDrawer->titleLabel.setText ("MASTER / LIMITER", juce::dontSendNotification);
    masterDrawer->drawerWidth = masterDrawerWidth;
    masterDrawer->fitToContent = true;
    masterDrawer->showAutoHideButton = false;
    masterDrawer->autoHideButton.setVisible (false);
    masterDrawer->hideHeader();
    masterDrawer->onClosed = [this] { header.masterButton.setToggleState (false, juce::dontSendNotification); };
    masterDrawer->setVisible (true);
    addAndMakeVisible (*masterDrawer);
    masterDrawer->updateBounds();
    makeButtonsTriggerOnMouseDown (*masterDrawer);
}

void MainComponent::installDrawerDismissListener()
{
    if (drawerDismissListener != nullptr)
        return;
    // Created and registered once. The Desktop holds a plain pointer, so the listener has to be
    // removed there before it is destroyed.
    drawerDismissListener = std::make_unique<DrawerDismissListener> (*this);
    juce::Desktop::getInstance().addGlobalMouseListener (drawerDismissListener.get());
}

// Unsigned differences: the same decisions across the counter's wrap.
bool MainComponent::consumeDrawerDismissClick()
{
    const auto now = drawerClock();
    // Zero means no dismissal is waiting. After one at 10000, a click at 10120 is swallowed and
    // one at 10250 goes through; across the wrap, 50 - 4294967200 gives 146, still inside the
    // guard.
    if (lastDrawerDismissTime == 0 || now - lastDrawerDismissTime >= dismissGuardMs)
        return false;
    // One dismissal swallows one click; a second click within the guard acts normally.
    lastDrawerDismissTime = 0;
    return true;
}

void MainComponent::handleDrawerDismissClick (const juce::MouseEvent& event)
{
    const auto position = event.getScreenPosition();
    if (learnOverlay.midiLearnClickArmed || learnOverlay.keyAssignClickArmed)
        return;
    const auto now = drawerClock();
    dismissDrawerIfOutside (inputDrawer.get(), position, now);
    dismissDrawerIfOutside (masterDrawer.get(), position, now);
}

void MainComponent::dismissDrawerIfOutside (SettingsDrawer* drawer, juce::Point<int> screenPosition, juce::uint32 now)
{
    // Null until first built. The age test keeps the click that opened a drawer from closing it.
    if (drawer == nullptr || ! drawer->targetOpen || now - drawer->openedAt < dismissGuardMs)
        return;
    if (drawer->getScreenBounds().contains (screenPosition))
        return;
    drawer->close();
    lastDrawerDismissTime = now;
}
