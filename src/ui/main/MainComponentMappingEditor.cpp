#include "ui/main/MainComponent.h"

void MainComponent::showMappingEditor()
{
    if (mappingWindow != nullptr)
    {
        // The editor opened the inputs when it was made; a device may have come since.
        if (midiMapper.midiInputs.empty())
            midiMapper.openMidiInputs();
        mappingWindow->show();
        return;
    }
    // The editor opens the inputs first when none is open.
    mappingWindow = std::make_unique<MidiMappingWindow> (midiMapper, [this] { pendingMappingSave.changed(); });
    mappingWindow->onHidden = [this] { pendingMappingSave.flush(); };
}
