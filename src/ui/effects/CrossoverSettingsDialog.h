#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class CrossoverPanel;

// What the crossover panel's SETTINGS call-out shows: the three split
// frequencies as typed fields, exclusive solo and link adjacent, and the choice
// of linear-phase (FIR) or standard (IIR) filters. Every change acts at once;
// there is no OK or Cancel.
//
// The call-out is a window of its own and may outlive the panel (its fields
// commit when they lose the focus, also while the program quits): everything
// here reaches the panel, and through it the engine, by a safe pointer and
// does nothing once the panel is gone.
// Message thread only.
class CrossoverSettingsContent final : public juce::Component
{
public:
    static constexpr int width = 420, height = 296;
    static constexpr int filterRadioGroup = 7654;

    // Reads the panel's split labels, behaviours and the filter type now.
    explicit CrossoverSettingsContent (CrossoverPanel& panel);

    // Field s (0..2) edits the panel's split label s.
    std::array<juce::Label, 3> splitFields;
    juce::TextButton exclusiveSoloButton { "EXCLUSIVE SOLO" }, linkAdjacentButton { "LINK ADJACENT" };
    juce::TextButton firButton { "LINEAR PHASE (FIR)" }, iirButton { "STANDARD (IIR LR4)" };

private:
    void addCaption (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds, float fontHeight,
                     bool bold, juce::Colour colour, juce::Justification justification);
    void buildSplitField (int split);
    void buildBehaviourButtons();
    void buildFilterButtons();

    juce::Component::SafePointer<CrossoverPanel> panel;
    juce::Label title, behaviourTitle, filterTitle, note;
    std::array<juce::Label, 3> splitNames, hints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossoverSettingsContent)
};
