// The RADIO control of the main component: its button, what the core's radio
// tells of its starts, stops and failures, and the station display on the
// 100 ms timer.
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

namespace
{
constexpr juce::uint32 radioOnTextColour = 0xff44ff44;

static_assert (RadioDeckDisplay::scopeSize == AudioEngine::radioScopeSize);
} // namespace

void MainComponent::buildRadioButton()
{
    // The button only opens the menu; its lit state follows radio mode.
    header.radioButton.setClickingTogglesState (false);
    header.radioButton.onClick = [this] { menus.pickers.showRadioMenu(); };
    core.radio.setListener (this);
}

void MainComponent::radioStationStarting() { recordingControl.stopForRadio(); }

void MainComponent::radioStationStarted (const Station& station)
{
    header.radioButton.setToggleState (true, juce::dontSendNotification);
    header.radioButton.setButtonText ("RADIO ON");
    header.radioButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::getColour (Palette::green)));
    header.radioButton.setColour (juce::TextButton::textColourOnId, juce::Colour (radioOnTextColour));

    if (deck1RadioDisplay != nullptr)
    {
        deck1RadioDisplay->setRadioMode (true, station.name, station.supportPage, station.ticker);
        deck1RadioDisplay->setStationName (station.name);
    }
    repaint();
}

void MainComponent::radioStopped()
{
    header.radioButton.setToggleState (false, juce::dontSendNotification);
    header.radioButton.setButtonText ("RADIO");

    if (deck1RadioDisplay != nullptr)
        deck1RadioDisplay->setRadioMode (false, {}, {}, {});
    repaint();
}

void MainComponent::radioStationFailed (const Station& failed, const Station& next, double nowMs)
{
    if (deck1RadioDisplay != nullptr)
        deck1RadioDisplay->showStationNotice ("STATION UNAVAILABLE", failed.supportPage,
                                              failed.name + " is currently unavailable. We will automatically switch you to "
                                                  + next.name + ". We apologize for the inconvenience.");
    if (compact.player != nullptr)
    {
        compact.player->switchingNotice = failed.name + " unavailable - switching to " + next.name;
        compact.player->switchingNoticeUntil = nowMs + RadioController::failoverNoticeMs;
        compact.player->repaint();
    }
    repaint();
}

void MainComponent::updateRadioDisplay()
{
    if (! core.radio.on)
        return;
    // While a switch is pending the deck keeps showing the notice.
    if (deck1RadioDisplay != nullptr && ! core.radio.failoverPending)
        feedRadioDisplay (*deck1RadioDisplay);
    failOverStation();
}

void MainComponent::feedRadioDisplay (RadioDeckDisplay& deck)
{
    deck.setStationName (engine.radio.getDisplayText());   // a copy taken under the streamer's lock
    deck.setRadioLevel (engine.radioLevel.load());
    const auto health = engine.radio.health();
    deck.setRadioLive (health.connected && health.buffered);
    if (! deck.isInRadioMode())
        return;

    // Oldest first: the write index points at the oldest sample.
    constexpr int size = AudioEngine::radioScopeSize;
    const auto start = juce::jlimit (0, size - 1, engine.radioScopeWrite.load());
    std::array<float, size> scope {};
    for (int i = 0; i < size; ++i)
        scope[static_cast<size_t> (i)] = engine.radioScope[static_cast<size_t> ((start + i) % size)].load (std::memory_order_relaxed);
    deck.addRadioScope (scope);
}
