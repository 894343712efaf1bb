#include "ui/main/DrawStyleHost.h"

#include "ui/look/Palette.h"
#include "ui/main/AppearanceChoices.h"

DrawStyleHost::DrawStyleHost (juce::Component& faceComponent) : face (faceComponent) {}

DrawStyleHost::~DrawStyleHost() = default;

void DrawStyleHost::toggleDrawStylePanel()
{
    if (panel != nullptr)
    {
        panel.reset();   // closed without saving; the colours stay for this run
        return;
    }

    panel = std::make_unique<DrawStylePanel> ([this] { refreshThemeColours(); }, [this] { saveCustomTheme(); });
    face.addAndMakeVisible (*panel);
    panel->setBounds ((face.getWidth() - DrawStylePanel::panelWidth) / 2,
                      (face.getHeight() - DrawStylePanel::panelHeight) / 2, DrawStylePanel::panelWidth,
                      DrawStylePanel::panelHeight);
    panel->toFront (true);
}

void DrawStyleHost::refreshThemeColours()
{
    auto* top = face.getTopLevelComponent();
    recolourDotsSliders (*top);
    face.sendLookAndFeelChange();
    top->repaint();
    face.repaint();
}

void DrawStyleHost::repaintAppearance()
{
    // What the panels took from the palette when they were built follows it too.
    recolourDotsSliders (face);
    face.sendLookAndFeelChange();
    if (auto* top = face.getTopLevelComponent(); top != &face)
        top->repaint();
    face.repaint();
}

// The "dots" sliders keep their ring colour as a colour id set when they were
// built, so a palette change alone would leave them in the old theme.
void DrawStyleHost::recolourDotsSliders (juce::Component& root)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&root); slider != nullptr && slider->getComponentID() == "dots")
        slider->setColour (juce::Slider::thumbColourId, juce::Colour (Palette::getColour (Palette::knobRing)));
    for (auto* child : root.getChildren())
        recolourDotsSliders (*child);
}

void DrawStyleHost::saveCustomTheme()
{
    AppearanceChoices::storeCustomTheme();

    // Posted: this runs inside the editor's own DONE click. Only the editor that
    // asked is closed, and nothing happens once either is gone.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<DrawStyleHost> (this),
                                      asking = juce::Component::SafePointer<juce::Component> (panel.get())] {
        if (auto* editor = weak.get(); editor != nullptr && asking != nullptr && editor->panel.get() == asking.getComponent())
            editor->panel.reset();
    });
}
