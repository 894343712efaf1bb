// The eight sample pads from the main component's side: the pad panel built
// and wired, the decks' pad callbacks handed to the core's pads, the pad
// chooser, and every view following the bank once a sample is in or gone.
#include "ui/main/MainComponent.h"

#include "ui/decks/PadFace.h"

void MainComponent::buildSamplePadPanel()
{
    core.pads.setListener (this);
    samplePadPanel = std::make_unique<SamplePadPanel> (engine.samplePads, core.pads.loader);
    samplePadPanel->expanded = column.sections.siren;
    samplePadPanel->dialogs = [this] { return recordingDialogs.get(); };
    samplePadPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::siren, samplePadPanel->expanded); };
    // The panel has loaded or cleared a pad itself: the decks show it too.
    samplePadPanel->onPadsChanged = [this] {
        refreshDeckPadNames();
        core.pads.save();
    };
    // The full-control layout gives it no room; alive for menus and MIDI.
    addAndMakeVisible (*samplePadPanel);
}

void MainComponent::wireDeckPads()
{
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->onPadTriggered = [this] (int pad) { core.pads.trigger (pad); };
        panel->onPadLoadRequested = [this] (int pad) { choosePadFile (pad); };
        panel->onPadFileDropped = [this] (int pad, juce::File file) { core.pads.loadFile (pad, file); };
        panel->onPadCleared = [this] (int pad) { core.pads.clear (pad); };
    }
}

void MainComponent::choosePadFile (int pad)
{
    if (! PadController::isPadIndex (pad) || recordingDialogs == nullptr)
        return;
    juce::Component::SafePointer<MainComponent> safe (this);
    recordingDialogs->chooseFilesToOpen ("Load sample for pad " + padLetter (pad), PadLoader::chooserPatterns,
                                         false, [safe, pad] (const juce::Array<juce::File>& chosen) {
                                             if (auto* main = safe.getComponent(); main != nullptr && ! chosen.isEmpty())
                                                 main->core.pads.loadFile (pad, chosen.getFirst());
                                         });
}

void MainComponent::padsChanged()
{
    refreshDeckPadNames();
    if (samplePadPanel != nullptr)
        samplePadPanel->refreshPadNames();
}
