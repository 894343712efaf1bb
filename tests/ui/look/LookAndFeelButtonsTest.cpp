/*
 * Draws buttons through the look-and-feel into off-screen images and checks pixels, bounds and
 * painted areas. Probe sets up a button; face and legend call the background and the text drawing
 * apart, so a test can tell which of the two painted something, while paintedInPlace goes through
 * the component's own painting. The button's ID, text, size, toggle state and properties choose
 * the result, together with the shared learn flags, mapping predicates and theme. The last test
 * repaints a button with the same look after a change and compares it with a look that has painted
 * nothing yet.
 */
#include "ui/look/LookProbe.h"
#include "ui/look/WidgetTestSupport.h"

namespace
{
using ButtonFaces = test::LookTest;

struct Probe
{
    juce::TextButton button;
    Probe (const juce::String& text, const juce::String& id, int w = 80, int h = 30, bool toggled = false)
        : button (text)
    {
        button.setComponentID (id);
        button.setSize (w, h);
        button.setClickingTogglesState (toggled);
        button.setToggleState (toggled, juce::dontSendNotification);
    }
};

juce::Image face (juce::LookAndFeel& lf, juce::TextButton& b, bool down = false)
{
    // Coordinates given to probeAt count from the button's corner, and the image has a margin
    // around it, so -2 reads a pixel just outside the button.
    return test::paintProbe (b.getWidth(), b.getHeight(), [&] (juce::Graphics& g) {
        // The colour argument is left at its transparent default although faces are expected to
        // show, so the face colour must come from the button or the look itself.
        lf.drawButtonBackground (g, b, {}, false, down);
    });
}

juce::Image legend (juce::LookAndFeel& lf, juce::TextButton& b, bool down = false)
{
    return test::paintProbe (b.getWidth(), b.getHeight(), [&] (juce::Graphics& g) {
        lf.drawButtonText (g, b, false, down);
    });
}

float brightness (juce::Colour c) { return c.getBrightness(); }
}   // namespace

TEST_F (ButtonFaces, TransparentButtonColourDrawsNoFace)
{
    Probe p ("MIDI LEARN", "");
    p.button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    midiLearnModeOn = true;   // not even the learn glow
    EXPECT_EQ (test::paintedPixels (face (lookAndFeel, p.button)), 0);
    EXPECT_GT (test::paintedPixels (legend (lookAndFeel, p.button)), 0);
}

TEST_F (ButtonFaces, CollapsedKillDrawsNeitherFaceNorLegend)
{
    Probe p ("KILL", "xoverCollapsedKill", 40, 20, true);
    // Painted as a whole component, so zero pixels rules out face and legend at once; the button
    // is toggled on, so not even a lit lamp may show.
    EXPECT_EQ (test::paintedPixels (test::paintComponent (p.button)), 0);
}

TEST_F (ButtonFaces, KillLampIsRedWithoutBloomAndLoopGreenWithBloom)
{
    Probe kill ("KILL", "", 80, 30, true);
    Probe loop ("LOOP", "", 80, 30, true);
    const auto killFace = face (lookAndFeel, kill.button);
    const auto loopFace = face (lookAndFeel, loop.button);

    const auto killLamp = test::probeAt (killFace, 40, 15);
    EXPECT_GT (killLamp.getRed(), 2 * killLamp.getGreen());
    const auto loopLamp = test::probeAt (loopFace, 40, 15);
    EXPECT_GT (loopLamp.getGreen(), loopLamp.getRed());

    // The bloom reaches past the button's edge; the kill lamp stays inside.
    EXPECT_EQ (test::probeAt (killFace, 40, -2).getAlpha(), 0);
    EXPECT_GT (test::probeAt (loopFace, 40, -2).getAlpha(), 0);
    EXPECT_GT (test::probeAt (loopFace, 40, -2).getGreen(), test::probeAt (loopFace, 40, -2).getRed());
}

TEST_F (ButtonFaces, PressLitWordsLightOnlyWhileHeld)
{
    Probe learn ("MIDI LEARN", "");
    Probe loop ("LOOP", "");
    const auto lampUp = brightness (test::probeAt (face (lookAndFeel, learn.button, false), 40, 15));
    const auto lampHeld = brightness (test::probeAt (face (lookAndFeel, learn.button, true), 40, 15));
    EXPECT_GT (lampHeld, lampUp + 0.3f);
    // LOOP is held but not toggled; it must stay as dark as the unlit MIDI LEARN, since pressing
    // lights only some legends.
    const auto loopHeld = brightness (test::probeAt (face (lookAndFeel, loop.button, true), 40, 15));
    EXPECT_NEAR (loopHeld, lampUp, 0.05f);
}

TEST_F (ButtonFaces, PlayIsATriangleExceptInTheHeaderAndWiderInDialogs)
{
    Probe plain ("PLAY", "", 100, 40);
    Probe header ("PLAY", "header", 100, 40);
    Probe dialog ("PLAY", "plainDialog", 100, 40);

    // Transport insets: 18 and 8 px; a triangle fills its full height at the left edge.
    const auto triangle = test::paintedBounds (legend (lookAndFeel, plain.button), 0);
    EXPECT_NEAR (triangle.getX(), 18, 1);
    EXPECT_NEAR (triangle.getRight(), 82, 1);
    EXPECT_NEAR (triangle.getHeight(), 24, 1);
    // At x = 20, 2 px in from its left edge, the triangle still spans nearly the whole height from
    // 8 to 32, so y = 10 is inside it.
    EXPECT_GT (test::probeAt (legend (lookAndFeel, plain.button), 20, 10).getAlpha(), 128);

    // Dialog insets: 22 and 8.8 px.
    const auto wider = test::paintedBounds (legend (lookAndFeel, dialog.button), 0);
    EXPECT_NEAR (wider.getX(), 22, 1);
    EXPECT_NEAR (wider.getRight(), 78, 1);

    // The header writes the word: letters, not a shape as tall as the button's inside.
    const auto word = test::paintedBounds (legend (lookAndFeel, header.button), 40);
    // The symbol would be 24 px high and start at 18, so these limits tell a word from a triangle.
    EXPECT_LT (word.getHeight(), 14);
    EXPECT_GT (word.getX(), 25);
    EXPECT_LT (word.getRight(), 75);
}

TEST_F (ButtonFaces, TransportSymbolNeedsTenPixels)
{
    Probe narrow ("STOP", "", 9, 20);
    Probe enough ("STOP", "", 10, 20);
    EXPECT_EQ (test::paintedPixels (legend (lookAndFeel, narrow.button)), 0);
    const auto symbol = test::paintedBounds (legend (lookAndFeel, enough.button), 128);
    EXPECT_EQ (symbol.getWidth(), 0);   // STOP is W - 2 wide: nothing at W = 2
    // At 10 px the guard lets a symbol through, but STOP has no width left; PLAY painting at the
    // same size proves that the guard is not what empties it.
    Probe play ("PLAY", "", 10, 20);
    EXPECT_GT (test::paintedPixels (legend (lookAndFeel, play.button)), 0);
}

TEST_F (ButtonFaces, SizesOutsideTheGuardsDrawNothing)
{
    // Too narrow, too low and too wide. Several IDs are tried because the style depends on the ID,
    // and each has to respect the limits, lit lamp included.
    for (const auto size : { juce::Point<int> { 2, 30 }, juce::Point<int> { 30, 2 }, juce::Point<int> { 4001, 20 } })
    {
        SCOPED_TRACE (size.toString());
        for (const auto* id : { "", "header", "samplePad", "plainDialog", "siren_hold", "xover_kill_1" })
        {
            Probe p ("LOOP", id, size.x, size.y, true);
            EXPECT_EQ (test::paintedPixels (test::paintComponent (p.button)), 0) << id;
        }
    }
}

TEST_F (ButtonFaces, FaceFollowsIdAndText)
{
    // "H" alone is a standard button; "G" and any "samplePad" are pads (pale rubber, LED dot).
    Probe h ("H", "", 60, 60);
    Probe hPad ("H", "samplePad", 60, 60);
    Probe g ("G", "", 60, 60);
    const auto standardCentre = test::probeAt (face (lookAndFeel, h.button), 30, 30);
    const auto padCentre = test::probeAt (face (lookAndFeel, hPad.button), 30, 30);
    EXPECT_EQ (test::probeAt (face (lookAndFeel, g.button), 30, 30), padCentre);
    // Without this, one face shared by all three would also satisfy the check above.
    EXPECT_NE (standardCentre, padCentre);
}

TEST_F (ButtonFaces, LongTextStaysInsideTheButton)
{
    for (const auto* id : { "", "header", "plainDialog", "samplePad", "xover_kill_1", "siren_slot1" })
    {
        // 300 characters on a 60 px button: far more than fits at any readable size, so the text
        // has to be shortened or squeezed.
        Probe p (juce::String::repeatedString ("VERY LONG WORD ", 20), id, 60, 24);
        const auto drawn = test::paintedBounds (legend (lookAndFeel, p.button), 0);
        SCOPED_TRACE (id);
        // Glow legends may bleed 2 px; nothing runs on along the line.
        EXPECT_GE (drawn.getX(), -2);
        EXPECT_LE (drawn.getRight(), 62);
    }
}

TEST_F (ButtonFaces, FontScaleAppliesAfterTheClamp)
{
    Probe normal ("AUTO", "", 200, 40);
    Probe scaled ("AUTO", "", 200, 40);
    Probe junk ("AUTO", "", 200, 40);
    scaled.button.getProperties().set ("fontScale", 1.5);
    // Text that is no number converts to 0 in JUCE; used as a factor it would wipe out the legend,
    // so it has to be ignored.
    junk.button.getProperties().set ("fontScale", "large");
    const auto base = test::paintedBounds (legend (lookAndFeel, normal.button), 60);
    const auto big = test::paintedBounds (legend (lookAndFeel, scaled.button), 60);
    // A limit applied after the factor would cut the scaled height and pull this ratio towards 1.
    // Bounds are whole pixels, hence the wide tolerance.
    EXPECT_NEAR ((double) big.getHeight() / base.getHeight(), 1.5, 0.2);
    EXPECT_EQ (test::paintedBounds (legend (lookAndFeel, junk.button), 60), base);
}

TEST_F (ButtonFaces, TickBoxAndToggleButtonShowTheirState)
{
    juce::Component owner;
    auto tickBox = [&] (bool ticked, bool enabled) {
        return test::paintProbe (20, 20, [&] (juce::Graphics& g) {
            lookAndFeel.drawTickBox (g, owner, 0, 0, 20, 20, ticked, enabled, false, false);
        });
    };
    // The tick's middle point, (T.x + 0.43 T.w, T.y + 0.72 T.h) with T = (1, 1, 18, 18).
    const auto accent = juce::Colour (Palette::getColour (Palette::accent));
    // The point works out at x = 1 + 0.43 * 18 = 8.74 and y = 1 + 0.72 * 18 = 13.96, and the
    // stroke covers pixel (9, 13).
    EXPECT_EQ (test::probeAt (tickBox (true, true), 9, 13), accent);
    EXPECT_NE (test::probeAt (tickBox (false, true), 9, 13), accent);
    EXPECT_EQ (test::probeAt (tickBox (true, false), 9, 13), juce::Colour (Palette::getColour (Palette::textdim)));

    juce::ToggleButton toggle ("MONO");
    toggle.setSize (80, 20);
    EXPECT_EQ (test::probeAt (test::paintComponent (toggle), 8, 10), juce::Colour (Palette::getColour (Palette::textdim)));
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (test::probeAt (test::paintComponent (toggle), 8, 10), juce::Colour (Palette::getColour (Palette::green)));
}

TEST_F (ButtonFaces, LearnGlowIsBlueForMidiVioletForKeysAndOnEveryKeycap)
{
    Probe loop ("LOOP", "", 80, 30);
    Probe keycap ("S1", "siren_slot1", 60, 40);
    learnHasMidiMapping = [] (juce::Component&) { return true; };   // every control already mapped
    learnHasKeyMapping = [] (juce::Component&) { return false; };
    // Glow B reaches 2.5 px outside a keycap; glow C sits on the standard face's outline.
    auto keycapHalo = [&] { return test::probeAt (face (lookAndFeel, keycap.button), -2, 20); };
    auto loopEdge = [&] { return test::probeAt (face (lookAndFeel, loop.button), 1, 15); };
    // Reference with both modes off; the outline has a colour of its own, so alpha alone cannot
    // tell a glow here.
    const auto quietEdge = loopEdge();
    EXPECT_EQ (keycapHalo().getAlpha(), 0);

    midiLearnModeOn = true;
    EXPECT_EQ (loopEdge(), quietEdge);        // mapped: no glow on the standard face
    EXPECT_GT (keycapHalo().getAlpha(), 0);   // keycaps glow mapped or not
    EXPECT_GT (keycapHalo().getBlue(), keycapHalo().getRed());

    midiLearnModeOn = false;
    keyAssignModeOn = true;
    // The key predicate says unmapped, so in key mode the standard face glows too. Violet means
    // red and blue both above green.
    const auto violet = loopEdge();
    EXPECT_NE (violet, quietEdge);
    EXPECT_GT (violet.getRed(), violet.getGreen());
    EXPECT_GT (violet.getBlue(), violet.getGreen());
}

namespace
{
// The button painted as a window paints it: clipped to its bounds, so the
// look-and-feel may show it from a kept picture.
juce::Image paintedInPlace (juce::TextButton& b, juce::LookAndFeel& lf)
{
    // paintEntireComponent uses the button's own look, so it is set for the paint and taken off
    // afterwards: a look must not be destroyed while a component still uses it, and the fresh one
    // dies before the button.
    b.setLookAndFeel (&lf);
    juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        b.paintEntireComponent (g, false);
    }
    b.setLookAndFeel (nullptr);
    return image;
}
}   // namespace

// A look-and-feel that has shown a button keeps its face; whatever the button
// shows next must look as a look-and-feel that never saw it draws it.
TEST_F (ButtonFaces, KeptFacesShowEveryChangeOfTheirButton)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* id;
        std::function<void (juce::TextButton&)> change;
    };
    const Case cases[] = {
        { "standard, lit", "LOOP", "", [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); } },
        { "standard, new legend", "LOOP", "", [] (auto& b) { b.setButtonText ("KILL"); } },
        { "standard, own colour", "LOOP", "",
          [] (auto& b) { b.setColour (juce::TextButton::buttonColourId, juce::Colours::red); } },
        { "standard, larger", "LOOP", "", [] (auto& b) { b.setSize (90, 34); } },
        { "standard, light theme", "LOOP", "", [] (auto&) { applyTheme (creamWhiteTheme); } },
        { "lens, lit", "THROW", "", [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); } },
        { "lens, light theme", "THROW", "", [] (auto&) { applyTheme (creamWhiteTheme); } },
        { "rewind, lit", "REWIND", "", [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); } },
        { "siren key, lit", "S1", "siren_slot_1", [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); } },
        { "header, lit", "RADIO", "header", [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A case may have left the light theme on; the theme is shared, so each case starts by
        // setting it back.
        applyTheme (0);
        Probe p (c.text, c.id);
        // This paint gives the look something to keep, which the change then has to make stale.
        const auto before = paintedInPlace (p.button, lookAndFeel);
        c.change (p.button);
        const auto kept = paintedInPlace (p.button, lookAndFeel);
        RudovEzezareLookAndFeel fresh;
        // The change must be visible; otherwise the comparison with the fresh look would pass for
        // a stale picture too.
        EXPECT_GT (test::differingPixels (kept, before), 0);
        EXPECT_EQ (test::differingPixels (kept, paintedInPlace (p.button, fresh)), 0);
    }
}
