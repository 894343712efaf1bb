#pragma once

#include "controls/PadBusControls.h"
#include "controls/PadController.h"
#include "ui/main/FaceParts.h"

#include <juce_core/juce_core.h>

#include <functional>

class RecordingDialogs;

// The eight sample pads on the full-control face: the pad panel wired, the decks' pad buttons handed to the core's pads (PadController), the
// "Load sample for pad X" chooser, both decks' pads and the pad panel
// showing the bank whenever the core's pads tell of a change, and the pad
// panel's master slider on the pad bus's VOLUME (PadBusControls), both ways. The pad panel
// stays the window's member; this object is an owner, not a component.
//
// Works on the face's parts and the column's state, which the window keeps,
// and the core, which outlives them; `dialogs` gives the window's choosers (or
// null). Message thread only; the chooser's answer comes back later and does
// nothing once the window is gone.
class PadWiring final : public PadController::Listener,
                        private PadBusControls::Listener
{
public:
    PadWiring (FaceParts face, const ColumnState& column, std::function<RecordingDialogs*()> dialogs);
    ~PadWiring() override;

    // Construction steps, in the window's order.
    // The pad panel's fold box and master slider wired, the panel made visible.
    void showSamplePadPanel();
    void wireDeckPads();

    // Both decks' pad buttons show the bank's names.
    void refreshDeckPadNames();

    // The chooser for pad 0..7, whose file the core's pads load.
    void choosePadFile (int pad);
    void padsChanged() override;

private:
    void padBusChanged (const PadBusControls& controls) override;

    FaceParts face;
    const ColumnState& column;
    std::function<RecordingDialogs*()> dialogs;

    JUCE_DECLARE_NON_COPYABLE (PadWiring)
};
