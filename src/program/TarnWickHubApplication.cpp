#include "program/TarnWickHubApplication.h"

#include "ui/windows/MainWindow.h"
#include "app/StaleTemporaries.h"

TarnWickHubApplication::TarnWickHubApplication() = default;

TarnWickHubApplication::~TarnWickHubApplication()
{
    mainWindow.reset();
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
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void TarnWickHubApplication::shutdown()
{
    auto window = std::move (mainWindow);
    window.reset();
}

void TarnWickHubApplication::systemRequestedQuit()
{
    quit();
}
