#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/Services.h"

// PLAYLIST and "^" move the one playlist panel into the wide drawer and back
// under the decks once the drawer has slid out; clicks outside close it.
namespace
{
class PlaylistDrawerFace : public test::ReadyMainFaceTest
{
protected:
    static void click (juce::Button& button) { test::clickAsPerformer (button); }

    bool slidIn() const
    {
        return test::runMessageLoopUntil ([this] { return main->drawers.playlistDrawer->slidePosition >= 1.0f; });
    }

    bool slidOut() const
    {
        return test::runMessageLoopUntil ([this] { return ! main->drawers.playlistDrawer->isVisible(); });
    }

    bool inDrawer() const { return main->playlistPanel->getParentComponent() == main->drawers.playlistDrawer.get(); }
    bool docked() const { return main->playlistPanel->getParentComponent() == main.get(); }

    // A mouse-down as the global listener sees it, on `component` at its centre.
    static juce::MouseEvent mouseDownOn (juce::Component& component)
    {
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 centre,
                 juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &component,
                 &component,
                 now,
                 centre,
                 now,
                 1,
                 false };
    }
};
}   // namespace

TEST_F (PlaylistDrawerFace, PlaylistAndPopOutMoveThePanelAndBringItBackAfterTheSlide)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;

    click (m.header.playlistButton);
    ASSERT_NE (m.drawers.playlistDrawer, nullptr);
    EXPECT_TRUE (m.drawers.playlistDrawer->targetOpen);
    EXPECT_TRUE (m.column.playlistInDrawer);
    EXPECT_TRUE (inDrawer());
    EXPECT_TRUE (m.playlistPanel->drawerMode);
    EXPECT_TRUE (m.header.playlistButton.getToggleState());
    EXPECT_EQ (m.popOutButton.getButtonText(), "v");
    EXPECT_FALSE (m.drawers.playlistDrawer->isHeaderVisible());
    ASSERT_TRUE (slidIn());
    EXPECT_EQ (m.drawers.playlistDrawer->getRight(), m.getWidth());
    EXPECT_EQ (m.drawers.playlistDrawer->getHeight(), m.getHeight());

    // PLAYLIST again: off at once, the panel stays in the drawer until it has slid out.
    click (m.header.playlistButton);
    EXPECT_FALSE (m.header.playlistButton.getToggleState());
    EXPECT_TRUE (inDrawer());
    ASSERT_TRUE (slidOut());
    EXPECT_TRUE (docked());
    EXPECT_TRUE (m.playlistPanel->isVisible());
    EXPECT_FALSE (m.playlistPanel->drawerMode);
    EXPECT_FALSE (m.column.playlistInDrawer);
    EXPECT_EQ (m.popOutButton.getButtonText(), "^");
    EXPECT_EQ (m.drawers.playlistDrawer->getContent(), nullptr);

    // "^" pops it out, and "^" (now "v") in the drawer brings it back.
    click (m.popOutButton);
    EXPECT_TRUE (m.drawers.playlistDrawer->targetOpen);
    EXPECT_TRUE (m.header.playlistButton.getToggleState());
    ASSERT_TRUE (slidIn());
    click (m.popOutButton);
    EXPECT_FALSE (m.drawers.playlistDrawer->targetOpen);
    EXPECT_FALSE (m.header.playlistButton.getToggleState());
    ASSERT_TRUE (slidOut());
    EXPECT_TRUE (docked());
}

TEST_F (PlaylistDrawerFace, ClicksOutsideCloseItButNeverPlaylistPopOutOrWhileLearning)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    click (m.header.playlistButton);
    ASSERT_TRUE (slidIn());

    // The two buttons that toggle the drawer themselves never count as outside.
    for (auto* own : { static_cast<juce::Component*> (&m.header.playlistButton), static_cast<juce::Component*> (&m.popOutButton) })
    {
        m.drawers.handlePlaylistDismissClick (mouseDownOn (*own));
        EXPECT_TRUE (m.drawers.playlistDrawer->targetOpen);
    }
    // Inside the drawer: stays.
    test::peerClick (*m.drawers.playlistDrawer, { 300.0f, 300.0f });
    EXPECT_TRUE (m.drawers.playlistDrawer->targetOpen);

    // While a learn click is armed nothing closes it.
    for (auto* armed : { &m.core.learn.midiClickArmed, &m.core.learn.keyClickArmed })
    {
        *armed = true;
        test::peerClick (m, { 200.0f, 300.0f });
        EXPECT_TRUE (m.drawers.playlistDrawer->targetOpen);
        *armed = false;
    }

    // A click on the main column: closes at once, PLAYLIST goes off, the panel docks after the slide.
    test::peerClick (m, { 200.0f, 300.0f });
    EXPECT_FALSE (m.drawers.playlistDrawer->targetOpen);
    EXPECT_FALSE (m.header.playlistButton.getToggleState());
    ASSERT_TRUE (slidOut());
    EXPECT_TRUE (docked());
}

// The compact player takes the panel while the drawer holds it: the drawer is
// closed and the panel docked first, and the drawer's late slid-out callback
// leaves the panel where the compact player put it.
TEST_F (PlaylistDrawerFace, CompactPlayerKeepsThePanelTheDrawerHeld)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    click (m.header.playlistButton);
    ASSERT_TRUE (slidIn());

    m.setCompactMode (true);
    EXPECT_FALSE (m.column.playlistInDrawer);
    EXPECT_FALSE (m.drawers.playlistDrawer->targetOpen);
    EXPECT_FALSE (m.header.playlistButton.getToggleState());
    EXPECT_TRUE (docked());
    EXPECT_FALSE (m.playlistPanel->drawerMode);

    // As the compact player takes it.
    ASSERT_NE (m.compact.player, nullptr);
    m.compact.player->addAndMakeVisible (*m.playlistPanel);
    m.column.playlistInCompactPlayer = true;
    ASSERT_TRUE (slidOut());
    EXPECT_EQ (m.playlistPanel->getParentComponent(), m.compact.player.get());

    // No drawer while the compact player holds the panel.
    m.togglePlaylistDrawer();
    EXPECT_FALSE (m.drawers.playlistDrawer->targetOpen);
    EXPECT_FALSE (m.column.playlistInDrawer);
    EXPECT_EQ (m.playlistPanel->getParentComponent(), m.compact.player.get());
}

// A settings drawer that opened while the playlist was in its drawer stays on
// top when the playlist docks under it.
TEST_F (PlaylistDrawerFace, DockedPanelGoesUnderAnOpenSettingsDrawer)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    m.togglePlaylistDrawer();
    ASSERT_TRUE (slidIn());
    m.togglePlaylistDrawer();   // sliding out
    m.toggleMasterDrawer();
    ASSERT_TRUE (slidOut());
    ASSERT_TRUE (test::runMessageLoopUntil ([&m] { return m.drawers.masterDrawer->slidePosition >= 1.0f; }));
    ASSERT_TRUE (docked());
    ASSERT_TRUE (m.playlistPanel->isVisible());

    EXPECT_LT (m.getIndexOfChildComponent (m.playlistPanel.get()), m.getIndexOfChildComponent (m.drawers.masterDrawer.get()));
    EXPECT_EQ (m.getIndexOfChildComponent (m.playlistPanel.get()),
               m.getIndexOfChildComponent (m.deckContainer.get()) + 1);
    EXPECT_LT (m.getIndexOfChildComponent (m.playlistPanel.get()), m.getIndexOfChildComponent (&m.popOutButton));

    // Where the docked panel and the master drawer overlap, the drawer is what shows and takes clicks.
    const auto overlap = m.playlistPanel->getBounds().getIntersection (m.drawers.masterDrawer->getBounds());
    ASSERT_FALSE (overlap.isEmpty());
    auto* hit = m.getComponentAt (overlap.getCentre());
    ASSERT_NE (hit, nullptr);
    EXPECT_TRUE (hit == m.drawers.masterDrawer.get() || m.drawers.masterDrawer->isParentOf (hit));
    // The window shows the drawer's own pixels there, not the panel's.
    m.repaint();
    test::runMessageLoopFor (200);
    const auto probe = overlap.getCentre();
    const auto shot = test::grabFromDisplay (m);
    ASSERT_TRUE (shot.isValid());
    const auto drawn = m.drawers.masterDrawer->createComponentSnapshot (m.drawers.masterDrawer->getLocalBounds());
    const auto expected = drawn.getPixelAt (probe.x - m.drawers.masterDrawer->getX(), probe.y - m.drawers.masterDrawer->getY());
    const auto seen = shot.getPixelAt (probe.x, probe.y);
    const auto distance = std::abs ((int) expected.getRed() - (int) seen.getRed())
                          + std::abs ((int) expected.getGreen() - (int) seen.getGreen())
                          + std::abs ((int) expected.getBlue() - (int) seen.getBlue());
    EXPECT_LE (distance, 24) << expected.toDisplayString (false) << " vs " << seen.toDisplayString (false);
}
