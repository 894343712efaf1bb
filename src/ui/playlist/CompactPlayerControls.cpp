#include "ui/playlist/CompactPlayerComponent.h"

#include "ui/look/Palette.h"

namespace
{
constexpr const char* bandNames[] = { "SUB", "BASS", "MID", "HI" };
juce::uint32 green() { return Palette::getColour (Palette::green); }
constexpr juce::uint32 topLampGreen = 0xff33dd77;

// The target a learn click on the button picks (and the learn audit counts it
// under): its full-control twin's, whose control object it drives.
void standFor (juce::Component& c, const juce::String& targetId) { c.getProperties().set ("midiParam", targetId); }

void setColours (juce::TextButton& b, juce::uint32 off, juce::uint32 on, juce::uint32 textOff, juce::uint32 textOn)
{
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (off));
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
}

void setGlyph (GlyphButton& b, int glyph, juce::uint32 colour, const juce::String& tip)
{
    b.setGlyph (glyph);
    b.setGlyphColour (juce::Colour (colour));
    b.setTooltip (tip);
}
}   // namespace

void CompactPlayerComponent::createControls()
{
    configureHeaderButtons();
    configureTransportButtons();
    configureGestureButtons();
    configureSectionControls();
    configureEqControls();
}

void CompactPlayerComponent::configureHeaderButtons()
{
    fullControlButton.setComponentID ("header");
    fullControlButton.setTooltip ("Expand to Full Control");
    fullControlButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
    fullControlButton.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    fullControlButton.onClick = [this] { if (onExpandToFullControl) onExpandToFullControl(); };

    setGlyph (minimiseButton, 4, 0xff9a9389, "Minimize");
    minimiseButton.onClick = [this] { if (onMinimise) onMinimise(); };

    topButton.setTooltip ("Keep the player window always on top");
    topButton.setClickingTogglesState (true);
    topButton.setToggleState (true, juce::dontSendNotification);
    // Lit in the bright green of the dark themes in every theme: a light theme's
    // deeper green is too dark under the lamp's black legend.
    setColours (topButton, 0xff141414, topLampGreen, 0xff888888, 0xff000000);
    topButton.onClick = [this] { if (onAlwaysOnTop) onAlwaysOnTop (topButton.getToggleState()); };

    for (auto* c : std::initializer_list<juce::Component*> { &fullControlButton, &minimiseButton, &topButton })
        addAndMakeVisible (c);
}

void CompactPlayerComponent::configureTransportButtons()
{
    radioButton.setComponentID ("header");
    radioButton.setTooltip ("Pick a radio station");
    setColours (radioButton, green(), green(), green(), 0xff000000);
    radioButton.onClick = [this] { showRadioMenu(); };

    listButton.setTooltip ("Show / hide playlist");
    listButton.setClickingTogglesState (true);
    setColours (listButton, 0xff1a3a1a, 0xffffffff, 0xffffffff, 0xff000000);
    listButton.onClick = [this] { if (onPlaylistToggled) onPlaylistToggled (! playlistShown); };

    setGlyph (previousButton, 0, 0xffaaaaaa, "Previous / restart");
    previousButton.onClick = [this] { if (onPrevious) onPrevious(); };
    setGlyph (playButton, 1, green(), "Play / pause");
    playButton.onClick = [this] { playPressed(); };
    setGlyph (nextButton, 3, 0xffaaaaaa, "Next track");
    nextButton.onClick = [this] { if (onNext) onNext(); };

    standFor (playButton, "d1_playstop");
    rewindButton.setTooltip ("Hold for vinyl rewind");
    standFor (rewindButton, "d1_rewind");
    rewindButton.onHoldChanged = [this] (bool held) { controls.deck.setRewindHeld (held); };

    for (auto* c : std::initializer_list<juce::Component*> { &radioButton, &listButton, &previousButton,
                                                             &playButton, &nextButton, &rewindButton })
        addAndMakeVisible (c);
}

void CompactPlayerComponent::configureGestureButtons()
{
    dubItButton.setTooltip ("DUB: kill mids/highs and freeze the delay. Press again to release.");
    dubItButton.setClickingTogglesState (true);
    dubItButton.setTriggeredOnMouseDown (true);
    // Each press turns DUB IT over as the gestures hold it, wherever it was
    // engaged; the button then shows what they hold.
    dubItButton.onClick = [this] {
        const auto deck = controls.deck.deck();
        controls.gestures.dubIt (deck, ! controls.gestures.dubItOn (deck));
        showGestures();
    };
    throwButton.onHoldChanged = [this] (bool held) { controls.gestures.throwFromDeck (controls.deck.deck(), held); };
    phaseButton.onHoldChanged = [this] (bool held) { controls.deck.setPhaseHeld (held); };
    sirenButton.setComponentID ("dubSiren");
    for (auto [button, id] : { std::pair<juce::Component*, const char*> { &dubItButton, "d1_dub" }, { &throwButton, "d1_throw" }, { &phaseButton, "d1_phase" }, { &sirenButton, "siren_trigger" } })
        standFor (*button, id);
    sirenButton.onHoldChanged = [this] (bool held) { sirenHeld (held); };

    for (auto* c : std::initializer_list<juce::Component*> { &dubItButton, &phaseButton, &throwButton, &sirenButton })
        addAndMakeVisible (c);
}

void CompactPlayerComponent::configureSectionControls()
{
    crossoverPadsButton.setButtonText ("CROSSOVER & PADS");
    setColours (crossoverPadsButton, 0xff1a1a1a, 0xffbfbfbf, 0xffaaaaaa, 0xff1a1a1a);
    crossoverPadsButton.onClick = [this] { toggleCrossoverPads(); };
    setGlyph (sirenMenuButton, 5, 0xffcf4418, "Siren presets & settings");
    sirenMenuButton.onClick = [this] { if (onSirenMenu) onSirenMenu(); };
    addAndMakeVisible (crossoverPadsButton);
    addAndMakeVisible (sirenMenuButton);

    linkSwitch.setName ("VintageSwitch");
    linkSwitch.setTooltip ("Link crossover kills in pairs: SUB+BASS and MID+HI");
    linkSwitch.setClickingTogglesState (true);
    addChildComponent (linkSwitch);

    for (int band = 0; band < 4; ++band)
    {
        auto* kill = killButtons.add (new juce::TextButton (juce::String ("KILL ") + bandNames[band]));
        kill->setComponentID ("xover_kill_" + juce::String (band));
        kill->setClickingTogglesState (true);
        kill->onClick = [this, band] { killClicked (band); };
        addChildComponent (kill);
    }
    for (int pad = 0; pad < 8; ++pad)
    {
        auto* button = padButtons.add (new SamplePadButton (juce::String::charToString (static_cast<juce::juce_wchar> ('A' + pad))));
        button->padIndex = pad;
        button->setComponentID ("preset_screen");
        button->setTooltip ("Sample pad: click to trigger the sample. Right-click or Ctrl+click to load, clear or set volume.");
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3cb43c));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (green()));
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        button->onClick = [this, pad] { padClicked (pad); };
        button->onRightClick = [this] (int index) { showPadMenu (index); };
        addChildComponent (button);
    }
}

void CompactPlayerComponent::configureEqControls()
{
    presetPrevArrow.onClick = [this] { stepEqPreset (-1); };
    presetNextArrow.onClick = [this] { stepEqPreset (1); };
    eqButton.setComponentID ("cp_eq_on");
    standFor (eqButton, "eq_on");
    eqButton.setTooltip ("Enable / disable the EQ");
    eqButton.setClickingTogglesState (true);
    eqButton.setToggleState (controls.equaliser.enabled(), juce::dontSendNotification);
    setColours (eqButton, 0xff0e1a0e, green(), green(), 0xff000000);
    eqButton.onClick = [this] {
        controls.equaliser.setEnabled (eqButton.getToggleState());
        if (onEqChanged)
            onEqChanged();
        repaint();
    };
    for (auto* c : std::initializer_list<juce::Component*> { &presetPrevArrow, &presetNextArrow, &eqButton })
        addAndMakeVisible (c);
}

//==============================================================================
// Deck 1 alone: a stop is its vinyl stop in VINYL STOP MODE, a start leaves deck 2 playing.
void CompactPlayerComponent::playPressed()
{
    if (deckPlays())
        controls.transport.stop();
    else
        controls.transport.start();
}

// Every press is a new rising edge, also while the gate was already held open
// from elsewhere; letting go closes the gate even under the siren's HOLD,
// which then lets go.
void CompactPlayerComponent::sirenHeld (bool held)
{
    if (held)
        controls.siren.pressTrigger();
    else
        controls.siren.closeGate();
}

// Only the bands' flags, as a controller sets them (a kill here leaves a solo
// alone); the partner's button follows at the next tick.
void CompactPlayerComponent::killClicked (int band)
{
    const bool killed = killButtons[band]->getToggleState();
    controls.crossover.setKillFlag (band, killed);
    if (linkSwitch.getToggleState())
        controls.crossover.setKillFlag (CrossoverControls::linkPartner (band), killed);
}

// The trigger every pad button uses; an empty pad does nothing.
void CompactPlayerComponent::padClicked (int pad)
{
    controls.pads.trigger (pad);
}

void CompactPlayerComponent::toggleCrossoverPads()
{
    crossoverPadsShown = ! crossoverPadsShown;
    crossoverPadsButton.setToggleState (crossoverPadsShown, juce::dontSendNotification);
    refreshControls();
    if (onHeightChanged)
        onHeightChanged (getCompactHeight());
    else
        resized();
}

//==============================================================================
void CompactPlayerComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        showBackgroundMenu();
        return;
    }
    const auto p = e.getPosition();
    if (! presetNameArea.isEmpty() && presetNameArea.contains (p))
        showEqPresetMenu();
    else if (progressArea.contains (p))
    {
        seeking = true;
        seekTo (p.x);
    }
    else if (volumeArea.expanded (0, 6).contains (p))
    {
        settingVolume = true;
        setVolumeFrom (p.x);
    }
}

void CompactPlayerComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (seeking)
        seekTo (e.x);
    else if (settingVolume)
        setVolumeFrom (e.x);
}

void CompactPlayerComponent::mouseUp (const juce::MouseEvent& e)
{
    if (seeking)
        seekTo (e.x);
    seeking = false;
    settingVolume = false;
}

void CompactPlayerComponent::seekTo (int x)
{
    if (progressArea.getWidth() < 1)
        return;
    const auto f = juce::jlimit (0.0f, 1.0f, static_cast<float> (x - progressArea.getX()) / static_cast<float> (progressArea.getWidth()));
    if (! controls.transport.seekToShare (f))
        return;
    progress = f;
}

void CompactPlayerComponent::setVolumeFrom (int x)
{
    if (volumeArea.getWidth() < 1)
        return;
    // The master's controls tell this player (masterChanged), which repaints the bar.
    controls.master.setMasterGain (static_cast<float> (x - volumeArea.getX()) / static_cast<float> (volumeArea.getWidth()));
}

//==============================================================================
bool CompactPlayerComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    static const juce::StringArray audioEndings { ".wav", ".mp3", ".aif", ".aiff", ".flac", ".m4a", ".ogg" };
    for (const auto& path : files)
        for (const auto& ending : audioEndings)
            if (path.endsWithIgnoreCase (ending))
                return true;
    return false;
}

void CompactPlayerComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    dropHighlight = true;
    lastDragTime = clockMs();
    repaint (displayArea.expanded (3));
}

void CompactPlayerComponent::fileDragMove (const juce::StringArray&, int, int)
{
    dropHighlight = true;
    lastDragTime = clockMs();
}

void CompactPlayerComponent::fileDragExit (const juce::StringArray&)
{
    dropHighlight = false;
    repaint (displayArea.expanded (3));
}

void CompactPlayerComponent::filesDropped (const juce::StringArray& files, int, int)
{
    dropHighlight = false;
    if (onFilesDropped)
    {
        auto paths = files;
        onFilesDropped (paths);
    }
    repaint();
}
