/*
 * Builds the core once, puts a main window on it, and takes both down in the reverse order, since
 * the window is given a reference to the core.
 */
#include "program/TarnWickHubApplication.h"

#include "app/HubCore.h"
#include "app/StationsFile.h"
#include "ui/windows/MainWindow.h"
#include "app/StaleTemporaries.h"

TarnWickHubApplication::TarnWickHubApplication() = default;

TarnWickHubApplication::~TarnWickHubApplication()
{
    mainWindow.reset();
    core.reset();
}

void TarnWickHubApplication::initialise (const juce::String&)
{
    // Before any of the program's files is read or written.
    removeOwnStaleTemporaries();
    createMainWindow();
}

void TarnWickHubApplication::createMainWindow()
{
    mainWindow.reset();
    // A second call makes a new window on the same core, so the stations are not loaded again.
    if (core == nullptr)
        core = std::make_unique<HubCore> (loadStations());
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), *core);
}

void TarnWickHubApplication::shutdown()
{
    auto window = std::move (mainWindow);
    window.reset();
    core.reset();
}

void TarnWickHubApplication::systemRequestedQuit()
{
    quit();
}
