#pragma once

#include "app/SettingsFile.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// Main components built as the program builds them, in the test's own HOME, and
// put on the test display where the screen captures read them.
namespace test
{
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
};
} // namespace test
