// Where the equaliser panel puts its controls in the main column's sizes, and
// the texts it draws itself.

#include "ui/effects/EqPanelRig.h"

namespace
{
// An empty rectangle at the origin. Comparing with it is stricter than checking for no size, since
// the position must be 0, 0 as well.
const juce::Rectangle<int> zero;

void expectOnlyGainAndFrequencyPlaced (const EQPanel::BandStrip& s)
{
    // The element type is spelled out because the pointers have different component types, from
    // which no common list type could be deduced.
    for (const auto* c : std::initializer_list<const juce::Component*> { &s.qKnob, &s.titleLabel, &s.qValueLabel,
                                                                         &s.freqCaption, &s.qCaption, &s.enableButton })
        EXPECT_EQ (c->getBounds(), zero) << c->getName();
}
}   // namespace

TEST_F (EqPanelTest, ParametricFaceAtTheColumnsSize)
{
    // The flag has to be set before the size, since the resize is what lays out the face.
    panel->expanded = true;
    panel->setSize (1424, 220);

    EXPECT_EQ (panel->powerButton.getBounds(), juce::Rectangle<int> (6, 9, 40, 22));
    EXPECT_EQ (panel->presetButton.getBounds(), juce::Rectangle<int> (56, 7, 120, 26));
    EXPECT_EQ (panel->prevPresetButton.getBounds(), juce::Rectangle<int> (182, 7, 18, 26));
    EXPECT_EQ (panel->nextPresetButton.getBounds(), juce::Rectangle<int> (200, 7, 18, 26));
    EXPECT_EQ (panel->modeSwitch.getBounds(), juce::Rectangle<int> (709, 8, 72, 24));
    // On the open panel these buttons take no space but remain visible; only the folded strip
    // hides them.
    for (const auto* b : { &panel->parametricButton, &panel->graphicButton, &panel->initButton, &panel->saveButton, &panel->loadButton })
    {
        EXPECT_EQ (b->getBounds(), zero);
        EXPECT_TRUE (b->isVisible());
    }

    // Body: width 1412 from x 6, knobs of 57 (limited by the height), columns of 176 or 177.
    EXPECT_EQ (panel->strips[0].gainKnob.getBounds(), juce::Rectangle<int> (65, 54, 57, 57));
    EXPECT_EQ (panel->strips[0].gainValueLabel.getBounds(), juce::Rectangle<int> (7, 119, 174, 14));
    EXPECT_EQ (panel->strips[0].freqKnob.getBounds(), juce::Rectangle<int> (65, 141, 57, 57));
    EXPECT_EQ (panel->strips[0].freqValueLabel.getBounds(), juce::Rectangle<int> (7, 198, 174, 14));
    for (int i = 0; i < EQPanel::numBands; ++i)
    {
        SCOPED_TRACE (i);
        const auto& s = panel->strips[(size_t) i];
        // Multiplying before dividing spreads the remainder: the edges fall at 6, 182, 359 and so
        // on, giving columns of 176 or 177 that together fill all 1412 pixels.
        const auto columnLeft = i * 1412 / 8 + 6, columnRight = (i + 1) * 1412 / 8 + 6;
        EXPECT_EQ (s.gainKnob.getWidth(), 57);
        // One pixel of play, because halving odd widths rounds.
        EXPECT_NEAR (s.gainKnob.getBounds().getCentreX(), (columnLeft + columnRight) / 2, 1);
        EXPECT_EQ (s.freqKnob.getX(), s.gainKnob.getX());
        EXPECT_EQ (s.gainKnob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (s.gainKnob.getComponentID(), "dots");
        EXPECT_EQ (s.gainKnob.findColour (juce::Slider::thumbColourId), EQPanel::bandColour (i));
        expectOnlyGainAndFrequencyPlaced (s);
    }
    for (int pair = 0; pair < EQPanel::numPairs; ++pair)
    {
        SCOPED_TRACE (pair);
        const auto& trim = *panel->trimKnobs[(size_t) pair];
        // For pair 0 this is 1412 / 8 + 6 = 182, the edge between columns 0 and 1, so the 54 wide
        // trim starts at 155 and straddles both.
        const auto boundary = (2 * pair + 1) * 1412 / 8 + 6;   // between the pair's two columns
        EXPECT_EQ (trim.getBounds(), juce::Rectangle<int> (boundary - 27, 68, 54, 57));
    }
    for (const auto& slider : panel->graphicSliders)
        EXPECT_EQ (slider.getBounds(), zero);
}

TEST_F (EqPanelTest, ReadoutsStayLegibleOnTheirDarkWellsInALightTheme)
{
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        panel->expanded = true;
        // JUCE does not call resized when the size stays the same, and in the second round the
        // panel is already 220 high. The detour through 219 makes sure that it is laid out again
        // under the new theme.
        panel->setSize (1424, 219);
        panel->setSize (1424, 220);
        for (int band = 0; band < EQPanel::numBands; ++band)
        {
            const auto text = panel->strips[(size_t) band].freqValueLabel.findColour (juce::Label::textColourId);
            // The limit is on brightness and not on an exact colour, because the readouts must
            // stand out from a dark well in both themes.
            EXPECT_GT (text.getPerceivedBrightness(), 0.35f) << band;
        }
        // In the dark theme the PRES band keeps the palette's text colour.
        if (theme == 0)
        {
            EXPECT_EQ (EQPanel::readoutColour (6), juce::Colour (Palette::getColour (Palette::text)));
        }
    }
}

TEST_F (EqPanelTest, GraphicFaceGivesThirtyOneColumns)
{
    panel->expanded = true;
    // Chosen before the size is set, so that the resize lays out the graphic face.
    panel->selectMode (true);
    panel->setSize (1424, 220);
    for (int k = 0; k < EQPanel::numGraphicBands; ++k)
    {
        SCOPED_TRACE (k);
        // Columns are 43 wide from x 40, and each slider leaves one pixel free on both sides: the
        // last, k = 30, has its column at 1330 and its slider at 1331. The labels below use the
        // full 43.
        EXPECT_EQ (panel->graphicSliders[(size_t) k].getBounds(), juce::Rectangle<int> (40 + 43 * k + 1, 56, 41, 129));
        EXPECT_EQ (panel->graphicLabels[(size_t) k].getBounds(), juce::Rectangle<int> (40 + 43 * k, 186, 43, 11));
    }
    for (const auto& s : panel->strips)
    {
        EXPECT_EQ (s.gainKnob.getBounds(), zero);
        EXPECT_EQ (s.freqValueLabel.getBounds(), zero);
    }
    for (const auto& trim : panel->trimKnobs)
        EXPECT_EQ (trim->getBounds(), zero);
}

TEST_F (EqPanelTest, FoldedStripShowsOnlyThePowerButton)
{
    // The expanded flag is left as the rig made it, so this resize lays out the folded strip.
    panel->setSize (1424, 40);
    EXPECT_EQ (panel->powerButton.getBounds(), juce::Rectangle<int> (6, 9, 40, 22));
    for (const auto* c : std::initializer_list<const juce::Component*> { &panel->presetButton, &panel->prevPresetButton,
                                                                         &panel->nextPresetButton, &panel->modeSwitch })
        EXPECT_EQ (c->getBounds(), zero);
    // Hidden here, not just without size as on the open panel.
    for (const auto* b : { &panel->parametricButton, &panel->graphicButton, &panel->initButton, &panel->saveButton, &panel->loadButton })
        EXPECT_FALSE (b->isVisible());
    for (const auto& s : panel->strips)
        EXPECT_EQ (s.gainKnob.getBounds(), zero);
    for (const auto& trim : panel->trimKnobs)
        EXPECT_EQ (trim->getBounds(), zero);
    for (const auto& slider : panel->graphicSliders)
        EXPECT_EQ (slider.getBounds(), zero);
}

TEST_F (EqPanelTest, AnySizeLaysOutWithoutNegativeSizes)
{
    for (const auto graphic : { false, true })
        for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (19, 300), juce::Point<int> (20, 20),
                                  juce::Point<int> (300, 60), juce::Point<int> (1424, 90), juce::Point<int> (40, 4000) })
        {
            SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y) + (graphic ? " graphic" : ""));
            panel->expanded = true;
            panel->selectMode (graphic);
            panel->setSize (size.x, size.y);
            // Goes over all children, not a list of known controls, so one added to the panel
            // later is covered too.
            for (auto* child : panel->getChildren())
                EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << child->getName();
            // The panel is painted as well, because its drawing code has to cope with an empty or
            // very thin area just as the layout does.
            test::paintComponent (*panel);
        }
    // Too low for knobs: size 0, no pair groups.
    panel->selectMode (false);
    panel->setSize (1424, 90);
    EXPECT_EQ (panel->strips[0].gainKnob.getWidth(), 0);
}

TEST_F (EqPanelTest, FoldedSummaryListsAudibleBands)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<int, float, bool>> bands;   // band, gain, switched on
        const char* text;
        float fontHeight;
    };
    // The summary prints one decimal and lists a band only if it is switched on and its gain is
    // large enough: 0.05 dB is left out, -0.1 dB is in. Up to four entries use height 12; a fifth
    // brings it down to 10.
    const Case cases[] = {
        { "nothing", {}, "FLAT", 12.0f },
        { "one band", { { 2, 3.0f, true } }, "BASS 1 +3.0", 12.0f },
        { "0.05 dB sounds but is not listed", { { 0, 0.05f, true } }, "FLAT", 12.0f },
        { "a switched-off band", { { 3, -4.0f, false } }, "FLAT", 12.0f },
        { "a cut", { { 7, -0.1f, true } }, "AIR -0.1", 12.0f },
        { "four entries", { { 0, 1, true }, { 1, 2, true }, { 4, 3, true }, { 6, -2, true } }, "SUB 1 +1.0   SUB 2 +2.0   MID 1 +3.0   PRES -2.0", 12.0f },
        { "five entries", { { 0, 1, true }, { 1, 2, true }, { 4, 3, true }, { 6, -2, true }, { 7, 12, true } }, "SUB 1 +1.0   SUB 2 +2.0   MID 1 +3.0   PRES -2.0   AIR +12.0", 10.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Bands the case does not mention keep the defaults of Band, which have to count as flat
        // for the "nothing" case to read FLAT.
        std::array<ParametricEqualiser::Band, EQPanel::numBands> bands;
        for (const auto& [band, gain, on] : c.bands)
        {
            bands[(size_t) band].gainDb = gain;
            bands[(size_t) band].enabled = on;
        }
        // Called on the class with plain band data, so no panel state takes part in the result.
        const auto summary = EQPanel::summarise (bands);
        EXPECT_EQ (summary.text, c.text);
        EXPECT_EQ (summary.fontHeight, c.fontHeight);
    }
    eq->setBandGain (0, 0.05f);
    EXPECT_TRUE (eq->parametricActive[0].load());   // heard, though the summary says FLAT
}

TEST_F (EqPanelTest, GraphicCaptionsReadAsOnTheFaders)
{
    // 1.25 and 3.15f lie at or next to the midpoint between two one-decimal texts, so these
    // entries are formatted by juce::String here as well and not typed out. Whole kHz values drop
    // the decimal: "1K", but "1.6K".
    const juce::StringArray expected { "20", "25", "31", "40", "50", "63", "80", "100", "125", "160", "200",
                                       "250", "315", "400", "500", "630", "800", "1K", juce::String (1.25, 1) + "K",
                                       "1.6K", "2K", "2.5K", juce::String (3.15f, 1) + "K", "4K", "5K", "6.3K",
                                       "8K", "10K", "12K", "16K", "20K" };
    // A StringArray gives an empty string for an index beyond its end, so a caption missing from
    // the list shows up as a mismatch at its k.
    for (int k = 0; k < EQPanel::numGraphicBands; ++k)
        EXPECT_EQ (EQPanel::graphicFrequencyText (ParametricEqualiser::graphicFrequencyHz (k)), expected[k]) << k;
}
