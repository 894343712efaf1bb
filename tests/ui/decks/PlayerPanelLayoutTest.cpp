/*
 * Checks the deck's layout mostly as plain arithmetic: inputFor fills in a size and the button
 * widths, PlayerPanelLayout::compute turns them into rectangles, and the tests measure those
 * without building a panel. Only the last test resizes a real panel, to see that it applies the
 * result and leaves its children alone when there is none. compute gives no result when either
 * side is under 20 pixels, so layOut is meant for sizes from 20 up.
 */
#include "ui/decks/DeckPanelRig.h"
#include "ui/decks/PlayerPanelLayout.h"
#include "ui/look/SharedPainters.h"

#include <vector>

namespace
{
using Rect = juce::Rectangle<int>;
using DeckLayout = test::DeckPanelTest;

// The button widths are worked out from their captions, so expected positions that depend on them
// follow the text measurement rather than numbers fixed here.
PlayerPanelLayout::Input inputFor (int width, int height, bool twoDeckLayout = true)
{
    const auto bw = [] (const char* text) { return buttonWidthForText (text, 20); };
    PlayerPanelLayout::Input in;
    in.width = width;
    in.height = height;
    in.twoDeckLayout = twoDeckLayout;
    in.delayTitleWidth = bw ("FEEDBACK");
    in.dubItWidth = bw ("DUB IT");
    in.delaySendWidth = bw ("DELAY");
    in.reverbSendWidth = bw ("REVERB");
    in.throwWidth = bw ("THROW");
    in.phaserWidth = bw ("PHASER");
    in.phaseWidth = bw ("PHASE");
    in.stepWidth = bw ("STEP");
    in.onWidth = bw ("ON");
    in.padDelayWidth = bw ("DELAY");
    return in;
}

PlayerPanelLayout::Result layOut (int width, int height, bool twoDeckLayout = true)
{
    const auto r = PlayerPanelLayout::compute (inputFor (width, height, twoDeckLayout));
    EXPECT_TRUE (r.has_value());
    // A missing result has already been recorded as a failure; the default one lets the test carry
    // on without reading an empty optional.
    return r.value_or (PlayerPanelLayout::Result {});
}

// Listed by hand: a rectangle added to the result is checked for negative sizes only once it is
// added here too. The divider positions are plain x values and are not part of it.
std::vector<Rect> everyRectangle (const PlayerPanelLayout::Result& r)
{
    std::vector<Rect> all { r.transportRowArea, r.filterArea, r.pitchColumnArea, r.meterArea, r.masterArea,
                            r.padSectionArea, r.sirenArea, r.sendsArea, r.loadButton, r.clearButton, r.fileNameLabel,
                            r.waveform, r.vuMeter, r.volumeTitle, r.volumeSlider, r.volumeValue, r.trimTitle,
                            r.trimKnob, r.trimValue, r.cueButton, r.playButton, r.restartButton, r.nextButton,
                            r.rewindButton, r.delaySendButton, r.delaySendKnob, r.delayTitle, r.delayKnob,
                            r.dubItButton, r.reverbSendButton, r.reverbSendKnob, r.throwButton, r.phaserButton,
                            r.phaserKnob, r.phaseButton, r.filterOnButton, r.stepButton, r.filterKnob, r.qKnob,
                            r.qTitle, r.cutoffLabel, r.qValue, r.padDelayButton, r.padDelayKnob, r.padVolumeTitle,
                            r.padVolumeKnob, r.nudgeUpButton, r.nudgeDownButton, r.pitchValue, r.pitchSlider };
    all.insert (all.end(), r.sirenSlots.begin(), r.sirenSlots.end());
    all.insert (all.end(), r.pads.begin(), r.pads.end());
    return all;
}

// Pieces that sit side by side or stacked and must never cover each other.
std::vector<std::vector<Rect>> mustNotOverlap (const PlayerPanelLayout::Result& r)
{
    // Only rectangles within one group are compared. Areas and the controls inside them overlap on
    // purpose and so stay in separate groups, and the load button is left out because it lies on
    // the file name label.
    return { { r.fileNameLabel, r.waveform, r.transportRowArea },
             { r.masterArea, r.meterArea },
             { r.playButton, r.restartButton, r.nextButton, r.rewindButton, r.cueButton, r.trimTitle, r.trimKnob, r.trimValue },
             { r.sendsArea, r.filterArea, r.sirenArea, r.padSectionArea },
             { r.sirenSlots[0], r.sirenSlots[1], r.sirenSlots[2], r.sirenSlots[3] },
             { r.pads.begin(), r.pads.end() },
             { r.filterOnButton, r.stepButton } };
}
}   // namespace

TEST_F (DeckLayout, AnySizeGivesNoNegativeSizeAndNothingCoversItsNeighbour)
{
    // 20 is the smallest side that gets a layout, and 605 and 606 lie on either side of the width
    // where the phaser and siren slots go.
    const std::pair<int, int> sizes[] = { { 20, 20 }, { 21, 400 }, { 400, 21 }, { 60, 60 }, { 110, 395 }, { 480, 395 }, { 605, 395 }, { 606, 395 }, { 712, 395 }, { 712, 120 }, { 1416, 395 }, { 1416, 800 }, { 5000, 5000 }, { 19 + 1, 5000 }, { 5000, 20 } };
    for (const auto two : { true, false })
        for (const auto& [w, h] : sizes)
        {
            SCOPED_TRACE (juce::String (w) + " x " + juce::String (h) + (two ? " two decks" : " one deck"));
            const auto r = layOut (w, h, two);
            for (const auto& rect : everyRectangle (r))
            {
                // This check has to stand beside the overlap check, because a rectangle of
                // negative size never counts as intersecting and would slip through there.
                EXPECT_GE (rect.getWidth(), 0);
                EXPECT_GE (rect.getHeight(), 0);
            }
            // Each pair is compared once. A control the layout drops has an empty rectangle, which
            // intersects nothing.
            for (const auto& group : mustNotOverlap (r))
                for (size_t i = 0; i < group.size(); ++i)
                    for (size_t j = i + 1; j < group.size(); ++j)
                        EXPECT_FALSE (group[i].intersects (group[j])) << group[i].toString() << " / " << group[j].toString();
        }
}

TEST_F (DeckLayout, PanelsSmallerThanTwentyPixelsKeepTheirLayout)
{
    // One short side is enough to refuse the layout, however long the other is.
    for (const auto& [w, h] : { std::pair { 0, 0 }, { 1, 1 }, { 19, 5000 }, { 5000, 19 } })
        EXPECT_FALSE (PlayerPanelLayout::compute (inputFor (w, h)).has_value()) << w << " x " << h;
}

// Below 500 pixels of main column (a 605-pixel panel) the phaser and the siren
// slots make room for the pads.
TEST_F (DeckLayout, NarrowMainColumnDropsThePhaserAndTheSirenSlots)
{
    struct Case
    {
        int width;
        bool full;
    };
    // The main column is 106 pixels narrower than the panel, as the 606-pixel waveform in a
    // 712-pixel panel shows. So 606 leaves exactly 500 and keeps everything, while 605 leaves 499.
    for (const auto c : { Case { 605, false }, Case { 606, true }, Case { 400, false }, Case { 1416, true } })
    {
        SCOPED_TRACE (c.width);
        const auto r = layOut (c.width, 395);
        for (const auto& rect : { r.phaserButton, r.phaserKnob, r.phaseButton, r.sirenArea, r.sirenSlots[0], r.sirenSlots[3] })
            EXPECT_EQ (rect.isEmpty(), ! c.full) << rect.toString();
        if (! c.full)
        {
            // isEmpty is true as soon as one side is zero; a dropped slot must also have no
            // position left over.
            EXPECT_EQ (r.sirenSlots[1], Rect());
        }
    }
}

TEST_F (DeckLayout, SingleDeckViewDropsCueAndGrowsThePadKnobs)
{
    struct Case
    {
        bool two;
        bool cue;
        int knobW, knobH, block;
    };
    // The block holds two knobs side by side and 10 pixels more: 2 * 44 + 10 = 98 with two decks,
    // 2 * 70 + 10 = 150 with one.
    for (const auto c : { Case { true, true, 44, 74, 98 }, Case { false, false, 70, 84, 150 } })
    {
        SCOPED_TRACE (c.two);
        const auto r = layOut (1416, 395, c.two);
        EXPECT_EQ (! r.cueButton.isEmpty(), c.cue);
        // The middle divider comes and goes with CUE; the outer two stay in both views.
        EXPECT_EQ (r.transportDividerX[1] > 0, c.cue);
        EXPECT_GT (r.transportDividerX[0], 0);
        EXPECT_GT (r.transportDividerX[2], 0);
        for (const auto& knob : { r.padDelayKnob, r.padVolumeKnob })
        {
            EXPECT_EQ (knob.getWidth(), c.knobW);
            EXPECT_EQ (knob.getHeight(), c.knobH);
        }
        // The knob block: from the pad grid's right edge (and its 10-pixel margin) to the volume knob's.
        const auto block = r.padVolumeKnob.getRight() - r.pads[1].getRight() - 10;
        // Allows one pixel for rounding to whole pixels.
        EXPECT_NEAR (block, c.block, 1);
    }
}

TEST_F (DeckLayout, KnobBlockTooNarrowForTwoKnobsKeepsOnlyThePadDelay)
{
    struct Case
    {
        int width;
        bool two;
        bool volumeShown;
    };
    // The single-deck knobs are wider, so that view needs a wider panel before the volume knob
    // fits: it is still missing at 520, where the two-deck view already has it at 500.
    for (const auto c : { Case { 460, true, false }, Case { 500, true, true }, Case { 520, false, false },
                          Case { 560, false, true } })
    {
        SCOPED_TRACE (juce::String (c.width) + (c.two ? " two" : " one"));
        const auto r = layOut (c.width, 395, c.two);
        EXPECT_FALSE (r.padDelayKnob.isEmpty());
        EXPECT_FALSE (r.padDelayButton.isEmpty());
        EXPECT_EQ (! r.padVolumeKnob.isEmpty(), c.volumeShown);
        EXPECT_EQ (! r.padVolumeTitle.isEmpty(), c.volumeShown);
    }
}

TEST_F (DeckLayout, FilterKnobStaysBetweenSeventyAndOneHundredTenPixels)
{
    // At 20 and 60 the panel is shorter than the smallest knob, and the lower limit must hold even
    // then.
    for (const auto h : { 20, 60, 150, 395, 800, 5000 })
    {
        const auto knob = layOut (1416, h).filterKnob;
        SCOPED_TRACE (h);
        EXPECT_EQ (knob.getWidth(), knob.getHeight());
        EXPECT_GE (knob.getWidth(), 70);
        EXPECT_LE (knob.getWidth(), 110);
    }
}

TEST_F (DeckLayout, TheTitleRowTheWaveformAndThePitchColumnSitWhereTheDeckReadsThem)
{
    // Across the 712 pixels with a 6-pixel margin, the waveform ends at 6 + 606 = 612, the pitch
    // column fills 618 to 648, and the master area runs from 654 to 706, with 6 pixels between
    // neighbours.
    const auto r = layOut (712, 395);
    EXPECT_EQ (r.loadButton, Rect (6, 6, 52, 26));
    EXPECT_EQ (r.fileNameLabel, Rect (6, 6, 700, 28));
    EXPECT_EQ (r.masterArea, Rect (654, 38, 52, 28));
    EXPECT_EQ (r.waveform, Rect (6, 38, 606, 167));
    EXPECT_EQ (r.pitchColumnArea.getX(), 618);
    EXPECT_EQ (r.pitchColumnArea.getWidth(), 30);
    // The pad section runs under the pitch column to its right edge.
    EXPECT_EQ (r.padSectionArea.getRight(), r.pitchColumnArea.getRight());
    EXPECT_EQ (r.nudgeUpButton.getBottom(), r.trimKnob.getBottom());
}

// The real panel applies the layout: controls no layout shows are zero size at
// every size, and a panel too small to lay out keeps what it had.
TEST_F (DeckLayout, PanelKeepsItsHiddenControlsAtZeroSizeAndItsBoundsWhenTooSmall)
{
    test::SizedDeck deck ("DECK 1", 712, 395);
    auto& panel = *deck.panel;
    // Taken once at the full size, so every refused size below is compared with the same bounds
    // and even a partly applied layout would show.
    const auto before = [&] {
        std::vector<Rect> bounds;
        for (auto* child : panel.getChildren())
            bounds.push_back (child->getBounds());
        return bounds;
    }();
    for (const auto& [w, h] : { std::pair { 19, 5000 }, { 5000, 19 }, { 0, 0 }, { 1, 1 } })
    {
        panel.setSize (w, h);
        std::vector<Rect> now;
        for (auto* child : panel.getChildren())
            now.push_back (child->getBounds());
        EXPECT_EQ (now, before) << w << " x " << h;
    }
    for (const auto& [w, h] : { std::pair { 20, 20 }, { 605, 395 }, { 712, 395 }, { 1416, 395 }, { 3000, 1200 } })
        for (const auto two : { true, false })
        {
            panel.twoDeckLayout = two;
            panel.setSize (w, h);
            // setSize calls resized only when the size changes. The second pass keeps the size and
            // changes just twoDeckLayout, so without this call the single-deck layout would not be
            // applied.
            panel.resized();
            for (auto* hidden : panel.alwaysZeroSize())
                EXPECT_EQ (hidden->getBounds(), Rect()) << w << " x " << h << " " << hidden->getName();
        }
}
