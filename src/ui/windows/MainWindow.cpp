#include "ui/windows/MainWindow.h"

#include "app/AudioDeviceSettings.h"
#include "app/StationsFile.h"
#include "ui/windows/WelcomeScreen.h"
#include "platform/window/WindowOnScreen.h"
#include "ui/main/MainComponent.h"

namespace
{
constexpr float displayShare = 0.9f;
constexpr int welcomeFadeMs = 800;
constexpr int welcomeCleanUpMs = 650;
// How often the window's place is read while a face switch waits for the
// window manager; the wait itself ends on what the X server shows, however
// long the manager takes.
constexpr int placeCheckMs = 20;
// A manager that answers this many requests to put the window back with
// another place (one that keeps windows on the screen, say) has the last word.
constexpr int placeRequests = 3;
}   // namespace

MainWindow::MainWindow (const juce::String& title, HubCore& core)
    : DocumentWindow (title, juce::Colours::black, DocumentWindow::allButtons, false),
      savedTitle (title)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);

    fullMinimumSize = chooseInitialSize (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay());
    const auto width = fullMinimumSize.x, height = fullMinimumSize.y;
    setResizeLimits (width, height, maximumWidth, maximumHeight);

    mainComponent = std::make_unique<MainComponent> (core);
    mainComponent->compact.onModeChanged = [this] (bool compact) { setCompactWindow (compact); };
    mainComponent->setSize (width, height);
    centreWithSize (width, height);

    welcomeOverlay = std::make_unique<juce::Component>();
    welcomeOverlay->setSize (width, height);
    setContentNonOwned (welcomeOverlay.get(), false);

    // One X window, made once everything that shapes it is set and shown only
    // then: a window made earlier is made again by the title bar and resize
    // settings, and one shown before its last remake flashes and changes its id
    // under the window manager.
    addToDesktop();
    setVisible (true);
    toFront (true);
    grabKeyboardFocus();

    welcomeScreen = std::make_unique<WelcomeScreen>();
    welcomeScreen->setAlpha (0.0f);
    welcomeScreen->onChoice = [this] (bool compact) { handleWelcomeChoice (compact); };
    welcomeOverlay->addAndMakeVisible (*welcomeScreen);
    welcomeScreen->setBounds (0, 0, width, height);
    if (welcomeScreen->getAlpha() < 1.0f)
        juce::Desktop::getInstance().getAnimator().animateComponent (welcomeScreen.get(), welcomeScreen->getBounds(),
                                                                     1.0f, welcomeFadeMs, false, 1.0, 1.0);
}

MainWindow::~MainWindow()
{
    welcomeCleanUp.stopTimer();
    placeKeeper.stopTimer();
    savedTitle = {};
    clearContentComponent();
    welcomeOverlay.reset();
    welcomeScreen.reset();
    mainComponent.reset();
}

juce::Point<int> MainWindow::chooseInitialSize (const juce::Displays::Display* mainDisplay)
{
    if (mainDisplay == nullptr || ! mainDisplay->isMain)
        return { fallbackWidth, fallbackHeight };
    const auto area = mainDisplay->userArea;
    // Multiplied as floats and truncated, so 1366 x 728 gives 1229 x 655.
    return { juce::jmin (static_cast<int> (displayShare * static_cast<float> (area.getWidth())), largestWidth),
             juce::jmin (static_cast<int> (displayShare * static_cast<float> (area.getHeight())), largestHeight) };
}

void MainWindow::handleWelcomeChoice (bool compact)
{
    if (welcomeOverlay == nullptr)
        return;   // a second press before the screen goes: the choice is made

    if (compact)
    {
        setResizeLimits (compactWidth, compactMinimumHeight, maximumWidth, maximumHeight);
        setSize (compactWidth, compactMinimumHeight);
        mainComponent->setSize (compactWidth, compactMinimumHeight);
    }
    setContentNonOwned (mainComponent.get(), false);
    welcomeOverlay.reset();   // detaches the welcome screen from the window

    juce::MessageManager::callAsync ([window = juce::WeakReference<MainWindow> (this), compact] {
        if (window != nullptr)
            window->startAudioAfterChoice (compact);
    });
    welcomeScreen->setVisible (false);
    welcomeCleanUp.action = [this] { deleteWelcomeScreen(); };
    welcomeCleanUp.startTimer (welcomeCleanUpMs);
}

void MainWindow::startAudioAfterChoice (bool compact)
{
    AudioDeviceSettings::startEngine (mainComponent->engine);
    // The input drawer's first open then finds the capture devices listed.
    mainComponent->drawers.scanInputDevicesAhead();
    if (compact)
        mainComponent->setCompactMode (true);
}

void MainWindow::deleteWelcomeScreen()
{
    welcomeScreen.reset();
    if (mainComponent->isShowing())
        mainComponent->grabKeyboardFocus();
}

// A window made anew (each face switch makes one) gets the keyboard with no
// component of its own holding it, and the window itself then takes it: the
// keys the main component answers (the face shortcut, mapped keys) would go
// nowhere until a click. The main component takes it on instead.
void MainWindow::focusGained (FocusChangeType)
{
    if (getContentComponent() == mainComponent.get() && mainComponent->isShowing())
        mainComponent->grabKeyboardFocus();
}

int MainWindow::compactHeight() const
{
    if (mainComponent->compact.player == nullptr)
        return compactMinimumHeight;
    return mainComponent->compact.windowHeight();
}

// Both faces keep the program's title: a title bar without one reads as a
// stray window ("Unnamed Window" under some window managers).
void MainWindow::setCompactWindow (bool compact)
{
    // While an earlier switch still waits for the window manager, the window
    // stands where that switch keeps it, not where the manager has put the
    // window made anew for the moment (a title bar lower): switches in quick
    // succession read their place from there, so they do not walk the window.
    const auto place = isKeepingPlace() ? placeToKeep : getPosition();
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            lastFrame = *frame;

    if (compact)
    {
        // Larger than the compact face (with its notices) asks for: a full-control window.
        if (getWidth() > compactWidth || getHeight() > compactHeight())
            savedFullBounds = getBounds().withPosition (place);
        else if (savedFullBounds.getWidth() < 1 || savedFullBounds.getHeight() < 1)
            savedFullBounds = { place.x, place.y, fullMinimumSize.x, fullMinimumSize.y };

        setResizeLimits (compactWidth, compactMinimumHeight, maximumWidth, maximumHeight);
        setBounds (onScreen ({ place.x, place.y, compactWidth, compactHeight() }));
        setAlwaysOnTop (true);
        keepPlaceAt (getPosition());
        return;
    }

    setResizeLimits (fullMinimumSize.x, fullMinimumSize.y, maximumWidth, maximumHeight);
    setAlwaysOnTop (false);
    setName (savedTitle);
    if (savedFullBounds.getWidth() > 0 && savedFullBounds.getHeight() > 0)
        setBounds (onScreen (savedFullBounds));
    else
        setTopLeftPosition (onScreen (getBounds().withPosition (place)).getPosition());
    keepPlaceAt (getPosition());
}

// A switch never leaves part of the window off the screen: the face that
// grows from the other may not fit where the other stood.
juce::Rectangle<int> MainWindow::onScreen (juce::Rectangle<int> bounds) const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds);
    if (display == nullptr)
        return bounds;
    return WindowOnScreen::keptWithin (bounds, lastFrame, display->userArea);
}

// Changing always-on-top makes the window anew, and a window manager puts a new
// window's frame where the window asked to stand: the window itself lands one
// frame lower (a title bar), and again at every switch. The framework allows
// for the frame once it knows its size, which only the manager's framing tells
// it. So the place is held until the X server shows the window standing there:
// once the manager has framed and shown it elsewhere, and the framework has
// heard where, it is asked back. The keeping ends there, so a window the
// performer drags afterwards stays where it is put. Without a window manager
// the window shows where it stood and nothing is moved.
void MainWindow::keepPlaceAt (juce::Point<int> topLeft)
{
    placeToKeep = topLeft;
    placeRequestsLeft = placeRequests;
    placeKeeper.check = [this] { checkPlace(); };
    placeKeeper.startTimer (placeCheckMs);
}

void MainWindow::checkPlace()
{
    auto* peer = getPeer();
    if (peer == nullptr || ! isVisible())
    {
        placeKeeper.stopTimer();
        return;
    }
    const auto shownAt = WindowOnScreen::shownPosition (*peer);
    if (! shownAt)
        return;   // not framed and shown yet
    if (*shownAt == placeToKeep && getScreenPosition() == placeToKeep)
    {
        placeKeeper.stopTimer();
        return;
    }
    // Elsewhere: asked back once the frame's size is known (the request allows
    // for it) and the framework has heard where the window stands (a request
    // still on its way is not asked again).
    if (*shownAt == placeToKeep || ! peer->getFrameSizeIfPresent() || getScreenPosition() != *shownAt)
        return;
    if (placeRequestsLeft-- <= 0)
    {
        placeKeeper.stopTimer();
        return;
    }
    setTopLeftPosition (placeToKeep);
}

void MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
