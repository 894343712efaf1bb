// The folded sections' controls painted ahead on the full-control face at
// 1440 x 800, painted through the component tree as the window paints it: the
// steps leave the window and every control as they were, wait while a mouse
// button is down, stop when done, and each first open then draws no knob picture
// (nor, for the siren, any picture of its own face).
#include "support/RepaintRecorder.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/KeptPictures.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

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

struct RecordedFace
{
    RecordedFace()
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
}   // namespace

TEST (MainBuildAhead, StepsLeaveTheFaceAsItWasAndStopThenEveryFirstOpenDrawsNoKnobPicture)
{
    RecordedFace face;
    auto& main = face.main;
    const std::vector<std::pair<ColumnSection, juce::Component*>> sections {
        { ColumnSection::siren, main.sirenPanel.get() },
        { ColumnSection::equaliser, main.eqPanel.get() },
        { ColumnSection::delayReverb, main.delayPanel.get() },
        { ColumnSection::delayReverb, main.reverbPanel.get() },
        { ColumnSection::crossover, main.crossoverPanel.get() },
    };
    std::vector<std::map<const juce::Component*, juce::Rectangle<int>>> places;
    for (const auto& [section, panel] : sections)
        places.push_back (placesWithin (*panel));
    const auto shown = face.window.picture().createCopy();

    int steps = 0;
    while (main.buildAhead.isRunning() && steps < 1000)
    {
        main.buildAhead.timerCallback();
        ++steps;
        // A click between two steps finds every control where the face shows it.
        for (size_t i = 0; i < sections.size(); ++i)
            ASSERT_EQ (placesWithin (*sections[i].second), places[i]) << "step " << steps << ", panel " << i;
    }
    face.window.paintPending();
    EXPECT_EQ (test::countDifferentPixels (face.window.picture(), shown), 0);
    EXPECT_FALSE (main.buildAhead.isRunning());
    EXPECT_GT (main.buildAhead.controlsPainted(), 0);

    for (const auto& [section, panel] : sections)
    {
        SCOPED_TRACE (panel->getName() + " " + juce::String ((int) section));
        const auto before = knobPicturesDrawn();
        const auto layersBefore = KeptLayer::picturesDrawn();
        const std::array<PlayerPanel*, 2> decks { main.deck1Panel.get(), main.deck2Panel.get() };
        const std::array<juce::Rectangle<int>, 2> deckSizes { decks[0]->getLocalBounds(), decks[1]->getLocalBounds() };
        main.applySectionRule (section, true);
        face.window.paintPending();
        EXPECT_EQ (knobPicturesDrawn(), before);
        // The siren's own face (its surface, the scope's glass) was drawn ahead
        // too; only a shown deck the open shrinks draws its face again.
        if (section == ColumnSection::siren)
        {
            std::uint64_t decksShrunk = 0;
            for (size_t i = 0; i < decks.size(); ++i)
                if (decks[i]->isShowing() && decks[i]->getLocalBounds() != deckSizes[i])
                    ++decksShrunk;
            EXPECT_EQ (KeptLayer::picturesDrawn() - layersBefore, decksShrunk);
        }
        EXPECT_EQ (test::countDifferentPixels (face.window.picture(), face.window.freshPicture()), 0);
    }
}

TEST (MainBuildAhead, WaitsWhileAMouseButtonIsDownAndLeavesASectionOpenedMeanwhileAlone)
{
    RecordedFace face;
    auto& buildAhead = face.main.buildAhead;
    while (buildAhead.isRunning() && buildAhead.controlsPainted() == 0)
        buildAhead.timerCallback();
    const auto painted = buildAhead.controlsPainted();
    ASSERT_GT (painted, 0);

    const auto modifiers = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    buildAhead.timerCallback();
    juce::ModifierKeys::currentModifiers = modifiers;
    EXPECT_EQ (buildAhead.controlsPainted(), painted);
    EXPECT_TRUE (buildAhead.isRunning());

    // Opened in the middle: its controls have their room and are drawn by the
    // open itself; the steps that are left leave them there.
    face.openSiren();
    const auto places = placesWithin (*face.main.sirenPanel);
    while (buildAhead.isRunning())
        buildAhead.timerCallback();
    EXPECT_EQ (placesWithin (*face.main.sirenPanel), places);
    face.window.paintPending();
    EXPECT_EQ (test::countDifferentPixels (face.window.picture(), face.window.freshPicture()), 0);
}
