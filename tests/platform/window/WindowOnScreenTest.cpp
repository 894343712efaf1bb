// Where a window switched between faces is put: moved onto the screen with
// its frame, never resized.

#include "platform/window/WindowOnScreen.h"

#include <gtest/gtest.h>

namespace
{
struct PlaceCase
{
    const char* name;
    juce::Rectangle<int> content;
    juce::Rectangle<int> expected;
};

TEST (WindowOnScreen, AWindowIsMovedOntoTheAreaWithItsFrameAndNeverResized)
{
    const juce::Rectangle<int> area (0, 0, 1920, 1080);
    const juce::BorderSize<int> frame (25, 2, 3, 2);   // title bar, sides, bottom
    // The limits for the content's corner come from the area less the frame: at most 1920 - 2 -
    // 1440 = 478 across and 1080 - 3 - 800 = 277 down, at least 2 and 25. For the oversized window
    // the upper limits fall below the lower ones, and the lower ones win.
    const PlaceCase cases[] = {
        { "inside stays", { 100, 100, 1440, 800 }, { 100, 100, 1440, 800 } },
        { "past the bottom right comes back", { 481, 335, 1440, 800 }, { 478, 277, 1440, 800 } },
        { "a title bar above the top comes down", { 50, 10, 470, 278 }, { 50, 25, 470, 278 } },
        { "past the left comes back", { -300, 200, 470, 278 }, { 2, 200, 470, 278 } },
        { "larger than the area keeps its title bar's corner in it", { 300, 300, 2000, 1200 }, { 2, 25, 2000, 1200 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (WindowOnScreen::keptWithin (c.content, frame, area), c.expected);
    }
    // With an empty frame the limits are the bare area's: 1920 - 1440 = 480 and 1080 - 800 = 280.
    EXPECT_EQ (WindowOnScreen::keptWithin ({ 481, 335, 1440, 800 }, {}, { 0, 0, 1920, 1080 }),
               juce::Rectangle<int> (480, 280, 1440, 800));
}
}   // namespace
