/*
 * Shows a four-band crossover and passes the performer's moves on to its controls. Faders, kill
 * and solo buttons call the controls, and changes made anywhere come back through
 * crossoverChanged, which sets the views without notifications so that nothing is sent twice. A
 * timer runs beside this: it feeds the band levels to the meters, checks the kill and solo states
 * again, and keeps the frequency ranges up to date. Kill has two buttons per band, one for the
 * open face and one for the folded face, and both are set from the same state.
 */
#include "ui/effects/CrossoverPanel.h"

#include "ui/effects/PanelColours.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr juce::uint32 killButtonColour = 0xffcc2020, killOnColour = 0xff3a0000, killTextOff = 0xff886666,
                       killTextOn = 0xffff5555;
constexpr juce::uint32 soloButtonColour = 0xffff9800, soloOnColour = 0xff3a2800, soloTextOff = 0xff886620,
                       soloTextOn = 0xffff9800;
// The ends of the shown scale. They are the outer edges of the first and last band and the limits
// for the split readouts.
constexpr float lowestHz = 20.0f, highestHz = 20000.0f;

// The gain with one decimal, so 0 reads "0.0 dB".
juce::String gainText (double dB) { return juce::String (dB, 1) + " dB"; }

}   // namespace

// The band index runs from low to high, and the same index picks the colours, buttons, meter and
// engine band. Reordering one table alone would mislabel the bands.
const std::array<const char*, CrossoverPanel::numBands> CrossoverPanel::bandNames { { "SUB", "BASS", "MID", "HIGH" } };
const std::array<juce::uint32, CrossoverPanel::numBands> CrossoverPanel::bandColours {
    { 0xffbc3721, 0xffefa403, 0xff409440, 0xff2c6ba4 }
};
const std::array<juce::uint32, CrossoverPanel::numBands> CrossoverPanel::bandLabelColours {
    { 0xffe04630, 0xffefa403, 0xff50a850, 0xff3c7fb8 }
};

// The panel keeps references to the controls and to the crossover they hold, so both must outlive
// it; the destructor still calls the controls.
CrossoverPanel::CrossoverPanel (CrossoverControls& controlsToUse)
    : controls (controlsToUse), crossover (controlsToUse.crossover())
{
    for (auto& meter : meters)
        addAndMakeVisible (meter);
    // The panel has no power switch: the crossover runs from here on.
    controls.switchOn();
    startTimer (timerIntervalMs);

    for (int i = 0; i < numBands; ++i)
        buildBand (i);
    for (int i = 0; i < numBands; ++i)
        buildCollapsedKill (i);
    buildSettingsButton();
    for (int s = 0; s < numSplits; ++s)
        buildSplitLabel (s);
    // Listening starts last, when every fader, button and label is built, so a change notice
    // cannot reach a half-made panel. Switching the crossover on above therefore sends no notice
    // here either.
    controls.addListener (this);
}

CrossoverPanel::~CrossoverPanel()
{
    // Notices and ticks are stopped first, so nothing calls into the panel while it is taken down.
    controls.removeListener (this);
    stopTimer();
    // The call-out is a window of its own and would outlive the panel; its
    // content reaches the panel only through a safe pointer, and closing it here
    // leaves nothing on screen that points at a panel that is gone.
    if (auto* box = settingsBox.getComponent())
    {
        // JUCE finishes a modal state later, from the message loop, so the box is also hidden at
        // once. If the user has already closed it, the pointer is null and there is nothing to do.
        box->exitModalState (0);
        box->setVisible (false);
    }
}

void CrossoverPanel::buildBand (int i)
{
    auto& band = bands[(size_t) i];
    const juce::String name (bandNames[(size_t) i]);
    // The fader is added before the gain readout, so the readout lies in front of it.
    buildFader (i);

    auto& gain = band.gainLabel;
    gain.setName ("gl" + juce::String (i));
    gain.setText (gainText (0.0), juce::dontSendNotification);
    gain.setJustificationType (juce::Justification::centred);
    gain.setFont (makeMonoFont (9.5f, true));
    gain.setColour (juce::Label::textColourId, Palette::colour (Palette::text));
    gain.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    gain.setComponentID ("valueLabel");
    gain.getProperties().set (readoutOnDarkProperty, true);   // over its dark read-out slot
    // The readout lets clicks through to what lies beneath it.
    gain.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (gain);

    // The button has already flipped when its click arrives, so the handler sends the new state.
    // It captures the index and looks the button up again, and needs nothing from this method's
    // locals.
    buildBandButton (band.killButton, { killButtonColour, killOnColour, killTextOff, killTextOn },
                     "xover_kill_" + juce::String (i), "Kill " + name + " band",
                     [this, i] { controls.pressKill (i, bands[(size_t) i].killButton.getToggleState()); });
    buildBandButton (band.soloButton, { soloButtonColour, soloOnColour, soloTextOff, soloTextOn },
                     "xover_solo_" + juce::String (i), "Solo " + name + " band",
                     [this, i] { controls.pressSolo (i, bands[(size_t) i].soloButton.getToggleState()); });

    auto& nameLabel = band.nameLabel;
    nameLabel.setName ("nm" + juce::String (i));
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (makeUiFont (12.0f, true));
    nameLabel.setColour (juce::Label::textColourId, Palette::colour (Palette::text));
    addAndMakeVisible (nameLabel);

    auto& range = band.rangeLabel;
    // Starting texts only. The timer replaces them with the real split frequencies once the label
    // has been given a width.
    static const char* const startRanges[] = { "20-90 Hz", "90-200 Hz", "200-4.5k", "4.5k-20k" };
    range.setName ("fr" + juce::String (i));
    range.setText (startRanges[i], juce::dontSendNotification);
    range.setJustificationType (juce::Justification::centredLeft);
    range.setFont (makeMonoFont (8.0f, false));
    range.setColour (juce::Label::textColourId, Palette::colour (Palette::textdim));
    addAndMakeVisible (range);
}

void CrossoverPanel::buildFader (int i)
{
    auto& fader = bands[(size_t) i].fader;
    fader.setSliderStyle (juce::Slider::LinearHorizontal);
    fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // An interval of 0 makes the fader continuous, with no steps between the ends of the range.
    fader.setRange (minGainDb, maxGainDb, 0.0);
    fader.setValue (0.0, juce::dontSendNotification);
    fader.setDoubleClickReturnValue (true, 0.0);   // Alt-click too
    fader.setComponentID ("xoverFader");
    fader.setTooltip (juce::String (bandNames[(size_t) i]) + " band gain: -24 dB to 0 dB. Double-click for 0 dB.");
    addAndMakeVisible (fader);
    // Range and value first: building the fader writes nothing to the engine.
    fader.onValueChange = [this, i] { controls.setBandGain (i, static_cast<float> (bands[(size_t) i].fader.getValue())); };
}

// The four colours come in the order button, button on, text off, text on, as the callers fill
// them in.
void CrossoverPanel::buildBandButton (juce::TextButton& button, const std::array<juce::uint32, 4>& colours,
                                      const juce::String& id, const juce::String& tooltip, std::function<void()> onClick)
{
    // JUCE flips the toggle before it calls onClick, which the kill and solo handlers depend on
    // when they read the state.
    button.setClickingTogglesState (true);
    setTextButtonColours (button, colours[0], colours[1], colours[2], colours[3]);
    button.setComponentID (id);
    button.setTooltip (tooltip);
    button.onClick = std::move (onClick);
    addAndMakeVisible (button);
}

// The folded face's kill button works like the band's own: both call pressKill with the same
// index, and showSwitches sets the pair together so they cannot stay apart.
void CrossoverPanel::buildCollapsedKill (int i)
{
    auto& chip = collapsedKillButtons[(size_t) i];
    chip.setButtonText ({});
    chip.setComponentID ("xoverCollapsedKill");
    // Learn-by-click finds the band's kill target through this.
    chip.getProperties().set ("midiParam", "xover_kill_" + juce::String (i));
    chip.setClickingTogglesState (true);
    chip.onClick = [this, i] { controls.pressKill (i, collapsedKillButtons[(size_t) i].getToggleState()); };
    addAndMakeVisible (chip);
}

void CrossoverPanel::buildSettingsButton()
{
    addAndMakeVisible (settingsButton);
    // The settings open on the press rather than on the release.
    settingsButton.setTriggeredOnMouseDown (true);
    settingsButton.setColour (juce::TextButton::buttonColourId, Palette::colour (Palette::border));
    settingsButton.setColour (juce::TextButton::textColourOffId, textOnDarkSlot());
    settingsButton.setTooltip ("Crossover settings: band frequencies and filter mode.");
    settingsButton.onClick = [this] { showSettingsDialog(); };
}

void CrossoverPanel::buildSplitLabel (int s)
{
    auto& label = splitLabels[(size_t) s];
    // A single or double click opens the editor. The last argument is false, so clicking elsewhere
    // keeps the typed text instead of discarding it.
    label.setEditable (true, true, false);
    label.setFont (makeMonoFont (11.0f, false));
    label.setColour (juce::Label::textColourId, Palette::colour (Palette::text));
    label.setColour (juce::Label::backgroundColourId, Palette::colour (Palette::bg));
    label.setColour (juce::Label::outlineColourId, Palette::colour (Palette::border));
    label.setJustificationType (juce::Justification::centred);
    // The text is set without a notification and before onTextChange exists, so building the label
    // never counts as an edit of the split.
    label.setText (wholeHertz (crossover.splitFrequencies[(size_t) s]), juce::dontSendNotification);
    label.onTextChange = [this, s] { splitTextChanged (s); };
    addAndMakeVisible (label);
}

// The fraction is cut off, not rounded: 199.9 reads "199". Values outside the range show its ends,
// so 25000 reads "20000".
juce::String CrossoverPanel::wholeHertz (float hz)
{
    // NaN and infinity are caught before the cast, because turning NaN into an int is undefined.
    // They show as "20".
    if (! std::isfinite (hz))
        return juce::String (static_cast<int> (lowestHz));
    return juce::String (static_cast<int> (juce::jlimit (lowestHz, highestHz, hz)));
}

//==============================================================================
void CrossoverPanel::crossoverChanged (const CrossoverControls&, CrossoverControls::Change change)
{
    using Part = CrossoverControls::Part;
    // Only the part that changed is shown again. A gain notice names its band in change.index,
    // while the switches are shown for all bands, since the method reads them back as a set.
    switch (change.part)
    {
        case Part::gain:
            showGain (change.index);
            break;
        case Part::switches:
            showSwitches();
            repaint();
            break;
        case Part::split:
            // The split labels are set here. The bands' range texts follow on the next timer tick.
            showSplitsFromEngine();
            repaint();
            break;
        // Nothing on the panel is redrawn for this part.
        case Part::behaviour:
            break;
        case Part::everything:
            refreshFromEngine();
            break;
    }
}

// A fader already standing on the gain (the one the performer moved, say) is
// left where it is; one beyond its range shows at the end, its label the truth.
void CrossoverPanel::showGain (int i)
{
    auto& band = bands[(size_t) i];
    auto dB = static_cast<double> (controls.bandGain (i));
    // A gain that is not finite is shown as 0 dB, on the fader and in the label alike.
    if (! std::isfinite (dB))
        dB = 0.0;
    // The fader stops at its range but the label does not: +3 dB puts the fader at 0 while the
    // label reads "3.0 dB".
    const auto shown = juce::jlimit (minGainDb, maxGainDb, dB);
    // Compared as floats because the engine holds the gain as one. A fader at -6.1 sends -6.1f,
    // which comes back as about -6.0999999 in double; compared as doubles the two would differ and
    // the fader would be nudged under the performer's hand.
    if (static_cast<float> (band.fader.getValue()) != static_cast<float> (shown))
        band.fader.setValue (shown, juce::dontSendNotification);
    band.gainLabel.setText (gainText (dB), juce::dontSendNotification);
}

void CrossoverPanel::showSwitches()
{
    for (int i = 0; i < numBands; ++i)
    {
        // The state is read back from the controls rather than from the button that was pressed,
        // so a press that changes other bands shows on those as well.
        const auto kill = controls.killed (i);
        bands[(size_t) i].killButton.setToggleState (kill, juce::dontSendNotification);
        collapsedKillButtons[(size_t) i].setToggleState (kill, juce::dontSendNotification);
        bands[(size_t) i].soloButton.setToggleState (controls.soloed (i), juce::dontSendNotification);
    }
}

void CrossoverPanel::refreshFromEngine()
{
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[(size_t) i];
        auto dB = static_cast<double> (controls.bandGain (i));
        if (! std::isfinite (dB))
            dB = 0.0;
        // Set without the comparison showGain makes, so the fader takes the engine's value
        // exactly.
        band.fader.setValue (dB, juce::dontSendNotification);   // the fader keeps to -24..0
        band.gainLabel.setText (gainText (dB), juce::dontSendNotification);
    }
    showSwitches();
    repaint();
}

void CrossoverPanel::timerCallback()
{
    // The bands are updated whether the panel is open or folded, so the buttons and meters are
    // current when it unfolds.
    for (int i = 0; i < numBands; ++i)
        updateBandFromEngine (i);
    // The collapsed face draws the level bars itself.
    if (! expanded)
        repaintChangedChips();
}

void CrossoverPanel::updateBandFromEngine (int i)
{
    auto& band = bands[(size_t) i];
    auto& meter = meters[(size_t) i];
    // This feed is what wakes a resting meter, as its own timer stops in silence and cannot notice
    // a new level by itself.
    meter.setInput (crossover.bandLevel[(size_t) i].load());

    const auto kill = controls.killed (i);
    const auto solo = controls.soloed (i);
    // Both kill buttons are compared first and set only when they differ, so a steady state costs
    // nothing on each tick. The set sends no click, which would otherwise call pressKill again.
    for (auto* button : { &band.killButton, &collapsedKillButtons[(size_t) i] })
        if (button->getToggleState() != kill)
            button->setToggleState (kill, juce::dontSendNotification);
    if (band.soloButton.getToggleState() != solo)
        band.soloButton.setToggleState (solo, juce::dontSendNotification);

    // The meter repaints its level itself; its glow follows the flags.
    if (meter.killed != kill || meter.soloed != solo)
    {
        // The meter has no setter for these flags, so they are written directly and the repaint is
        // asked for here. A silent meter has no running timer that would do it.
        meter.killed = kill;
        meter.soloed = solo;
        meter.repaint();
    }
    updateRangeLabel (i);
}

void CrossoverPanel::updateRangeLabel (int i)
{
    auto& label = bands[(size_t) i].rangeLabel;
    // A label without width is not on show, so building its text is skipped. It catches up on the
    // first tick after it is laid out.
    if (label.getWidth() <= 0)
        return;
    const auto text = rangeText (i, " - ");
    // The text is rebuilt on each tick, but the label is touched only when it has changed.
    if (text != label.getText())
        label.setText (text, juce::dontSendNotification);
}

// Edge 0 is 20 Hz, edges 1..3 the splits, edge 4 is 20 kHz.
float CrossoverPanel::bandEdgeHz (int edge) const
{
    if (edge <= 0)
        return lowestHz;
    // With three splits, edge 4 is the first one past them. Testing this before the lookup keeps
    // the index below within the array.
    if (edge > numSplits)
        return highestHz;
    // Edges count from 1 here and the array from 0, so edge 1 is split 0.
    return crossover.splitFrequencies[(size_t) (edge - 1)];
}

juce::String CrossoverPanel::rangeText (int band, const juce::String& dash) const
{
    // A band runs from its own edge to the next: band 1 from split 0 to split 1, and band 3 from
    // split 2 to the top edge. Neighbours share an edge, so their texts agree.
    return formatCrossoverHz (bandEdgeHz (band)) + dash + formatCrossoverHz (bandEdgeHz (band + 1)) + " Hz";
}

void CrossoverPanel::showSplitsFromEngine()
{
    // Sent without a notification, so splitTextChanged is not called and the value does not go
    // back to the engine. JUCE closes an editor that is open on the label, and the text being
    // typed is lost.
    for (int s = 0; s < numSplits; ++s)
        splitLabels[(size_t) s].setText (wholeHertz (crossover.splitFrequencies[(size_t) s]), juce::dontSendNotification);
}
