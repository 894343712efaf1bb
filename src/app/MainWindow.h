#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's one main window. Closing it quits the application.
// Message thread only.
class MainWindow final : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& title);

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
