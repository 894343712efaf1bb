// What the SETTINGS, THEME and AUDIO menu choices do.
#include "app/SettingsFile.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

namespace
{
constexpr float vinylStopSeconds[] = { 1.8f, 0.9f, 0.4f };   // Slow, Medium, Fast
} // namespace

// The AUDIO menu's ids; the SETTINGS menu's are these plus 100. False for any other id.
bool MainComponent::handleAudioItem (int id)
{
    switch (id)
    {
        case 1: showAudioSettingsWindow(); return true;
        case 2: showCueDeviceMenu(); return true;
        case 3:
            vinylStopMode = ! vinylStopMode;
            vinylStopModeButton.setToggleState (vinylStopMode, juce::dontSendNotification);
            engine.vinylStopMode = vinylStopMode;
            return true;
        case 10: case 11: case 12: cueModeBox.setSelectedId (id - 9, juce::sendNotificationSync); return true;
        case 20: case 21: case 22: setVinylStopSpeed (id - 20); return true;
        case 23: vinylStopDelayOn = ! vinylStopDelayOn; engine.stopDelayOn = vinylStopDelayOn; return true;
        case 24: vinylRewindDelayOn = ! vinylRewindDelayOn; engine.rewindDelayOn = vinylRewindDelayOn; return true;
        case 25: showVinylDelayCallout(); return true;
        default: return false;
    }
}

void MainComponent::setVinylStopSpeed (int speed)
{
    vinylStopSpeed = juce::jlimit (0, 2, speed);
    const auto rate = 1.0 / juce::jmax (static_cast<double> (vinylStopSeconds[vinylStopSpeed]), 0.1);
    engine.deck1TapeStop.rate = rate;
    engine.deck2TapeStop.rate = rate;
}

void MainComponent::handleAudioMenuResult (int id) { handleAudioItem (id); }

void MainComponent::handleSettingsMenuResult (int id)
{
    if (id > 100 && id < 200 && handleAudioItem (id - 100))
        return;
    if ((id >= 200 && id <= 205) || id == 301 || id == 302)
        handleMidiSettingsItem (id);
    else if ((id >= 401 && id <= 405) || id == 407)
    {
        applyTheme (id == 407 ? 5 : id - 401);   // for this run only
        repaintAppearance();
    }
    else if (id == 406)
        toggleDrawStylePanel();
    else if (id >= 410 && id <= 416)
        chooseWaveformColour (id - 410);
    else if (id == 501)
        setCompactMode (! compactMode);
    else if (id == 601 || id == 602)
        recordingMode = id - 601;
}

void MainComponent::handleThemeMenuResult (int id)
{
    if (id >= 1 && id <= 4)
    {
        const char* names[] = { "Black", "StudioBlue", "Carbon", "SunsetDub" };
        applyTheme (id - 1);
        SettingsFile::writeKeepingOthers ([name = names[id - 1]] (juce::XmlElement& root) { root.setAttribute ("uiTheme", name); });
    }
    else if (id == 5 || id == 6)
    {
        knobRingAmber = id == 6;
        SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("knobRingAmber", knobRingAmber ? 1 : 0); });
    }
    else if (id >= 7 && id <= 13)
    {
        chooseWaveformColour (id - 7);
        return;
    }
    else
        return;
    repaintAppearance();
}

// 0 Spectrum (keeping the colour for the next single choice), 1..6 a single colour.
void MainComponent::chooseWaveformColour (int item)
{
    waveformMono = item != 0;
    if (item > 0)
        waveformMonoColour = singleWaveformColours[(size_t) item - 1];
    SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
        root.setAttribute ("waveformMono", waveformMono ? 1 : 0);
        root.setAttribute ("waveformMonoColour", static_cast<int> (waveformMonoColour));
    });
    repaintAppearance();
}

void MainComponent::repaintAppearance()
{
    // What the panels took from the palette when they were built follows it too.
    recolourDotsSliders (*this);
    sendLookAndFeelChange();
    if (auto* top = getTopLevelComponent(); top != this)
        top->repaint();
    repaint();
}
