// The tool windows close when the performer closes them, under a window
// manager too: CLOSE and the title bar's button take them off the screen for
// good, even when the window system still had a press queued for them (a
// button that acts on mouse-down can act on the motion just before its press
// arrives), and the menus bring back the same window, content and all.
#include "ui/windows/AudioSettingsWindow.h"
#include "ui/midi/MidiMappingEditor.h"
#include "ui/main/MainFaceRig.h"

#include "support/Services.h"
#include "support/WindowManager.h"

namespace
{
class ToolWindowsUnderWindowManager : public test::ReadyMainFaceTest
{
protected:
    // Shown by the X server and framed by the window manager, and the program
    // has heard so: a performer's press on it comes only after that news.
    static bool shownAndManaged (const juce::Component& window)
    {
        return test::runMessageLoopUntil ([&] {
                   const auto id = test::nativeWindowOf (window);
                   return id != 0 && test::nativeWindowState (id) == test::NativeWindow::shown && test::managedByWindowManager (id);
               })
               && test::frameworkHasHeardTheServer();
    }

    // A press and release on `button` through its window's peer; a button that
    // acts on the press has closed the window by the release, which then goes
    // up over the main window.
    void closeWith (juce::Button& button)
    {
        auto& window = *button.getTopLevelComponent();
        const auto id = test::nativeWindowOf (window);
        ASSERT_NE (id, 0u);
        const auto centre = button.getLocalBounds().getCentre().toFloat();
        // The title bar's close button is made anew when the window leaves the
        // desktop, within its own press: nothing of it is read after the press.
        const auto actsOnPress = button.getTriggeredOnMouseDown();
        test::peerMove (button, centre);
        test::peerPress (button, centre);
        if (! actsOnPress)
            test::peerRelease (button, centre);
        test::clickFromWindowSystem (id);
        if (actsOnPress)
            test::peerRelease (*main, { 1.0f, 1.0f });

        EXPECT_TRUE (test::runMessageLoopUntil ([id] {
            return test::nativeWindowState (id) == test::NativeWindow::gone && ! test::managedByWindowManager (id);
        })) << "still "
            << (test::nativeWindowState (id) == test::NativeWindow::shown ? "shown" : "there, hidden");
        EXPECT_FALSE (window.isVisible());
    }
};
}   // namespace

TEST_F (ToolWindowsUnderWindowManager, MidiMappingsCloseFromCloseAndTheTitleBarAndComeBack)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    main->learnMenus.showMappingEditor();
    auto* window = main->learnMenus.mappingWindow.get();
    ASSERT_NE (window, nullptr);
    auto* editor = &window->editor();
    ASSERT_TRUE (shownAndManaged (*window));

    ASSERT_TRUE (editor->closeButton.getTriggeredOnMouseDown());
    closeWith (editor->closeButton);

    main->learnMenus.showMappingEditor();
    EXPECT_EQ (main->learnMenus.mappingWindow.get(), window);
    EXPECT_EQ (&window->editor(), editor);
    ASSERT_TRUE (shownAndManaged (*window));
    ASSERT_NE (window->getCloseButton(), nullptr);
    closeWith (*window->getCloseButton());

    main->learnMenus.showMappingEditor();
    EXPECT_TRUE (shownAndManaged (*window));
}

TEST_F (ToolWindowsUnderWindowManager, AudioSettingsCloseFromTheTitleBarAndComeBack)
{
    TWH_REQUIRE_WINDOW_MANAGER();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    main->menus.setup.showAudioSettingsWindow();
    auto* window = main->menus.setup.audioSettingsWindow.get();
    ASSERT_NE (window, nullptr);
    auto* page = &window->getPage();
    ASSERT_TRUE (shownAndManaged (*window));
    ASSERT_NE (window->getCloseButton(), nullptr);
    closeWith (*window->getCloseButton());

    main->menus.setup.showAudioSettingsWindow();
    EXPECT_EQ (main->menus.setup.audioSettingsWindow.get(), window);
    EXPECT_EQ (&window->getPage(), page);
    EXPECT_TRUE (shownAndManaged (*window));
}
