// The notices in the window: a band of their own on either face that no
// control lies under, every word of a plate drawn inside it and none cut, the
// newest that stand side by side shown while the others wait, each going by
// itself after its reading time on screen or at once by its cross; and, as the
// X server shows them, the plates on both faces in the dark and the cream theme.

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

// What a start with four damaged files tells: the stations file's notice is
// long, with a path too long for one line.
void postStartUp (Notices& notices)
{
    const juce::String folder = "/home/dub/.config/Tarn Wick/a-folder-name-far-too-long-for-one-line-of-any-plate-"
                                "on-the-compact-player-or-the-full-control-face";
    notices.post ("Stations file not fully used",
                  "\"stations.xml\" in " + folder + ": station 1's stream address is not an http:// or https:// "
                                                    "address; its built-in one stays; station 2's stream address is not an http:// or https:// "
                                                    "address; its built-in one stays; station 3's stream address is not an http:// or https:// "
                                                    "address; its built-in one stays.");
    notices.post ("Settings file not used", "\"settings.xml\" in " + folder + ": its root element is not "
                                                                              "TarnWickHubSettings. Kept beside it as \"settings.xml.refused-1\"; the defaults are used.");
    notices.post ("Mapping file not used", "\"midi_mappings.xml\": its root element is not TarnWickHubMidi. Kept "
                                           "beside it as \"midi_mappings.xml.refused-1\"; the defaults are used.");
    notices.post ("Sample-pad file not used", "\"sample_pads.xml\": its root element is not TarnWickHubSamplePads. "
                                              "Kept beside it as \"sample_pads.xml.refused-1\"; the defaults are used.");
}

bool stripShows (MainComponent& main, size_t plates)
{
    return test::runMessageLoopUntil (
        [&] { return main.noticeStrip.isVisible() && main.noticeStrip.shownNotices().size() == plates; });
}

// What a performer plays on the face that shows: on the compact player all of
// it; on the full-control face every visible child of the window but the
// notices and the learn's overlay, which lies over everything and takes no
// click but a learn's.
std::vector<juce::Component*> faceControls (MainComponent& main)
{
    if (main.compact.coversFace())
        return { main.compact.player.get() };
    std::vector<juce::Component*> controls;
    for (auto* child : main.getChildren())
        if (child->isVisible() && child != &main.noticeStrip && child != &main.learnOverlay)
            controls.push_back (child);
    return controls;
}

// Non-blank characters, which is all a reader sees of a text's letters.
juce::String lettersOf (const juce::String& text) { return text.removeCharacters (" \n\r\t"); }

juce::String lettersOf (const juce::GlyphArrangement& words)
{
    juce::String letters;
    for (const auto& glyph : words)
        if (! glyph.isWhitespace())
            letters << juce::String::charToString (glyph.getCharacter());
    return letters;
}

using NoticeStripTest = test::MainFaceTest;
}   // namespace

// Four notices on each face as a performer meets them: the band they take
// holds them whole, and no control of the face lies under it.
TEST_F (NoticeStripTest, NoNoticeCoversAControlOnEitherFace)
{
    struct Case
    {
        const char* name;
        std::function<void (MainComponent&)> arrange;
        size_t plates;
    };
    const Case cases[] = {
        { "full face, sections folded", [] (MainComponent&) {}, 2 },
        { "two decks, equaliser and siren open",
          [] (MainComponent& main) {
              main.singleDeckView = false;
              main.applyDeckView();
              main.applySectionRule (ColumnSection::equaliser, true);
              main.applySectionRule (ColumnSection::siren, true);
          },
          2 },
        { "compact player",
          [] (MainComponent& main) {
              main.setCompactMode (true);
              main.setSize (CompactPlayerComponent::width, main.compact.windowHeight());
          },
          1 },
        { "compact player with its crossover, pads and playlist",
          [] (MainComponent& main) {
              main.setCompactMode (true);
              main.compact.player->crossoverPadsButton.triggerClick();
              main.compact.player->listButton.triggerClick();
              ASSERT_TRUE (test::runPostedMessages());
              main.setSize (CompactPlayerComponent::width, main.compact.windowHeight());
          },
          1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        test::MainUnderTest main;
        c.arrange (main);
        postStartUp (main.core.notices);
        ASSERT_TRUE (stripShows (main, c.plates));
        if (main.compact.coversFace())
        {
            // The window grew by the band: the player keeps its height.
            main.setSize (CompactPlayerComponent::width, main.compact.windowHeight());
            EXPECT_EQ (main.compact.player->getBounds(),
                       juce::Rectangle<int> (0, 0, CompactPlayerComponent::width, main.compact.player->getCompactHeight()));
        }

        const auto& strip = main.noticeStrip;
        const auto band = strip.getBounds();
        EXPECT_TRUE (main.getLocalBounds().contains (band)) << band.toString();
        EXPECT_GE (band.getHeight(), strip.heightFor (band.getWidth()));
        EXPECT_EQ (strip.waitingCount(), 4 - (int) c.plates);
        for (auto* control : faceControls (main))
            EXPECT_FALSE (control->getBounds().intersects (band))
                << control->getName() << " " << control->getComponentID() << " at " << control->getBounds().toString()
                << " under the notices at " << band.toString();
    }
}

// Whatever the width, each plate draws every letter of its title and its detail
// (no "...", nothing squeezed out), all of them inside the plate and clear of
// its cross: a long path breaks onto the next line.
TEST_F (NoticeStripTest, EveryWordOfAPlateIsDrawnInsideIt)
{
    for (const auto width : { 300, 454, 1424, 1904 })
    {
        SCOPED_TRACE (width);
        Notices notices;
        NoticeStrip strip (notices, [] { return 0.0; });
        postStartUp (notices);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return strip.heightFor (width) > 0; }));
        strip.setBounds (0, 0, width, strip.heightFor (width));

        const auto shown = strip.shownNotices();
        ASSERT_EQ (shown.size(), (size_t) NoticeStrip::platesAbreast (width));
        for (int i = 0; i < (int) shown.size(); ++i)
        {
            SCOPED_TRACE (shown[(size_t) i].title);
            const auto plate = strip.plateArea (i);
            EXPECT_TRUE (strip.getLocalBounds().contains (plate));
            const auto words = plate.withTrimmedRight (strip.closeArea (i).getWidth() + 4);
            for (const auto* arrangement : { &strip.titleWords (i), &strip.detailWords (i) })
                for (const auto& glyph : *arrangement)
                {
                    if (! glyph.isWhitespace())
                    {
                        EXPECT_TRUE (words.toFloat().contains (glyph.getBounds()))
                            << juce::String::charToString (glyph.getCharacter()) << " at " << glyph.getBounds().toString();
                    }
                }
            const auto newest = i + 1 == (int) shown.size();
            const auto suffix = newest && strip.waitingCount() > 0
                                    ? "(" + juce::String (strip.waitingCount()) + "morewaiting)"
                                    : juce::String();
            EXPECT_EQ (lettersOf (strip.titleWords (i)), lettersOf (shown[(size_t) i].title) + suffix);
            EXPECT_EQ (lettersOf (strip.detailWords (i)), lettersOf (shown[(size_t) i].detail));
        }
    }
}

// What was told before the window was built shows once it is; a notice posted
// while it shows arrives through the message loop, on either face.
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

    main.core.notices.post ("Session not saved", "told after");
    ASSERT_TRUE (stripShows (main, 2));
    main.setCompactMode (true);
    main.setSize (CompactPlayerComponent::width, main.compact.windowHeight());
    ASSERT_TRUE (main.compact.coversFace());
    ASSERT_TRUE (stripShows (main, 1));
    EXPECT_EQ (main.noticeStrip.shownNotices()[0].title, "Session not saved");
    EXPECT_EQ (main.noticeStrip.waitingCount(), 1);
}

// As the X server shows them: two plates on the full-control face, then the
// newest under the compact player, in the dark and the cream theme.
TEST_F (NoticeStripTest, PlatesMatchTheReferencesOnBothFacesInTheDarkAndTheCreamTheme)
{
    inDarkAndCreamThemes ([&] (int theme) {
        test::MainUnderTest main;
        postTwo (main.core.notices);
        ASSERT_TRUE (stripShows (main, 2));
        expectAreaMatches (main, main.noticeStrip.getBounds(), "ui/main/references/notices-full-theme" + juce::String (theme) + ".png");

        main.setCompactMode (true);
        main.setSize (CompactPlayerComponent::width, main.compact.windowHeight());
        ASSERT_TRUE (stripShows (main, 1));
        expectAreaMatches (main, main.noticeStrip.getBounds(), "ui/main/references/notices-compact-theme" + juce::String (theme) + ".png");
    });
}

namespace
{
using NoticeStripOnScreen = test::ReadyMainFaceTest;
}

// The cross closes its own notice, clicked as a performer clicks; the face
// beside a plate and above the band takes its clicks as if nothing were there.
TEST_F (NoticeStripOnScreen, TheCrossClosesItsNoticeAndTheFaceKeepsItsClicks)
{
    const test::DisplayTurn turn;
    postTwo (main->core.notices);
    ASSERT_TRUE (stripShows (*main, 2));
    ASSERT_TRUE (showAndAcceptClicks());
    auto& strip = main->noticeStrip;

    const auto area = strip.getBounds();
    EXPECT_EQ (main->getComponentAt (area.getPosition() + strip.plateArea (0).getCentre()), &strip);
    // Beside the plates, above the band and in the gap between two plates: the face.
    const auto between = area.getPosition() + juce::Point<int> (strip.plateArea (0).getRight() + NoticeStrip::gap / 2, area.getHeight() / 2);
    for (const auto outside : { juce::Point<int> (area.getX() - 2, area.getCentreY()),
                                juce::Point<int> (area.getCentreX(), area.getY() - 2), between })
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

// Left alone, the shown notices go once they have been on screen for their
// reading time, on the program's clock; the one that waited then shows and gets
// all of its own time from that moment; with the last gone the playlist has its
// room back.
TEST_F (NoticeStripOnScreen, ANoticeGoesByItselfAfterItsReadingTimeOnScreen)
{
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    const auto playlistAlone = main->playlistPanel->getHeight();
    const auto start = clock->now();
    holdClockAt (start);
    postTwo (main->core.notices);
    main->core.notices.post ("Sample pads not saved", "\"sample_pads.xml\" has a folder in its place.");
    ASSERT_TRUE (stripShows (*main, 2));
    auto& strip = main->noticeStrip;
    const auto shown = strip.shownNotices();
    EXPECT_EQ (shown[1].title, "Sample pads not saved");
    EXPECT_LT (main->playlistPanel->getHeight(), playlistAlone);

    const auto readingOf = [] (const Notices::Notice& n) { return NoticeStrip::readingTimeMs (n); };
    const auto first = std::min (readingOf (shown[0]), readingOf (shown[1]));
    const auto last = std::max (readingOf (shown[0]), readingOf (shown[1]));
    holdClockAt (start + first - 100.0);
    test::runMessageLoopFor (4 * NoticeStrip::checkIntervalMs);
    EXPECT_EQ (main->core.notices.current().size(), 3u);

    holdClockAt (start + last + 1.0);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main->core.notices.current().size() == 1; }));
    ASSERT_TRUE (stripShows (*main, 1));
    const auto waited = strip.shownNotices()[0];
    EXPECT_EQ (waited.title, "Session not saved");

    const auto shownFrom = start + last + 1.0;
    holdClockAt (shownFrom + readingOf (waited) - 100.0);
    test::runMessageLoopFor (4 * NoticeStrip::checkIntervalMs);
    EXPECT_EQ (main->core.notices.current().size(), 1u);
    holdClockAt (shownFrom + readingOf (waited) + 1.0);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! strip.isVisible(); }));
    EXPECT_TRUE (main->core.notices.current().empty());
    EXPECT_EQ (main->playlistPanel->getHeight(), playlistAlone);
}

// However many words, a notice stays long enough to read and never for ever.
TEST (NoticeStripTimes, ReadingTimeGrowsWithTheWordsWithinBounds)
{
    const auto timeOf = [] (int characters) {
        return NoticeStrip::readingTimeMs ({ 1, "T", juce::String::repeatedString ("x", characters - 1) });
    };
    EXPECT_EQ (timeOf (1), 8000.0);
    EXPECT_EQ (timeOf (200), 12000.0);
    EXPECT_EQ (timeOf (400), 24000.0);
    EXPECT_EQ (timeOf (100000), 40000.0);
}
