#pragma once

#include "controls/CrossoverControls.h"
#include "controls/PadController.h"
#include "ui/look/CustomButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The compact player's optional section (CROSSOVER & PADS): the four
// crossover kills with the switch that links them in pairs, and the eight
// sample pads. The kills and the pads go through the crossover's and the
// pads' controls, which tell them what they hold, whoever set it; whether a
// pad sounds the player's tick shows (showPlaying).
//
// The controls are the player's own children (addTo), hidden until the
// section shows. Message thread only.
class CompactKillsAndPads final : private CrossoverControls::Listener,
                                  private PadController::Listener
{
public:
    // Both outlive this.
    CompactKillsAndPads (CrossoverControls& crossover, PadController& pads);
    ~CompactKillsAndPads() override;

    // A pad's right click or Ctrl+click (its menu); may be empty.
    std::function<void (int pad)> onPadMenu;

    // The link switch, the kills and the pads, as hidden children of `player`.
    void addTo (juce::Component& player);
    void setShown (bool shown);
    // Below the player's base face, `faceWidth` wide.
    void layOut (int faceWidth);
    // The kills and the pads as their objects hold them.
    void show();
    // Which pads sound (only the bank knows), then the pads as loaded.
    void showPlaying();

    VintageSwitch linkSwitch;
    juce::OwnedArray<juce::TextButton> killButtons;   // SUB, BASS, MID, HI
    juce::OwnedArray<SamplePadButton> padButtons;     // A .. H

private:
    void crossoverChanged (const CrossoverControls&, CrossoverControls::Change) override { showKills(); }
    void padsChanged() override { showPads(); }
    void showKills();
    void showPads();
    void killClicked (int band);

    CrossoverControls& crossover;
    PadController& pads;

    JUCE_DECLARE_NON_COPYABLE (CompactKillsAndPads)
};
