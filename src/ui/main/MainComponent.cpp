#include "ui/main/MainComponent.h"

#include "app/SamplePadsFile.h"
#include "app/SettingsFile.h"
#include "ui/look/BinaryResources.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MouseDownButtons.h"
#include "ui/main/StartAppearance.h"

namespace
{
constexpr int timerIntervalMs = 100;
constexpr int tooltipDelayMs = 600;
constexpr double focusAfterMs = 300.0, clicksAcceptedAfterMs = 2500.0;
} // namespace

MainComponent::MainComponent (StationTable stations, std::function<double()> millisecondClock,
                              std::function<double()> startUpClockMs)
    : radioStations (std::move (stations)),
      radioClockMs (millisecondClock ? std::move (millisecondClock)
                                     : std::function<double()> ([] { return juce::Time::getMillisecondCounterHiRes(); })),
      startUpSteps (std::move (startUpClockMs))
{
    // Every panel built from here on is drawn by our look in the start theme.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    applyStartAppearance (SettingsFile::read().get());

    buildDeckPanels();
    // The equaliser, reverb, delay, sample-pad, crossover, siren and playlist
    // panels are built here.
    addAndMakeVisible (*deckContainer);
    // The equaliser, reverb and delay panels are added here.
    wireDeckMeters();
    // The first callbacks of the delay, reverb, equaliser, sample-pad and siren
    // panels are installed here.
    copyCrossoverSplitsToEcho();
    // The sample-pad, crossover, siren and playlist panels are added here.
    wireDeckPanelClicks();
    // The deck panels' other callbacks are installed here, in pairs, with the
    // delay panel's feedback and band callbacks between them.
    deck1Panel->padBank = &engine.samplePads;
    deck2Panel->padBank = &engine.samplePads;

    buildHeaderGroups();
    // The playlist panel's callbacks and the engine's deck-loaded callbacks are installed here.
    buildHeaderModeButtons();
    switchVinylStopModeOn();
    buildHeaderCueAndRecording();
    // The deck panels' last callbacks and the playlist's cue preview are installed here.

    // The MIDI targets are registered and the mappings read here.
    loadSamplePads();
    // The pad names of the sample-pad panel and both decks are refreshed, and the
    // mapper's learn callbacks installed, here.

    loadLogo();
    setSize (initialWidth, initialHeight);
    setWantsKeyboardFocus (true);
    // The key listener is registered, and deck 1 made the primary deck, here.
    startTimer (timerIntervalMs);
    startTimedStartUp();
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    // The MIDI devices' opening is scheduled here.
    makeButtonsTriggerOnMouseDown (*this);
}

MainComponent::~MainComponent()
{
    // The tool windows close and the global mouse listeners go here.
    // Nothing may poll the engine or the panels while they are being taken down.
    stopTimer();
    startUpSteps.stop();
    engine.saveAudioSettings();
    // A take still running when the window closes ends here, with its files
    // complete, before the engine and its devices go.
    stopRecorders();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // The learn state is process-wide and its predicates capture this component:
    // a later paint by any look-and-feel must find them empty, not call in here.
    learnHasMidiMapping = nullptr;
    learnHasKeyMapping = nullptr;
    midiLearnModeOn = false;
    keyAssignModeOn = false;
    learnTargetControl = nullptr;
}

// The main echo's band buttons split at the crossover's bass/mid and mid/high
// frequencies, so an echo band is the same band the crossover kills.
void MainComponent::copyCrossoverSplitsToEcho()
{
    const auto clamped = [this] (int split) { return juce::jlimit (20.0f, 20000.0f, engine.crossover.splitFrequencies[(size_t) split]); };
    engine.delay.bandCornerLow = clamped (1);
    engine.delay.updateBandRouting();
    engine.delay.bandCornerHigh = clamped (2);
    engine.delay.updateBandRouting();
}

void MainComponent::loadLogo()
{
    logoImage = juce::ImageCache::getFromMemory (BinaryResources::logoPng, BinaryResources::logoPngSize);
    headerLogo.setImage (logoImage);
}

void MainComponent::startTimedStartUp()
{
    // A click made while the window is still appearing must not start a deck or
    // open a menu: clicks count only after 2.5 s.
    setInterceptsMouseClicks (false, false);
    startUpSteps.add (clicksAcceptedAfterMs, [this] { setInterceptsMouseClicks (true, true); });
    startUpSteps.add (focusAfterMs, [this] { grabKeyboardFocus(); });
    startUpSteps.start();
}

void MainComponent::loadSamplePads() { readSamplePadsFile (engine.samplePads); }

void MainComponent::saveSamplePads() { writeSamplePadsFile (engine.samplePads); }

void MainComponent::applyDeckView()
{
    // The deck container and the decks follow singleDeckView here.
    resized();
    repaint();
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

void MainComponent::resizeWindowForCompactPlayer (int height)
{
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        window->setSize (CompactPlayerComponent::width, height);
}

MainComponent::ClockWatcher::ClockWatcher (juce::Label& c, MainComponent& o) : clock (c), owner (o)
{
    clock.addComponentListener (this);
}

MainComponent::ClockWatcher::~ClockWatcher() { clock.removeComponentListener (this); }

void MainComponent::ClockWatcher::componentVisibilityChanged (juce::Component&)
{
    owner.resized();
    owner.repaint (0, 0, owner.getWidth(), MainLayout::maxHeaderHeight);   // the third group's box moved
}
