// The draw-style colour editor over the main component: opening and closing
// it, recolouring what caches a palette colour, and storing the Custom theme.
#include "app/SettingsFile.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

void MainComponent::toggleDrawStylePanel()
{
    if (drawStylePanel != nullptr)
    {
        drawStylePanel.reset();   // closed without saving; the colours stay for this run
        return;
    }

    drawStylePanel = std::make_unique<DrawStylePanel> ([this] { refreshThemeColours(); },
                                                       [this] { saveCustomTheme(); });
    addAndMakeVisible (*drawStylePanel);
    drawStylePanel->setBounds ((getWidth() - DrawStylePanel::panelWidth) / 2,
                               (getHeight() - DrawStylePanel::panelHeight) / 2, DrawStylePanel::panelWidth,
                               DrawStylePanel::panelHeight);
    drawStylePanel->toFront (true);
}

void MainComponent::refreshThemeColours()
{
    auto* top = getTopLevelComponent();
    recolourDotsSliders (*top);
    sendLookAndFeelChange();
    top->repaint();
    repaint();
}

// The "dots" sliders keep their ring colour as a colour id set when they were
// built, so a palette change alone would leave them in the old theme.
void MainComponent::recolourDotsSliders (juce::Component& root)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&root); slider != nullptr && slider->getComponentID() == "dots")
        slider->setColour (juce::Slider::thumbColourId, juce::Colour (Palette::getColour (Palette::knobRing)));
    for (auto* child : root.getChildren())
        recolourDotsSliders (*child);
}

void MainComponent::saveCustomTheme()
{
    // One write, so the file never holds the Custom theme without its colours.
    if (Palette::currentTheme() == Palette::customTheme)
        SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
            root.setAttribute ("uiTheme", "Custom");
            root.setAttribute ("customPalette", Palette::serialiseCustom());
        });

    // Posted: this runs inside the editor's own DONE click. Only the editor that
    // asked is closed, and nothing happens once either is gone.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<MainComponent> (this),
         panel = juce::Component::SafePointer<juce::Component> (drawStylePanel.get())] {
            if (safe != nullptr && panel != nullptr && safe->drawStylePanel.get() == panel.getComponent())
                safe->drawStylePanel.reset();
        });
}
