/*
 * Each close drops the native window, which show() then makes anew.
 */
#include "ui/windows/ToolWindow.h"

void ToolWindow::closeButtonPressed()
{
    setVisible (false);
    removeFromDesktop();
}

void ToolWindow::show()
{
    if (! isOnDesktop())
        addToDesktop();
    setVisible (true);
    toFront (true);
}
