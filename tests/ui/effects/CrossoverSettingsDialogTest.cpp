/*
 * Tests the crossover's settings content in two ways: built directly on the panel, and opened as a
 * call-out by a click on SETTINGS in a desktop window. Text typed into a split field goes to the
 * engine, to the panel's split label and to the splitsFollowed callback list, and the tests check
 * the three together. Filter and behaviour buttons are checked against the engine and the
 * controls, then against a second content built from the same state. The last test destroys the
 * panel while an edit is open, so there the order of destruction is the subject.
 */
#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/effects/CrossoverRig.h"
#include "ui/effects/CrossoverSettingsDialog.h"
#include "ui/effects/PanelGestures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace
{
class CrossoverDialogTest : public CrossoverPanelTest
{
protected:
    // The base SetUp leaves splitsFollowed as it was; clearing it lets a test that rebuilds the
    // fixture in a loop count the reports of one row.
    void SetUp() override
    {
        CrossoverPanelTest::SetUp();
        splitsFollowed.clear();
    }

    // The call-out that SETTINGS opens, pressed through the window as a performer
    // does; null when none opened.
    CrossoverSettingsContent* openThroughSettings()
    {
        // Sets the flag and lays the panel out before the click, which is aimed at the centre of
        // the SETTINGS button.
        panel->expanded = true;
        panel->resized();
        host = std::make_unique<test::DesktopHost> (700, 140);
        host->addAndMakeVisible (*panel);
        test::peerClick (panel->settingsButton, panel->settingsButton.getLocalBounds().getCentre().toFloat());
        // The message loop has to run for the box to appear, so this polls until it is showing or
        // the limit passes.
        if (! test::runMessageLoopUntil ([this] { return panel->settingsBox != nullptr && panel->settingsBox->isShowing(); }, 10000))
            return nullptr;
        // The content is taken as the box's first child. The cast gives null for another type, so
        // a caller's one null check covers both failures.
        return dynamic_cast<CrossoverSettingsContent*> (panel->settingsBox->getChildComponent (0));
    }

    // The panel leaves while the window it was added to still exists. The base TearDown then
    // resets a panel pointer that is already empty, and host is empty too in tests that opened no
    // window.
    void TearDown() override
    {
        panel.reset();
        host.reset();
        CrossoverPanelTest::TearDown();
    }

    std::unique_ptr<test::DesktopHost> host;
};
}   // namespace

TEST_F (CrossoverDialogTest, TypedSplitsAreAppliedWhenTheyAreNumbers)
{
    // An empty reported means that the entry is refused and no callback may arrive.
    struct Case
    {
        int split;
        const char* typed;
        float engineHz;
        const char* label;
        std::optional<float> reported;
    };
    // Applied values are held to 20 to 20000 Hz: "30000" ends at 20000 and "5" at 20. Reading
    // stops at the first character that is not part of a number, so "4.5k" counts as 4.5 and is
    // raised to 20, while " 1e4" is 10000. The label drops the fraction that the engine keeps, as
    // with 90.9. Text with no finite number in it leaves the split alone.
    const Case cases[] = {
        { 0, "150", 150.0f, "150", 150.0f },
        { 0, "90.9", 90.9f, "90", 90.9f },
        { 0, "30000", 20000.0f, "20000", 20000.0f },
        { 0, "5", 20.0f, "20", 20.0f },
        { 0, "4.5k", 20.0f, "20", 20.0f },
        { 0, "5000", 5000.0f, "5000", 5000.0f },   // above the 200 Hz split: as typed
        { 2, " 1e4", 10000.0f, "10000", 10000.0f },
        { 0, "abc", 90.0f, "90", std::nullopt },
        { 0, "nan", 90.0f, "90", std::nullopt },
        { 0, "inf", 90.0f, "90", std::nullopt },
        { 0, "", 90.0f, "90", std::nullopt },
        { 1, "Hz", 200.0f, "200", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "split " << c.split << " typed \"" << c.typed << "\"");
        // Each row starts again from the default splits of 90, 200 and 4500 Hz.
        TearDown();
        SetUp();
        // Declared inside the loop, so it is destroyed at the end of the row, before the next
        // TearDown removes the panel it was built on.
        CrossoverSettingsContent content (*panel);
        test::typeInto (content.splitFields[(size_t) c.split], c.typed);

        EXPECT_FLOAT_EQ (crossover->splitFrequencies[(size_t) c.split], c.engineHz);
        EXPECT_EQ (panel->splitLabels[(size_t) c.split].getText(), c.label);
        if (c.reported.has_value())
        {
            // An assertion rather than an expectation, because reading element 0 of an empty
            // vector is undefined.
            ASSERT_EQ (splitsFollowed.size(), 1u);
            EXPECT_EQ (splitsFollowed[0].first, c.split);
            EXPECT_FLOAT_EQ (splitsFollowed[0].second, *c.reported);
        }
        else
        {
            EXPECT_TRUE (splitsFollowed.empty());
        }
        // The field keeps what was typed; the splits not typed into stay.
        EXPECT_EQ (content.splitFields[(size_t) c.split].getText(), c.typed);
        // Also shows that splits do not push each other: 5000 in split 0 leaves split 1 at 200.
        const float defaults[] = { 90.0f, 200.0f, 4500.0f };
        for (int other = 0; other < 3; ++other)
        {
            if (other != c.split)
            {
                EXPECT_EQ (crossover->splitFrequencies[(size_t) other], defaults[other]);
            }
        }
    }
}

TEST_F (CrossoverDialogTest, RetypingTheSameTextAppliesNothing)
{
    CrossoverSettingsContent content (*panel);
    test::typeInto (content.splitFields[1], "300");
    test::typeInto (content.splitFields[1], "300");
    // One report for two edits: the second leaves the text at "300", which is no change.
    EXPECT_EQ (splitsFollowed.size(), 1u);
    EXPECT_EQ (crossover->splitFrequencies[1], 300.0f);
}

TEST_F (CrossoverDialogTest, FilterButtonsAreARadioPairThatEndsAsClicked)
{
    CrossoverSettingsContent content (*panel);
    ASSERT_TRUE (content.firButton.getToggleState());
    test::clickAndWait (content.iirButton);
    EXPECT_FALSE (crossover->firMode);
    EXPECT_FALSE (content.firButton.getToggleState());
    EXPECT_TRUE (content.iirButton.getToggleState());
    // A second click on the chosen button must neither switch it off nor change the mode; a plain
    // toggle would leave the pair with none selected.
    test::clickAndWait (content.iirButton);
    EXPECT_FALSE (crossover->firMode);
    EXPECT_TRUE (content.iirButton.getToggleState());
    test::clickAndWait (content.firButton);
    EXPECT_TRUE (crossover->firMode);
    EXPECT_FALSE (content.iirButton.getToggleState());

    // Built while the first content still exists; it has to take its buttons from the engine's
    // current mode.
    CrossoverSettingsContent reopened (*panel);
    EXPECT_TRUE (reopened.firButton.getToggleState());
    EXPECT_FALSE (reopened.iirButton.getToggleState());
}

TEST_F (CrossoverDialogTest, BehaviourButtonsChangeOnlyWhatLaterClicksDo)
{
    // Two solos at once and a kill on MID's partner HIGH: a state that exclusive solo or the link
    // could be tempted to tidy. Exclusive starts on and the link off, so one click on each
    // reverses both, and the flags must stay as set here.
    crossover->bandSolo[0] = crossover->bandSolo[2] = true;
    crossover->bandKill[3] = true;
    CrossoverSettingsContent content (*panel);
    EXPECT_TRUE (content.exclusiveSoloButton.getToggleState());
    EXPECT_FALSE (content.linkAdjacentButton.getToggleState());
    test::clickAndWait (content.exclusiveSoloButton);
    test::clickAndWait (content.linkAdjacentButton);
    EXPECT_FALSE (controls->exclusiveSolo());
    EXPECT_TRUE (controls->linkAdjacent());
    EXPECT_EQ (engineSolos(), "1010");
    EXPECT_EQ (engineKills(), "0001");

    CrossoverSettingsContent reopened (*panel);
    EXPECT_FALSE (reopened.exclusiveSoloButton.getToggleState());
    EXPECT_TRUE (reopened.linkAdjacentButton.getToggleState());
}

TEST_F (CrossoverDialogTest, SettingsOpensACallOutShowingTheSplitsInEffect)
{
    TWH_REQUIRE_DISPLAY();
    test::DisplayTurn turn;
    crossover->setSplitFrequency (1, 1000.0f);   // a controller moved it; the label still says 200
    auto* content = openThroughSettings();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), CrossoverSettingsContent::width);
    EXPECT_EQ (content->getHeight(), CrossoverSettingsContent::height);
    // The fields show the engine's splits, not the panel's labels, so split 1 reads 1000.
    EXPECT_EQ (content->splitFields[0].getText(), "90");
    EXPECT_EQ (content->splitFields[1].getText(), "1000");
    EXPECT_EQ (content->splitFields[2].getText(), "4500");
    // The box points at SETTINGS.
    const auto box = panel->settingsBox->getScreenBounds();
    // getConstrainedPoint gives the point of the box nearest to the centre of SETTINGS. The first
    // check keeps that point within a box width of the box's centre; the second keeps the gap from
    // it to the button's centre below 40.
    EXPECT_LT (box.getCentre().getDistanceFrom (box.getConstrainedPoint (panel->settingsButton.getScreenBounds().getCentre())),
               box.getWidth());
    EXPECT_LT (box.getConstrainedPoint (panel->settingsButton.getScreenBounds().getCentre())
                   .getDistanceFrom (panel->settingsButton.getScreenBounds().getCentre()),
               40);

    // The panel's label already says 200 while the engine is at 1000. The entry must therefore be
    // applied and reported, which a comparison with the label would prevent.
    test::typeInto (content->splitFields[1], "200");
    EXPECT_EQ (crossover->splitFrequencies[1], 200.0f);
    ASSERT_EQ (splitsFollowed.size(), 1u);
    EXPECT_EQ (splitsFollowed[0], std::make_pair (1, 200.0f));

    // Staying open while the performer works in it.
    test::runMessageLoopFor (500);
    EXPECT_TRUE (panel->settingsBox != nullptr && panel->settingsBox->isShowing());
}

TEST_F (CrossoverDialogTest, AnEditCommittedAfterThePanelIsGoneTouchesNothing)
{
    TWH_REQUIRE_DISPLAY();
    test::DisplayTurn turn;
    auto* content = openThroughSettings();
    ASSERT_NE (content, nullptr);
    // SafePointers turn null when their component is deleted, so the test can watch the content
    // and box go without owning them.
    juce::Component::SafePointer<CrossoverSettingsContent> dialog (content);
    juce::Component::SafePointer<juce::CallOutBox> box (panel->settingsBox);
    auto& field = content->splitFields[0];
    field.showEditor();
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    // Puts the text in the open editor without a change message; nothing is committed yet.
    field.getCurrentTextEditor()->setText ("150", false);

    // Quitting: the panel goes first, with a field still in edit.
    panel.reset();
    // The box has to be gone or hidden as soon as the panel is, before the message loop runs
    // again.
    EXPECT_FALSE (box != nullptr && box->isVisible());
    // field is a reference into the content, so the lines below are valid only while the content
    // still exists.
    ASSERT_NE (dialog, nullptr);
    field.hideEditor (false);   // the lost focus commits the edit
    // Synchronous notifications run the button handlers now, with the panel already destroyed.
    dialog->iirButton.setToggleState (true, juce::sendNotificationSync);
    dialog->exclusiveSoloButton.setToggleState (false, juce::sendNotificationSync);

    // The content and box are deleted later, from the message loop, so the loop has to run until
    // both pointers are null.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return dialog == nullptr && box == nullptr; }, 10000));
    // The engine belongs to the fixture and outlives the panel, so it can still be read: the typed
    // 150, the IIR choice and the report must all be missing.
    EXPECT_EQ (crossover->splitFrequencies[0], 90.0f);
    EXPECT_TRUE (crossover->firMode);
    EXPECT_TRUE (splitsFollowed.empty());
}
