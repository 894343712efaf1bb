/*
 * Ties the main window's life to the framework's callbacks: initialise creates it and shutdown
 * destroys it.
 */
#include "app/TarnWickHubApplication.h"

#include "app/MainWindow.h"

TarnWickHubApplication::TarnWickHubApplication() = default;
// Defined here because destroying the unique_ptr needs the complete MainWindow.
TarnWickHubApplication::~TarnWickHubApplication() = default;

void TarnWickHubApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void TarnWickHubApplication::shutdown()
{
    mainWindow.reset();
}

void TarnWickHubApplication::systemRequestedQuit()
{
    quit();
}
