// The folded siren's controls painted ahead on the full-control face at
// 1440 x 800, painted through the component tree as the window paints it: the
// steps leave the window and every control as they were, wait while a mouse
// button is down, stop when done, and the open then draws no knob picture.
#include "support/RepaintRecorder.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
std::uint64_t knobPicturesDrawn()
{
    return dynamic_cast<RudovEzezareLookAndFeel&> (juce::LookAndFeel::getDefaultLookAndFeel()).knobPicturesDrawn();
}

// Where every component of `panel` a click can reach stands, at every depth
// (what lies inside a component without room is out of reach).
std::map<const juce::Component*, juce::Rectangle<int>> placesWithin (const juce::Component& panel)
{
    std::map<const juce::Component*, juce::Rectangle<int>> places;
    for (auto* child : panel.getChildren())
    {
        places[child] = child->getBounds();
        if (! child->getBounds().isEmpty())
            places.merge (placesWithin (*child));
    }
    return places;
}

struct Face
{
    Face()
    {
        main.stopTimer();
        main.setSize (1440, 800);
        window.paintPending();
    }

    void openSiren()
    {
        main.applySectionRule (ColumnSection::siren, true);
        window.paintPending();
    }

    test::MainUnderTest main;
    test::RepaintRecorder window { main };
};
} // namespace

TEST (MainBuildAhead, StepsLeaveTheFaceAsItWasAndStopOnceTheOpenDrawsNoKnobPicture)
{
    Face face;
    auto& siren = *face.main.sirenPanel;
    const auto places = placesWithin (siren);
    const auto shown = face.window.picture().createCopy();

    int steps = 0;
    while (face.main.buildAhead.isRunning() && steps < 1000)
    {
        face.main.buildAhead.timerCallback();
        ++steps;
        // A click between two steps finds every control where the face shows it.
        ASSERT_EQ (placesWithin (siren), places) << "step " << steps;
    }
    face.window.paintPending();
    EXPECT_EQ (test::countDifferentPixels (face.window.picture(), shown), 0);
    EXPECT_FALSE (face.main.buildAhead.isRunning());
    EXPECT_GT (face.main.buildAhead.controlsPainted(), 0);

    const auto before = knobPicturesDrawn();
    face.openSiren();
    EXPECT_EQ (knobPicturesDrawn(), before);
    EXPECT_EQ (test::countDifferentPixels (face.window.picture(), face.window.freshPicture()), 0);
}

TEST (MainBuildAhead, WaitsWhileAMouseButtonIsDownAndLeavesASectionOpenedMeanwhileAlone)
{
    Face face;
    auto& buildAhead = face.main.buildAhead;
    buildAhead.timerCallback();   // the first step: the places are asked for
    const auto painted = buildAhead.controlsPainted();
    ASSERT_GT (painted, 0);

    const auto modifiers = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    buildAhead.timerCallback();
    juce::ModifierKeys::currentModifiers = modifiers;
    EXPECT_EQ (buildAhead.controlsPainted(), painted);
    EXPECT_TRUE (buildAhead.isRunning());

    // Opened in the middle: its controls have their room and are drawn by the
    // open itself; the steps that are left paint nothing and leave them there.
    face.openSiren();
    const auto places = placesWithin (*face.main.sirenPanel);
    while (buildAhead.isRunning())
        buildAhead.timerCallback();
    EXPECT_EQ (buildAhead.controlsPainted(), painted);
    EXPECT_EQ (placesWithin (*face.main.sirenPanel), places);
    face.window.paintPending();
    EXPECT_EQ (test::countDifferentPixels (face.window.picture(), face.window.freshPicture()), 0);
}
