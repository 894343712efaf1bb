/*
 * Builds and shows the window in its constructor; the close button only asks the application to
 * quit, deleting nothing itself.
 */
#include "app/MainWindow.h"

MainWindow::MainWindow (const juce::String& title)
    : DocumentWindow (title, juce::Colours::black, DocumentWindow::closeButton)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    centreWithSize (1280, 800);
    setVisible (true);
}

void MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
