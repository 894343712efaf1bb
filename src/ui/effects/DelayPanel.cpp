// The delay panel's construction and its controls' actions: every knob and
// button calls the echo's controls, which write the echo and tell every view,
// this panel among them.

#include "ui/effects/DelayPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// TIME's limits in milliseconds. middleTimeMs is the value placed at half of the knob's travel.
constexpr double minTimeMs = 1.0, maxTimeMs = 1000.0, defaultTimeMs = 375.0, middleTimeMs = 500.0;
// Feedback is a factor, not a percentage: 1.0 reads as 100%, and the knob goes past it.
constexpr double maxFeedback = 1.15, defaultFeedback = 0.31;
constexpr float dimmedAlpha = 0.4f;
constexpr juce::uint32 onLitColour = 0xffff9800, tapeCharacterColour = 0xffaaaaaa;
// The knobs' pale titles on the dark themes' panels.
constexpr juce::uint32 knobTitleCream = 0xffe8dcc8;
const juce::String detectingText ("...detecting");

// A whole number for a text; anything that is not a finite number reads 0, so no
// engine value ever reaches an integer conversion it would break.
long long wholePart (double value)
{
    // Far inside the range of long long, so the cast is defined for every clamped value.
    constexpr double limit = 1.0e12;
    return std::isfinite (value) ? static_cast<long long> (juce::jlimit (-limit, limit, value)) : 0;
}
}   // namespace

// ownControls is declared before the references, so it is already built when controls binds to it.
// onTempoRequest is a reference too: assigning to it on the panel sets the callback inside the
// controls.
DelayPanel::DelayPanel (TapeDelay& echo, TapTempo& tempo)
    : ownControls (std::make_unique<DelayControls> (echo, tempo)),
      controls (*ownControls),
      onTempoRequest (controls.requestTempo),
      delay (echo),
      tapTempo (tempo)
{
    build();
}

// ownControls stays null here. The panel only borrows the controls, so the caller has to keep them
// alive longer than the panel.
DelayPanel::DelayPanel (DelayControls& delayControls)
    : controls (delayControls),
      onTempoRequest (controls.requestTempo),
      delay (delayControls.echo()),
      tapTempo (delayControls.tempo())
{
    build();
}

// The order matters. The knobs must exist before their handlers are installed. Registering as a
// listener and starting the timer come last, because delayChanged() and timerCallback() both
// dereference the knobs and expect the selector to be filled.
void DelayPanel::build()
{
    buildKnobs();
    installKnobHandlers();
    buildButtons();
    buildTempoControls();
    wireTempoControls();
    addAndMakeVisible (levelMeter);
    for (auto* b : { &saveButton, &loadButton, &initButton })
    {
        addAndMakeVisible (*b);
        // These buttons act on the press, not on the release.
        b->setTriggeredOnMouseDown (true);
    }
    presetDialogs = PresetDialogs::makeWindowed (*this);
    wirePresetBlock();
    controls.addListener (this);
    startTimer (timerIntervalMs);
}

// The preset block: the factory rows and their arrows, the preset menu, SAVE,
// LOAD and INIT. What each does to the echo is the controls'; the panel shows
// the name they hold.
void DelayPanel::wirePresetBlock()
{
    presetDisplay.onClick = [this] { showPresetMenu(); };
    saveButton.onClick = [this] { showSavePresetDialog(); };
    loadButton.onClick = [this] { showLoadPresetDialog(); };
    initButton.onClick = [this] { resetToInit(); };
    prevPresetArrow.onClick = [this] { stepFactoryPreset (-1); };
    nextPresetArrow.onClick = [this] { stepFactoryPreset (1); };
}

DelayPanel::~DelayPanel()
{
    // Unregistered first, so the controls, which may live on after the panel, keep no pointer to
    // it and cannot call into a half-destroyed view.
    controls.removeListener (this);
    stopTimer();
    // The call-out's knobs write the echo directly; none may outlive the panel.
    tapeCharacter.close();
}

// Range and default are given to makeKnob() before a change handler is attached, so creating the
// knobs does not write their defaults to the echo.
void DelayPanel::buildKnobs()
{
    timeKnob = makeKnob ("TIME", minTimeMs, maxTimeMs, defaultTimeMs, "ms");
    feedbackKnob = makeKnob ("FEEDBACK", 0.0, maxFeedback, defaultFeedback);
    wetKnob = makeKnob ("WET", 0.0, 1.0, 1.0);
    toneKnob = makeKnob ("TONE", 0.0, 1.0, 0.0);
    outputKnob = makeKnob ("OUTPUT", 0.0, 1.0, 1.0);
    for (auto* knob : { timeKnob.get(), feedbackKnob.get(), wetKnob.get(), toneKnob.get(), outputKnob.get() })
    {
        addAndMakeVisible (*knob);
        styleKnob (*knob);
        // styleKnob() moves the title to the top but leaves the layout alone, so the knob is laid
        // out again here.
        knob->resized();
    }
    timeKnob->getSlider().setSkewFactorFromMidPoint (middleTimeMs);
    // One handler serves both meanings of the knob: timeMoved() looks at syncOn to tell a division
    // from milliseconds.
    timeKnob->getSlider().onValueChange = [this] { timeMoved(); };
    // The face shows the MS / SYNC lever where the SYNC button was: a learn by
    // click on it picks the button's target.
    timeModeSwitch.getProperties().set ("midiParam", "delay_sync");
    addAndMakeVisible (timeModeSwitch);
}

void DelayPanel::installKnobHandlers()
{
    feedbackKnob->getSlider().onValueChange = [this] { feedbackMoved(); };
    feedbackKnob->setValueFormatter (feedbackText);
    installTooltips();
    // Captured by value in the three handlers below, since this local is gone by the time they
    // run. Those handlers only pass the value on; showControls() refreshes the readouts when the
    // controls report the change.
    const auto valueOf = [] (KnobComponent& knob) { return static_cast<float> (knob.getSlider().getValue()); };
    wetKnob->getSlider().onValueChange = [this, valueOf] { controls.setMix (valueOf (*wetKnob)); };
    toneKnob->getSlider().onValueChange = [this, valueOf] { controls.setTone (valueOf (*toneKnob)); };
    outputKnob->getSlider().onValueChange = [this, valueOf] { controls.setOutput (valueOf (*outputKnob)); };
}

void DelayPanel::installTooltips()
{
    timeKnob->getSlider().setTooltip ("Echo time in milliseconds (1-1000 ms). Ignored while SYNC is engaged.");
    feedbackKnob->getSlider().setTooltip ("Echo feedback. Past 100% = safe self-oscillation (sustained tape howl).");
    wetKnob->getSlider().setTooltip ("Echo wet level - amount of delayed signal in the output.");
    toneKnob->getSlider().setTooltip ("Echo tone - darkens the repeats (high-frequency damping in the feedback path). "
                                      "0 = bright, higher = darker.");
    outputKnob->getSlider().setTooltip ("Echo output level.");
    sampleHoldButton.setTooltip ("Sample & Hold modulation - randomly re-pitches the echo for a glitchy, stepped dub effect.");
    send1Button.setTooltip ("Send Deck 1 into the delay.");
    send2Button.setTooltip ("Send Deck 2 into the delay.");
    tapeCharacterButton.setTooltip ("Open the Tape Character window (wow, flutter, drive, head response and S+H).");
    saveButton.setTooltip ("Save the current delay settings as a preset file.");
    loadButton.setTooltip ("Load a delay preset from a file.");
    initButton.setTooltip ("Reset the delay to its default (init) settings.");
    bandLowButton.setTooltip ("Send the LOW crossover band into the delay.");
    bandMidButton.setTooltip ("Send the MID crossover band into the delay.");
    bandHighButton.setTooltip ("Send the HIGH crossover band into the delay.");
    tapButton.setTooltip ("Tap tempo - tap repeatedly to set the echo time by ear.");
    syncButton.setTooltip ("Lock the echo time to the tempo instead of free-running milliseconds.");
    divisionSelector.setTooltip ("Note division used when SYNC is on - sets the echo time as a musical fraction of the "
                                 "tempo (1/4, 1/8, dotted, etc.).");
    dotButton.setTooltip ("Dotted note - lengthens the synced echo division by half (e.g. 1/8 becomes a dotted 1/8).");
}

void DelayPanel::buildButtons()
{
    onButton.setComponentID ("delay_on");
    onButton.setButtonText ("DELAY");
    onButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onLitColour));
    onButton.setTooltip ("Enable/disable the tape delay effect");
    onButton.setToggleState (true, juce::dontSendNotification);
    // The toggle above was set silently, so the echo is switched on by this explicit call.
    // Building a panel therefore changes the echo, even when the controls it was given were off.
    // The panel is not yet a listener, so it is not called back while half built.
    controls.setOn (true);
    onButton.onClick = [this] { controls.setOn (onButton.getToggleState()); };

    // INF starts from what the controls hold, unlike DELAY above, which is forced on.
    infButton.setToggleState (controls.holdOn(), juce::dontSendNotification);
    infButton.setTooltip ("Infinite repeat - freeze the current delay loop into an endless cycle");
    infButton.onClick = [this] { controls.setHold (infButton.getToggleState()); };
    sampleHoldButton.onClick = [this] { controls.setSampleHold (sampleHoldButton.getToggleState()); };
    tapeCharacterButton.setColour (juce::TextButton::buttonColourId, juce::Colour (tapeCharacterColour));
    // The call-out lives on the desktop, so it needs the button's position on the screen, not in
    // the panel.
    tapeCharacterButton.onClick = [this] { tapeCharacter.show (tapeCharacterButton.getScreenBounds()); };
    // The controls count the sends from 0, so SEND 1 is index 0. The repaint is for the accent
    // stripe, which depends on both send buttons.
    send1Button.onClick = [this] { controls.setSend (0, send1Button.getToggleState()); repaint(); };
    send2Button.onClick = [this] { controls.setSend (1, send2Button.getToggleState()); repaint(); };

    // The echo's own band defaults: the low band stays out of the loop.
    bandLowButton.setToggleState (false, juce::dontSendNotification);
    // Only the buttons are set here, not the controls. From the first change report on,
    // showSwitches() sets them from controls.bandOn().
    bandMidButton.setToggleState (true, juce::dontSendNotification);
    bandHighButton.setToggleState (true, juce::dontSendNotification);
    bandLowButton.onClick = [this] { controls.setBand (0, bandLowButton.getToggleState()); };
    bandMidButton.onClick = [this] { controls.setBand (1, bandMidButton.getToggleState()); };
    bandHighButton.onClick = [this] { controls.setBand (2, bandHighButton.getToggleState()); };

    for (auto* b : { &onButton, &infButton, &sampleHoldButton, &tapeCharacterButton, &send1Button, &send2Button,
                     &bandLowButton, &bandMidButton, &bandHighButton })
    {
        addAndMakeVisible (*b);
        b->setTriggeredOnMouseDown (true);
        // TAPE CHARACTER opens a window and has no on state. The others flip before onClick runs,
        // which is why their handlers can read getToggleState() as the new value.
        b->setClickingTogglesState (b != &tapeCharacterButton);
    }
}

void DelayPanel::buildTempoControls()
{
    tapButton.setComponentID ("delay_tap");
    syncButton.setClickingTogglesState (true);
    syncButton.setToggleState (false, juce::dontSendNotification);
    // Has to agree with the unlit button: showControls() compares this flag with the controls to
    // decide whether TIME must change its mode.
    syncOn = false;
    bpmLabel.setFont (makeMonoFont (11.0f, true));
    bpmLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    bpmLabel.setJustificationType (juce::Justification::centred);
    // The item count is read before the item is added, so the ids run from 1 up to numDivisions
    // and equal the division ids. A ComboBox reserves id 0 for no selection.
    for (const auto& division : divisions)
        divisionSelector.addItem (division.label, divisionSelector.getNumItems() + 1);
    // Selected only now that the list is filled, since an id without an item selects nothing.
    divisionSelector.setSelectedId (controls.division(), juce::dontSendNotification);
    dotButton.setToggleState (controls.dotted(), juce::dontSendNotification);
    for (auto* c : std::initializer_list<juce::Component*> { &tapButton, &syncButton, &bpmLabel, &divisionSelector, &dotButton })
        addAndMakeVisible (c);
    for (auto* b : { static_cast<juce::Button*> (&tapButton), static_cast<juce::Button*> (&syncButton),
                     static_cast<juce::Button*> (&dotButton) })
        b->setTriggeredOnMouseDown (true);
}

// Changes the look only. The caller must call resized() on the knob afterwards for the title's new
// place to take effect.
void DelayPanel::styleKnob (KnobComponent& knob)
{
    knob.titleOnTop = true;
    knob.setDotsStyle (Palette::getColour (Palette::knobRing));
    colourKnobTitle (knob);
}

// The LED face's pale titles sit on the panel itself: where a light theme made
// the panel pale too, they take the theme's dark text to stay legible. The
// readout on its dark slot follows the theme by itself.
void DelayPanel::colourKnobTitle (KnobComponent& knob)
{
    knob.titleLabel.setColour (juce::Label::textColourId, textOnPanel (juce::Colour (knobTitleCream)));
}

// Components keep the colours they were given, so a theme change does not reach them by itself and
// each one is set again from the palette. The final repaint covers what the panel draws itself.
void DelayPanel::lookAndFeelChanged()
{
    for (auto* knob : { timeKnob.get(), feedbackKnob.get(), wetKnob.get(), toneKnob.get(), outputKnob.get() })
    {
        knob->getSlider().setColour (juce::Slider::thumbColourId, juce::Colour (Palette::getColour (Palette::knobRing)));
        colourKnobTitle (*knob);
    }
    bpmLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    presetDisplay.setColour (juce::TextButton::textColourOffId, juce::Colour (Palette::getColour (Palette::green)));
    for (auto* arrow : { &prevPresetArrow, &nextPresetArrow })
        arrow->setColour (juce::TextButton::textColourOffId, juce::Colour (Palette::getColour (Palette::text)));
    repaint();
}

void DelayPanel::timeMoved()
{
    const auto value = timeKnob->getSlider().getValue();
    // With SYNC on, the knob's value is a division id: it is limited to 1..numDivisions and the
    // fraction dropped, so 8.0 selects division 8 and 25 the last one. A value that is not finite
    // becomes 1, because converting it to int would be undefined.
    if (syncOn)
        controls.setDivision (static_cast<int> (juce::jlimit (1.0, static_cast<double> (numDivisions),
                                                              std::isfinite (value) ? value : 1.0)));
    else
        controls.setTimeMs (static_cast<float> (value));
    timeKnob->updateValueLabel();
}

void DelayPanel::feedbackMoved()
{
    controls.setFeedback (static_cast<float> (feedbackKnob->getSlider().getValue()));
    feedbackKnob->updateValueLabel();
}

void DelayPanel::showEnabled (bool on)
{
    // Dims the whole panel, children included, but disables nothing: the knobs and switches of an
    // echo that is off can still be set.
    setAlpha (on ? 1.0f : dimmedAlpha);
}

// Every switch as the echo holds it, and DELAY's dimming.
void DelayPanel::showSwitches()
{
    // SYNC and DOT are not in this table, as showControls() takes care of them. The states are set
    // without notification, so showing them does not call the click handlers and write back to the
    // controls.
    const std::pair<juce::Button*, bool> states[] = {
        { &send1Button, controls.sendOn (0) },
        { &send2Button, controls.sendOn (1) },
        { &bandLowButton, controls.bandOn (0) },
        { &bandMidButton, controls.bandOn (1) },
        { &bandHighButton, controls.bandOn (2) },
        { &infButton, controls.holdOn() },
        { &sampleHoldButton, controls.sampleHoldOn() },
        { &onButton, controls.isOn() },
    };
    for (const auto& [button, state] : states)
        button->setToggleState (state, juce::dontSendNotification);
    showEnabled (controls.isOn());
}

void DelayPanel::delayChanged (const DelayControls&)
{
    // The argument is not needed, because the panel listens to one DelayControls object and
    // already holds a reference to it.
    showControls();
}

void DelayPanel::delayTempoAsked()
{
    bpmLabel.setText (detectingText, juce::dontSendNotification);
}

void DelayPanel::delayTempoShown()
{
    // Uses the same wording as timerCallback(), so the next tick finds the text unchanged and does
    // not retune the echo a second time.
    bpmLabel.setText (tempoText (tapTempo.bpm), juce::dontSendNotification);
}

// What the controls hold, shown: a knob that already stands on the value (the
// one the performer turned, say) is left where it is, so its readout keeps the
// value as set rather than as the echo's float holds it.
void DelayPanel::showControls()
{
    // Comes before the knobs are shown: TIME's range differs between the modes, and syncOn decides
    // below whether it gets a division id or milliseconds.
    if (controls.syncOn() != syncOn)
        showSyncMode (controls.syncOn());
    divisionSelector.setSelectedId (controls.division(), juce::dontSendNotification);
    dotButton.setToggleState (controls.dotted(), juce::dontSendNotification);
    // Compared as floats because the echo stores floats. A knob set to 0.31 comes back as about
    // 0.3100000024; as floats the two are equal, so the slider keeps its 0.31. The readout is
    // refreshed in either case.
    const auto show = [] (KnobComponent& knob, double value) {
        if (static_cast<float> (knob.getSlider().getValue()) != static_cast<float> (value))
            knob.getSlider().setValue (value, juce::dontSendNotification);
        knob.updateValueLabel();
    };
    show (*timeKnob, syncOn ? static_cast<double> (controls.division())
                            : static_cast<double> (TapeDelay::delayMsRange.sanitise (controls.timeMs())));
    show (*feedbackKnob, TapeDelay::feedbackRange.sanitise (controls.feedback()));
    show (*wetKnob, TapeDelay::levelRange.sanitise (controls.mix()));
    show (*toneKnob, TapeDelay::dampRange.sanitise (controls.tone()));
    show (*outputKnob, TapeDelay::levelRange.sanitise (controls.output()));
    showSwitches();
    showPresetName();
}

void DelayPanel::syncFromEngine()
{
    // Unlike showControls(), this sets every knob even when it already matches, and it keeps the
    // current mode: TIME is filled according to syncOn as it stands. The preset name is not
    // touched either.
    const auto timeValue = syncOn ? static_cast<double> (controls.division())
                                  : static_cast<double> (TapeDelay::delayMsRange.sanitise (controls.timeMs()));
    timeKnob->getSlider().setValue (timeValue, juce::dontSendNotification);
    feedbackKnob->getSlider().setValue (TapeDelay::feedbackRange.sanitise (controls.feedback()), juce::dontSendNotification);
    wetKnob->getSlider().setValue (TapeDelay::levelRange.sanitise (controls.mix()), juce::dontSendNotification);
    toneKnob->getSlider().setValue (TapeDelay::dampRange.sanitise (controls.tone()), juce::dontSendNotification);
    outputKnob->getSlider().setValue (TapeDelay::levelRange.sanitise (controls.output()), juce::dontSendNotification);
    // The silent moves above bypass the change handlers, so the readouts are refreshed explicitly.
    refreshKnobLabels();

    showSwitches();
    repaint();
}

void DelayPanel::refreshKnobLabels()
{
    for (auto* knob : { timeKnob.get(), feedbackKnob.get(), wetKnob.get(), toneKnob.get(), outputKnob.get() })
        knob->updateValueLabel();
}

void DelayPanel::setBandSendButtons (bool low, bool mid, bool high)
{
    // The timer polls the two sends but not the bands, so a band changed elsewhere shows here only
    // through this call, a change report or syncFromEngine().
    bandLowButton.setToggleState (low, juce::dontSendNotification);
    bandMidButton.setToggleState (mid, juce::dontSendNotification);
    bandHighButton.setToggleState (high, juce::dontSendNotification);
}

juce::Component* DelayPanel::findControlForParam (const juce::String& suffix)
{
    const std::pair<const char*, juce::Component*> named[] = {
        { "time", timeKnob.get() },
        { "feedback", feedbackKnob.get() },
        { "mix", wetKnob.get() },
        { "output", outputKnob.get() },
        { "tone", toneKnob.get() },
        { "band_low", &bandLowButton },
        { "band_mid", &bandMidButton },
        { "band_top", &bandHighButton },
        { "sync", &syncButton },
    };
    // The match is exact and case-sensitive. Two ids differ from the legends: "mix" is the WET
    // knob and "band_top" the HIGH button. The panel keeps ownership of the component returned.
    for (const auto& [name, control] : named)
        if (suffix == name)
            return control;
    return nullptr;
}

void DelayPanel::timerCallback()
{
    // Polled without notification, and ahead of the stripeLit() call below, which reads these
    // buttons and not the controls.
    send1Button.setToggleState (controls.sendOn (0), juce::dontSendNotification);
    send2Button.setToggleState (controls.sendOn (1), juce::dontSendNotification);
    const auto level = currentLevel();
    // There is a single level, so both sides of the meter show the same value.
    levelMeter.setLevels (level, level);
    // The echo's feedback is also set by the decks, DUB IT, a controller and a
    // session: the knob shows what the echo runs.
    feedbackKnob->showOutsideValue (controls.feedback(), KnobComponent::followsAboveShare);

    // Replaced only when it changed: an unchanged tempo neither re-lays out the
    // label nor touches the echo.
    // With SYNC on, a tempo written anywhere retunes the echo at this tick.
    const auto text = tempoText (tapTempo.bpm);
    // The texts are compared, not the numbers, so a tempo counts as changed when its reading to
    // one decimal changes.
    if (text != bpmLabel.getText())
    {
        bpmLabel.setText (text, juce::dontSendNotification);
        // Without a tempo the label shows "-- BPM" and the echo keeps its time.
        if (tapTempo.bpm > 0.0)
            controls.followTempo();
    }
    // The level goes in as a count of lit segments, so a movement too small to light or clear a
    // segment gives the same value as on the last tick.
    stripRepaint.update (*this, expanded,
                         { stripeLit(), litSegmentCount (level), { controls.timeMs(), controls.feedback(), controls.mix() } },
                         levelBarArea(), summaryArea());
}

float DelayPanel::currentLevel() const
{
    // An empty std::function would throw when called, so a panel without a source reads as silent.
    const auto level = levelSource ? levelSource() : 0.0f;
    return std::isfinite (level) ? level : 0.0f;
}

bool DelayPanel::stripeLit() const
{
    return send1Button.getToggleState() || send2Button.getToggleState();
}

juce::String DelayPanel::feedbackText (double value)
{
    // The fraction is cut off, not rounded: 1.15 times 100 comes out just under 115 in binary, so
    // the knob's top end reads "114%". A value that is not finite reads "0%".
    return juce::String (wholePart (value * 100.0)) + "%";
}

juce::String DelayPanel::tempoText (double bpm)
{
    // Zero and negative values count as no tempo, as does a value that is not finite.
    return std::isfinite (bpm) && bpm > 0.0 ? juce::String (bpm, 1) + " BPM" : juce::String ("-- BPM");
}

juce::String DelayPanel::collapsedSummary (float delayMs, float feedback, float mix)
{
    // The bullet is not ASCII, so the bytes are marked as UTF-8 for juce::String to read them
    // correctly.
    const juce::String dot (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  "));
    // The delay is already in milliseconds, while feedback and mix are factors and are scaled by
    // 100. Fractions are dropped, so 375.9 ms shows as 375ms.
    return "TIME " + juce::String (wholePart (delayMs)) + "ms" + dot + "FB " + juce::String (wholePart (100.0 * feedback))
           + "%" + dot + "WET " + juce::String (wholePart (100.0 * mix)) + "%";
}

int DelayPanel::litSegmentCount (float level)
{
    // Tested first, because clamping does not remove a NaN and converting one to int is undefined.
    if (! std::isfinite (level))
        return 0;
    // Rounded to the nearest, halves to even, as the bar always was.
    const auto lit = std::nearbyint (static_cast<double> (numLevelSegments) * juce::jlimit (0.0, 1.0, 2.5 * level));
    // The value is already a whole number between 0 and numLevelSegments, so the cast loses
    // nothing. A level of 0.2 is scaled to 0.5 and lights 6 of 12; from 0.4 up the clamp holds it
    // at 12.
    return static_cast<int> (lit);
}
