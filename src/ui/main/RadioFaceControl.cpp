// The RADIO control of the full-control face: its button, what the core's radio
// tells of its starts, stops and failures, and the station display on the
// 100 ms timer.
#include "ui/main/RadioFaceControl.h"

#include "ui/look/Palette.h"

namespace
{
constexpr juce::uint32 radioOnTextColour = 0xff44ff44;

// feed() fills an array of the engine's scope size and hands it to a deck that takes the display's
// size, so changing one constant alone stops the build here.
static_assert (RadioDeckDisplay::scopeSize == AudioEngine::radioScopeSize);
}   // namespace

RadioFaceControl::RadioFaceControl (juce::Component& faceToUse, HubCore& coreToUse, HeaderBar& headerToUse,
                                    PickerMenus& pickersToUse, RecordingControl& recordingToUse, CompactFace& compactToUse,
                                    RadioDeckDisplay* deck1DisplayToUse)
    : deck1Display (deck1DisplayToUse),
      face (faceToUse),
      core (coreToUse),
      header (headerToUse),
      pickers (pickersToUse),
      recording (recordingToUse),
      compact (compactToUse)
{
}

void RadioFaceControl::connect()
{
    // The button only opens the menu; its lit state follows radio mode.
    header.radioButton.setClickingTogglesState (false);
    header.radioButton.onClick = [this] { pickers.showRadioMenu(); };
    core.radio.setListener (this);
}

void RadioFaceControl::radioStationStarting() { recording.stopForRadio(); }

void RadioFaceControl::radioStationStarted (const Station& station)
{
    // A notification here would count as a click and run onClick, opening the station menu.
    header.radioButton.setToggleState (true, juce::dontSendNotification);
    header.radioButton.setButtonText ("RADIO ON");
    header.radioButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::getColour (Palette::green)));
    header.radioButton.setColour (juce::TextButton::textColourOnId, juce::Colour (radioOnTextColour));

    if (deck1Display != nullptr)
    {
        deck1Display->setRadioMode (true, station.name, station.supportPage, station.ticker);
        // A first text only: while no switch is pending, the next updateDisplay() replaces it with
        // the streamer's own.
        deck1Display->setStationName (station.name);
    }
    face.repaint();
}

void RadioFaceControl::radioStopped()
{
    header.radioButton.setToggleState (false, juce::dontSendNotification);
    header.radioButton.setButtonText ("RADIO");

    if (deck1Display != nullptr)
        deck1Display->setRadioMode (false, {}, {}, {});
    face.repaint();
}

// Leaves the RADIO button as it is; only the started and stopped callbacks change its text and lit
// state.
void RadioFaceControl::radioStationFailed (const Station& failed, const Station& next, double nowMs)
{
    if (deck1Display != nullptr)
        deck1Display->showStationNotice ("STATION UNAVAILABLE", failed.supportPage,
                                         failed.name + " is currently unavailable. We will automatically switch you to "
                                             + next.name + ". We apologize for the inconvenience.");
    if (compact.player != nullptr)
    {
        compact.player->switchingNotice = failed.name + " unavailable - switching to " + next.name;
        // An end time on the caller's clock, not a duration: whatever compares against it has to
        // read the same clock as `nowMs`.
        compact.player->switchingNoticeUntil = nowMs + RadioController::failoverNoticeMs;
        compact.player->repaint();
    }
    face.repaint();
}

void RadioFaceControl::updateDisplay()
{
    if (! core.radio.on)
        return;
    // While a switch is pending the deck keeps showing the notice.
    if (deck1Display != nullptr && ! core.radio.failoverPending)
        feed (*deck1Display);
    // Called on every tick while the radio is on, pending or not, as no timing is done here. The
    // pending flag was read before this call, so a switch made here reaches the deck on the next
    // tick.
    core.radio.failOver();
}

void RadioFaceControl::feed (RadioDeckDisplay& deck)
{
    auto& engine = core.engine;
    deck.setStationName (engine.radio.getDisplayText());   // a copy taken under the streamer's lock
    deck.setRadioLevel (engine.radioLevel.load());
    const auto health = engine.radio.health();
    // A connection whose buffer is not ready yet shows no badge.
    deck.setRadioLive (health.connected && health.buffered);
    if (! deck.isInRadioMode())
        return;

    // Oldest first: the write index points at the oldest sample.
    constexpr int size = AudioEngine::radioScopeSize;
    // The clamp keeps start + i from going negative, so the remainder below is a valid index. With
    // 512 samples and start 510, the copy reads 510, 511, 0 and so on up to 509.
    const auto start = juce::jlimit (0, size - 1, engine.radioScopeWrite.load());
    std::array<float, size> scope {};
    // Each sample is loaded on its own, so a write during the copy can mix newer samples in.
    for (int i = 0; i < size; ++i)
        scope[static_cast<size_t> (i)] = engine.radioScope[static_cast<size_t> ((start + i) % size)].load (std::memory_order_relaxed);
    deck.addRadioScope (scope);
}

// Rebuilds the deck's radio or file state from the core, since no radio callback comes with a view
// change.
void RadioFaceControl::showStationAfterViewChange()
{
    if (deck1Display == nullptr)
        return;
    if (! core.radio.on)
    {
        deck1Display->setRadioMode (false, {}, {}, {});
        return;
    }
    // An index outside the table takes the nearest row: of three stations, -1 gives row 0 and 3
    // gives row 2. Only the ticker depends on it; name and page come from the streamer.
    const auto row = juce::jlimit (0, StationTable::numStations - 1, core.radio.stationIndex);
    deck1Display->setRadioMode (true, core.engine.radio.getStationName(), core.engine.radio.getSupportPage(),
                                core.stations.stationAt (row).ticker);
}
