/*
 * Connects a deck's row of buttons and its waveform gestures to the transport, the deck's
 * controls, the file chooser and the panel's callbacks. The build calls add the buttons to their
 * owner, and wire then installs the click handlers, which look up the radio flag and the callbacks
 * at the moment of the click. State flows back the other way through showCue, setRewind and
 * followMic, which set the buttons without notification so that showing a state does not count as
 * a click.
 */
#include "ui/decks/PlayerPanelTransport.h"

#include "ui/decks/CallIfSet.h"
#include "ui/decks/DeckViewMaking.h"
#include "ui/decks/QuietShow.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"
#include "ui/look/WaveformDisplay.h"

namespace
{
// Shared by the build calls and showRadioTips, so leaving radio mode brings back the very text the
// button started with.
const char* const restartFileTip = "Restart: jump back to the start of the track.";
const char* const nextFileTip = "Load the next track from the playlist into this deck.";

void showToggleIfChanged (juce::Button& button, bool on)
{
    // followMic comes through here on every call, so an unchanged button is neither set nor
    // repainted.
    if (button.getToggleState() == on)
        return;
    button.setToggleState (on, juce::dontSendNotification);
    button.repaint();
}
}   // namespace

// The views, the radio flag and the callbacks are held by reference: a callback the panel assigns
// after this constructor is still the one that runs. Only the clear function is owned here.
PlayerPanelTransport::PlayerPanelTransport (Views transportViews, DeckTransport& deckTransport,
                                            DeckControls& deckControls, DeckFileLoading& fileLoading,
                                            const bool& deckInRadioMode, Reports transportReports,
                                            std::function<void()> clear)
    : views (transportViews),
      transport (deckTransport),
      controls (deckControls),
      loading (fileLoading),
      radioMode (deckInRadioMode),
      reports (transportReports),
      clearDeck (std::move (clear))
{
}

void PlayerPanelTransport::build (juce::Component& owner)
{
    addPressButton (owner, views.load, "Load an audio file into this deck.", false);
    addPressButton (owner, views.clear, "Clear the deck and unload the current track.", false);
    // CLEAR starts hidden, since a newly built deck has no track to unload.
    views.clear.setVisible (false);
    addPressButton (owner, views.play, "Play / pause this deck.", true);
    addPressButton (owner, views.restart, restartFileTip, false);
    addPressButton (owner, views.cue, "Cue: hear this deck on the cue bus.", true);
    addPressButton (owner, views.micOn, "Microphone on/off.", true);
    views.micOn.setComponentID ("mic_on");
    addPressButton (owner, views.micSet, "Microphone / External Input settings", true);
    addPressButton (owner, views.lineSet, "Line / stereo input settings", true);
    addPressButton (owner, views.mute, "Mute microphone (music continues playing)", true);
    views.mute.setComponentID ("mic_mute");
}

void PlayerPanelTransport::buildNextAndRewind (juce::Component& owner)
{
    addPressButton (owner, views.next, nextFileTip, false);
    addPressButton (owner, views.rewind, "Rewind: spin the track backwards, vinyl style. Hold to rewind.", false);
}

void PlayerPanelTransport::colour()
{
    for (auto* b : { &views.load, &views.clear })
        setButtonColours (*b, {}, {}, Palette::colour (Palette::text), {});
}

void PlayerPanelTransport::wire()
{
    views.load.onClick = [this] { loading.showChooser(); };
    views.clear.onClick = [this] { clearDeck(); };
    // The button has already flipped when its click handler runs, so the state read here is the
    // one the performer asked for: on plays, off pauses.
    views.play.onClick = [this] {
        if (views.play.getToggleState())
            transport.play();
        else
            transport.pause();
    };
    // Radio mode is tested first, so a station step wins even when onRestart is set. Outside it, a
    // set onRestart replaces the seek to 0 s rather than adding to it.
    views.restart.onClick = [this] {
        if (radioMode)
            callIfSet (reports.onPreviousStation);
        else if (reports.onRestart)
            reports.onRestart();
        else
            transport.seek (0.0);
    };
    views.cue.onClick = [this] { transport.setCue (views.cue.getToggleState()); };
    // The same callback runs in file and radio mode; only the tooltip differs, so the receiver has
    // to tell a track from a station.
    views.next.onClick = [this] { callIfSet (reports.onLoadNext); };
    views.micOn.onClick = [this] { callIfSet (reports.onMicToggled, views.micOn.getToggleState()); };
    views.micSet.onClick = [this] { callIfSet (reports.onMicSettings); };
    views.lineSet.onClick = [this] { callIfSet (reports.onLineSettings); };
    views.mute.onClick = [this] { callIfSet (reports.onMicMute, views.mute.getToggleState()); };

    // The reference is taken once, here, so the waveform must exist by now, and one built later
    // would need wire() again.
    auto& waveform = *views.waveform;
    waveform.onSeek = [this] (double seconds) { transport.seek (seconds); };
    // Start and stop must stay a pair: without the stop handler the controls would go on holding
    // the rewind after the gesture ends.
    waveform.onSpinStart = [this] { controls.setRewindHeld (true); };
    waveform.onSpinStop = [this] { controls.setRewindHeld (false); };
}

// CUE as the transport holds it (lit here, put out by the other deck's, or a session's).
void PlayerPanelTransport::showCue() { showToggleQuietly (views.cue, transport.cueOn()); }

void PlayerPanelTransport::showRadioTips (bool radio)
{
    views.restart.setTooltip (radio ? "Previous radio station" : restartFileTip);
    views.next.setTooltip (radio ? "Next radio station" : nextFileTip);
}

// The silent set reports nothing by itself, so the controls are told explicitly. They are told on
// each call, even if the button already showed that state.
void PlayerPanelTransport::setRewind (bool held)
{
    views.rewind.setToggleState (held, juce::dontSendNotification);
    views.rewind.repaint();
    controls.setRewindHeld (held);
}

// Each query is optional: with isMicEnabled or isMicMuted unset, its button keeps the state it
// last had. A change found here is shown without running onClick, so it is not sent back out
// through onMicToggled or onMicMute.
void PlayerPanelTransport::followMic()
{
    if (reports.isMicEnabled)
        showToggleIfChanged (views.micOn, reports.isMicEnabled());
    if (reports.isMicMuted)
        showToggleIfChanged (views.mute, reports.isMicMuted());
}
