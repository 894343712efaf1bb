#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

// The compact player's background colour as the performer chooses it: the
// right-click menu of named colours, the custom colour selector, and the
// settings file that keeps the choice ("compactBg"). Selector moves come in
// dozens a second: each shows at once, the file is written once they rest
// (saveIfDue, from the player's timer), when the selector closes, or when this
// goes. Message thread only.
class CompactBackground final : public juce::ChangeListener
{
public:
    // Dark Gray, the first of the named colours.
    static constexpr juce::uint32 defaultColour = 0xff161616;

    // `colour` is the background every compact player paints; reading the
    // settings file sets it. `player` is repainted when the colour changes;
    // `clockMs` times the rest. Both outlive this.
    CompactBackground (juce::uint32& colour, juce::Component& player, std::function<double()> clockMs);
    ~CompactBackground() override;

    void showMenu();
    juce::PopupMenu buildMenu() const;
    void handleMenuResult (int result);
    void showCustomColourChooser();
    // A selector move (public for the tests, which move a selector of their own).
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Writes a waiting colour once its rest has come (`nowMs` on clockMs).
    void saveIfDue (double nowMs);
    void load();
    void save();
    // The selector closed showing `shown`: the colour is that, and a write
    // still waiting happens now.
    void selectorClosed (juce::uint32 shown);

    // The settings write that follows selector moves, due when they rest
    // (clockMs); 0 when none is waiting.
    double saveDueMs = 0.0;
    // The open custom colour selector (owned by its call-out), if any; this
    // stops listening to it when it goes.
    juce::Component::SafePointer<juce::ColourSelector> colourSelector;

private:
    juce::uint32& colour;
    juce::Component& player;
    const std::function<double()> clockMs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CompactBackground)
    JUCE_DECLARE_NON_COPYABLE (CompactBackground)
};
