#include "ui/effects/PanelShots.h"

#include "support/ScreenCapture.h"

::testing::AssertionResult test::looksAsStored (juce::Component& component, const juce::String& reference,
                                                std::optional<juce::Point<int>> position)
{
    const auto at = position.value_or (juce::Point<int> { 1900 - component.getWidth(), 20 });
    auto result = ::testing::AssertionFailure() << "no screenshot was taken";
    for (int attempt = 0; attempt < 3 && ! result; ++attempt)
    {
        const auto shot = test::captureFromDisplay (component, at.x, at.y);
        if (shot.isValid())
            result = test::matchesReference (shot, "ui/effects/references/" + reference);
        component.removeFromDesktop();
    }
    return result;
}
