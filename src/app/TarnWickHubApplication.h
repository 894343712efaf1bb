#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainWindow;

// The application object: owns the main window for the life of the program.
// Message thread only.
class TarnWickHubApplication final : public juce::JUCEApplication
{
public:
    TarnWickHubApplication();
    ~TarnWickHubApplication() override;

    const juce::String getApplicationName() override { return "Tarn Wick Hub"; }
    const juce::String getApplicationVersion() override { return "0.1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    std::unique_ptr<MainWindow> mainWindow;
};
