#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The start screen: a black screen with the two choices, "FULL CONTROL" and
// "COMPACT PLAYER". It only reports which was pressed; the main window acts.
// Message thread only.
class WelcomeScreen final : public juce::Component
{
public:
    WelcomeScreen();
    ~WelcomeScreen() override;

    // false for "FULL CONTROL", true for "COMPACT PLAYER"; empty until the window sets it.
    std::function<void (bool compact)> onChoice;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Button& fullControlButton() noexcept;
    juce::Button& compactButton() noexcept;

private:
    class ChoiceBtn;
    std::unique_ptr<ChoiceBtn> fullControl, compact;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WelcomeScreen)
};
