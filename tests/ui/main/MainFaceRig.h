#pragma once

#include "platform/AppFolders.h"
#include "ui/windows/PeerMouse.h"
#include "app/SettingsFile.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// Main components built as the program builds them, in the test's own HOME, and
// put on the test display where the screen captures read them.
namespace test
{
// Rows `rows` of a shot of a window; invalid when the shot is invalid or too short.
inline juce::Image rowsOf (const juce::Image& shot, juce::Range<int> rows)
{
    if (! shot.isValid() || shot.getHeight() < rows.getEnd())
        return {};
    return shot.getClippedImage ({ 0, rows.getStart(), shot.getWidth(), rows.getLength() }).createCopy();
}

// A core's clock the test moves, past every start-up step at once instead of
// waiting, or holds still.
struct StartUpClock
{
    double ms = 0.0;
    std::function<double()> source()
    {
        return [this] { return ms; };
    }
};

// The four column sections' open states, as the fold rule sees them.
inline ColumnSections sectionsOf (const MainComponent& main)
{
    return main.column.sections;
}

// A component that counts its paints.
struct PaintCounter final : juce::Component
{
    int paints = 0;
    void paint (juce::Graphics&) override { ++paints; }
};

// What the settings file on disk holds now; nullptr when there is none.
inline std::unique_ptr<juce::XmlElement> settingsOnDisk() { return juce::parseXML (SettingsFile::location()); }

// Writes the MIDI mappings file the main component reads at start.
inline void writeMappingsFile (const juce::String& text)
{
    const auto file = getMidiMappingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (text));
}

// The main component takes clicks again (its timed start-up let them through).
inline bool acceptsClicks (juce::Component& main)
{
    bool self = false, children = false;
    main.getInterceptsMouseClicks (self, children);
    return self && children;
}

// Every case starts from the palette and learn state of a fresh process and
// leaves them so.
class MainFaceTest : public ::testing::Test
{
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }

    static void restore()
    {
        Palette::restoreInitialState();
        midiLearnModeOn = keyAssignModeOn = false;
        learnTargetControl = nullptr;
        learnHasMidiMapping = nullptr;
        learnHasKeyMapping = nullptr;
    }

    // settings.xml with these attributes on its root, for the next main component.
    static void writeSettings (const juce::String& attributes)
    {
        const auto text = "<TarnWickHubSettings " + attributes + "/>";
        SettingsFile::location().getParentDirectory().createDirectory();
        ASSERT_TRUE (SettingsFile::location().replaceWithText (text));
    }

    // The next main component starts in `theme`'s colours (themes 4 and 5 are
    // never stored by name, so through the Custom theme holding them).
    static void startInTheme (int theme)
    {
        applyTheme (theme);
        Palette::initCustom();
        writeSettings ("uiTheme=\"Custom\" customPalette=\"" + Palette::serialiseCustom() + "\"");
        Palette::restoreInitialState();
    }

    // Runs `body` (theme) for the dark theme (0), then the cream theme (5), each
    // from a fresh start in which the next main component starts in that theme,
    // holding the display for the whole of it.
    template <typename Body>
    static void inDarkAndCreamThemes (Body&& body)
    {
        for (const auto theme : { 0, 5 })
        {
            SCOPED_TRACE (theme);
            restore();
            if (theme != 0)
                startInTheme (theme);
            const DisplayTurn turn;
            body (theme);
        }
    }

    // The pointer to the display's far corner, away from any window at (40, 40):
    // no button of ours is hovered and no tooltip opens.
    static void movePointerAway() { juce::Desktop::setMousePosition ({ 1900, 1060 }); }

    // On the display at (40, 40) without a title bar, with the pointer moved off
    // it (no button hovered, no tooltip); true once it shows and has had time to
    // paint.
    static bool showOnDisplay (juce::Component& component)
    {
        movePointerAway();
        component.setTopLeftPosition (40, 40);
        component.setOpaque (true);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        component.toFront (false);
        const auto shown = runMessageLoopUntil ([&] { return component.isShowing(); }, 3000);
        runMessageLoopFor (300);
        return shown;
    }

    // Shows `main` on the display and compares only `area` of what it shows with
    // the stored picture `reference`.
    static void expectAreaMatches (MainComponent& main, juce::Rectangle<int> area, const juce::String& reference)
    {
        const auto cut = [area] (const juce::Image& shot) {
            return shot.isValid() && shot.getBounds().contains (area) ? shot.getClippedImage (area).createCopy()
                                                                      : juce::Image();
        };
        movePointerAway();
        const auto shot = captureUntil (main, { 40, 40 }, [&] (const juce::Image& image) {
            return (bool) matchesReference (cut (image), reference);
        });
        main.removeFromDesktop();
        EXPECT_TRUE (matchesReference (cut (shot), reference));
    }

    // A main component started in theme 0, then in theme 5, on the display: rows
    // `rows` of what it shows match tests/<referenceStem><theme>.png. `prepare`
    // sets each component up before it is shown.
    static void expectRowsMatchInBothThemes (juce::Range<int> rows, const juce::String& referenceStem,
                                             const std::function<void (MainComponent&)>& prepare = {})
    {
        for (const auto theme : { 0, 5 })
        {
            SCOPED_TRACE (theme);
            restore();
            if (theme != 0)
                startInTheme (theme);
            const DisplayTurn turn;
            test::MainUnderTest main;
            if (prepare)
                prepare (main);
            const auto reference = referenceStem + juce::String (theme) + ".png";
            movePointerAway();
            const auto shot = captureUntil (main, { 40, 40 }, [&] (const juce::Image& image) {
                return (bool) matchesReference (rowsOf (image, rows), reference);
            });
            main.removeFromDesktop();
            EXPECT_TRUE (matchesReference (rowsOf (shot, rows), reference));
        }
    }
};

// A press and release through the window's peer on a placed control that is on
// top; a control of no size (EXT IN) or under an open drawer is reached through
// its own click, as menus reach it.
inline void clickAsPerformer (juce::Button& button)
{
    auto* top = button.getTopLevelComponent();
    const auto centre = top->getLocalPoint (&button, button.getLocalBounds().getCentre());
    if (button.getWidth() > 0 && top->getComponentAt (centre) == &button)
        peerClick (button, button.getLocalBounds().getCentre().toFloat());
    else
    {
        button.triggerClick();
        EXPECT_TRUE (runPostedMessages());
    }
}

// The core's clock of a ready main component: the high-resolution counter,
// rewound a long way while the component is built (so the start-up it begins
// then is over at the first look after), or held where a test holds it.
struct ReadyClock
{
    double rewoundMs = 0.0;
    std::optional<double> heldMs;

    double now() const { return heldMs ? *heldMs : juce::Time::getMillisecondCounterHiRes() - rewoundMs; }
};

// One main component for the case, on the display once shown, past its 2.5 s
// start-up guard (and every other start-up step).
class ReadyMainFaceTest : public MainFaceTest
{
protected:
    void SetUp() override
    {
        MainFaceTest::SetUp();
        main = makeMain();
    }

    std::unique_ptr<MainComponent> makeMain()
    {
        clock->rewoundMs = 1.0e7;
        auto made = std::make_unique<test::MainUnderTest> (StationTable(), [c = clock] { return c->now(); });
        clock->rewoundMs = 0.0;
        return made;
    }

    // The clock stands still at `ms` until held elsewhere or let go.
    void holdClockAt (double ms) { clock->heldMs = ms; }
    void letClockRun() { clock->heldMs.reset(); }

    void TearDown() override
    {
        if (main != nullptr && main->isOnDesktop())
            main->removeFromDesktop();
        main.reset();
        MainFaceTest::TearDown();
    }

    // True once it shows and takes clicks.
    bool showAndAcceptClicks()
    {
        if (! showOnDisplay (*main))
            return false;
        return runMessageLoopUntil ([this] {
            bool self = false, children = false;
            main->getInterceptsMouseClicks (self, children);
            return self && children;
        });
    }

    // Shared with the core's clock, which a component may read until it goes.
    std::shared_ptr<ReadyClock> clock = std::make_shared<ReadyClock>();
    std::unique_ptr<MainComponent> main;
};
}   // namespace test
