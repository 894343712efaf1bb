/*
 * Switches the deck's title line, transport tooltips and waveform screen between a radio station
 * and the file. Mode changes and notices both go through showFace, which stores the page and
 * ticker; setStationName later sends these again with a new track title. The waveform may be
 * absent, and then the rest is still updated.
 */
#include "ui/decks/PlayerPanelRadio.h"

#include "ui/decks/PlayerPanelTransport.h"
#include "ui/look/WaveformDisplay.h"

PlayerPanelRadio::PlayerPanelRadio (Views radioViews, const juce::String& shownFileName)
    : views (radioViews), fileName (shownFileName)
{
}

void PlayerPanelRadio::setMode (bool radio, const juce::String& stationName, const juce::String& page,
                                const juce::String& ticker)
{
    showFace (radio, stationName, page, ticker);
    if (auto& waveform = views.waveform; waveform != nullptr)
    {
        // Off the radio the shown name is empty, but the last argument still carries the station's
        // name.
        waveform->setRadioInfo (radio, radio ? stationName : juce::String(), page, ticker, stationName);
        // A new station counts as not live until setLive says otherwise.
        waveform->setLive (false);
    }
    views.panel.repaint();
}

void PlayerPanelRadio::showStationNotice (const juce::String& title, const juce::String& page, const juce::String& notice)
{
    showFace (true, title, page, {});
    // The notice is no station: the support button keeps the one it named.
    if (auto& waveform = views.waveform; waveform != nullptr)
    {
        // The title line gets the title, the radio screen the notice.
        waveform->setRadioInfo (true, notice, page, {}, {});
        waveform->setLive (false);
    }
    views.panel.repaint();
}

void PlayerPanelRadio::showFace (bool radio, const juce::String& title, const juce::String& page,
                                 const juce::String& ticker)
{
    on = radio;
    stationPage = page;
    stationTicker = ticker;

    views.transportRow.showRadioTips (radio);
    const auto shown = radio ? (title.isEmpty() ? juce::String ("Radio") : title)
                             : (fileName.isEmpty() ? juce::String ("No file loaded") : fileName);
    views.title.setText (shown, juce::dontSendNotification);
}

void PlayerPanelRadio::setLive (bool live)
{
    if (views.waveform != nullptr)
        views.waveform->setLive (live);
}

void PlayerPanelRadio::setStations (const StationTable& table)
{
    if (views.waveform != nullptr)
        views.waveform->setStations (table);
}

// Changes the radio screen only; the title line keeps what showFace wrote.
void PlayerPanelRadio::setStationName (const juce::String& title)
{
    // An empty station line keeps the station's name on the radio screen.
    if (views.waveform != nullptr && on)
        views.waveform->setRadioInfo (true, title, stationPage, stationTicker, {});
    views.panel.repaint();
}
