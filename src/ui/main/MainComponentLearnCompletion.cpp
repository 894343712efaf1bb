// A completed learn on the main component: the buttons as the core's learn
// left them, the flash and the toast on the learn overlay.
// Message thread only: the core's learn tells it from the mapper's dispatch.
#include "ui/main/MainComponent.h"

#include "ui/look/LearnHighlight.h"

// A learn started from a menu has no clicked control, so it toasts without a flash.
void MainComponent::learnCompleted (const juce::String& text)
{
    learnStateChanged();
    learnOverlay.showCompletion (text, learnTargetControl.getComponent());
    learnTargetControl = nullptr;
    repaint();
}
