#include "ui/main/PadWiring.h"

#include "ui/decks/PadFace.h"
#include "ui/main/MainComponent.h"

PadWiring::PadWiring (MainComponent& mainComponent) : main (mainComponent) {}

void PadWiring::buildSamplePadPanel()
{
    main.core.pads.setListener (this);
    main.samplePadPanel = std::make_unique<SamplePadPanel> (main.engine.samplePads, main.core.pads.loader);
    auto& panel = *main.samplePadPanel;
    panel.expanded = main.column.sections.siren;
    panel.dialogs = [this] { return main.recordingDialogs.get(); };
    panel.onExpandToggled = [this, &panel] { main.applySectionRule (ColumnSection::siren, panel.expanded); };
    // The panel has loaded or cleared a pad itself: the decks show it too.
    panel.onPadsChanged = [this] {
        refreshDeckPadNames();
        main.core.pads.save();
    };
    // The full-control layout gives it no room; alive for menus and MIDI.
    main.addAndMakeVisible (panel);
}

void PadWiring::wireDeckPads()
{
    auto& pads = main.core.pads;
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
    {
        panel->onPadTriggered = [&pads] (int pad) { pads.trigger (pad); };
        panel->onPadLoadRequested = [this] (int pad) { choosePadFile (pad); };
        panel->onPadFileDropped = [&pads] (int pad, juce::File file) { pads.loadFile (pad, file); };
        panel->onPadCleared = [&pads] (int pad) { pads.clear (pad); };
    }
}

void PadWiring::refreshDeckPadNames()
{
    main.deck1Panel->refreshPadNames();
    main.deck2Panel->refreshPadNames();
}

void PadWiring::choosePadFile (int pad)
{
    if (! PadController::isPadIndex (pad) || main.recordingDialogs == nullptr)
        return;
    juce::Component::SafePointer<MainComponent> safe (&main);
    main.recordingDialogs->chooseFilesToOpen ("Load sample for pad " + padLetter (pad), PadLoader::chooserPatterns,
                                              false, [safe, pad] (const juce::Array<juce::File>& chosen) {
                                                  if (auto* window = safe.getComponent(); window != nullptr && ! chosen.isEmpty())
                                                      window->core.pads.loadFile (pad, chosen.getFirst());
                                              });
}

void PadWiring::padsChanged()
{
    refreshDeckPadNames();
    if (main.samplePadPanel != nullptr)
        main.samplePadPanel->refreshPadNames();
}
