// What the SETTINGS, THEME and AUDIO menu choices do.
#include "app/SettingsFile.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

namespace
{
// Indexed by the stop speed, in the order of the menu's speed items.
constexpr float vinylStopSeconds[] = { 1.8f, 0.9f, 0.4f };   // Slow, Medium, Fast
} // namespace

// The AUDIO menu's ids; the SETTINGS menu's are these plus AudioMenuItem::inSettingsMenu.
// False for any other id.
bool MainComponent::handleAudioItem (int id)
{
    namespace Item = AudioMenuItem;
    if (id >= Item::firstCueMode && id <= Item::firstCueMode + 2)
    {
        // Goes through the cue box, with its change notification sent before this returns, so a
        // menu choice takes the same path as a choice in the box.
        header.cueModeBox.setSelectedId (CueModeBoxItem::off + id - Item::firstCueMode, juce::sendNotificationSync);
        return true;
    }
    if (id >= Item::firstStopSpeed && id <= Item::firstStopSpeed + 2)
    {
        setVinylStopSpeed (id - Item::firstStopSpeed);
        return true;
    }
    switch (id)
    {
        case Item::deviceSettings: showAudioSettingsWindow(); return true;
        case Item::cueDevice: showCueDeviceMenu(); return true;
        case Item::vinylStopMode:
            // The gesture flag is flipped first, then copied to the button and the engine; all
            // three have to change together.
            core.gestures.vinylStopMode = ! core.gestures.vinylStopMode;
            header.vinylStopModeButton.setToggleState (core.gestures.vinylStopMode, juce::dontSendNotification);
            engine.vinylStopMode = core.gestures.vinylStopMode;
            return true;
        case Item::stopDelay: core.gestures.vinylStopDelayOn = ! core.gestures.vinylStopDelayOn; engine.stopDelayOn = core.gestures.vinylStopDelayOn; return true;
        case Item::rewindDelay: core.gestures.vinylRewindDelayOn = ! core.gestures.vinylRewindDelayOn; engine.rewindDelayOn = core.gestures.vinylRewindDelayOn; return true;
        case Item::delaySettings: showVinylDelayCallout(); return true;
        // Tells handleSettingsMenuResult that the id was not an audio item, so it goes on to its
        // other groups.
        default: return false;
    }
}

void MainComponent::setVinylStopSpeed (int speed)
{
    // Clamped before it serves as an index into the three-entry table.
    core.gestures.vinylStopSpeed = juce::jlimit (0, 2, speed);
    // The rate is the reciprocal of the stop time: Medium, 0.9 s, gives about 1.11 and Fast, 0.4
    // s, gives 2.5. The 0.1 s floor would cap it at 10; no present entry reaches it.
    const auto rate = 1.0 / juce::jmax (static_cast<double> (vinylStopSeconds[core.gestures.vinylStopSpeed]), 0.1);
    engine.deck1TapeStop.rate = rate;
    engine.deck2TapeStop.rate = rate;
}

void MainComponent::handleAudioMenuResult (int id) { handleAudioItem (id); }

void MainComponent::handleSettingsMenuResult (int id)
{
    namespace Item = SettingsMenuItem;
    const auto audioId = id - AudioMenuItem::inSettingsMenu;
    // Choosing EXT DEVICE arrives as 112 and is handled as 12. A menu closed without a choice
    // arrives as 0, turns negative and matches nothing below either. The upper bound keeps MIDI
    // and later ids from being taken for audio ones.
    if (audioId > 0 && id < Item::midiLearn && handleAudioItem (audioId))
        return;
    if ((id >= Item::midiLearn && id <= Item::resendMidiState) || id == Item::keyAssign || id == Item::clearKeyAssignments)
        handleMidiSettingsItem (id);
    else if ((id >= Item::firstTheme && id <= Item::lastBuiltInDarkTheme) || id == Item::creamWhiteTheme)
    {
        // Built-in dark themes are numbered by subtraction, so Carbon, the third, becomes 2. Cream
        // White's id lies past the custom style's, so its number is named instead.
        applyTheme (id == Item::creamWhiteTheme ? creamWhiteTheme : id - Item::firstTheme);   // for this run only
        repaintAppearance();
    }
    else if (id == Item::drawStyle)
        toggleDrawStylePanel();
    else if (id >= Item::firstWaveformColour && id <= Item::lastWaveformColour)
        chooseWaveformColour (id - Item::firstWaveformColour);
    else if (id == Item::compactPlayer)
        setCompactMode (! compact.on);
    else if (id == Item::recordStereoMix)
        recordingControl.mode = RecordingMode::stereoMix;
    else if (id == Item::recordMultitrack)
        recordingControl.mode = RecordingMode::multitrack;
}

// Theme and knob ring choices are stored and then share the repaint at the end. Any id outside the
// three groups, 0 included, leaves without repainting.
void MainComponent::handleThemeMenuResult (int id)
{
    namespace Item = ThemeMenuItem;
    if (id >= Item::firstTheme && id <= Item::lastTheme)
    {
        const char* names[] = { "Black", "StudioBlue", "Carbon", "SunsetDub" };
        applyTheme (id - Item::firstTheme);
        // Capturing the pointer is enough: it points to a string literal, which outlives the local
        // array.
        SettingsFile::writeKeepingOthers ([name = names[id - Item::firstTheme]] (juce::XmlElement& root) { root.setAttribute ("uiTheme", name); });
    }
    else if (id == Item::greenKnobRings || id == Item::amberKnobRings)
    {
        // Set before the write, because the lambda captures nothing and reads the value when it
        // runs.
        knobRingAmber = id == Item::amberKnobRings;
        SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("knobRingAmber", knobRingAmber ? 1 : 0); });
    }
    else if (id >= Item::firstWaveformColour && id <= Item::lastWaveformColour)
    {
        chooseWaveformColour (id - Item::firstWaveformColour);
        // chooseWaveformColour has already repainted, so the shared repaint is skipped.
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
    // Item 4, Blue, takes index 3. Item 0 must not get here, as it would index below the array.
    if (item > 0)
        waveformMonoColour = singleWaveformColours[(size_t) item - 1];
    // Both values go out in one write, so the colour kept under Spectrum is in the file too.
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
    // Repaints the window around this component as well. If this component is itself the top
    // level, the repaint below is enough.
    if (auto* top = getTopLevelComponent(); top != this)
        top->repaint();
    repaint();
}
