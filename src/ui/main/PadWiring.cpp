#include "ui/main/PadWiring.h"

#include "app/HubCore.h"
#include "ui/decks/PadFace.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/main/RecordingDialogs.h"

PadWiring::PadWiring (FaceParts faceParts, const ColumnState& columnState, std::function<RecordingDialogs*()> windowDialogs)
    : face (std::move (faceParts)), column (columnState), dialogs (std::move (windowDialogs))
{
    // Made before the pad panel, so the decks' names follow a change first.
    face.core.pads.addListener (this);
}

PadWiring::~PadWiring()
{
    face.core.pads.removeListener (this);
    face.core.padBus.removeListener (this);
}

void PadWiring::showSamplePadPanel()
{
    auto& panel = *face.panels.samplePads;
    panel.expanded = column.sections.siren;
    panel.dialogs = dialogs;
    panel.onExpandToggled = [this, &panel] { face.applySectionRule (ColumnSection::siren, panel.expanded); };
    // The master slider is the pad bus's VOLUME, which the decks' pad knobs
    // and a controller also set.
    panel.onVolumeChanged = [this] (float volume) { face.core.padBus.setVolume (volume); };
    face.core.padBus.addListener (this);
    padBusChanged (face.core.padBus);
    // The full-control layout gives it no room; alive for menus and MIDI.
    face.window.addAndMakeVisible (panel);
}

void PadWiring::padBusChanged (const PadBusControls& controls)
{
    if (auto* panel = face.panels.samplePads.get())
        panel->showVolume (controls.volume());
}

void PadWiring::wireDeckPads()
{
    auto& pads = face.core.pads;
    for (const auto deck : { 0, 1 })
    {
        auto* panel = face.panels.deck (deck);
        panel->onPadTriggered = [&pads] (int pad) { pads.trigger (pad); };
        panel->onPadLoadRequested = [this] (int pad) { choosePadFile (pad); };
        panel->onPadFileDropped = [&pads] (int pad, juce::File file) { pads.loadFile (pad, file); };
        panel->onPadCleared = [&pads] (int pad) { pads.clear (pad); };
    }
}

void PadWiring::refreshDeckPadNames()
{
    face.panels.deck1->refreshPadNames();
    face.panels.deck2->refreshPadNames();
}

// The answer comes back to the core's pads, which outlive the window, only
// while the window (and so this object) is still there.
void PadWiring::choosePadFile (int pad)
{
    auto* windowDialogs = dialogs();
    if (! PadController::isPadIndex (pad) || windowDialogs == nullptr)
        return;
    juce::Component::SafePointer<juce::Component> safe (&face.window);
    auto& pads = face.core.pads;
    windowDialogs->chooseFilesToOpen ("Load sample for pad " + padLetter (pad), PadLoader::chooserPatterns, false,
                                      [safe, &pads, pad] (const juce::Array<juce::File>& chosen) {
                                          if (safe != nullptr && ! chosen.isEmpty())
                                              pads.loadFile (pad, chosen.getFirst());
                                      });
}

void PadWiring::padsChanged() { refreshDeckPadNames(); }
