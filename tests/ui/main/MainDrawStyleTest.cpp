/*
 * Drives the editor for the custom colour theme inside the main window, from the settings menu
 * result to the stored file and the next start. A start button copies a built-in theme into theme
 * 6, the custom one, and recolours the program at once; the file changes only through DONE, and
 * only after an edit. The palette and the settings file outlive each window, so the cases reset or
 * delete them before they judge a result. Clicks and the close after DONE arrive as messages, so
 * the message loop has to run before their effect is checked.
 */
#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"
#include "ui/look/PaletteColours.h"
#include "ui/main/StartAppearance.h"

#include <array>

namespace
{
using DrawStyleEditor = test::MainFaceTest;
using DrawStyleWindow = test::ReadyMainFaceTest;

using test::livePalette;

// Walks the tree depth first, root included, and also looks inside sliders that matched. The
// pointers are borrowed: they hold only while the components under root live.
void collectDotsSliders (juce::Component& root, std::vector<juce::Slider*>& found)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&root); slider != nullptr && slider->getComponentID() == "dots")
        found.push_back (slider);
    for (auto* child : root.getChildren())
        collectDotsSliders (*child, found);
}

std::vector<juce::Slider*> dotsSliders (juce::Component& root)
{
    std::vector<juce::Slider*> found;
    collectDotsSliders (root, found);
    return found;
}

using test::settingsOnDisk;

// The editor's posted close has run.
bool closes (MainComponent& main)
{
    // DONE does not destroy the panel within the click, so this runs the loop until the pointer is
    // null; false means three seconds passed with the panel still there.
    return test::runMessageLoopUntil ([&] { return main.menus.setup.drawStyle.panel == nullptr; }, 3000);
}
}   // namespace

TEST_F (DrawStyleEditor, MenuItemOpensItInTheMiddleAndClosesItWithoutSaving)
{
    test::MainUnderTest main;
    // Deleted after the window is built, so a file found at the end could only come from the
    // editor.
    SettingsFile::location().deleteFile();
    main.menus.setup.handleSettingsMenuResult (406);
    ASSERT_NE (main.menus.setup.drawStyle.panel, nullptr);
    EXPECT_EQ (main.menus.setup.drawStyle.panel->getParentComponent(), &main);
    EXPECT_TRUE (main.menus.setup.drawStyle.panel->isVisible());
    // The centre is 460 + 260 = 720 across and 90 + 310 = 400 down, the middle of 1440 by 800.
    EXPECT_EQ (main.menus.setup.drawStyle.panel->getBounds(), juce::Rectangle<int> (460, 90, 520, 620));
    // In front of everything but what always stays on top (the tooltip window).
    for (int i = main.getIndexOfChildComponent (main.menus.setup.drawStyle.panel.get()) + 1; i < main.getNumChildComponents(); ++i)
        EXPECT_TRUE (main.getChildComponent (i)->isAlwaysOnTop()) << i;

    main.menus.setup.drawStyle.panel->startButtons[2]->triggerClick();   // CARBON: the program changes at once
    // triggerClick() only posts the click; without this the theme would still be the old one.
    EXPECT_TRUE (test::runPostedMessages());
    EXPECT_EQ (Palette::currentTheme(), 6);
    main.menus.setup.handleSettingsMenuResult (406);
    // No messages run in between: the menu item removes the panel directly, unlike DONE.
    EXPECT_EQ (main.menus.setup.drawStyle.panel, nullptr);
    EXPECT_EQ (Palette::currentTheme(), 6);   // the colours stay for this run
    EXPECT_FALSE (SettingsFile::location().exists());
}

TEST_F (DrawStyleEditor, CreamRecoloursDotsSlidersAtOnce)
{
    test::MainUnderTest main;
    // Collected before the editor opens, so the same slider objects must take the new colour, not
    // ones built later.
    const auto sliders = dotsSliders (main);
    ASSERT_FALSE (sliders.empty());
    // Theme 5 is applied just to read its ring colour. Going back to 0 keeps the sliders from
    // being cream before the click.
    applyTheme (5);
    const auto creamRing = Palette::getColour (Palette::knobRing);
    applyTheme (0);

    main.menus.setup.drawStyle.toggleDrawStylePanel();
    main.menus.setup.drawStyle.panel->startButtons[5]->triggerClick();   // CREAM
    EXPECT_TRUE (test::runPostedMessages());
    EXPECT_EQ (Palette::currentTheme(), 6);
    EXPECT_EQ (Palette::getColour (Palette::knobRing), creamRing);
    for (auto* slider : sliders)
        EXPECT_EQ (slider->findColour (juce::Slider::thumbColourId).getARGB(), creamRing);
}

TEST_F (DrawStyleEditor, DoneStoresTheCustomThemeOnlyAfterAnEdit)
{
    // A foreign file is replaced with the writer's own keys.
    struct Case
    {
        const char* file;
        bool edit;
        const char* other;
    };
    // In order: no edit leaves the file alone; an edit keeps the unrelated attribute; a foreign
    // root loses it; a missing file is created.
    const Case cases[] = {
        { "<TarnWickHubSettings other=\"kept\" uiTheme=\"Carbon\"/>", false, "kept" },
        { "<TarnWickHubSettings other=\"kept\" uiTheme=\"Carbon\"/>", true, "kept" },
        { "<ForeignRoot other=\"gone\"/>", true, "" },
        { nullptr, true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.file == nullptr ? "no file" : c.file) + (c.edit ? ", edited" : ""));
        restore();
        SettingsFile::location().deleteFile();
        if (c.file != nullptr)
        {
            SettingsFile::location().getParentDirectory().createDirectory();
            ASSERT_TRUE (SettingsFile::location().replaceWithText (c.file));
        }
        // Read before the window exists, so the unedited case covers building, opening and DONE
        // together.
        const auto before = SettingsFile::location().loadFileAsString();

        test::MainUnderTest main;
        main.menus.setup.drawStyle.toggleDrawStylePanel();
        // This reference dies with the panel: do not use it after closes() succeeds.
        auto& panel = *main.menus.setup.drawStyle.panel;
        if (c.edit)
        {
            panel.startButtons[3]->triggerClick();   // SUNSET
            EXPECT_TRUE (test::runPostedMessages());
            // One colour set by hand on top of SUNSET, so the reload must bring back single
            // colours and not just a start theme.
            Palette::setCustomColour (Palette::accent, 0xff2468ac);
        }
        const auto shown = livePalette();
        panel.doneButton.triggerClick();
        ASSERT_TRUE (closes (main));

        if (! c.edit)
        {
            EXPECT_EQ (SettingsFile::location().loadFileAsString(), before);
            continue;
        }
        const auto file = settingsOnDisk();
        ASSERT_NE (file, nullptr);
        EXPECT_TRUE (file->hasTagName (SettingsFile::rootTag));
        EXPECT_EQ (file->getStringAttribute ("uiTheme"), "Custom");
        EXPECT_EQ (file->getStringAttribute ("other"), c.other);

        // The next start shows the same thirteen colours.
        Palette::restoreInitialState();
        // The palette was just reset, so matching colours must come from the file.
        applyStartAppearance (SettingsFile::read().get());
        EXPECT_EQ (Palette::currentTheme(), 6);
        EXPECT_EQ (livePalette(), shown);
    }
}

// The whole road through the window: SETTINGS, the editor's buttons clicked
// where a performer clicks them, DONE closing it.
TEST_F (DrawStyleWindow, ButtonsWorkThroughTheWindow)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    SettingsFile::location().deleteFile();
    ASSERT_TRUE (showAndAcceptClicks());
    main->menus.setup.handleSettingsMenuResult (406);
    ASSERT_NE (main->menus.setup.drawStyle.panel, nullptr);
    test::runMessageLoopFor (100);

    // Turns a child's centre into the main component's coordinates, which the click on the window
    // expects.
    const auto inMain = [this] (juce::Component& child) {
        return main->getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
    };
    test::peerClick (*main, inMain (*main->menus.setup.drawStyle.panel->startButtons[1]));   // STUDIO
    ASSERT_TRUE (test::runMessageLoopUntil ([] { return Palette::currentTheme() == 6; }, 3000));
    // Fetches STUDIO's own colours for comparison; returning to 6 must then show the same set,
    // kept while another theme was active.
    applyTheme (1);
    const auto studio = livePalette();
    applyTheme (6);
    EXPECT_EQ (livePalette(), studio);

    test::peerClick (*main, inMain (main->menus.setup.drawStyle.panel->doneButton));
    ASSERT_TRUE (closes (*main));
    const auto file = settingsOnDisk();
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getStringAttribute ("uiTheme"), "Custom");
}

// The editor in the Custom theme, over the real window, started from the dark
// theme and from the cream one.
TEST_F (DrawStyleEditor, LooksAsStoredInDarkAndCreamCustomThemes)
{
    TWH_REQUIRE_DISPLAY();
    inDarkAndCreamThemes ([] (int theme) {
        test::MainUnderTest main;
        main.menus.setup.drawStyle.toggleDrawStylePanel();
        // Only the dark run has to be made Custom here; the cream run must already be in theme 6.
        if (theme == 0)
            main.menus.setup.drawStyle.panel->startFromTheme (0);   // BLACK, as Custom
        ASSERT_EQ (Palette::currentTheme(), 6);
        const auto area = main.menus.setup.drawStyle.panel->getBounds();
        const auto reference = "ui/main/references/draw-style-theme" + juce::String (theme) + ".png";
        movePointerAway();
        // Gives a null image when the capture failed or does not cover the panel, instead of
        // comparing a cropped part.
        const auto panelOf = [area] (const juce::Image& shot) {
            return shot.isValid() && shot.getBounds().contains (area) ? shot.getClippedImage (area).createCopy()
                                                                      : juce::Image();
        };
        // Captures until the panel matches, since early frames may be unfinished; the last shot is
        // compared again below to report any difference.
        const auto shot = test::captureUntil (main, { 40, 40 }, [&] (const juce::Image& image) {
            return (bool) test::matchesReference (panelOf (image), reference);
        });
        main.removeFromDesktop();
        EXPECT_TRUE (test::matchesReference (panelOf (shot), reference));
    });
}
