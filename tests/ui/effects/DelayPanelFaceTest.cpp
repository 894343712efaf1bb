// The delay panel's two faces: where the layout pass puts each control, and
// the values its paint code draws (summary, lit segments, stripe).

#include "ui/effects/DelayPanelRig.h"

#include "ui/look/WidgetTestSupport.h"

#include <cmath>

namespace
{
using R = juce::Rectangle<int>;

// Puts the panel into one face at one size and runs the layout pass. The flag is set before the
// size because the pass depends on it to choose the face.
void layOut (DelayPanel& panel, bool expanded, int w, int h)
{
    panel.expanded = expanded;
    panel.setSize (w, h);
    // JUCE calls resized from setSize only when the size really changes, so switching the face at
    // an unchanged size would keep the old bounds without this call.
    panel.resized();
}
}   // namespace

// The knobs are 66 wide and start 114 apart. With a knob area of 700 - 82 = 618, the sum used in
// the narrow test gives TIME x = (618 - 5 x 114) / 2 + 22 + (114 - 66) / 2 = 70, and OUTPUT lands
// at 70 + 4 x 114 = 526.
TEST_F (DelayPanelTest, ExpandedFaceAt700By170)
{
    layOut (*panel, true, 700, 170);
    const std::pair<const char*, std::pair<juce::Component*, R>> placed[] = {
        { "DELAY", { &panel->onButton, R (6, 7, 70, 24) } },
        { "preset", { &panel->presetDisplay, R (86, 7, 120, 24) } },
        { "prev", { &panel->prevPresetArrow, R (212, 7, 18, 24) } },
        { "next", { &panel->nextPresetArrow, R (230, 7, 18, 24) } },
        { "TAP", { &panel->tapButton, R (12, 35, 34, 20) } },
        { "BPM", { &panel->bpmLabel, R (52, 34, 56, 22) } },
        { "LOW", { &panel->bandLowButton, R (318, 35, 38, 20) } },
        { "MID", { &panel->bandMidButton, R (358, 35, 38, 20) } },
        { "HIGH", { &panel->bandHighButton, R (398, 35, 38, 20) } },
        { "TAPE CHARACTER", { &panel->tapeCharacterButton, R (448, 35, 120, 20) } },
        { "TIME", { panel->timeKnob.get(), R (70, 64, 66, 98) } },
        { "FEEDBACK", { panel->feedbackKnob.get(), R (184, 64, 66, 98) } },
        { "WET", { panel->wetKnob.get(), R (298, 64, 66, 98) } },
        { "TONE", { panel->toneKnob.get(), R (412, 64, 66, 98) } },
        { "OUTPUT", { panel->outputKnob.get(), R (526, 64, 66, 98) } },
        { "meter", { &panel->levelMeter, R (628, 78, 52, 84) } },
        { "MS / SYNC", { &panel->timeModeSwitch, R (32, 64, 29, 86) } },
    };
    for (const auto& [name, entry] : placed)
        EXPECT_EQ (entry.first->getBounds(), entry.second) << name;
    // The caption ends at 64 + 14 = 78, exactly where the meter starts, and the meter ends at 78 +
    // 84 = 162, level with the knobs' lower edge at 64 + 98.
    EXPECT_EQ (panel->outputCaptionArea, R (628, 64, 52, 14));
    EXPECT_EQ (panel->levelMeter.segmentHeight, 5.0f);
    EXPECT_EQ (panel->timeKnob->getSlider().getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // Kept alive, never seen: reached by targets, presets and sessions only.
    for (auto* hidden : std::initializer_list<juce::Component*> { &panel->infButton, &panel->sampleHoldButton,
                                                                  &panel->send1Button, &panel->send2Button,
                                                                  &panel->syncButton, &panel->dotButton, &panel->saveButton,
                                                                  &panel->loadButton, &panel->initButton,
                                                                  &panel->divisionSelector })
        EXPECT_TRUE (hidden->getBounds().isEmpty()) << hidden->getName();

    // The preset block is dressed on every pass.
    EXPECT_EQ (panel->presetDisplay.getComponentID(), "preset_screen");
    EXPECT_EQ (panel->presetDisplay.getButtonText(), "PRESET");
    EXPECT_EQ (panel->prevPresetArrow.getProperties()["midiParam"].toString(), "delay_preset_prev");
    EXPECT_EQ (panel->nextPresetArrow.getProperties()["midiParam"].toString(), "delay_preset_next");
}

TEST_F (DelayPanelTest, FoldedFaceShowsOnlyDelay)
{
    // The expanded pass comes first to give the controls real bounds. Children that were never
    // laid out are empty anyway, and the check below would then pass without folding having done
    // anything.
    layOut (*panel, true, 700, 170);
    layOut (*panel, false, 700, 40);
    EXPECT_EQ (panel->onButton.getBounds(), R (6, 7, 70, 24));
    for (auto* child : panel->getChildren())
        EXPECT_TRUE (child == &panel->onButton || child->getBounds().isEmpty())
            << child->getName() << " " << child->getBounds().toString();
}

TEST_F (DelayPanelTest, TooSmallPanelsMoveNothingAndTwentyPixelsLayOutAnEightPixelTitle)
{
    layOut (*panel, true, 700, 170);
    std::vector<R> before;
    for (auto* child : panel->getChildren())
        before.push_back (child->getBounds());
    // Each size has a side below 20. Asking for the folded face makes the check sharp: if the pass
    // ran at all, it would empty the bounds left by the expanded one.
    for (const auto& [w, h] : { std::pair (700, 19), std::pair (19, 170), std::pair (0, 0) })
    {
        layOut (*panel, false, w, h);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ (panel->getChildren()[(int) i]->getBounds(), before[i]) << w << " x " << h;
    }
    // At the smallest height that lays out, x, y and width are those of the 170 px panel and only
    // the row's height shrinks, from 24 to 6.
    layOut (*panel, true, 700, 20);
    EXPECT_EQ (panel->onButton.getBounds(), R (6, 7, 70, 6));   // title row t = 8
    EXPECT_EQ (panel->presetDisplay.getBounds(), R (86, 7, 120, 6));

    // Every size lays out without a negative size and paints.
    for (const auto expanded : { false, true })
        for (int w = 0; w <= 1424; w += (w < 60 ? 1 : 97))
            for (const auto h : { 0, 7, 8, 19, 20, 21, 30, 40, 90, 170, 400 })
            {
                // Widths go one by one up to 60, which covers both sides of the 20 px limit, then
                // in steps of 97 up to 1418.
                layOut (*panel, expanded, w, h);
                for (auto* child : panel->getChildren())
                    EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << w << " x " << h;
                test::paintToImage (*panel);
            }
}

TEST_F (DelayPanelTest, NarrowKnobAreaSpreadsTheKnobsAtAFifthOfIt)
{
    // 400 wide: area = 400 - 12 - 14 - 52 - 4 = 318, slot 63, k = 51; 5 x 99 > 318.
    layOut (*panel, true, 400, 170);
    const int area = 318, slot = area / 5, k = 51;
    // Worked through: (318 - 5 x 63) / 2 = 1, plus 22, plus (63 - 51) / 2 = 6, gives 29. The knobs
    // then start at 29, 92, 155, 218 and 281.
    const int x0 = (area - 5 * slot) / 2 + 22 + (slot - k) / 2;
    // EXPECT_EQ evaluates its arguments once, so the increment inside it moves on by one slot per
    // knob. The number printed on a failure is therefore counted from 1.
    int i = 0;
    for (auto* knob : { panel->timeKnob.get(), panel->feedbackKnob.get(), panel->wetKnob.get(), panel->toneKnob.get(),
                        panel->outputKnob.get() })
        EXPECT_EQ (knob->getBounds(), R (x0 + slot * i++, 64, k, k + 32)) << i;
    // TAPE CHARACTER keeps at least 80 px where 120 would not fit.
    EXPECT_EQ (panel->tapeCharacterButton.getWidth(), 80);
}

TEST (DelayPanelFace, SummaryReadsTheWholeNumbers)
{
    // The separator is a bullet with two spaces on each side. It goes through CharPointer_UTF8
    // because juce::String takes a plain char literal as ASCII.
    const juce::String dot (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  "));
    EXPECT_EQ (DelayPanel::collapsedSummary (375.0f, 0.31f, 1.0f), "TIME 375ms" + dot + "FB 31%" + dot + "WET 100%");
    // The numbers are cut, not rounded: rounding would read 2000ms here. 1.15f is stored slightly
    // below 1.15, so its percentage is just under 115 and reads 114.
    EXPECT_EQ (DelayPanel::collapsedSummary (1999.9f, 1.15f, 0.005f), "TIME 1999ms" + dot + "FB 114%" + dot + "WET 0%");
    const auto nan = std::nanf (""), inf = std::numeric_limits<float>::infinity();
    // Values that are not finite read as 0, plus infinity included; it is not held at some upper
    // limit.
    EXPECT_EQ (DelayPanel::collapsedSummary (nan, inf, -inf), "TIME 0ms" + dot + "FB 0%" + dot + "WET 0%");
}

TEST_F (DelayPanelTest, SummaryShowsTheInitValuesOfAFreshEcho)
{
    const juce::String dot (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  "));
    EXPECT_EQ (DelayPanel::collapsedSummary (echo->delayMs, echo->feedback, echo->mix),
               "TIME 375ms" + dot + "FB 31%" + dot + "WET 100%");
}

TEST (DelayPanelFace, LitSegmentsFollowTheLevel)
{
    // The finite cases fit 30 segments per unit of level, held between 0 and 12: 0.2 gives 6, 0.05
    // gives 1.5 and lights 2, and 1.0 stops at 12. Infinity lights none, unlike a merely large
    // level.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 0.2f, 6 }, { 0.4f, 12 }, { 1.0f, 12 }, { -0.5f, 0 }, { std::nanf (""), 0 }, { std::numeric_limits<float>::infinity(), 0 }, { 0.1f, 3 }, { 0.05f, 2 } };
    for (const auto& [level, lit] : cases)
        EXPECT_EQ (DelayPanel::litSegmentCount (level), lit) << level;
}

TEST_F (DelayPanelTest, StripeIsDrawnLitOnlyInTheExpandedFaceWithASendOn)
{
    // Samples one pixel near the left edge at half height, so y is 85 on the expanded face and 20
    // on the folded one.
    const auto stripe = [this] {
        const auto image = test::paintToImage (*panel);
        return image.getPixelAt (2, image.getHeight() / 2);
    };
    layOut (*panel, true, 700, 170);
    const auto unlit = stripe();
    click (panel->send2Button);
    const auto lit = stripe();
    EXPECT_GT (lit.getBrightness(), unlit.getBrightness() + 0.05f);
    // The send stays on while the panel folds, so a dark pixel here comes from the face and not
    // from the send.
    layOut (*panel, false, 700, 40);
    const auto folded = stripe();
    const auto frame = test::paintToImage (*panel).getPixelAt (2, 8);   // the frame beside, above the stripe's reach
    EXPECT_NEAR (folded.getBrightness(), frame.getBrightness(), 0.05f);
}
