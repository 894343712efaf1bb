/*
 * Joins the pad buttons to the pads' controls in both directions. Outward, wire gives each button
 * callbacks that report an action or write a level; inward, refreshNames and follow copy the pads'
 * state into the buttons' public fields and ask for repaints. The controls may arrive after
 * construction, so each use of them checks for null first. The remaining methods answer for file
 * drags and find the button under a component.
 */
#include "ui/decks/DeckPadRow.h"

#include "controls/PadController.h"
#include "ui/decks/CallIfSet.h"

// padControls is a reference to the panel's pointer, so controls set later are seen here without
// being passed again.
DeckPadRow::DeckPadRow (Buttons& padButtons, PadController* const& padControls, Reports padReports,
                        std::function<void()> onDragActivity)
    : buttons (padButtons), pads (padControls), reports (padReports), dragActivity (std::move (onDragActivity))
{
}

void DeckPadRow::build (juce::Component& owner)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& pad = buttons[i];
        // Indices count from 0 and component ids from 1: button 0 is "sample_1".
        pad.padIndex = (int) i;
        pad.setComponentID ("sample_" + juce::String ((int) i + 1));
        pad.setTooltip (juce::String ("Sample pad: click to trigger the sample. ")
                        + "Ctrl+click and drag to set the pad volume. " + "Right-click to load, clear or set volume.");
        wire (pad);
        owner.addAndMakeVisible (pad);
    }
}

// Triggers, loads, clears and drops are reported; a level goes straight to
// the pads' controls.
void DeckPadRow::wire (DeckPadButton& pad)
{
    // These lambdas hold this, so the buttons must not fire once the row is gone.
    pad.onTriggered = [this] (int i) { callIfSet (reports.onTriggered, i); };
    pad.onLoadRequested = [this] (int i) { callIfSet (reports.onLoadRequested, i); };
    pad.onFileDropped = [this] (int i, juce::File file) { callIfSet (reports.onFileDropped, i, file); };
    pad.onCleared = [this] (int i) { callIfSet (reports.onCleared, i); };
    pad.onVolumeChanged = [this] (int i, float volume) {
        if (pads != nullptr)
            pads->setVolume (i, volume);
    };
    // Called unchecked, so the constructor needs a callable function.
    pad.onDragActivity = [this] { dragActivity(); };
}

void DeckPadRow::refreshNames()
{
    if (pads == nullptr)
        return;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        // follow does not copy names, so a changed name needs this method.
        button.padName = pads->name ((int) i);
        button.padVolume = pads->volume ((int) i);
        button.repaint();
    }
}

void DeckPadRow::follow()
{
    if (pads == nullptr)
        return;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& pad = buttons[i];
        // A pad that has just stopped differs from its flag once more, which gives the repaint
        // that brings back the still face.
        const auto playing = pads->playing ((int) i);
        // The level is the pads': one set on the other deck's pad, by MIDI or
        // by a session shows here too.
        const auto volume = pads->volume ((int) i);
        // A playing pad repaints at every tick: it animates.
        if (pad.padPlaying != playing || playing || pad.padVolume != volume)
        {
            pad.padPlaying = playing;
            pad.padVolume = volume;
            pad.repaint();
        }
    }
}

bool DeckPadRow::anyDragOver() const
{
    for (const auto& pad : buttons)
        if (pad.fileDragOver)
            return true;
    return false;
}

void DeckPadRow::endDragOver()
{
    for (auto& pad : buttons)
        pad.fileDragOver = false;
}

int DeckPadRow::padAt (const juce::Component* component, const juce::Component& owner) const
{
    // Climbs the parents, so a child of a button counts as that button; a null component, or the
    // owner itself, gives -1.
    for (auto* hit = component; hit != nullptr && hit != &owner; hit = hit->getParentComponent())
        for (int pad = 0; pad < (int) buttons.size(); ++pad)
            if (hit == &buttons[(size_t) pad])
                return pad;
    return -1;
}
