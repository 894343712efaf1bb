// The eight sample pads from the main component's side: the pad panel built
// and wired, the decks' pad triggers, loads, drops and clears, the pad file
// read at start and written after every change. Files are decoded by the pad
// loader in the background; the views follow once a sample is in.
#include "ui/main/MainComponent.h"

#include "app/SamplePadsFile.h"
#include "ui/decks/PadFace.h"

#include <utility>

namespace
{
bool isPadIndex (int pad) { return pad >= 0 && pad < SamplePadBank::numPads; }
} // namespace

void MainComponent::buildSamplePadPanel()
{
    padLoader = std::make_unique<PadLoader> (engine.samplePads);
    samplePadPanel = std::make_unique<SamplePadPanel> (engine.samplePads, *padLoader);
    samplePadPanel->expanded = sirenExpanded;
    samplePadPanel->dialogs = [this] { return recordingDialogs.get(); };
    samplePadPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::siren, samplePadPanel->expanded); };
    // The panel has loaded or cleared a pad itself: the decks show it too.
    samplePadPanel->onPadsChanged = [this] {
        refreshDeckPadNames();
        saveSamplePads();
    };
    // The full-control layout gives it no room; alive for menus and MIDI.
    addAndMakeVisible (*samplePadPanel);
}

void MainComponent::wireDeckPads()
{
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->onPadTriggered = [this] (int pad) { triggerPad (pad); };
        panel->onPadLoadRequested = [this] (int pad) { choosePadFile (pad); };
        panel->onPadFileDropped = [this] (int pad, juce::File file) { loadPadFile (pad, file); };
        panel->onPadCleared = [this] (int pad) { clearPadFromDeck (pad); };
    }
}

void MainComponent::triggerPad (int pad)
{
    // The bank ignores an empty pad and any number outside 0..7.
    engine.samplePads.trigger (pad);
}

void MainComponent::choosePadFile (int pad)
{
    if (! isPadIndex (pad) || recordingDialogs == nullptr)
        return;
    juce::Component::SafePointer<MainComponent> safe (this);
    recordingDialogs->chooseFilesToOpen ("Load sample for pad " + padLetter (pad), PadLoader::chooserPatterns,
                                         false, [safe, pad] (const juce::Array<juce::File>& chosen) {
                                             if (auto* main = safe.getComponent(); main != nullptr && ! chosen.isEmpty())
                                                 main->loadPadFile (pad, chosen.getFirst());
                                         });
}

// A folder or a path that names nothing is ignored; a file that exists but
// does not decode still refreshes the views and rewrites the pad file.
void MainComponent::loadPadFile (int pad, const juce::File& file)
{
    if (! isPadIndex (pad) || file == juce::File() || ! file.existsAsFile() || padLoader == nullptr)
        return;
    juce::Component::SafePointer<MainComponent> safe (this);
    padLoader->load (pad, file, [safe] (PadLoader::Outcome outcome) {
        auto* main = safe.getComponent();
        if (main == nullptr || outcome == PadLoader::Outcome::superseded)
            return;
        main->refreshAllPadNames();
        main->saveSamplePads();
    });
}

void MainComponent::clearPadFromDeck (int pad)
{
    engine.samplePads.clearPad (pad);
    refreshAllPadNames();
    saveSamplePads();
}

void MainComponent::refreshAllPadNames()
{
    refreshDeckPadNames();
    if (samplePadPanel != nullptr)
        samplePadPanel->refreshPadNames();
}

// The window opens at once; each pad fills in as its file is read. A save asked
// for meanwhile waits for the last of them, so a pad not yet read cannot drop
// out of the pad file.
void MainComponent::loadSamplePads()
{
    const auto files = findSamplePadFiles (getSamplePadsFile());
    juce::Component::SafePointer<MainComponent> safe (this);
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
    {
        if (files[(size_t) pad] == juce::File() || padLoader == nullptr)
            continue;
        ++startUpPadLoads;
        padLoader->load (pad, files[(size_t) pad], [safe] (PadLoader::Outcome) {
            auto* main = safe.getComponent();
            if (main == nullptr)
                return;
            main->refreshAllPadNames();
            if (--main->startUpPadLoads == 0 && std::exchange (main->padSaveWaiting, false))
                main->saveSamplePads();
        });
    }
}

void MainComponent::saveSamplePads()
{
    if (startUpPadLoads > 0)
    {
        padSaveWaiting = true;
        return;
    }
    writeSamplePadsFile (engine.samplePads);
}
