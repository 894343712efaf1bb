#pragma once

#include <juce_core/juce_core.h>

// What the decks' slot buttons, the compact player's siren menu and the
// playlist ask of the siren: its four quick slots S1..S4 (0..3) and its factory
// sounds. The siren panel answers; the main component hands its pointer round,
// and where there is none these callers do nothing.
// Message thread only. Slot and row numbers out of range are ignored.
class SirenSlotHost
{
public:
    virtual ~SirenSlotHost() = default;

    // Whether the slot holds a stored sound ("Assigned") or not ("Default").
    virtual bool isSlotStored (int slot) const = 0;
    // Plays a stored slot's sound into the siren; without `force` a slot that is
    // already the current one is left as it plays now.
    virtual void recallSlot (int slot, bool force) = 0;
    // A factory sound into the siren (rows 0..62).
    virtual void applyFactoryPreset (int row) = 0;
    // The siren's current sound into the slot.
    virtual void storeSlot (int slot) = 0;
    // The factory sounds' names, in row order.
    virtual juce::StringArray factoryPresetNames() const = 0;
};
