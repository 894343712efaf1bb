#include "ui/main/MainComponent.h"

#include "app/SettingsFile.h"
#include "ui/main/StartAppearance.h"

MainComponent::MainComponent (StationTable stations, std::function<double()> millisecondClock)
    : radioStations (std::move (stations)),
      radioClockMs (millisecondClock ? std::move (millisecondClock)
                                     : std::function<double()> ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
    // Every panel built from here on is drawn by our look in the start theme.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    applyStartAppearance (SettingsFile::read().get());
    buildHeader();
    buildRecordingControl();
    setSize (initialWidth, initialHeight);
    startTimer (100);
}

void MainComponent::buildHeader()
{
    for (auto* button : { &radioButton, &recButton })
    {
        button->setClickingTogglesState (true);
        addAndMakeVisible (*button);
    }
    recordClockLabel.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::bold));
    recordClockLabel.setColour (juce::Label::textColourId, juce::Colour (0xffcc2020));
    recordClockLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (recordClockLabel);
    buildRadioButton();
}

MainComponent::~MainComponent()
{
    // Nothing may poll the engine or the panels while they are being taken down.
    stopTimer();
    engine.saveAudioSettings();
    // A take still running when the window closes ends here, with its files
    // complete, before the engine and its devices go.
    stopRecorders();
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

void MainComponent::timerCallback()
{
    engine.processPendingDeckActions();
    updateRecordingDisplay();
    updateRadioDisplay();
}

void MainComponent::resized()
{
    auto header = getLocalBounds().removeFromTop (headerHeight).reduced (6);
    radioButton.setBounds (header.removeFromLeft (80));
    header.removeFromLeft (6);
    recButton.setBounds (header.removeFromLeft (60));
    header.removeFromLeft (6);
    recordClockLabel.setBounds (header.removeFromLeft (60));

    if (compactPlayer != nullptr)
        compactPlayer->setBounds (getLocalBounds());
}

void MainComponent::resizeWindowForCompactPlayer (int height)
{
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        window->setSize (CompactPlayerComponent::width, height);
}
