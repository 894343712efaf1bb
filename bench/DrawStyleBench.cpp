// Message-thread costs of the setup menus and the draw-style colour editor:
// building the SETTINGS menu on a click, one colour change from the selector
// over the full main component (the Custom palette rewritten, every "dots"
// slider recoloured, the window marked for repaint) and one paint of the
// editor at 520 x 620. Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "ui/windows/DrawStylePanel.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

namespace
{
void BM_BuildSettingsMenu (benchmark::State& state)
{
    test::MainUnderTest main;
    for (auto _ : state)
    {
        auto menu = main.menus.setup.buildSettingsMenu();
        benchmark::DoNotOptimize (menu);
    }
}
BENCHMARK (BM_BuildSettingsMenu)->Unit (benchmark::kMicrosecond);

void BM_DrawStyleColourChange (benchmark::State& state)
{
    test::MainUnderTest main;
    main.menus.setup.drawStyle.toggleDrawStylePanel();
    juce::ColourSelector selector (juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders);
    selector.setComponentID (juce::String (Palette::knobRing));
    bool lighter = false;
    for (auto _ : state)
    {
        // A new colour each time, as a drag in the selector gives.
        selector.setCurrentColour (juce::Colour ((lighter = ! lighter) ? 0xff80e040u : 0xff40a020u),
                                   juce::dontSendNotification);
        main.menus.setup.drawStyle.panel->changeListenerCallback (&selector);
    }
    Palette::restoreInitialState();
}
BENCHMARK (BM_DrawStyleColourChange)->Unit (benchmark::kMicrosecond);

void BM_DrawStylePanelPaint (benchmark::State& state)
{
    DrawStylePanel panel ({}, {});
    panel.setSize (DrawStylePanel::panelWidth, DrawStylePanel::panelHeight);
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_DrawStylePanelPaint)->Unit (benchmark::kMicrosecond);
}   // namespace
