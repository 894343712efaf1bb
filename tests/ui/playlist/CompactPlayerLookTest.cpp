/*
 * Compares whole faces of the compact player with stored pictures, sends real window presses to
 * its controls, and checks the scrolling title painter on a bare image. The picture tests bring a
 * fresh rig to a fixed state by alternating audio blocks with timer ticks, so no wall clock
 * decides what is drawn. The press test puts the player on the desktop, because only then has it a
 * peer to receive events. The painter test needs no player: it reads back which pixel columns hold
 * ink.
 */
#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "ui/look/LookProbe.h"
#include "ui/playlist/CompactPlayerPainters.h"
#include "ui/playlist/CompactPlayerRig.h"
#include "ui/playlist/PlaylistPanel.h"

#include "support/PeerInput.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

namespace
{
// Builds the path from face and theme: "playing" and 5 give
// "ui/playlist/references/compact-playing-theme5.png".
juce::String reference (const char* face, int theme)
{
    return "ui/playlist/references/compact-" + juce::String (face) + "-theme" + juce::String (theme) + ".png";
}

// Deck 1 two seconds into "Zion Gate Dub Plate" (in the folder "Dub Plates"),
// the volume at 80 %, the siren sweeping: everything the smallest face shows,
// at fixed values.
void playScene (test::CompactPlayerRig& rig)
{
    // The deck file is written into this folder by loadDeck1, so the folder has to exist first.
    test::homeFile ("Dub Plates").createDirectory();
    // Thirty seconds of tone outlast the part played below, so the deck is still running when the
    // picture is taken.
    rig.loadDeck1 ("Dub Plates/Zion Gate Dub Plate", 30.0);
    rig.engine->deck1Player.play();
    rig.engine->masterGain = 0.8f;
    rig.engine->siren.setTrigger (true);
    // Each round renders four blocks and then ticks once, so the face follows the sound in small
    // steps, as on a running player, instead of seeing one jump after 192 blocks.
    for (int i = 0; i < 48; ++i)
    {
        rig.render (4);
        rig.tick();
    }
}

// A press with modifiers, handed to the window's peer as the window system would.
void pressThroughPeer (juce::Component& target, juce::Point<int> at, juce::ModifierKeys mods)
{
    // A component has a peer only while it, or a parent, is on the desktop. The ASSERT leaves just
    // this helper, so the calling test carries on after a failure.
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto inPeer = peer->getComponent().getLocalPoint (&target, at).toFloat();
    // Three events make one click: the pointer arrives with no button, presses, and releases. Ctrl
    // and the like stay set in all three, since only the mouse buttons are taken out.
    for (const auto buttons : { mods.withoutMouseButtons(), mods, mods.withoutMouseButtons() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}
}   // namespace

using CompactPlayerLook = test::LookTest;

TEST_F (CompactPlayerLook, FacesMatchTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        const test::DisplayTurn turn;
        {
            // Each face gets a rig of its own, so playback position, clock and notices do not
            // carry over from the previous picture.
            test::CompactPlayerRig rig;
            playScene (rig);
            EXPECT_TRUE (test::showsAsReference (*rig.player, reference ("playing", theme)));
        }
        {
            test::CompactPlayerRig rig;
            rig.engine->radioMode = true;
            rig.player->switchingNotice = "Scratch Radio unavailable - switching to Real Roots Radio";
            // The deadline is counted on the rig's own clock, which moves only with tick, so a
            // slow machine cannot make the notice run out early.
            rig.player->switchingNoticeUntil = rig.nowMs + 6500.0;
            rig.tick (3);
            EXPECT_TRUE (test::showsAsReference (*rig.player, reference ("radio", theme)));
        }
        {
            test::CompactPlayerRig rig;
            PlaylistPanel panel (&rig.engine->deck1Player, &rig.engine->deck2Player);
            rig.player->crossoverPadsButton.onClick();
            rig.player->setPlaylistPanel (&panel);
            // 635 is the height with both the section and the playlist open. The rig only records
            // wanted heights, so it is set here.
            rig.player->setSize (470, 635);
            rig.core->crossover.setKillFlag (1, true);
            playScene (rig);
            EXPECT_TRUE (test::showsAsReference (*rig.player, reference ("sections", theme)));
            // The panel is destroyed before the rig, being declared after it, so the player has to
            // let go of it first.
            rig.player->setPlaylistPanel (nullptr);
        }
    }
}

// Presses through the window's peer: the volume bar takes a press beside it,
// SIREN holds the gate while held, and Ctrl with the left button on a pad
// plays it like a plain click.
TEST_F (CompactPlayerLook, PressesThroughTheWindowReachTheBarsAndButtons)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    auto& e = *rig.engine;
    ASSERT_TRUE (e.samplePads.loadPad (2, test::writePadFile ("pad.wav", test::levels ({ 0.25f, 0.25f }, 48000))));
    // The pads belong to the section, so it must be open before one of them can be pressed.
    p.crossoverPadsButton.onClick();
    p.setSize (470, 395);
    p.addToDesktop (0);
    p.setTopLeftPosition ({ 40, 40 });
    p.setVisible (true);

    e.masterGain = 1.0f;
    const auto v = p.volume.area;
    // The press lands halfway along the bar but 5 px above it. Starting from a gain of 1.0, a
    // result of 0.5 shows both that the margin counts as the bar and that x sets the value.
    test::mouseDownThroughPeer (p, { v.getX() + v.getWidth() / 2, v.getY() - 5 });
    test::mouseUpThroughPeer (p, { v.getX() + v.getWidth() / 2, v.getY() - 5 });
    EXPECT_NEAR (e.masterGain.load(), 0.5f, 0.01f);

    const auto siren = p.gestures.sirenButton.getBounds().getCentre();
    test::mouseDownThroughPeer (p, siren);
    EXPECT_TRUE (e.siren.trigger.load());
    test::mouseUpThroughPeer (p, siren);
    EXPECT_FALSE (e.siren.trigger.load());

    pressThroughPeer (p, p.section.padButtons[2]->getBounds().getCentre(),
                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE (e.samplePads.pads[2].playing.load());
    p.removeFromDesktop();
}

// Two copies of a title too wide for its row, 50 px apart.
TEST (CompactPlayerPainters, AWideTitleRepeatsFiftyPixelsAfterItsEnd)
{
    const juce::String title = "A title far wider than the little row that has to show it";
    const juce::Rectangle<int> row (0, 0, 200, 18);
    const float period = CompactPlayerPainters::marqueePeriod (title);
    // The period is the text width plus the 50 px gap. The text alone has to be wider than the 200
    // px row, or the arithmetic below would not describe a scrolling title.
    ASSERT_GT (period - 50.0f, 200.0f);
    // Marks a column as inked when one of its pixels has an alpha above 60, which passes over
    // faint smoothed edges. The image is 20 px wider than the row, to show whether ink leaks past
    // it.
    const auto paintedColumns = [&] (float offset) {
        juce::Image image (juce::Image::ARGB, 220, 18, true);
        juce::Graphics g (image);
        CompactPlayerPainters::paintMarquee (g, title, row, offset, juce::Colours::white);
        std::vector<bool> columns (220, false);
        for (int x = 0; x < 220; ++x)
            for (int y = 0; y < 18; ++y)
                columns[size_t (x)] = columns[size_t (x)] || image.getPixelAt (x, y).getAlpha() > 60;
        return columns;
    };
    // Scrolled so the first copy ends 40 px into the row: the gap is 50 px, then the second copy.
    const float textWidth = period - 50.0f;
    // Shifted left by its width less 40, the first copy ends at x 40 and the second starts at 40 +
    // 50 = 90.
    const auto columns = paintedColumns (textWidth - 40.0f);
    int lastOfFirst = -1, firstOfSecond = -1;
    for (int x = 0; x < 200; ++x)
    {
        if (! columns[size_t (x)])
            continue;
        // 60 lies inside the gap from 40 to 90, so it separates the copies: the last inked column
        // below it ends the first, the first one from there on starts the second.
        if (x < 60)
            lastOfFirst = x;
        else if (firstOfSecond < 0)
            firstOfSecond = x;
    }
    ASSERT_GE (lastOfFirst, 0);
    ASSERT_GE (firstOfSecond, 0);
    // The tolerance covers blank margins around the outer letters and the alpha threshold, which
    // can each move an edge slightly.
    EXPECT_NEAR (firstOfSecond - lastOfFirst, 50, 4);
    for (int x = 200; x < 220; ++x)
        EXPECT_FALSE (columns[size_t (x)]) << "clipped to the row at " << x;
}
