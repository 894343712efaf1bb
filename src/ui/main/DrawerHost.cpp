// The input drawer (microphone and line settings), the master drawer and the
// playlist drawer, and the click-outside dismissal. The settings drawers slide
// in from the right edge and close only by their toggles or by a click outside
// them.
#include "ui/main/DrawerHost.h"

#include "engine/AudioEngine.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/LearnOverlay.h"
#include "ui/main/MouseDownButtons.h"

#include <cmath>

namespace
{
// Used in two directions: a settings drawer ignores outside presses for this long after it opens,
// and a toggle click this soon after an outside press closed a drawer is swallowed.
constexpr juce::uint32 dismissGuardMs = 250;
constexpr int masterDrawerWidth = 502, masterContentHeight = 600;
}   // namespace

DrawerHost::DrawerHost (juce::Component& parentToUse, AudioEngine& engineToUse, MasterControls& masterControls,
                        InputControls& inputControls, HeaderBar& headerToUse, const LearnOverlay& learnToUse,
                        const juce::Component& popOut, const std::function<double()>& clock)
    : parent (parentToUse), engine (engineToUse), master (masterControls), inputs (inputControls), header (headerToUse),
      learn (learnToUse), popOutButton (popOut), clockMs (clock)
{
}

// The step through int64 makes large clock values wrap modulo 2^32, where a direct cast from an
// out-of-range double would be undefined: 4294967396.0 becomes 100.
juce::uint32 DrawerHost::drawerClock() const { return static_cast<juce::uint32> (static_cast<juce::int64> (clockMs())); }

DrawerHost::~DrawerHost()
{
    // The desktop outlives this object and keeps plain pointers to its global listeners, so both
    // must be off its list before the members go.
    drawerDismissListener.stop();
    playlistDismissListener.stop();
}

bool DrawerHost::masterDrawerOpen() const { return masterDrawer != nullptr && masterDrawer->targetOpen; }

bool DrawerHost::playlistDrawerOpen() const { return playlistDrawer != nullptr && playlistDrawer->targetOpen; }

void DrawerHost::scanInputDevicesAhead()
{
    // The scan object is the one the input panel is given when it is built, so a scan started here
    // can serve the first opening.
    inputDeviceScan.start (engine.deviceManager.getCurrentAudioDeviceType(), engine.inputDeviceName);
}

void DrawerHost::showMicSettings() { showInputDrawer (1, "MIC SETTINGS", 720); }

void DrawerHost::showLineSettings() { showInputDrawer (2, "LINE SETTINGS", 820); }

void DrawerHost::showInputButtons (bool open, int type)
{
    // Set without notification, so lighting a button does not run its click handler and toggle the
    // drawer again. EXT IN is lit for either view, MIC for type 1 and LINE for type 2.
    header.extInButton.setToggleState (open, juce::dontSendNotification);
    header.micButton.setToggleState (open && type == 1, juce::dontSendNotification);
    header.lineButton.setToggleState (open && type == 2, juce::dontSendNotification);
}

void DrawerHost::showInputDrawer (int type, const juce::String& title, int contentHeight)
{
    installDrawerDismissListener();
    if (consumeDrawerDismissClick())
    {
        // MIC, LINE and EXT IN flipped on the click; they show the drawer as it is.
        showInputButtons (inputDrawer != nullptr && inputDrawer->targetOpen, inputDrawerType);
        return;
    }
    // Built once and then reused for both views. The height passed in matters just for this first
    // build, as fitInputDrawerToPanel() replaces it before the drawer opens.
    if (inputDrawer == nullptr)
        buildInputDrawer (contentHeight);

    // The same view again closes the drawer. The other view falls through: with MIC open (1), a
    // LINE request (2) changes the panel and title in place and the drawer stays open.
    if (inputDrawer->targetOpen && type == inputDrawerType)
    {
        inputDrawer->close();
        header.extInButton.setToggleState (false, juce::dontSendNotification);   // MIC or LINE goes off after the slide
        return;
    }
    inputDrawerType = type;
    // The view has to be set before the fit below, which asks the panel for the height of its
    // current view.
    extInputPanel->setViewMode (type);
    inputDrawer->titleLabel.setText (title, juce::dontSendNotification);
    fitInputDrawerToPanel();
    extInputPanel->setShownInDrawer (true);
    inputDrawer->open();
    showInputButtons (true, type);
}

// The drawer holds the panel at the height its view needs: it scrolls only in a
// window shorter than that, never sideways.
void DrawerHost::fitInputDrawerToPanel()
{
    inputDrawer->contentHeight = extInputPanel->neededHeight();
    inputDrawer->resized();
}

void DrawerHost::buildInputDrawer (int contentHeight)
{
    extInputPanel = std::make_unique<ExtInputPanel> (engine, inputs, clockMs, &inputDeviceScan);
    extInputPanel->setSize (300, contentHeight);
    inputDrawer = std::make_unique<SettingsDrawer>();
    inputDrawer->millisecondClock = [this] { return drawerClock(); };
    // The drawer gets a plain pointer; the panel stays owned by extInputPanel.
    inputDrawer->setContent (extInputPanel.get(), contentHeight);
    // Hooked up once inputDrawer exists, because the fit dereferences it.
    extInputPanel->onNeededHeightChanged = [this] { fitInputDrawerToPanel(); };
    inputDrawer->hideHeader();
    inputDrawer->onClosed = [this] {
        showInputButtons (false, inputDrawerType);
        extInputPanel->setShownInDrawer (false);
        releaseDrawerDismissListener();
    };
    inputDrawer->setVisible (true);
    parent.addAndMakeVisible (*inputDrawer);
    inputDrawer->updateBounds();
    makeButtonsTriggerOnMouseDown (*inputDrawer);
}

void DrawerHost::toggleMasterDrawer()
{
    installDrawerDismissListener();
    if (consumeDrawerDismissClick())
        return;
    if (masterDrawer == nullptr)
        buildMasterDrawer();
    // A controller or a session may have moved the gain since the last opening.
    const auto gain = master.masterGain();
    // A NaN or infinite gain shows as 1.0. No notification is sent, so refreshing the knob does
    // not write the value back as a new gain.
    masterLimiterPanel->masterKnob.setValue (std::isfinite (gain) ? gain : 1.0, juce::dontSendNotification);

    if (masterDrawer->targetOpen)
        masterDrawer->close();
    else
    {
        masterLimiterPanel->setShownInDrawer (true);
        masterDrawer->open();
    }
}

void DrawerHost::buildMasterDrawer()
{
    masterLimiterPanel = std::make_unique<MasterLimiterPanel> (engine, master);
    // Both are non-owning aliases of the one panel that masterLimiterPanel holds.
    limiterTargetPanel = masterTargetPanel = masterLimiterPanel.get();
    masterDrawer = std::make_unique<SettingsDrawer>();
    masterDrawer->millisecondClock = [this] { return drawerClock(); };
    masterDrawer->setContent (masterLimiterPanel.get(), masterContentHeight);
    masterDrawer->titleLabel.setText ("MASTER / LIMITER", juce::dontSendNotification);
    masterDrawer->drawerWidth = masterDrawerWidth;
    masterDrawer->fitToContent = true;
    masterDrawer->showAutoHideButton = false;
    masterDrawer->autoHideButton.setVisible (false);
    masterDrawer->hideHeader();
    masterDrawer->onClosed = [this] {
        header.masterButton.setToggleState (false, juce::dontSendNotification);
        masterLimiterPanel->setShownInDrawer (false);
        releaseDrawerDismissListener();
    };
    masterDrawer->setVisible (true);
    parent.addAndMakeVisible (*masterDrawer);
    masterDrawer->updateBounds();
    makeButtonsTriggerOnMouseDown (*masterDrawer);
}

void DrawerHost::buildPlaylistDrawer()
{
    playlistDrawer = std::make_unique<PlaylistDrawer>();
    playlistDrawer->millisecondClock = [this] { return drawerClock(); };
    playlistDrawer->hideHeader();
    playlistDrawer->onClosed = [this] {
        if (onPlaylistClosed)
            onPlaylistClosed();
    };
    // This drawer has a dismiss listener of its own, attached while it is open, so closing a
    // settings drawer never detaches it.
    playlistDrawer->onOpenChanged = [this] (bool open) {
        header.playlistButton.setToggleState (open, juce::dontSendNotification);
        if (open)
            playlistDismissListener.listen();
        else
            playlistDismissListener.stop();
    };
    playlistDrawer->setVisible (true);
    parent.addAndMakeVisible (*playlistDrawer);
    playlistDrawer->updateBounds();
}

void DrawerHost::installDrawerDismissListener() { drawerDismissListener.listen(); }

// Called as either settings drawer finishes closing. The listener is shared, so it stays attached
// while the other drawer is still open or opening.
void DrawerHost::releaseDrawerDismissListener()
{
    const auto open = [] (const SettingsDrawer* drawer) { return drawer != nullptr && drawer->targetOpen; };
    if (! open (inputDrawer.get()) && ! open (masterDrawer.get()))
        drawerDismissListener.stop();
}

void DrawerHost::DismissListener::listen()
{
    // The flag pairs each add with one remove, so callers may call listen() on every toggle
    // without checking first.
    if (! listening)
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    listening = true;
}

void DrawerHost::DismissListener::stop()
{
    if (listening)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    listening = false;
}

// Unsigned differences: the same decisions across the counter's wrap.
bool DrawerHost::consumeDrawerDismissClick()
{
    const auto now = drawerClock();
    if (lastDrawerDismissTime == 0 || now - lastDrawerDismissTime >= dismissGuardMs)
        return false;
    // Zero means no dismissal is pending, so one dismissal swallows at most one click.
    lastDrawerDismissTime = 0;
    return true;
}

void DrawerHost::handleDrawerDismissClick (const juce::MouseEvent& event)
{
    // A global listener hears presses on many components, so the position is compared in screen
    // coordinates.
    const auto position = event.getScreenPosition();
    // While the learn overlay is armed, the press is meant for choosing a control and must leave
    // the drawers as they are.
    if (learn.clickArmed())
        return;
    const auto now = drawerClock();
    dismissDrawerIfOutside (inputDrawer.get(), position, now);
    dismissDrawerIfOutside (masterDrawer.get(), position, now);
}

void DrawerHost::dismissDrawerIfOutside (SettingsDrawer* drawer, juce::Point<int> screenPosition, juce::uint32 now)
{
    // The age check keeps the press that opened a drawer from dismissing it at once.
    if (drawer == nullptr || ! drawer->targetOpen || now - drawer->openedAt < dismissGuardMs)
        return;
    if (drawer->getScreenBounds().contains (screenPosition))
        return;
    drawer->close();
    // Recorded just when a drawer was really closed here, for consumeDrawerDismissClick() to find
    // when the button's own callback runs.
    lastDrawerDismissTime = now;
}

void DrawerHost::handlePlaylistDismissClick (const juce::MouseEvent& event)
{
    if (learn.clickArmed() || ! playlistDrawerOpen())
        return;
    if (playlistDrawer->getScreenBounds().contains (event.getScreenPosition()))
        return;
    // PLAYLIST and "^" open and close the drawer themselves.
    for (auto* c = event.eventComponent; c != nullptr; c = c->getParentComponent())
        if (c == &header.playlistButton || c == &popOutButton)
            return;
    // No dismissal time is recorded here: the walk up the parents has already let the two toggle
    // buttons go, even when the press landed on a child of one.
    playlistDrawer->close();
}
