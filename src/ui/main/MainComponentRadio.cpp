// The RADIO control of the main component: the station menu, starting and
// stopping a station on deck 1, the station display on the 100 ms timer and the
// switch to the next station when one fails.
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

namespace
{
constexpr int stopRadioItem = 9;
// How long the "STATION UNAVAILABLE" notice stands before the next station starts.
constexpr double failoverNoticeMs = 6500.0;
constexpr juce::uint32 radioOnTextColour = 0xff44ff44;

static_assert (RadioDeckDisplay::scopeSize == AudioEngine::radioScopeSize);
} // namespace

void MainComponent::buildRadioButton()
{
    // The button only opens the menu; its lit state follows radio mode.
    radioButton.setClickingTogglesState (false);
    radioButton.onClick = [this] { showRadioMenu(); };
}

void MainComponent::showRadioMenu()
{
    buildRadioMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&radioButton),
                                    [safe = juce::Component::SafePointer<MainComponent> (this)] (int result) {
                                        if (safe != nullptr)
                                            safe->handleRadioMenuResult (result);
                                    });
}

juce::PopupMenu MainComponent::buildRadioMenu() const
{
    juce::PopupMenu menu;
    for (int row = 0; row < StationTable::numStations; ++row)
        menu.addItem (row + 1, radioStations.stationAt (row).name, true, radioMode && row == radioStationIndex);
    menu.addSeparator();
    menu.addItem (stopRadioItem, "Stop Radio", radioMode, false);
    return menu;
}

void MainComponent::handleRadioMenuResult (int result)
{
    if (result == stopRadioItem)
        stopRadio();
    else if (result >= 1 && result <= StationTable::numStations)
        startRadioStation (result - 1);
}

void MainComponent::startRadioStation (int index)
{
    index = juce::jlimit (0, StationTable::numStations - 1, index);
    stopRecordingForRadio();
    engine.radio.stop();
    engine.radioMode = false;

    const auto& station = radioStations.stationAt (index);
    radioStationIndex = index;
    radioMode = true;
    failoverPending = false;
    radioStartTime = radioClockMs();
    radioFailoverRule.restart (radioStartTime);

    radioButton.setToggleState (true, juce::dontSendNotification);
    radioButton.setButtonText ("RADIO ON");
    radioButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::getColour (Palette::green)));
    radioButton.setColour (juce::TextButton::textColourOnId, juce::Colour (radioOnTextColour));

    stopDeckForRadio (engine.deck1Player, engine.deck1TapeStop, engine.deck1VinylStopActive, engine.deck1StopOnVinylEnd);
    stopDeckForRadio (engine.deck2Player, engine.deck2TapeStop, engine.deck2VinylStopActive, engine.deck2StopOnVinylEnd);

    engine.requestRadioLoudnessReset();
    engine.radioMode = true;
    engine.radio.start (station);   // from "Connecting...", with an empty ring and clear flags

    if (deck1RadioDisplay != nullptr)
    {
        deck1RadioDisplay->setRadioMode (true, station.name, station.supportPage, station.ticker);
        deck1RadioDisplay->setStationName (station.name);
    }
    repaint();
}

void MainComponent::stopRadio()
{
    engine.radio.stop();
    engine.radioMode = false;
    radioMode = false;
    failoverPending = false;
    radioStationIndex = 0;

    radioButton.setToggleState (false, juce::dontSendNotification);
    radioButton.setButtonText ("RADIO");

    if (deck1RadioDisplay != nullptr)
        deck1RadioDisplay->setRadioMode (false, {}, {}, {});
    repaint();
}

// A station takes over deck 1's output: a recording running now would carry the
// cut, so every recorder stops and REC goes dark.
// A playing deck stops as its transport button would: with a vinyl stop in
// vinyl-stop mode, else with the player's fade.
void MainComponent::stopDeckForRadio (AudioFilePlayer& player, TapeStop& tapeStop, std::atomic<bool>& vinylStopActive,
                                      std::atomic<bool>& stopOnVinylEnd)
{
    if (! player.isPlaying())
        return;
    if (engine.vinylStopMode.load())
    {
        vinylStopActive = true;
        tapeStop.startStopping();
        stopOnVinylEnd = true;
    }
    else
    {
        player.stop();
    }
}

void MainComponent::failOverStation()
{
    const auto now = radioClockMs();
    if (failoverPending)
    {
        if (now >= failoverTime)
        {
            failoverPending = false;
            startRadioStation (failoverStation);
        }
        return;
    }
    if (! radioFailoverRule.shouldFailOver (engine.radio.health(), now))
        return;

    const auto next = (radioStationIndex + 1) % StationTable::numStations;
    failoverStation = next;
    failoverPending = true;
    failoverTime = now + failoverNoticeMs;
    engine.radio.stop();
    engine.radioMode = false;
    announceFailover (radioStations.stationAt (radioStationIndex), radioStations.stationAt (next), now);
}

void MainComponent::announceFailover (const Station& failed, const Station& next, double nowMs)
{
    if (deck1RadioDisplay != nullptr)
        deck1RadioDisplay->showStationNotice ("STATION UNAVAILABLE", failed.supportPage,
                                              failed.name + " is currently unavailable. We will automatically switch you to "
                                                  + next.name + ". We apologize for the inconvenience.");
    if (compactPlayer != nullptr)
    {
        compactPlayer->switchingNotice = failed.name + " unavailable - switching to " + next.name;
        compactPlayer->switchingNoticeUntil = nowMs + failoverNoticeMs;
        compactPlayer->repaint();
    }
    repaint();
}

void MainComponent::updateRadioDisplay()
{
    if (! radioMode)
        return;
    // While a switch is pending the deck keeps showing the notice.
    if (deck1RadioDisplay != nullptr && ! failoverPending)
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
