/*
 * Pins down the main window as it stands after construction, then how its layout answers to size,
 * clock visibility and compact mode. Each test builds its own MainUnderTest, and whatever startup
 * reads, such as theme settings or the pad file, has to be written before that object exists.
 * Nothing is clicked here: the tests read component properties and bounds, and change state
 * through direct calls. The pixel positions and theme colours are literal values, so a deliberate
 * change of layout or palette has to be matched here.
 */
#include "ui/main/MainFaceRig.h"

#include "controls/SamplePadsFile.h"
#include "engine/PadRig.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"

#include <optional>

namespace
{
using Header = test::MainFaceTest;
using Colour = std::optional<juce::uint32>;

// Colours are written as ARGB with alpha first, so the leading ff means opaque.
constexpr juce::uint32 green0 = 0xff33dd77;   // the palette's green in theme 0
constexpr juce::uint32 text0 = 0xffe8dcc8;    // the palette's text in theme 0

// One row of the button table. An empty Colour says that the button must have no colour of its own
// for that role, and a null midiParam says that it carries no such property.
struct Expected
{
    juce::TextButton* button;
    const char* text;
    const char* tooltip;
    bool toggles;
    const char* id;
    Colour face, faceOn, textOff, textOn;
    const char* midiParam;
    bool on;
};

void expectColour (const juce::Component& c, int id, Colour expected, const char* which)
{
    SCOPED_TRACE (which);
    // findColour falls back to the look-and-feel when a component has no colour of its own, so its
    // result alone cannot tell an override from a default. Whether the colour was set on the
    // component is therefore checked first, and the value only when one is expected.
    EXPECT_EQ (c.isColourSpecified (id), expected.has_value());
    if (expected.has_value())
    {
        EXPECT_EQ (c.findColour (id).getARGB(), *expected);
    }
}
}   // namespace

TEST_F (Header, EveryControlHasItsTextTooltipFaceColoursAndStartingState)
{
    test::MainUnderTest main;
    // The rows hold addresses of members of `main`, so the table has to come after it. Note the
    // difference between {} and 0x00000000: the "^" button must have a colour set, and that colour
    // is fully transparent, while {} demands that none is set.
    const Expected table[] = {
        { &main.header.playlistButton, "PLAYLIST", "Show/hide the playlist panel", false, "header", {}, {}, {}, {}, "view_playlist", false },
        { &main.header.masterButton, "MASTER", "Show/hide the master output panel (stereo VU meters + master gain)", false, "header", {}, 0xffffffff, {}, {}, nullptr, false },
        { &main.header.initButton, "INIT", "Reset everything to factory defaults (loaded tracks, samples, all settings)", false, "", 0xff1a0808, {}, 0xffcc6655, {}, nullptr, false },
        { &main.popOutButton, "^", "Pop out this section into its own window.", false, "", 0x00000000, 0x00000000, 0xffaaaaaa, 0xffaaaaaa, nullptr, false },
        { &main.header.settingsButton, "SETTINGS", "Settings: Audio, MIDI, Key Assignments, Theme", false, "header", {}, {}, {}, {}, nullptr, false },
        { &main.header.midiLearnButton, "MIDI LEARN", "MIDI Learn: press, then click any knob or button to assign a controller", true, "header", {}, {}, {}, {}, nullptr, false },
        { &main.header.keyAssignButton, "KEY ASSIGN", "Key Assign: press, click any button, then press a keyboard key to assign it", true, "header", {}, {}, {}, {}, nullptr, false },
        { &main.header.micButton, "MIC", "Microphone / External Input settings", true, "header", {}, {}, {}, {}, nullptr, false },
        { &main.header.lineButton, "LINE", "Line / stereo input settings", true, "header", {}, {}, {}, {}, nullptr, false },
        { &main.header.themeButton, "THEME", "UI colour theme", false, "header", {}, {}, 0xff3c7fb8, {}, nullptr, false },
        { &main.header.oneDeckButton, "1 DECK", "Single deck mode - full width player", true, "header", {}, {}, {}, {}, "view_1deck", true },
        { &main.header.twoDecksButton, "2 DECKS", "Two deck mode - side-by-side players for mixing", true, "header", {}, {}, {}, {}, "view_2decks", false },
        { &main.header.vinylStopModeButton, "VINYL STOP MODE", "Vinyl stop mode: STOP button plays a vinyl deceleration effect", true, "", {}, {}, {}, {}, nullptr, true },
        { &main.header.cueDeviceButton, "CUE DEV", "Choose the cue / pre-listen output device.", false, "", {}, {}, {}, {}, nullptr, false },
        { &main.header.extInButton, "EXT IN", "Open the external input panel (mic / line settings).", true, "", {}, {}, {}, {}, nullptr, false },
        { &main.header.recButton, "REC", "Record master output to WAV file (click for options)", true, "header", 0xffcc2020, 0xffcc2020, 0xffaa4444, text0, nullptr, false },
        { &main.header.radioButton, "RADIO", "Switch Deck 1 to internet radio streaming mode", false, "header", green0, green0, green0, 0xff000000, nullptr, false },
        { &main.header.audioSetupButton, "AUDIO SETUP", "Audio device settings", false, "header", {}, {}, 0xff3c7fb8, {}, nullptr, false },
        { &main.header.sessionButton, "SESSION", "Save/Load complete app session (EQ, Crossover, Siren, FX, etc.)", false, "header", 0xff0a0f0a, {}, 0xffff9800, {}, nullptr, false },
    };
    for (const auto& e : table)
    {
        SCOPED_TRACE (e.text);
        auto& b = *e.button;
        EXPECT_EQ (b.getButtonText(), e.text);
        EXPECT_EQ (b.getTooltip(), e.tooltip);
        EXPECT_EQ (b.getClickingTogglesState(), e.toggles);
        EXPECT_EQ (b.getComponentID(), e.id);
        expectColour (b, juce::TextButton::buttonColourId, e.face, "button");
        expectColour (b, juce::TextButton::buttonOnColourId, e.faceOn, "button on");
        expectColour (b, juce::TextButton::textColourOffId, e.textOff, "text off");
        expectColour (b, juce::TextButton::textColourOnId, e.textOn, "text on");
        // A missing property reads as an empty string, so a null midiParam is compared as "".
        EXPECT_EQ (b.getProperties()["midiParam"].toString(), juce::String (e.midiParam != nullptr ? e.midiParam : ""));
        EXPECT_EQ (b.getToggleState(), e.on);
        // "1 DECK" and "2 DECKS" contain DECK and must share group 77, which makes them exclude
        // each other; "CUE DEV" does not match and expects 0, meaning no group.
        EXPECT_EQ (b.getRadioGroupId(), (b.getButtonText().contains ("DECK") ? 77 : 0));
        EXPECT_TRUE (b.isVisible());
        // The header's controls sit on the header; "^" sits on the column.
        EXPECT_EQ (b.getParentComponent(), &b == &main.popOutButton ? static_cast<juce::Component*> (&main) : &main.header);
        // The buttons act on the press, not on the release.
        EXPECT_TRUE (b.getTriggeredOnMouseDown());
    }
    // The table has checked the lit buttons; these lines check that the state behind them agrees,
    // so the header does not start out showing something the engine is not doing.
    EXPECT_TRUE (main.core.gestures.vinylStopMode);
    EXPECT_TRUE (main.engine.vinylStopMode.load());
    EXPECT_TRUE (main.singleDeckView);
}

TEST_F (Header, CueBoxStartsAtCueOffAndTheClockIsHiddenRed)
{
    test::MainUnderTest main;
    auto& box = main.header.cueModeBox;
    // An ASSERT, because the loop below indexes three items.
    ASSERT_EQ (box.getNumItems(), 3);
    // Each pair is the item's text and its id. Ids start at 1 because 0 stands for no selection,
    // so the starting id 1 goes with engine mode 0.
    const std::pair<juce::String, int> items[] = { { "CUE OFF", 1 }, { "SPLIT L/R", 2 }, { "EXT DEVICE", 3 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (box.getItemText (i), items[i].first);
        EXPECT_EQ (box.getItemId (i), items[i].second);
    }
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_EQ (box.getTooltip(), "Cue mode: how the cue / pre-listen bus is routed.");
    EXPECT_EQ (box.getComponentID(), "");
    EXPECT_EQ (main.engine.cueMode.load(), 0);

    const auto& clock = main.header.recordClockLabel;
    // The clock is already a child of the header, but hidden and without text; showing it is
    // enough to give it a place in the row.
    EXPECT_FALSE (clock.isVisible());
    EXPECT_TRUE (clock.getText().isEmpty());
    EXPECT_EQ (clock.getParentComponent(), &main.header);
    EXPECT_EQ (clock.findColour (juce::Label::textColourId).getARGB(), 0xffcc2020u);
    const auto font = clock.getFont();
    // Compares with JUCE's own name for the default monospaced font, so the test does not depend
    // on which font a platform supplies for it.
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
    EXPECT_FLOAT_EQ (font.getHeight(), 10.0f);
    EXPECT_TRUE (font.isBold());
}

TEST_F (Header, RadioTakesTheGreenOfTheThemeInSettingsBeforeTheHeaderIsBuilt)
{
    // Has to be written before the window is built, because the buttons take their colours during
    // construction. Palette entries are name:ARGB pairs ended by a semicolon, so green:ff123456 is
    // expected back as 0xff123456.
    writeSettings ("uiTheme=\"Custom\" customPalette=\"green:ff123456;text:ff654321;\"");
    test::MainUnderTest main;
    EXPECT_EQ (Palette::currentTheme(), 6);
    // Three of the radio button's colours follow the palette's green. The fourth, its text when
    // on, is expected to be black in the button table and is left out here.
    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId, juce::TextButton::textColourOffId })
        EXPECT_EQ (main.header.radioButton.findColour (id).getARGB(), 0xff123456u);
    // The palette's text colour reaches the header too, through the lit text of REC.
    EXPECT_EQ (main.header.recButton.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff654321u);
}

TEST_F (Header, WindowLaysOutTheThreeGroupsAndHidesTheMenuOnlyControls)
{
    test::MainUnderTest main;
    // The positions below hold for this window size only, so the test stops here if the size
    // differs.
    ASSERT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 1440, 800));
    for (auto* shown : std::initializer_list<juce::Component*> {
             &main.header.settingsButton, &main.header.midiLearnButton, &main.header.keyAssignButton, &main.header.micButton, &main.header.lineButton,
             &main.header.oneDeckButton, &main.header.twoDecksButton, &main.header.playlistButton, &main.header.masterButton, &main.header.recButton,
             &main.header.sessionButton, &main.header.radioButton })
    {
        SCOPED_TRACE (shown->getName() + " " + shown->getBounds().toString());
        // The shown controls share one row, from y 15 to y 37.
        EXPECT_EQ (shown->getY(), 15);
        EXPECT_EQ (shown->getHeight(), 22);
        EXPECT_GT (shown->getWidth(), 0);
    }
    // RADIO is placed from the right edge: 1440 - 114 = 1326. The compact mode test relies on the
    // same 114 at another width.
    EXPECT_EQ (main.header.radioButton.getX(), 1326);
    // These controls are hidden by having empty bounds. Apart from the clock they still report
    // themselves visible, so a test of isVisible would not show that they are off the face.
    for (auto* hidden : std::initializer_list<juce::Component*> {
             &main.header.audioSetupButton, &main.header.themeButton, &main.header.cueModeBox, &main.header.cueDeviceButton, &main.header.initButton,
             &main.header.extInButton, &main.header.vinylStopModeButton, &main.header.recordClockLabel })
        EXPECT_EQ (hidden->getBounds(), juce::Rectangle<int>()) << hidden->getName();
    EXPECT_EQ (main.popOutButton.getBounds(), juce::Rectangle<int> (1374, 461, 26, 26));

    // Sizes at which the groups cannot fit. A width of 40 is less than the 114 that RADIO keeps
    // from the right edge. Only widths and heights are checked, so a child may lie outside the
    // window.
    for (const auto& size : { juce::Point<int> (0, 0), { 40, 4000 }, { 4000, 40 }, { 1, 1 } })
    {
        main.setSize (size.x, size.y);
        for (auto* child : main.getChildren())
            EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << child->getName() << " at " << size.toString();
    }
}

TEST_F (Header, ShownClockMakesRoomBesideRec)
{
    test::MainUnderTest main;
    // Taken while the clock is still hidden, as the position SESSION has to return to.
    const auto sessionBefore = main.header.sessionButton.getX();
    main.header.recordClockLabel.setText ("00:00", juce::dontSendNotification);
    // No resize follows, so the change of visibility must itself bring about a new layout.
    main.header.recordClockLabel.setVisible (true);
    EXPECT_EQ (main.header.recordClockLabel.getBounds(), juce::Rectangle<int> (main.header.recButton.getRight() + 3, 15, 52, 22));
    // SESSION now starts 60 pixels after the right edge of REC: a gap of 3, the clock's 52 and a
    // gap of 5.
    EXPECT_EQ (main.header.sessionButton.getX(), main.header.recordClockLabel.getRight() + 5);
    EXPECT_GT (main.header.sessionButton.getX(), sessionBefore);

    main.header.recordClockLabel.setVisible (false);
    // Hiding the clock closes the gap exactly, and the clock's bounds become empty again.
    EXPECT_EQ (main.header.sessionButton.getX(), sessionBefore);
    EXPECT_TRUE (main.header.recordClockLabel.getBounds().isEmpty());
}

// The learn overlay covers whatever face shows, so it follows the window's size.
TEST_F (Header, CompactModeMovesOnlyTheCompactPlayer)
{
    test::MainUnderTest main;
    // Bounds in child order, without the overlay. The loop further down reads them back by
    // position, so both loops must skip the same children apart from the compact player.
    std::vector<juce::Rectangle<int>> before;
    for (auto* child : main.getChildren())
        if (child != &main.learnOverlay)
            before.push_back (child->getBounds());

    main.setCompactMode (true);
    // The player is dereferenced next, so the test stops here if compact mode has not created it.
    ASSERT_NE (main.compact.player, nullptr);
    // The resize comes after the switch on purpose: on the full face the same call would lay out
    // the header and the other children again.
    main.setSize (470, 278);
    EXPECT_EQ (main.compact.player->getBounds(), juce::Rectangle<int> (0, 0, 470, 278));
    int i = 0;
    for (auto* child : main.getChildren())
        if (child != main.compact.player.get() && child != &main.learnOverlay)
        {
            // The index moves on only for children that are compared, so the position of the
            // player among the children does not shift the pairing with `before`.
            EXPECT_EQ (child->getBounds(), before[(size_t) i++]) << child->getName();
        }

    EXPECT_EQ (main.learnOverlay.getBounds(), main.getLocalBounds());

    main.setCompactMode (false);
    // Leaving compact mode lays out the full face for the current width with no further resize, so
    // RADIO moves from 1326 to 470 - 114 = 356.
    EXPECT_EQ (main.header.radioButton.getX(), 470 - 114);
}

TEST_F (Header, PadsOfThePadFileAreLoadedAtStartAndSavedBack)
{
    const auto sound = test::writePadFile ("kick.wav", test::levels ({ 0.5f }, 480));
    {
        // This bank exists only to write the pad file. It is gone before the window is built, so
        // the pad found later must have come through that file.
        SamplePadBank bank;
        ASSERT_TRUE (bank.loadPad (2, sound));
        ASSERT_TRUE (writeSamplePadsFile (bank));
    }
    test::MainUnderTest main;
    // Read in the background: the window does not wait for it.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! main.core.pads.loader.isBusy(); }));
    EXPECT_TRUE (main.engine.samplePads.pads[2].loaded.load());
    // Pad numbers count from 0 and are kept through the file: the sound written for pad 2 is
    // loaded there and pad 0 stays empty.
    EXPECT_FALSE (main.engine.samplePads.pads[0].loaded.load());

    // The sound moves from pad 2 to pad 5, so the saved file has to show both a removal and an
    // addition.
    main.engine.samplePads.clearPad (2);
    ASSERT_TRUE (main.engine.samplePads.loadPad (5, sound));
    main.core.pads.save();
    const auto files = findSamplePadFiles (getSamplePadsFile());
    // The list is indexed by pad number, and a default File marks a pad without a sound.
    EXPECT_EQ (files[2], juce::File());
    EXPECT_EQ (files[5], sound);
}
