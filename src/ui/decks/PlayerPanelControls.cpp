// The deck panel's child controls: texts, ids, ranges, tooltips, fonts and
// colours, built in the order the constructor calls these steps. Handlers that
// act on the engine or call out are installed by the parts of the panel they
// belong to; until then the controls are inert.
#include "ui/decks/PlayerPanel.h"

#include "engine/DeckFilter.h"
#include "controls/PadController.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/ReadoutOnDark.h"
#include "ui/look/SharedPainters.h"

#include <optional>

namespace
{
// Property key that carries a parameter name on a control. The echo knob holds it on the knob
// component itself, the pitch fader on the slider, so a reader has to look on the right object.
const juce::Identifier midiParam { "midiParam" };
constexpr juce::uint32 readoutCream = 0xfff2ecdc;
// JUCE applies a radio group among the children of one parent, so the two decks can share this
// number. Another button placed directly on the panel with the same number would join the
// resonance presets and switch them off.
constexpr int resonanceRadioGroup = 55;

// A button fired on the press (the main component later makes every button do so).
void pressButton (juce::Component& owner, juce::TextButton& button, const char* tooltip, bool toggles)
{
    // Firing on the press makes the deck react when the finger goes down; JUCE's default waits for
    // the release.
    button.setTriggeredOnMouseDown (true);
    // With true, a click flips the button's own on/off state before its click handler runs. With
    // false the button keeps no state and merely reports the click.
    button.setClickingTogglesState (toggles);
    // The echo knob's title passes null because it takes no mouse and could never show a tip.
    if (tooltip != nullptr)
        button.setTooltip (tooltip);
    owner.addAndMakeVisible (button);
}

// Differs from pressButton in two ways: it sets a starting state and leaves the moment of firing
// as it is. The state is set without notification, so building the panel sets off no click
// handlers.
void toggleButton (juce::Component& owner, juce::TextButton& button, const char* tooltip, bool on)
{
    button.setClickingTogglesState (true);
    button.setToggleState (on, juce::dontSendNotification);
    button.setTooltip (tooltip);
    owner.addAndMakeVisible (button);
}

// The caller owns the returned knob and must keep it, since the panel's child list holds a plain
// pointer. Dropping the knob deletes it and takes it off the panel.
std::unique_ptr<KnobComponent> dotKnob (juce::Component& owner, const juce::String& title, double minimum,
                                        double maximum, double defaultValue, const char* tooltip)
{
    auto knob = makeKnob (title, minimum, maximum, defaultValue);
    // This also writes the slider's component ID, so a caller that wants another ID on the slider
    // must set it after this function returns, as the trim knob does.
    knob->setDotsStyle (0);
    // The tip belongs on the inner slider, which is the component under the mouse.
    knob->getSlider().setTooltip (tooltip);
    owner.addAndMakeVisible (*knob);
    return knob;
}

// Without a colour: the label takes the palette's (colourLabels).
void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification, juce::Font font,
                 std::optional<juce::Colour> colour = {})
{
    // Styling does not add the label to the panel; the build steps do that separately.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setFont (font);
    if (colour)
        label.setColour (juce::Label::textColourId, *colour);
}
}   // namespace

// Play, cue, the two mic and line settings buttons, mic on and mute keep an on/off state, while
// load, clear and restart are plain clicks. Nothing here sets a starting state, so the toggles
// begin off.
void PlayerPanel::buildTransportButtons()
{
    pressButton (*this, loadButton, "Load an audio file into this deck.", false);
    pressButton (*this, clearButton, "Clear the deck and unload the current track.", false);
    // Has to follow pressButton, which makes the button visible as it adds it.
    clearButton.setVisible (false);
    pressButton (*this, playButton, "Play / pause this deck.", true);
    pressButton (*this, restartButton, "Restart: jump back to the start of the track.", false);
    pressButton (*this, cueButton, "Cue: hear this deck on the cue bus.", true);
    pressButton (*this, micOnButton, "Microphone on/off.", true);
    micOnButton.setComponentID ("mic_on");
    pressButton (*this, micSetButton, "Microphone / External Input settings", true);
    pressButton (*this, lineSetButton, "Line / stereo input settings", true);
    pressButton (*this, muteButton, "Mute microphone (music continues playing)", true);
    muteButton.setComponentID ("mic_mute");
}

void PlayerPanel::buildSendsAndGestures()
{
    // The prefix keeps the two decks' IDs apart, for example "d1_delay_on" and "d2_delay_on". IDs
    // written without it, such as "delay_hold" or "sample_vol", are the same on both decks.
    const juce::String prefix = isDeckOne ? "d1_" : "d2_";
    toggleButton (*this, delaySendButton, "Send this deck to the delay (echo) unit.", false);
    delaySendButton.setComponentID (prefix + "delay_on");
    toggleButton (*this, reverbSendButton, "Send this deck to the reverb (spring) unit.", false);
    reverbSendButton.setComponentID (prefix + "reverb_on");

    delaySendKnob = dotKnob (*this, {}, 0.0, 1.0, 1.0, "Delay send level for this deck.");
    reverbSendKnob = dotKnob (*this, {}, 0.0, 1.0, 1.0, "Reverb send level for this deck.");
    delayKnob = dotKnob (*this, {}, 0.0, 1.15, 0.5, "Delay control - sets TIME or FEEDBACK depending on the label above it.");
    // The knob can stand for time or feedback, so this name and the title text below describe one
    // choice and must change together. Both start at feedback.
    delayKnob->getProperties().set (midiParam, "delay_feedback");
    pressButton (*this, delayKnobTitle, nullptr, false);
    delayKnobTitle.setButtonText ("FEEDBACK");
    delayKnobTitle.setComponentID ("knobTitleCream");
    // A button used as a caption: it ignores the mouse, so clicks in its area reach whatever lies
    // behind it.
    delayKnobTitle.setInterceptsMouseClicks (false, false);

    pressButton (*this, killButton, "KILL: drop the MID + HIGH crossover bands, leaving only bass.", true);
    pressButton (*this, infButton, "Infinite repeat - freeze the current delay loop into an endless cycle", true);
    infButton.setComponentID ("delay_hold");
    pressButton (*this, dubItButton, "DUB: send on > wait one phrase > M+H kill > INF freeze. Press again to release.", true);
    dubItButton.setButtonText ("DUB IT");
    dubItButton.setComponentID (prefix + "dub");
    // Set up by hand, without the helpers, so its trigger and toggle settings stay as its own
    // class leaves them. It works by holding, not by switching.
    throwButton.setComponentID (prefix + "throw");
    throwButton.setTooltip ("Hold for spring reverb wash. Release to let tail decay.");
    addAndMakeVisible (throwButton);
    pressButton (*this, dubGestureButton, "DUB gesture: kill mids/highs + freeze main delay (infinite repeat)", true);

    padVolumeKnob = dotKnob (*this, {}, 0.0, 1.0, 0.8, "Sample-pad volume.");
    padVolumeKnob->setComponentID ("sample_vol");
    padDelayKnob = dotKnob (*this, {}, 0.0, 1.0, 0.5, "Sample-pad delay send level.");
    padDelayKnob->setComponentID ("sample_delay");
    toggleButton (*this, padDelayButton, "Toggle sample -> delay send on/off", false);
    padVolumeTitle.setComponentID ("knobTitleCream");
    padVolumeTitle.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (padVolumeTitle);

    pressButton (*this, nextButton, "Load the next track from the playlist into this deck.", false);
    pressButton (*this, rewindButton, "Rewind: spin the track backwards, vinyl style. Hold to rewind.", false);
    // A hold needs both the press and the release, which a click handler does not give. Listening
    // here sends the button's mouse events to the panel's own mouse methods, where the event's
    // component tells them apart from the panel's.
    rewindButton.addMouseListener (this, false);
}

void PlayerPanel::buildFilter()
{
    const auto prefix = juce::String (isDeckOne ? "d1_" : "d2_");
    pressButton (*this, lpButton, "Lock the filter to LOW-PASS: closing the knob cuts the highs.", true);
    pressButton (*this, hpButton, "Lock the filter to HIGH-PASS: opening the knob cuts the lows.", true);
    // Children added later lie in front of earlier ones, so moving this call changes the stacking
    // and the default focus order.
    buildFilterSwitches();

    phaserKnob = dotKnob (*this, {}, 0.1, 3.0, 0.5, "Phaser sweep amount.");
    phaserKnob->setComponentID (prefix + "phaser_rate");
    filterKnob = dotKnob (*this, {}, -1.0, 1.0, 0.0,
                          "Filter cutoff: centre is off, turn down for low-pass, up for high-pass (morph mode).");
    qKnob = dotKnob (*this, "Q", 0.1, 10.0, DeckFilter::defaultResonance,
                     "Filter resonance (Q): 0.1 = flat, 0.707 = Butterworth, 10 = very resonant. Double-click to reset.");
    // Puts 1.5 at the middle of the turn: half the travel covers 0.1 to 1.5 and the other half 1.5
    // to 10. Unskewed, that lower part would get 1.4 / 9.9, about 14 % of the travel. The skew is
    // worked out from the current range, so the range must be set first.
    qKnob->getSlider().setSkewFactorFromMidPoint (1.5);

    qSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    qSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Same limits and default as the Q knob, but without the skew, so equal values sit at
    // different places along the two controls. The range comes before the value, because a slider
    // clamps its value to the range it has at that moment.
    qSlider.setRange (0.1, 10.0);
    qSlider.setValue (DeckFilter::defaultResonance, juce::dontSendNotification);
    qSlider.setTooltip ("Filter resonance (Q): 0.1 = flat, 0.707 = Butterworth, 10 = very resonant.");
    addAndMakeVisible (qSlider);

    const char* const texts[] = { "LOW", "MED", "HIGH" };
    const char* const tips[] = { "Filter resonance preset: LOW (gentle, broad).", "Filter resonance preset: MEDIUM.",
                                 "Filter resonance preset: HIGH (sharp, resonant peak)." };
    // The loop runs over the buttons, so both tables need an entry for each of them; adding a
    // preset means extending all three.
    for (size_t i = 0; i < resonancePresetButtons.size(); ++i)
    {
        resonancePresetButtons[i].setButtonText (texts[i]);
        toggleButton (*this, resonancePresetButtons[i], tips[i], false);
        // Pressing one preset releases the others. All start off, and once one is chosen a click
        // on it leaves it on, so the user cannot click back to no preset.
        resonancePresetButtons[i].setRadioGroupId (resonanceRadioGroup, juce::dontSendNotification);
    }
}

// MORPH, STEP and ON, the echo band buttons and PHASER with PHASE.
void PlayerPanel::buildFilterSwitches()
{
    pressButton (*this, morphButton,
                 "Morph mode: the knob sweeps from low-pass (turned down) through open to high-pass (turned up). "
                 "Disable to lock to LP or HP.",
                 true);
    // pressButton sets no starting state, so morph is switched on here, silently. LP and HP stay
    // off, which matches a filter knob resting at its centre.
    morphButton.setToggleState (true, juce::dontSendNotification);
    morphButton.setVisible (false);
    toggleButton (*this, stepButton, "Stepped filter mode (Duke Malvern style) - quantises filter to discrete steps", false);
    // Must be built before buildLabels, because colourLabels reads this button's state to pick the
    // colour of the Q title.
    toggleButton (*this, filterOnButton, "Toggle filter on/off (bypass)", false);

    pressButton (*this, bandLowButton, "Echo passes the LOW band. Switch off to keep bass out of the delay.", true);
    // The low band starts off and is faded to show it, while mid and high start on at full
    // strength. Toggling does not change the alpha, so code that switches a band has to set it as
    // well.
    bandLowButton.setAlpha (0.3f);
    pressButton (*this, bandMidButton, "Echo passes the MID band.", true);
    bandMidButton.setToggleState (true, juce::dontSendNotification);
    pressButton (*this, bandHighButton, "Echo passes the HIGH band.", true);
    bandHighButton.setToggleState (true, juce::dontSendNotification);

    toggleButton (*this, phaserButton, "Enable the phaser on this deck.", false);
    phaseButton.setComponentID (juce::String (isDeckOne ? "d1_" : "d2_") + "phase");
    phaseButton.setTooltip ("Hold to sweep the phaser; release to return.");
    addAndMakeVisible (phaseButton);
}

void PlayerPanel::buildSirenSlotsAndPads()
{
    const char* const builtWith[] = { "SRN M", "SRN F", "SRN 3", "SRN 4" };
    for (size_t i = 0; i < sirenSlotButtons.size(); ++i)
    {
        auto& slot = sirenSlotButtons[i];
        // Counted from one for the user: index 0 becomes "S1" with the ID "siren_slot1".
        const auto name = "S" + juce::String ((int) i + 1);
        slot.setButtonText (builtWith[i]);
        slot.setButtonText (name);
        slot.setComponentID ("siren_slot" + juce::String ((int) i + 1));
        slot.setTooltip ("Siren preset " + name + " - hold to play, right-click to configure");
        // A slot sounds while held and keeps no state. The listener below gives the panel the
        // press, the release and the right-click.
        slot.setClickingTogglesState (false);
        slot.addMouseListener (this, false);
        addAndMakeVisible (slot);
    }
    for (size_t i = 0; i < padButtons.size(); ++i)
    {
        auto& pad = padButtons[i];
        // The index passed to the callbacks counts from zero, the component ID from one: pad 0 is
        // "sample_1".
        pad.padIndex = (int) i;
        pad.setComponentID ("sample_" + juce::String ((int) i + 1));
        pad.setTooltip (juce::String ("Sample pad: click to trigger the sample. ")
                        + "Ctrl+click and drag to set the pad volume. " + "Right-click to load, clear or set volume.");
        wirePadButton (pad);
        addAndMakeVisible (pad);
    }
}

// Triggers, loads, clears and drops go to the main component; a level goes
// straight to the pads' controls.
void PlayerPanel::wirePadButton (SamplePadButton& pad)
{
    // The panel's handler is looked up when the pad fires, not when it is wired. It can therefore
    // be installed or replaced later, and until then a trigger does nothing. The load, drop and
    // clear callbacks work the same way.
    pad.onTriggered = [this] (int i) {
        if (onPadTriggered)
            onPadTriggered (i);
    };
    pad.onLoadRequested = [this] (int i) {
        if (onPadLoadRequested)
            onPadLoadRequested (i);
    };
    pad.onFileDropped = [this] (int i, juce::File file) {
        if (onPadFileDropped)
            onPadFileDropped (i, file);
    };
    pad.onCleared = [this] (int i) {
        if (onPadCleared)
            onPadCleared (i);
    };
    // The pointer is also tested at each call; while it is null the new level is dropped, not
    // stored for later.
    pad.onVolumeChanged = [this] (int i, float volume) {
        if (pads != nullptr)
            pads->setVolume (i, volume);
    };
    // Each report overwrites the time stamp, so it holds the latest drag activity, and the repaint
    // lets the panel draw from it.
    pad.onDragActivity = [this] {
        dragStartMs = panelClock();
        repaint();
    };
}

void PlayerPanel::buildLevelsAndPitch()
{
    // These two join the panel here, before buildLabels gives them text and font, which is why
    // they are absent from its list of labels to add.
    addAndMakeVisible (cutoffLabel);
    addAndMakeVisible (resonanceLabel);

    volumeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    volumeSlider.setRange (0.0, 1.0, 0.001);
    volumeSlider.setValue (1.0, juce::dontSendNotification);
    volumeSlider.setDoubleClickReturnValue (true, 1.0);
    // This is a bare slider, not one from dotKnob, so the ID for the dotted look is set by hand.
    volumeSlider.setComponentID ("dots");
    // A colour set on a component stays when the look changes, so lookAndFeelChanged has to set
    // this one again.
    volumeSlider.setColour (juce::Slider::thumbColourId, Palette::colour (Palette::knobRing));
    volumeSlider.setTooltip ("Deck volume: 0 dB (unity) to -inf. No boost. Use TRIM for gain. Double-click to reset.");
    addAndMakeVisible (volumeSlider);

    trimKnob = dotKnob (*this, {}, -12.0, 12.0, 0.0, "Trim: -12 to +12 dB. Double-click to reset to 0 dB.");
    // After the dot style, which names the slider "dots": the trim knob has no ring.
    trimKnob->getSlider().setComponentID ("noring");

    pitchSlider.setSliderStyle (juce::Slider::LinearVertical);
    pitchSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Steps of 0.1 over 36 units give 360 steps, with zero exactly on one of them, where the
    // double-click returns.
    pitchSlider.setRange (-18.0, 18.0, 0.1);
    pitchSlider.setValue (0.0, juce::dontSendNotification);
    pitchSlider.setDoubleClickReturnValue (true, 0.0);
    pitchSlider.getProperties().set (midiParam, juce::String (isDeckOne ? "d1_" : "d2_") + "pitch");
    // The slider moves the pitch by a percentage of the speed, not in semitones.
    pitchSlider.setTooltip ("Pitch / tempo: shift playback up to +/-18 %.");
    addAndMakeVisible (pitchSlider);
    pressButton (*this, nudgeUpButton, "Pitch nudge +0.5%", false);
    pressButton (*this, nudgeDownButton, "Pitch nudge -0.5%", false);
}

void PlayerPanel::buildLabels()
{
    const auto cream = juce::Colour (readoutCream);
    const auto mono = [] (float height, bool bold) { return makeMonoFont (height, bold); };
    styleLabel (trimTitleLabel, "Trim", juce::Justification::centredRight, mono (10, true));
    styleLabel (trimValueLabel, "0.0 dB", juce::Justification::centredLeft, mono (10, false), cream);
    styleLabel (qTitleLabel, "Q", juce::Justification::centred, mono (10, true));
    styleLabel (qValueLabel, "0.71", juce::Justification::centred, mono (10, false), cream);
    styleLabel (volumeTitleLabel, "VOL", juce::Justification::centred, mono (9, false));
    styleLabel (volumeValueLabel, "92%", juce::Justification::centred, mono (9, false), cream);
    volumeValueLabel.setText (" 0.0 dB", juce::dontSendNotification);
    styleLabel (remainingTimeLabel, "00:00.000", juce::Justification::centredRight, mono (18, true), cream);
    styleLabel (elapsedTimeLabel, "/ 00:00.000", juce::Justification::centredLeft, mono (11, false));
    styleLabel (fileNameLabel, "No file loaded", juce::Justification::centred, mono (16, true));
    styleLabel (cutoffLabel, "20kHz", juce::Justification::centred, mono (10, false), cream);
    styleLabel (resonanceLabel, "Q:0.7", juce::Justification::centred, mono (9, false));
    styleLabel (pitchTitleLabel, "PITCH", juce::Justification::centred, makeUiFont (9, true));
    // Colours the labels styled above without a colour. It touches none of the cream readouts, so
    // styling the pitch value after it is harmless. A new label without a colour needs a place in
    // colourLabels too.
    colourLabels();
    styleLabel (pitchValueLabel, "0%", juce::Justification::centred, mono (9, false), cream);
    for (auto* value : { &trimValueLabel, &volumeValueLabel, &qValueLabel, &pitchValueLabel })
        value->setComponentID ("valueLabel");
    for (auto* value : { &trimValueLabel, &volumeValueLabel })
        value->getProperties().set (readoutOnPanelProperty, true);
    // Alpha fades the whole label and leaves its cream text colour alone, so raising the alpha is
    // enough to bring the readout back.
    for (auto* label : { &qValueLabel, &cutoffLabel })
        label->setAlpha (0.32f);

    for (auto* label : { &trimTitleLabel, &trimValueLabel, &qTitleLabel, &qValueLabel, &volumeTitleLabel,
                         &volumeValueLabel, &remainingTimeLabel, &elapsedTimeLabel, &pitchTitleLabel, &pitchValueLabel })
        addAndMakeVisible (*label);
    addAndMakeVisible (vuMeter);
}

// The labels written in the palette's own colours; the readouts keep their cream.
void PlayerPanel::colourLabels()
{
    // Runs at build time and again at every look change, so the palette is read afresh here and no
    // colour is kept between calls.
    for (auto* label : { &trimTitleLabel, &fileNameLabel, &resonanceLabel })
        label->setColour (juce::Label::textColourId, Palette::colour (Palette::text));
    // The dim ones, where the dim colour may be too dim to read: on the panel,
    // or (VOL) in the meter's box of the background colour.
    const auto dim = Palette::colour (Palette::textdim);
    for (auto* label : { &elapsedTimeLabel, &pitchTitleLabel })
        label->setColour (juce::Label::textColourId, readableOn (dim, Palette::colour (Palette::panel)));
    volumeTitleLabel.setColour (juce::Label::textColourId, readableOn (dim, Palette::colour (Palette::bg)));
    // Q stands on the filter's fill, as the echo knob's title stands on the sends'.
    qTitleLabel.setColour (juce::Label::textColourId, delayTitleColour (filterOnButton.getToggleState()));
}

void PlayerPanel::lookAndFeelChanged()
{
    // Colours set on the children do not follow a new palette by themselves, so each is written
    // again before the repaint.
    colourButtons();
    colourLabels();
    volumeSlider.setColour (juce::Slider::thumbColourId, Palette::colour (Palette::knobRing));
    // A look change can arrive before the first looks have been applied; the flag keeps this from
    // doing that step early. It runs after the colouring, so whatever it sets has the last word.
    if (initialLooksApplied)
        applyInitialLooks();
    repaint();
}

void PlayerPanel::colourButtons()
{
    // The named colours come from the palette and change with it; the hex values below stay the
    // same under every palette.
    const auto text = Palette::colour (Palette::text), accent = Palette::colour (Palette::accent);
    const auto green = Palette::colour (Palette::green);
    const auto dark = juce::Colour (0xff0f0b05);
    for (auto* b : { &loadButton, &clearButton, &nudgeUpButton, &nudgeDownButton })
        setButtonColours (*b, {}, {}, text, {});
    for (auto& slot : sirenSlotButtons)
        setButtonColours (slot, {}, {}, text, {});
    for (auto* b : { &delaySendButton, &padDelayButton })
        setButtonColours (*b, juce::Colour (0xff2c2c2c), juce::Colour (0xfff2ecdc), text, juce::Colour (0xff0a0a0a));
    setButtonColours (reverbSendButton, juce::Colour (0xff143a1e), green, green, juce::Colour (0xff0a140a));
    // The fill is transparent, so these two show as text alone. The pad title gets its own text
    // colour right after the loop, and the order matters because the loop would overwrite it.
    for (auto* b : { &delayKnobTitle, &padVolumeTitle })
        setButtonColours (*b, juce::Colours::transparentBlack, juce::Colours::transparentBlack, text, {});
    // Written on the pads' fill, as the echo knob's title is.
    padVolumeTitle.setColour (juce::TextButton::textColourOffId, delayTitleColour (true));
    setButtonColours (killButton, dark, juce::Colour (0xff802020), text, text);
    setButtonColours (infButton, dark, juce::Colour (0xff006060), text, juce::Colour (0xff00ffff));
    // The three filter modes share one scheme, drawn from the accent, so they change together with
    // the palette.
    for (auto* b : { &lpButton, &hpButton, &morphButton })
        setButtonColours (*b, dark, accent, accent, juce::Colour (0xff000000));
    setButtonColours (stepButton, {}, {}, juce::Colour (0xff6ed080), juce::Colour (0xff0a140a));
    // Made up wholly of fixed colours, so this button looks the same whichever palette is in use.
    setButtonColours (filterOnButton, dark, juce::Colour (0xffffffff), juce::Colour (0xffaaaaaa), juce::Colour (0xff0a0a0a));
}
