// The deck panel's construction, mouse routing, teardown and radio face. The
// controls themselves are configured in PlayerPanelControls.cpp.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "ui/look/Palette.h"

namespace
{
constexpr int deckTimerMs = 33;
// The knobs take their dimmed and lit looks once the panel has settled.
constexpr int initialLooksAfterMs = 50;

// A one-shot that lives as an invisible child of the panel, so the panel's
// destructor can cancel it: a pending framework call could not be cancelled.
class DeferredStep final : public juce::Component, private juce::Timer
{
public:
    DeferredStep (juce::Component& owner, int delayMs, std::function<void()> stepToRun) : step (std::move (stepToRun))
    {
        setInterceptsMouseClicks (false, false);
        owner.addChildComponent (this);
        startTimer (delayMs);
    }

private:
    void timerCallback() override
    {
        stopTimer();
        const auto run = std::move (step);
        getParentComponent()->removeChildComponent (this);
        delete this;
        run();
    }

    std::function<void()> step;
};

const juce::String restartFileTip { "Restart: jump back to the start of the track." };
const juce::String nextFileTip { "Load the next track from the playlist into this deck." };
}   // namespace

PlayerPanel::PlayerPanel (AudioFilePlayer& deckPlayer, const juce::String& title, DeckControls& deckControls,
                          DelayControls& echoControls, DeckTransport& deckTransport)
    : player (deckPlayer),
      deckId (title),
      thumbnail (deckPlayer),
      controls (deckControls),
      echo (echoControls),
      transport (deckTransport),
      isDeckOne (title.contains ("1"))
{
    waveformDisplay = std::make_unique<WaveformDisplay> (&thumbnail.get(), &player);
    // Seeking and the spin gesture's rewind are wired with the transport.
    addAndMakeVisible (*waveformDisplay);
    addAndMakeVisible (fileNameLabel);

    buildTransportButtons();
    wireTransport();
    buildSendsAndGestures();
    new DeferredStep (*this, initialLooksAfterMs, [this] { applyInitialLooks(); });
    buildFilter();
    buildSirenSlotsAndPads();
    buildLevelsAndPitch();
    buildLabels();
    colourButtons();
    wireSoundControls();
    sends.wire();
    // The knobs were built at their defaults; they show what the engine holds.
    followEngineKnobs();
    // In radio mode the volume knob, or a controller on it, also sets the station's level.
    controls.volumeAlsoSets = [this] (float volume) {
        if (radioMode && onRadioVolumeChanged)
            onRadioVolumeChanged (volume);
    };
    controls.addListener (this);
    echo.addListener (this);
    transport.addListener (this);
    startTimer (deckTimerMs);
}

PlayerPanel::~PlayerPanel()
{
    transport.removeListener (this);
    echo.removeListener (this);
    controls.removeListener (this);
    controls.volumeAlsoSets = nullptr;
    stopTimer();
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* pending = dynamic_cast<DeferredStep*> (getChildComponent (i)))
            delete pending;
    rewindButton.removeMouseListener (this);
    for (auto& slot : sirenSlotButtons)
        slot.removeMouseListener (this);
}

void PlayerPanel::applyInitialLooks()
{
    // From the switches, not simply dimmed: a session, a mapping or a hand can
    // switch the filter or PHASER on before the panel has settled.
    filter.showFilterLook (filterOnButton.getToggleState());
    phaserKnob->setActiveLook (phaserButton.getToggleState());

    const auto delayOn = delaySendButton.getToggleState();
    delayKnobTitle.setColour (juce::TextButton::textColourOffId, delayTitleColour (delayOn));
    delayKnobTitle.repaint();
    delaySendKnob->setActiveLook (delayOn);
    delayKnob->setActiveLook (delayOn);
    reverbSendKnob->setActiveLook (reverbSendButton.getToggleState());
    initialLooksApplied = true;
}

//==============================================================================
void PlayerPanel::mouseDown (const juce::MouseEvent& e)
{
    if (! masterArea.isEmpty() && ! e.mods.isRightButtonDown() && masterArea.contains (e.getPosition()))
    {
        if (onMasterAreaClicked)
            onMasterAreaClicked();
        return;
    }
    if (onPanelClicked)
        onPanelClicked();

    if (e.eventComponent == &rewindButton)
    {
        controls.setRewindHeld (true);
        return;
    }
    sirenSlots.reportPress (e);
}

void PlayerPanel::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == &rewindButton)
    {
        controls.setRewindHeld (false);
        return;
    }
    sirenSlots.reportRelease (e);
}

//==============================================================================
void PlayerPanel::setRadioMode (bool on, const juce::String& stationName, const juce::String& page,
                                const juce::String& ticker)
{
    showRadioFace (on, stationName, page, ticker);
    if (waveformDisplay != nullptr)
    {
        waveformDisplay->setRadioInfo (on, on ? stationName : juce::String(), page, ticker, stationName);
        waveformDisplay->setLive (false);
    }
    repaint();
}

void PlayerPanel::showStationNotice (const juce::String& title, const juce::String& page, const juce::String& notice)
{
    showRadioFace (true, title, page, {});
    // The notice is no station: the support button keeps the one it named.
    if (waveformDisplay != nullptr)
    {
        waveformDisplay->setRadioInfo (true, notice, page, {}, {});
        waveformDisplay->setLive (false);
    }
    repaint();
}

void PlayerPanel::showRadioFace (bool on, const juce::String& title, const juce::String& page, const juce::String& ticker)
{
    radioMode = on;
    stationPage = page;
    stationTicker = ticker;

    restartButton.setTooltip (on ? "Previous radio station" : restartFileTip);
    nextButton.setTooltip (on ? "Next radio station" : nextFileTip);
    const auto shown = on ? (title.isEmpty() ? juce::String ("Radio") : title)
                          : (loadedFileName.isEmpty() ? juce::String ("No file loaded") : loadedFileName);
    fileNameLabel.setText (shown, juce::dontSendNotification);
}

void PlayerPanel::setRadioLive (bool live)
{
    if (waveformDisplay != nullptr)
        waveformDisplay->setLive (live);
}

void PlayerPanel::setStations (const StationTable& table)
{
    if (waveformDisplay != nullptr)
        waveformDisplay->setStations (table);
}

void PlayerPanel::setStationName (const juce::String& title)
{
    // An empty station line keeps the station's name on the radio screen.
    if (waveformDisplay != nullptr && radioMode)
        waveformDisplay->setRadioInfo (true, title, stationPage, stationTicker, {});
    repaint();
}
