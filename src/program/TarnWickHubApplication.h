#pragma once

#include "app/ProgramVersion.h"
#include "platform/window/X11EventWake.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HubCore;
class MainWindow;

// The application object: owns the program's core (engine, mapper, clock) and
// the main window on it for the life of the program; the window goes first.
// More than one copy may run; the command line is not read here (main() answers
// its options before the framework starts).
// Message thread only.
class TarnWickHubApplication final : public juce::JUCEApplication
{
public:
    TarnWickHubApplication();
    ~TarnWickHubApplication() override;

    const juce::String getApplicationName() override { return "Tarn Wick"; }
    const juce::String getApplicationVersion() override { return programVersion::text(); }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    // Ends the message loop after what is already queued; shutdown() follows.
    void systemRequestedQuit() override;

private:
    void createMainWindow();

    // Keeps X events from waiting unseen in Xlib's queue, for the whole run.
    X11EventWake eventWake;
    std::unique_ptr<HubCore> core;
    std::unique_ptr<MainWindow> mainWindow;
};
