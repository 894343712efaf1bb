// The deck panel's construction, mouse routing, teardown and theme. Each section builds its own views; the panel calls them in paint order.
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

    buildSections();
    colourButtons();
    filter.wire();
    phaser.wire();
    levels.wire();
    sends.wire();
    // The knobs were built at their defaults; they show what the engine holds.
    followEngineKnobs();
    // In radio mode the volume knob, or a controller on it, also sets the station's level.
    controls.volumeAlsoSets = [this] (float volume) {
        if (radio.on && onRadioVolumeChanged)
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

void PlayerPanel::buildSections()
{
    const juce::String prefix = isDeckOne ? "d1_" : "d2_";
    transportRow.build (*this);
    transportRow.wire();
    sends.build (*this, prefix);
    dubButtons.build (*this, prefix);
    levels.buildPadLevels (*this);
    transportRow.buildNextAndRewind (*this);
    rewindButton.addMouseListener (this, false);
    new DeferredStep (*this, initialLooksAfterMs, [this] { applyInitialLooks(); });
    filter.buildSwitches (*this);
    sends.buildBands (*this);
    phaser.buildButtons (*this, prefix);
    phaser.buildKnob (*this, prefix);
    filter.buildKnobs (*this);
    sirenSlots.build (*this);
    padRow.build (*this);
    labels.buildFilterReadouts (*this);
    levels.build (*this, prefix);
    labels.build (*this, filterOnButton.getToggleState());
}

void PlayerPanel::colourButtons()
{
    transportRow.colour();
    sirenSlots.colour();
    sends.colour();
    levels.colour (PlayerPanelFace::inkOnSectionFill (true));
    dubButtons.colour();
    filter.colour();
}

void PlayerPanel::lookAndFeelChanged()
{
    colourButtons();
    labels.colour (filterOnButton.getToggleState());
    if (initialLooksApplied)
        applyInitialLooks();
    repaint();
}

void PlayerPanel::applyInitialLooks()
{
    // From the switches, not simply dimmed: a session, a mapping or a hand can
    // switch the filter or PHASER on before the panel has settled.
    filter.showFilterLook (filterOnButton.getToggleState());
    phaser.showKnobLook();
    sends.showLooks();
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
