// Read-outs drawn over the panels' dark slots must be readable in every theme,
// the light ones included, whose own text colour is dark.
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/look/LookProbe.h"

#include <gtest/gtest.h>

namespace
{
using ReadoutContrast = test::LookTest;

// Pixels inside `slot` of the rendered `component` light enough to read over a
// slot that stays near black. Its edge, which may be drawn in a light colour,
// and its rounded ends, where the panel shows, are left out.
int lightPixels (juce::Component& component, juce::Rectangle<int> slot)
{
    const auto image = component.createComponentSnapshot (slot.reduced (slot.getHeight() / 2 + 1, 2), true, 1.0f);
    int light = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            light += image.getPixelAt (x, y).getPerceivedBrightness() > 0.5f ? 1 : 0;
    return light;
}

// Where a knob's value box stands, in its panel's coordinates.
juce::Rectangle<int> valueBoxOf (juce::Slider& knob)
{
    for (auto* child : knob.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            return box->getBounds() + knob.getPosition();
    return {};
}
}   // namespace

TEST_F (ReadoutContrast, GainAndValueReadoutsAreLightOverTheirSlotsInEveryTheme)
{
    for (int theme = 0; theme <= 5; ++theme)
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);

        BandCrossover crossover;
        CrossoverControls crossoverControls (crossover);
        CrossoverPanel crossoverPanel (crossoverControls);
        crossoverPanel.expanded = true;
        crossoverPanel.setSize (700, 140);
        EXPECT_GE (lightPixels (crossoverPanel, crossoverPanel.bands[2].gainLabel.getBounds()), 10);

        AudioEngine engine;
        MasterControls master (engine);
        MasterLimiterPanel limiterPanel (engine, master);
        for (auto* knob : { &limiterPanel.masterKnob, &limiterPanel.ceilingKnob, &limiterPanel.attackKnob, &limiterPanel.releaseKnob })
        {
            const auto box = valueBoxOf (*knob);
            ASSERT_FALSE (box.isEmpty());
            EXPECT_GE (lightPixels (limiterPanel, box), 10) << knob->getTextFromValue (knob->getValue());
        }
    }
}
