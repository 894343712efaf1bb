// The notices in the window: where the plates go for every size from nothing
// up, and, in a real window as the X server shows it, the plates over the
// full-control face and over the compact player in the dark and the cream
// theme, closed by their cross through the window's peer, leaving every click
// beside them to the face.

#include "ui/main/MainFaceRig.h"
#include "ui/windows/PeerMouse.h"

namespace
{
// Two notices as a failed save and a moved music folder tell them, with paths
// that are the same on every machine.
void postTwo (Notices& notices)
{
    notices.post ("Session not saved", "\"Set 1.twh\" in /home/dub/Sessions is write-protected. Any file that was "
                                       "there is unchanged.");
    notices.post ("Session loaded with 3 files missing",
                  "\"Set 1\" names 3 files that are not there: deck 1 \"Zion Gate.wav\", playlist \"Dub Plate.wav\", "
                  "playlist \"awake.flac\". A deck whose file is missing is left empty. Playlist tracks stay in their "
                  "place, marked missing, and are passed over.");
}

bool stripShows (MainComponent& main, size_t plates)
{
    return test::runMessageLoopUntil (
        [&] { return main.noticeStrip.isVisible() && main.noticeStrip.shownNotices().size() == plates; });
}

using NoticeStripTest = test::MainFaceTest;

struct PlaceCase
{
    const char* what;
    juce::Rectangle<int> window;
    int notices, plates;
    juce::Rectangle<int> strip;
};
}   // namespace

// Centred at the bottom, at most 640 wide, as many plates as fit in half the
// window (the newest), always one while there is a notice, none without.
TEST (NoticeStripPlace, PlatesSitAtTheBottomAndTakeAtMostHalfTheWindow)
{
    const PlaceCase cases[] = {
        { "no notice", { 0, 0, 1440, 800 }, 0, 0, {} },
        { "one on the full face", { 0, 0, 1440, 800 }, 1, 1, { 400, 714, 640, 78 } },
        { "six on the full face: four fit", { 0, 0, 1440, 800 }, 6, 4, { 400, 462, 640, 330 } },
        { "three on the compact player: one fits", { 0, 0, 470, 278 }, 3, 1, { 8, 192, 454, 78 } },
        { "a window of nothing", { 0, 0, 0, 0 }, 2, 1, { 0, -86, 0, 78 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (NoticeStrip::platesThatFit (c.window, c.notices), c.plates);
        EXPECT_EQ (NoticeStrip::stripArea (c.window, c.notices), c.strip);
    }
}

// What was told before the window was built shows once it is; a notice posted
// while it shows arrives through the message loop; the strip stands over both
// faces and their learn marks.
TEST_F (NoticeStripTest, NoticesToldBeforeAndAfterTheWindowShowOnBothFaces)
{
    {
        Notices earlier;   // what earlier tests of this process told goes there
        const ProgramNotices drain (earlier);
    }
    tellPerformer ("Settings file not used", "told before the window");
    test::MainUnderTest main;
    ASSERT_TRUE (stripShows (main, 1));
    EXPECT_EQ (main.noticeStrip.shownNotices()[0].detail, "told before the window");
    const auto above = [&main] (juce::Component& other) {
        return main.getIndexOfChildComponent (&main.noticeStrip) > main.getIndexOfChildComponent (&other);
    };
    EXPECT_TRUE (above (main.learnOverlay));

    main.core.notices.post ("Session not saved", "told after");
    ASSERT_TRUE (stripShows (main, 2));
    main.setCompactMode (true);
    main.setSize (470, 278);
    ASSERT_TRUE (main.compact.coversFace());
    EXPECT_TRUE (above (*main.compact.player));
    ASSERT_TRUE (stripShows (main, 1));
    EXPECT_EQ (main.noticeStrip.shownNotices()[0].title, "Session not saved");
    EXPECT_EQ (main.noticeStrip.waitingAbove(), 1);
}

// As the X server shows them: two plates over the full-control face, then the
// newest over the compact player, in the dark and the cream theme.
TEST_F (NoticeStripTest, PlatesMatchTheReferencesOnBothFacesInTheDarkAndTheCreamTheme)
{
    inDarkAndCreamThemes ([&] (int theme) {
        test::MainUnderTest main;
        postTwo (main.core.notices);
        ASSERT_TRUE (stripShows (main, 2));
        expectAreaMatches (main, main.noticeStrip.getBounds(), "ui/main/references/notices-full-theme" + juce::String (theme) + ".png");

        main.setCompactMode (true);
        main.setSize (470, 278);
        ASSERT_TRUE (stripShows (main, 1));
        expectAreaMatches (main, main.noticeStrip.getBounds(), "ui/main/references/notices-compact-theme" + juce::String (theme) + ".png");
    });
}

// The cross closes its own notice, clicked as a performer clicks; the face
// beside a plate and above the strip takes its clicks as if nothing were there.
using NoticeStripClicks = test::ReadyMainFaceTest;

TEST_F (NoticeStripClicks, TheCrossClosesItsNoticeAndTheFaceKeepsItsClicks)
{
    const test::DisplayTurn turn;
    postTwo (main->core.notices);
    ASSERT_TRUE (stripShows (*main, 2));
    ASSERT_TRUE (showAndAcceptClicks());
    auto& strip = main->noticeStrip;

    const auto area = strip.getBounds();
    EXPECT_EQ (main->getComponentAt (area.getPosition() + strip.plateArea (0).getCentre()), &strip);
    // Beside a plate, above the strip and in the gap between two plates: the face.
    for (const auto outside : { juce::Point<int> (area.getX() - 2, area.getCentreY()),
                                juce::Point<int> (area.getCentreX(), area.getY() - 2),
                                area.getPosition() + juce::Point<int> (area.getWidth() / 2, NoticeStrip::plateHeight + 2) })
        EXPECT_NE (main->getComponentAt (outside), &strip);

    const auto newest = strip.shownNotices()[1].number;
    test::peerClick (strip, strip.closeArea (1).getCentre().toFloat());
    ASSERT_TRUE (stripShows (*main, 1));
    EXPECT_NE (strip.shownNotices()[0].number, newest);
    EXPECT_EQ (main->core.notices.current().size(), 1u);

    // A click on the plate's words closes nothing.
    test::peerClick (strip, strip.plateArea (0).getCentre().toFloat());
    test::runMessageLoopFor (100);
    EXPECT_EQ (main->core.notices.current().size(), 1u);

    test::peerClick (strip, strip.closeArea (0).getCentre().toFloat());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! strip.isVisible(); }));
    EXPECT_TRUE (main->core.notices.current().empty());
    EXPECT_TRUE (strip.getBounds().isEmpty());
}
