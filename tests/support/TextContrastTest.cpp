#include "support/TextContrast.h"

#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <gtest/gtest.h>

namespace
{
// One text of a known ink on a known ground, optionally under a veil drawn
// over it and inside a translucent component.
struct Caption final : juce::Component
{
    juce::Colour ink, ground;
    juce::Font font;
    juce::String text = "STOPPED";

    void paint (juce::Graphics& g) override
    {
        g.fillAll (ground);
        g.setColour (ink);
        g.setFont (font);
        g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
    }
};
}   // namespace

// The ratio measured on the picture is the one the ink shows on its ground, for
// small and large type, light on dark and dark on light, opaque and
// translucent ink: never more than the colours' own ratio, close to it for
// large type, and lower for small type, whose thin strokes the renderer draws
// fainter than their colour.
TEST (TextContrast, MeasuresTheRatioOfTheInkAsItShows)
{
    struct Case
    {
        juce::uint32 ink, ground;
        float height;
        bool bold;
    };
    for (const auto& c : { Case { 0xff6a8a6a, 0xff020604, 9.0f, true }, Case { 0xff6a8a6a, 0xff020604, 7.0f, true },
                           Case { 0xff808080, 0xffe8dbbf, 10.0f, false }, Case { 0x8cffffff, 0xff1a1612, 9.0f, false },
                           Case { 0xff3c6344, 0xff1b1712, 24.0f, true } })
    {
        Caption caption;
        caption.ink = juce::Colour (c.ink);
        caption.ground = juce::Colour (c.ground);
        caption.font = makeMonoFont (c.height, c.bold);
        caption.setSize (120, 40);
        const auto runs = test::measureTextContrast (caption);
        ASSERT_EQ (runs.size(), 1u);
        const auto shown = caption.ground.overlaidWith (caption.ink);
        const auto expected = contrastRatio (shown, caption.ground);
        EXPECT_EQ (runs[0].text, "STOPPED");
        EXPECT_LE (runs[0].ratio, 1.03 * expected) << test::describe (runs[0]);
        EXPECT_GE (runs[0].ratio, (c.height >= 20.0f ? 0.9 : 0.6) * expected) << test::describe (runs[0]);
    }
}
