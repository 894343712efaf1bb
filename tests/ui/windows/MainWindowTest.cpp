#include "app/HubCore.h"
#include "app/StationsFile.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/WelcomeScreen.h"
#include "ui/main/MainComponent.h"

#include "PeerMouse.h"
#include "support/ChildProgram.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
juce::Displays::Display displayWithUserArea (int width, int height, bool isMain = true)
{
    juce::Displays::Display display;
    display.totalArea = display.userArea = { 0, 0, width, height };
    display.isMain = isMain;
    return display;
}

// The geometry tests need no sound: their audio start looks for a JACK server
// that is not there (and finds no ALSA card), so the suite's server is left to
// the tests that play through it.
class NoAudioServer
{
public:
    NoAudioServer()
    {
        if (const char* server = std::getenv ("JACK_DEFAULT_SERVER"))
            previous = server;
        setenv ("JACK_DEFAULT_SERVER", "twh-no-such-server", 1);
    }
    ~NoAudioServer()
    {
        if (previous.empty())
            unsetenv ("JACK_DEFAULT_SERVER");
        else
            setenv ("JACK_DEFAULT_SERVER", previous.c_str(), 1);
    }

private:
    std::string previous;
};

juce::Point<int> minimumSize (MainWindow& window)
{
    auto* limits = window.getConstrainer();
    return { limits->getMinimumWidth(), limits->getMinimumHeight() };
}

// xdotool on the test's display: keys and clicks as a performer's hand gives
// them, through the X server to the window with the focus.
bool xdotool (std::vector<std::string> args)
{
    args.insert (args.begin(), "xdotool");
    test::ChildProgram program (args);
    return program.waitForExit (10000) == 0;
}

// Chooses a face and waits until the deferred audio start (and, for the compact
// face, the compact player) has run.
void choose (MainWindow& window, bool compact)
{
    auto* screen = window.getWelcomeScreen();
    ASSERT_NE (screen, nullptr);
    (compact ? screen->compactButton() : screen->fullControlButton()).triggerClick();
    test::runMessageLoopUntil ([&] { return window.getWelcomeScreen() == nullptr; }, 3000);
}

// The full-control face in a window the manager frames, on the display's turn,
// with no audio server.
struct FullFaceUnderManager
{
    const test::DisplayTurn turn;
    const NoAudioServer noAudio;
    HubCore core { loadStations() };
    std::unique_ptr<MainWindow> window = chosen (std::make_unique<MainWindow> ("Tarn Wick", core));
    MainComponent& main = *window->getMainComponent();

    static std::unique_ptr<MainWindow> chosen (std::unique_ptr<MainWindow> made)
    {
        choose (*made, false);
        return made;
    }
};
}   // namespace

TEST (WelcomeScreen, EachButtonReportsItsChoice)
{
    WelcomeScreen screen;
    std::vector<bool> choices;
    screen.onChoice = [&] (bool compact) { choices.push_back (compact); };
    screen.fullControlButton().triggerClick();
    screen.compactButton().triggerClick();
    test::runMessageLoopUntil ([&] { return choices.size() == 2; }, 2000);
    EXPECT_EQ (choices, (std::vector<bool> { false, true }));
    EXPECT_EQ (screen.fullControlButton().getName(), "FULL CONTROL");
    EXPECT_EQ (screen.compactButton().getName(), "COMPACT PLAYER");
}

TEST (MainWindow, InitialSizeIsNineTenthsOfTheUserAreaWithinTheCaps)
{
    struct Case
    {
        int width, height;
        bool isMain;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        { 1920, 1080, true, 1440, 800 },
        { 1920, 1040, true, 1440, 800 },
        { 1366, 728, true, 1229, 655 },
        { 1000, 600, true, 900, 540 },
        { 1920, 1080, false, 1280, 720 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        const auto display = displayWithUserArea (c.width, c.height, c.isMain);
        EXPECT_EQ (MainWindow::chooseInitialSize (&display), juce::Point<int> (c.expectedWidth, c.expectedHeight));
    }
    EXPECT_EQ (MainWindow::chooseInitialSize (nullptr), juce::Point<int> (1280, 720));
}

TEST (MainWindow, OpensOnTheWelcomeScreenAtTheDisplaysSize)
{
    TWH_REQUIRE_DISPLAY();
    // Every window these tests show would land in another test's screenshot,
    // so each takes its turn on the display.
    const test::DisplayTurn turn;
    const NoAudioServer noAudio;
    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Tarn Wick");

    // ./test.sh runs a 1920 x 1080 screen without a window manager.
    const auto expected = MainWindow::chooseInitialSize (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay());
    EXPECT_EQ (window->getWidth(), expected.x);
    EXPECT_EQ (window->getHeight(), expected.y);
    EXPECT_EQ (minimumSize (*window), expected);

    auto* screen = window->getWelcomeScreen();
    ASSERT_NE (screen, nullptr);
    EXPECT_TRUE (screen->isShowing());
    EXPECT_NE (window->getContentComponent(), window->getMainComponent());
    const auto x0 = (expected.x - 340) / 2, bottom = expected.y - 118;
    EXPECT_EQ (screen->fullControlButton().getBounds(), juce::Rectangle<int> (x0, bottom - 158, 188, 158));
    EXPECT_EQ (screen->compactButton().getBounds(), juce::Rectangle<int> (x0 + 228, bottom - 94, 112, 94));
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return screen->getAlpha() >= 1.0f; }, 3000));   // faded in

    window.reset();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}

TEST (MainWindow, FullControlPutsTheMainComponentInPlace)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    const NoAudioServer noAudio;
    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    const auto bounds = window->getBounds();
    choose (*window, false);

    EXPECT_EQ (window->getWelcomeScreen(), nullptr);
    EXPECT_EQ (window->getContentComponent(), window->getMainComponent());
    EXPECT_EQ (window->getMainComponent()->getBounds(), window->getLocalBounds());
    EXPECT_EQ (window->getBounds(), bounds);
    EXPECT_FALSE (window->getMainComponent()->compact.on);
    EXPECT_FALSE (window->isAlwaysOnTop());
}

TEST (MainWindow, CompactPlayerShrinksTheWindowAndFullControlRestoresIt)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    const NoAudioServer noAudio;
    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    const auto fullBounds = window->getBounds();
    const auto fullMinimum = minimumSize (*window);

    window->getWelcomeScreen()->onChoice (true);   // as the button's click does
    // At once, before the audio start builds the compact player: the smallest compact face.
    EXPECT_EQ (window->getBounds(), fullBounds.withSize (470, 278));
    EXPECT_EQ (window->getMainComponent()->getBounds(), window->getLocalBounds());

    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return window->getMainComponent()->compact.on; }, 3000));
    auto& main = *window->getMainComponent();
    ASSERT_NE (main.compact.player, nullptr);
    // The player's 278 pixels and, under them, the band of any notice (the
    // missing audio server's).
    const auto notices = main.compact.windowHeight() - 278;
    EXPECT_EQ (window->getBounds(), fullBounds.withSize (470, 278 + notices));
    EXPECT_EQ (main.compact.player->getBounds(), main.getLocalBounds().withHeight (278));
    EXPECT_EQ (minimumSize (*window), juce::Point<int> (470, 278));
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getName(), "Tarn Wick");

    // The compact player tells its new height; the window follows in place.
    main.compact.player->onHeightChanged (518);
    EXPECT_EQ (window->getBounds(), fullBounds.withSize (470, 518 + notices));

    main.setCompactMode (false);
    EXPECT_EQ (window->getBounds(), fullBounds);
    EXPECT_EQ (minimumSize (*window), fullMinimum);
    EXPECT_FALSE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getName(), "Tarn Wick");
    EXPECT_FALSE (main.compact.player->isVisible());
}

TEST (MainWindow, LeavingCompactRestoresTheExactBoundsItCameFrom)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    const NoAudioServer noAudio;
    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    choose (*window, false);
    auto& main = *window->getMainComponent();

    const juce::Rectangle<int> moved (37, 51, 1501, 833);
    window->setBounds (moved);
    main.setCompactMode (true);
    const auto compactHeight = main.compact.windowHeight();   // with the band of any notice
    EXPECT_EQ (window->getBounds(), moved.withSize (470, compactHeight));
    // A further compact request while the window is no larger than the compact
    // face keeps the stored bounds.
    window->setSize (470, compactHeight);
    window->setCompactWindow (true);
    main.setCompactMode (false);
    EXPECT_EQ (window->getBounds(), moved);
}

TEST (MainWindow, CompactWindowWithoutACompactPlayerIsTheSmallestCompactFace)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    const NoAudioServer noAudio;
    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    const auto fullBounds = window->getBounds();
    window->setCompactWindow (true);
    EXPECT_EQ (window->getBounds(), fullBounds.withSize (470, 278));
    EXPECT_TRUE (window->isAlwaysOnTop());
    window->setCompactWindow (false);
    EXPECT_EQ (window->getBounds(), fullBounds);
}

// Under a window manager every switch makes the window anew (always on top
// comes and goes) and the manager frames it where the window asked to stand:
// without care the window walks one title bar down the screen per switch.
// Both faces stay where the window stood and keep the program's title.
TEST (MainWindowUnderWindowManager, FaceSwitchesKeepTheWindowsPlaceAndTitle)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    FullFaceUnderManager managed;
    auto& window = managed.window;
    auto& main = managed.main;
    // Framed, and the window has heard where the manager put it.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        return test::isFramedOnDisplay (*window) && window->getPosition() == test::screenPositionOnDisplay (*window);
    },
                                            10000));
    const auto place = test::screenPositionOnDisplay (*window);

    // The switch is over once the window has stopped keeping its place, which
    // it does when the manager has framed and shown it anew however long that
    // takes; it then stands where it stood before the switch.
    const auto inPlace = [&] {
        const auto settled = test::runMessageLoopUntil ([&] {
            return ! window->isKeepingPlace() && test::isFramedOnDisplay (*window);
        },
                                                        10000);
        return settled && test::screenPositionOnDisplay (*window) == place && window->getPosition() == place;
    };
    // In the last round the manager is as slow as on a busy machine: it frames
    // the new window only seconds after the switch.
    const auto switchFace = [&] (bool compact, bool slowManager) {
        if (! slowManager)
        {
            main.setCompactMode (compact);
            return;
        }
        const test::WindowManagerHold hold;
        main.setCompactMode (compact);
        test::runMessageLoopFor (2000);
    };
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        switchFace (true, round == 2);
        EXPECT_TRUE (inPlace()) << "compact at " << test::screenPositionOnDisplay (*window).toString() << ", not at "
                                << place.toString();
        EXPECT_EQ (window->getWidth(), MainWindow::compactWidth);
        EXPECT_EQ (test::titleOnDisplay (*window), "Tarn Wick");

        switchFace (false, round == 2);
        EXPECT_TRUE (inPlace()) << "full control at " << test::screenPositionOnDisplay (*window).toString()
                                << ", not at " << place.toString();
        EXPECT_GT (window->getWidth(), MainWindow::compactWidth);
        EXPECT_EQ (test::titleOnDisplay (*window), "Tarn Wick");
    }
}

// Each switch makes the window anew, and the new window gets the keyboard from
// the window manager with no component of its own holding it: the shortcut
// must still reach the main component, in both directions, as often as the
// performer presses it.
TEST (MainWindowUnderWindowManager, TheShortcutSwitchesFacesBackAndForth)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    FullFaceUnderManager managed;
    auto& window = managed.window;
    auto& main = managed.main;
    const juce::KeyPress shortcut ('c', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);
    // The manager has framed the window and handed it the keyboard.
    const auto focused = [&] {
        return test::runMessageLoopUntil ([&] {
            auto* peer = window->getPeer();
            return ! window->isKeepingPlace() && test::isFramedOnDisplay (*window) && peer != nullptr
                   && peer->isFocused() && juce::Component::getCurrentlyFocusedComponent() != nullptr;
        },
                                          10000);
    };
    for (int press = 0; press < 4; ++press)
    {
        SCOPED_TRACE (press);
        ASSERT_TRUE (focused());
        const bool wasCompact = main.compact.on;
        EXPECT_TRUE (test::peerKey (*window, shortcut));
        EXPECT_NE (main.compact.on, wasCompact);
    }
}

namespace
{
// The manager has framed the window where the framework believes it stands,
// no switch still waits for it, and the window has the keyboard.
bool framedWithTheKeyboard (MainWindow& window)
{
    return test::runMessageLoopUntil ([&] {
        auto* peer = window.getPeer();
        return ! window.isKeepingPlace() && test::isFramedOnDisplay (window)
               && window.getPosition() == test::screenPositionOnDisplay (window) && peer != nullptr
               && peer->isFocused() && juce::Component::getCurrentlyFocusedComponent() != nullptr;
    },
                                      10000);
}

// The window with its frame lies on the display's user area, as the X server shows it.
bool wholeOnScreen (MainWindow& window)
{
    auto* peer = window.getPeer();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (peer == nullptr || display == nullptr)
        return false;
    const auto frameIfKnown = peer->getFrameSizeIfPresent();
    const auto frame = frameIfKnown ? *frameIfKnown : juce::BorderSize<int>();
    const auto shown = window.getBounds().withPosition (test::screenPositionOnDisplay (window));
    return display->userArea.contains (frame.addedTo (shown));
}

// Counts the face switches the window carries out.
int& countSwitches (MainComponent& main)
{
    static int switches = 0;
    switches = 0;
    auto toWindow = main.compact.onModeChanged;
    main.compact.onModeChanged = [toWindow] (bool compact) {
        ++switches;
        toWindow (compact);
    };
    return switches;
}
}   // namespace

// The framework lets go of a window's back buffer after 3 s without a paint,
// and the first paint after that asked the manager to put the window where it
// stood; the manager's answer closed the menu the click had just opened. After
// the pointer has rested on a menu button long enough for that (and for its
// tooltip to show), the click opens the menu, and it stays open.
TEST (MainWindowUnderWindowManager, AMenuButtonOpensItsMenuAfterThePointerRestedOnIt)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    FullFaceUnderManager managed;
    auto& window = managed.window;
    auto& main = managed.main;
    ASSERT_TRUE (framedWithTheKeyboard (*window));
    ASSERT_TRUE (test::frameworkHasHeardTheServer());
    auto& modals = *juce::ModalComponentManager::getInstance();

    auto& button = main.header.settingsButton;
    const auto middle = button.getLocalBounds().getCentre().toFloat();
    test::peerMove (button, middle);
    test::runMessageLoopFor (3500);   // at rest nothing repaints
    test::peerPress (button, middle);
    test::peerRelease (button, middle);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
    // Whatever the paints of the press asked of the manager has been answered and heard.
    test::runMessageLoopFor (1000);
    EXPECT_TRUE (test::frameworkHasHeardTheServer());
    EXPECT_GT (modals.getNumModalComponents(), 0) << "the menu closed again";

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() == 0; }, 3000));
}

// A tap shorter than the mapper's 16 ms poll begins and ends between two
// polls, which both saw the key up: it acts all the same, once per tap. A key
// held through its repeats acts once too.
TEST (MainWindowUnderWindowManager, AMappedKeyActsOncePerPressHoweverShort)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    FullFaceUnderManager managed;
    auto& window = managed.window;
    auto& main = managed.main;
    float value = 0.0f;
    int flips = 0;
    main.midiMapper.registerTarget (
        "tap_test", "Tap", [&] (float x) {
            value = x;
            ++flips; },
        [&] { return value; }, true, false);
    main.midiMapper.keyMappings['p'] = "tap_test";
    ASSERT_TRUE (framedWithTheKeyboard (*window));

    for (int tap = 1; tap <= 6; ++tap)
    {
        SCOPED_TRACE (tap);
        // The message loop stands still until xdotool has pressed and let go:
        // no poll of the keyboard sees the key down.
        ASSERT_TRUE (xdotool ({ "key", "p" }));
        ASSERT_TRUE (test::frameworkHasHeardTheServer());
        test::runMessageLoopFor (50);
        EXPECT_EQ (flips, tap);
    }

    ASSERT_TRUE (xdotool ({ "keydown", "p" }));
    test::runMessageLoopFor (1500);   // past the keyboard's repeat delay, through its repeats
    ASSERT_TRUE (xdotool ({ "keyup", "p" }));
    ASSERT_TRUE (test::frameworkHasHeardTheServer());
    test::runMessageLoopFor (100);
    EXPECT_EQ (flips, 7);
}

// Held, the shortcut switched at the keyboard's repeat rate, making the window
// anew each time while the manager still framed the last one: the window
// walked down and right until its bottom rows were off the screen. A held
// shortcut switches once, and the next press switches back.
TEST (MainWindowUnderWindowManager, AHeldShortcutSwitchesOnce)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    FullFaceUnderManager managed;
    auto& window = managed.window;
    auto& main = managed.main;
    auto& switches = countSwitches (main);
    ASSERT_TRUE (framedWithTheKeyboard (*window));
    const auto place = test::screenPositionOnDisplay (*window);

    ASSERT_TRUE (xdotool ({ "keydown", "ctrl+shift+c" }));
    test::runMessageLoopFor (2500);   // past the keyboard's repeat delay, through its repeats
    ASSERT_TRUE (xdotool ({ "keyup", "ctrl+shift+c" }));
    // The release heard before the next press, as a performer's next press comes.
    ASSERT_TRUE (test::frameworkHasHeardTheServer());
    ASSERT_TRUE (framedWithTheKeyboard (*window));
    test::runMessageLoopFor (200);
    EXPECT_EQ (switches, 1);
    EXPECT_TRUE (main.compact.on);
    EXPECT_EQ (test::screenPositionOnDisplay (*window), place);

    ASSERT_TRUE (xdotool ({ "key", "ctrl+shift+c" }));
    ASSERT_TRUE (test::frameworkHasHeardTheServer());
    ASSERT_TRUE (framedWithTheKeyboard (*window));
    EXPECT_EQ (switches, 2);
    EXPECT_FALSE (main.compact.on);
    EXPECT_EQ (test::screenPositionOnDisplay (*window), place);
    EXPECT_TRUE (wholeOnScreen (*window));
}

// Switches in quick succession, each before the manager has framed the window
// the last one made, read their place from where the window is being kept, not
// from where the manager has it for the moment; and a full face that would hang
// past the screen's edge where the compact one stood comes back onto it.
TEST (MainWindowUnderWindowManager, QuickSwitchesKeepThePlaceAndNoneLeavesTheWindowPartlyOffScreen)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    FullFaceUnderManager managed;
    auto& window = managed.window;
    auto& main = managed.main;
    ASSERT_TRUE (framedWithTheKeyboard (*window));
    const auto place = test::screenPositionOnDisplay (*window);

    for (int i = 0; i < 8; ++i)
    {
        main.setCompactMode (! main.compact.on);
        test::runMessageLoopFor (300);   // the performer's pace, quicker than the manager's framing
    }
    ASSERT_TRUE (framedWithTheKeyboard (*window));
    EXPECT_FALSE (main.compact.on);
    EXPECT_EQ (test::screenPositionOnDisplay (*window), place);
    EXPECT_TRUE (wholeOnScreen (*window));

    // Full control dragged half off the screen's bottom right corner: the
    // compact face there, and full control again, lie whole on the screen.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    window->setTopLeftPosition (area.getRight() - 700, area.getBottom() - 400);
    ASSERT_TRUE (framedWithTheKeyboard (*window));
    for (const bool compact : { true, false })
    {
        SCOPED_TRACE (compact);
        main.setCompactMode (compact);
        ASSERT_TRUE (framedWithTheKeyboard (*window));
        EXPECT_TRUE (wholeOnScreen (*window)) << window->getBounds().toString();
    }
}
