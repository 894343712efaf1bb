#include "ui/main/MainComponent.h"

#include "app/SettingsFile.h"
#include "ui/main/StartAppearance.h"

MainComponent::MainComponent()
{
    // Every panel built from here on is drawn by our look in the start theme.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    applyStartAppearance (SettingsFile::read().get());
    setSize (initialWidth, initialHeight);
}

MainComponent::~MainComponent()
{
    engine.saveAudioSettings();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MainComponent::setCompactMode (bool compact)
{
    if (compact)
    {
        if (compactPlayer == nullptr)
        {
            compactPlayer = std::make_unique<CompactPlayerComponent>();
            compactPlayer->onHeightChanged = [this] (int height) { resizeWindowForCompactPlayer (height); };
            addChildComponent (*compactPlayer);
        }
        compactPlayer->setVisible (true);
        compactPlayer->toFront (false);
    }
    else if (compactPlayer != nullptr)
    {
        compactPlayer->setVisible (false);
    }
    compactMode = compact;
    resized();

    if (onCompactModeChanged)
        onCompactModeChanged (compact);
}

void MainComponent::resized()
{
    if (compactPlayer != nullptr)
        compactPlayer->setBounds (getLocalBounds());
}

void MainComponent::resizeWindowForCompactPlayer (int height)
{
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        window->setSize (CompactPlayerComponent::width, height);
}
