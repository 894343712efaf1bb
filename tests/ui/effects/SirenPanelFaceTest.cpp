// What the siren panel paints from its state: the stored-slot flash, the
// scope badge, the glyph buttons' learn ring, and a face that stays drawable
// whatever the voice's fields hold.

#include "ui/effects/SirenPanelRig.h"

#include "ui/look/WidgetTestSupport.h"

#include <climits>
#include <cmath>
#include <limits>

namespace
{
// Pixels of SET S3 and of the toast's place that differ from `quiet`.
int flashPixels (SirenPanel& panel, const juce::Image& quiet)
{
    // Both images are read at the same coordinates, so the panel must have the size it had when
    // the quiet one was painted.
    const auto image = test::paintToImage (panel);
    const auto set = panel.setSlotButtons[2].getBounds().expanded (2);
    // A box of 160 by 32, centred and starting 40 pixels above the bottom edge. On a panel of 1424
    // by 240 it covers x from 632 to 792 and y from 200 to 232.
    const juce::Rectangle<int> toast (panel.getWidth() / 2 - 80, panel.getHeight() - 40, 160, 32);
    int differing = 0;
    for (const auto& area : { set, toast })
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                differing += image.getPixelAt (x, y) != quiet.getPixelAt (x, y) ? 1 : 0;
    return differing;
}

// Per channel, the mean change between two paints over the pixels that differ.
juce::Point<float> meanRedGreenChange (const juce::Image& before, const juce::Image& after, int& differing)
{
    // Adds up signed changes, so darkening counts as negative: a single pixel going from red 100,
    // green 100 to red 40, green 130 gives (-60, 30). Pixels that stay equal are left out and do
    // not thin the mean.
    float red = 0, green = 0;
    differing = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
        {
            const auto a = before.getPixelAt (x, y), b = after.getPixelAt (x, y);
            if (a == b)
                continue;
            ++differing;
            red += (float) b.getRed() - (float) a.getRed();
            green += (float) b.getGreen() - (float) a.getGreen();
        }
    // Equal images give (0, 0) and not a division by zero; the caller tells this apart by the
    // count.
    return differing == 0 ? juce::Point<float>() : juce::Point<float> (red / (float) differing, green / (float) differing);
}
}   // namespace

TEST_F (SirenPanelTest, StoredSlotFlashesForOneAndAHalfSecondsOnTheExpandedFace)
{
    juce::uint32 now = 50000;
    panel->controls.millisecondClock = [&now] { return now; };
    panel->expanded = true;
    panel->setSize (1424, 240);
    // Each face needs its own quiet picture, taken before a slot is stored.
    const auto quietExpanded = test::paintToImage (*panel);
    panel->expanded = false;
    // The size stays the same while the face changes, and JUCE calls resized by itself only when
    // the size does, so the layout is requested by hand here and below.
    panel->resized();
    const auto quietCollapsed = test::paintToImage (*panel);
    panel->expanded = true;
    panel->resized();

    panel->controls.storeSlot (2);
    // The flash runs from 50000 to 51500. The paints fall at 50700 expanded, 50900 collapsed,
    // 51200 expanded again and at the end itself.
    now += 700;
    EXPECT_GT (flashPixels (*panel, quietExpanded), 500) << "SET S3 pulses and the toast shows";

    panel->expanded = false;
    panel->resized();
    now += 200;
    EXPECT_EQ (flashPixels (*panel, quietCollapsed), 0) << "nothing of it collapsed";
    // Collapsing hides the flash but does not end it.
    EXPECT_EQ (panel->controls.flashingSlot(), 2);

    panel->expanded = true;
    panel->resized();
    now += 300;
    EXPECT_GT (flashPixels (*panel, quietExpanded), 500) << "the rest shows after expanding";

    // The end is exclusive: at exactly this time the slot no longer flashes.
    now = panel->controls.flashUntil;
    EXPECT_EQ (flashPixels (*panel, quietExpanded), 0);
    EXPECT_EQ (panel->controls.flashingSlot(), -1);
}

TEST_F (SirenPanelTest, ScopeBadgeExistsOnlyOnTheExpandedFace)
{
    panel->expanded = true;
    panel->setSize (1424, 240);
    test::paintToImage (*panel);
    const auto badge = panel->scope.badgeArea;
    EXPECT_FALSE (badge.isEmpty());
    EXPECT_NEAR (badge.getCentreX(), panel->scope.area.getCentreX(), 1);
    // The sum comes to 6 below the scope's top edge, so the badge reaches over that edge into the
    // scope.
    EXPECT_EQ (badge.getBottom(), panel->scope.area.getY() - 2 - 5 + 13);

    panel->expanded = false;
    panel->setSize (1424, 40);
    test::paintToImage (*panel);
    EXPECT_TRUE (panel->scope.badgeArea.isEmpty());
}

TEST_F (SirenPanelTest, GlyphButtonsRingOnlyWhileALearnModeWaits)
{
    SirenWaveButton button (1, juce::Colour (0xff3a9aaau));
    // A fixed pulse keeps the ring's strength the same in each paint, so the comparison does not
    // depend on time.
    button.ringPulse = [] { return 0.8f; };
    button.setSize (28, 26);
    for (const auto selected : { false, true })
    {
        SCOPED_TRACE (selected ? "selected" : "unselected");
        button.selected = selected;
        // The plain picture needs both modes off, since either of them would put a ring into it.
        midiLearnModeOn = keyAssignModeOn = false;
        const auto plain = test::paintToImage (button);

        midiLearnModeOn = true;
        int differing = 0;
        const auto blue = meanRedGreenChange (plain, test::paintToImage (button), differing);
        EXPECT_GT (differing, 40);
        // Blue moves green more than red, and purple does the reverse. Comparing the two means
        // tells the colours apart on a lit and an unlit button alike, without fixing an exact
        // shade.
        EXPECT_GT (blue.y, blue.x) << "MIDI learn rings in blue";

        midiLearnModeOn = false;
        keyAssignModeOn = true;
        const auto purple = meanRedGreenChange (plain, test::paintToImage (button), differing);
        EXPECT_GT (differing, 40);
        EXPECT_GT (purple.x, purple.y) << "key assignment rings in purple";
        keyAssignModeOn = false;
    }
}

TEST_F (SirenPanelTest, TinyGlyphButtonsPaintWithoutNegativeSizes)
{
    // At these sizes, insets taken off the bounds could easily go below zero. Nothing is compared;
    // the paints only have to complete.
    for (const auto glyph : { 0, 3, 4 })
        for (const auto size : { 0, 1, 2, 3, 5 })
        {
            SirenWaveButton button (glyph, juce::Colours::orange);
            // Odd sizes are painted selected, and sizes above 2 in learn mode, so 3 and 5 get both
            // while 0 and 2 get neither.
            button.selected = size % 2 == 1;
            button.setSize (size, size);
            midiLearnModeOn = size > 2;
            test::paintToImage (button);
        }
}

// A session or controller may leave anything in the voice's fields: the timer,
// the scope phase and both faces stay finite and drawable.
TEST_F (SirenPanelTest, NonsenseInTheVoiceKeepsTicksAndPaintsFinite)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto& s = engine->siren;
    for (const auto bad : { nan, 1.0e30f, -1.0e30f, inf })
    {
        SCOPED_TRACE (bad);
        for (auto* field : { &s.pitch, &s.volume, &s.modRate, &s.modDepth, &s.tone, &s.porta, &s.tremRate, &s.tremDepth, &s.decay,
                             &s.lfo2Rate, &s.lfo2Depth, &s.lfoStartPh, &s.envelope, &s.glidedPitch, &s.outputFrequency,
                             &s.displayLevel })
            field->store (bad);
        // NaN > 0 is false, so NaN goes with INT_MIN, as -1e30 does; 1e30 and infinity go with
        // INT_MAX.
        for (auto* field : { &s.waveform, &s.lfoWave, &s.mode, &s.modDestFlags })
            field->store (bad > 0 ? INT_MAX : INT_MIN);
        // Opens the gate and latches hold, so the ticks and paints see a sounding siren.
        s.trigger = true;
        panel->controls.holdLatched = true;
        for (int tick = 0; tick < 40; ++tick)
        {
            panel->timerCallback();
            // Checked after each tick because a phase that became NaN would stay NaN in further
            // additions. The range is half open: 1 must already have wrapped to 0.
            ASSERT_TRUE (std::isfinite (panel->scope.phase) && panel->scope.phase >= 0.0f && panel->scope.phase < 1.0f)
                << panel->scope.phase;
        }
        for (const auto expanded : { true, false })
        {
            panel->expanded = expanded;
            panel->setSize (1424, expanded ? 240 : 40);
            test::paintToImage (*panel);
        }
        // The fields still hold the bad values here, so the limits below must come from the
        // reading itself, including wave numbers of 0 to 3 out of INT_MIN or INT_MAX.
        const auto d = readSirenDisplay (s);
        for (const auto v : { d.envelope, d.pitchHz, d.modRate, d.modDepth, d.tremRate, d.tremDepth, d.frequencyHz, d.level })
            EXPECT_TRUE (std::isfinite (v));
        EXPECT_TRUE (d.waveform >= 0 && d.waveform <= 3 && d.lfoWave >= 0 && d.lfoWave <= 3);
        EXPECT_TRUE (d.pitchHz >= 20.0f && d.pitchHz <= 16000.0f && d.modDepth <= 48.0f && d.level <= 1.0f);
    }
}
