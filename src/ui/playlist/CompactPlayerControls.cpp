/*
 * Sets up the player's own buttons and turns clicks, mouse presses and file drops into calls on
 * the sections, deck 1's transport or the main component's callbacks. A press on the face picks
 * one target, and the seeking and settingVolume flags carry that choice through the drag until the
 * release. Button clicks do not pass through these mouse methods, since the buttons are child
 * components with their own handlers.
 */
#include "ui/playlist/CompactPlayerComponent.h"

#include "ui/look/Palette.h"
#include "ui/playlist/CompactButtonLooks.h"

using CompactButtonLooks::setColours;
using CompactButtonLooks::setGlyph;

namespace
{
// A function rather than a constant, so the palette is asked when the buttons are configured.
juce::uint32 green() { return Palette::getColour (Palette::green); }
constexpr juce::uint32 topLampGreen = 0xff33dd77;
}   // namespace

// The children in one order (paint, focus): the header, the transport row with
// REWIND, the gestures, the section's buttons, the kills and pads, the EQ row.
void CompactPlayerComponent::createControls()
{
    configureHeaderButtons();
    configureTransportButtons();
    gestures.addTo (*this);
    configureSectionButtons();
    section.addTo (*this);
    eqPresets.addTo (*this);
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
    // Lit from the start without calling onAlwaysOnTop, which is still empty while the player is
    // being constructed.
    topButton.setToggleState (true, juce::dontSendNotification);
    // Lit in the bright green of the dark themes in every theme: a light theme's
    // deeper green is too dark under the lamp's black legend.
    setColours (topButton, 0xff141414, topLampGreen, 0xff888888, 0xff000000);
    // The click has already flipped the button, so the callback receives the new state.
    topButton.onClick = [this] { if (onAlwaysOnTop) onAlwaysOnTop (topButton.getToggleState()); };

    for (auto* c : std::initializer_list<juce::Component*> { &fullControlButton, &minimiseButton, &topButton })
        addAndMakeVisible (c);
}

void CompactPlayerComponent::configureTransportButtons()
{
    radioButton.setComponentID ("header");
    radioButton.setTooltip ("Pick a radio station");
    setColours (radioButton, green(), green(), green(), 0xff000000);
    radioButton.onClick = [this] { menus.showRadioMenu (radioButton); };

    listButton.setTooltip ("Show / hide playlist");
    listButton.setClickingTogglesState (true);
    setColours (listButton, 0xff1a3a1a, 0xffffffff, 0xffffffff, 0xff000000);
    // The request comes from playlistShown, not from the button's own light, which the click has
    // just flipped. setPlaylistPanel later sets both to match the panel really hosted.
    listButton.onClick = [this] { if (onPlaylistToggled) onPlaylistToggled (! playlistShown); };

    setGlyph (previousButton, 0, 0xffaaaaaa, "Previous / restart");
    previousButton.onClick = [this] { if (onPrevious) onPrevious(); };
    setGlyph (playButton, 1, green(), "Play / pause");
    playButton.onClick = [this] { playPressed(); };
    setGlyph (nextButton, 3, 0xffaaaaaa, "Next track");
    nextButton.onClick = [this] { if (onNext) onNext(); };
    CompactButtonLooks::standFor (playButton, "d1_playstop");

    for (auto* c : std::initializer_list<juce::Component*> { &radioButton, &listButton, &previousButton, &playButton, &nextButton })
        addAndMakeVisible (c);
}

void CompactPlayerComponent::configureSectionButtons()
{
    crossoverPadsButton.setButtonText ("CROSSOVER & PADS");
    setColours (crossoverPadsButton, 0xff1a1a1a, 0xffbfbfbf, 0xffaaaaaa, 0xff1a1a1a);
    crossoverPadsButton.onClick = [this] { toggleCrossoverPads(); };
    setGlyph (sirenMenuButton, 5, 0xffcf4418, "Siren presets & settings");
    sirenMenuButton.onClick = [this] { if (onSirenMenu) onSirenMenu(); };
    addAndMakeVisible (crossoverPadsButton);
    addAndMakeVisible (sirenMenuButton);
}

//==============================================================================
// Deck 1 alone: a stop is its vinyl stop in VINYL STOP MODE, a start leaves deck 2 playing.
void CompactPlayerComponent::playPressed()
{
    // The transport is asked at the press, so the choice does not depend on which glyph the button
    // shows. A paused deck does not count as playing and is therefore started.
    if (deckPlays())
        controls.transport.stop();
    else
        controls.transport.start();
}

void CompactPlayerComponent::toggleCrossoverPads()
{
    // The flag flips first because refreshControls and getCompactHeight both read it. Opening the
    // section with the playlist closed takes the height from 278 to 395. With onHeightChanged set,
    // no layout is done here and it is left to the resize that follows; without it, resized()
    // places the controls directly.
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
    // A right press opens the background menu anywhere on the face and returns before a flag is
    // set, so dragging on from it neither seeks nor changes the volume.
    if (e.mods.isRightButtonDown())
    {
        background.showMenu();
        return;
    }
    const auto p = e.getPosition();
    if (! eqPresets.nameArea.isEmpty() && eqPresets.nameArea.contains (p))
        eqPresets.showMenu();
    else if (display.progressArea.contains (p))
    {
        // The flag keeps the drag seeking even after the pointer leaves the progress bar, as
        // mouseDrag tests the flag and not the position.
        display.seeking = true;
        display.seekTo (p.x);
    }
    else if (volume.takesPressAt (p))
    {
        settingVolume = true;
        volume.setFrom (p.x);
    }
}

void CompactPlayerComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (display.seeking)
        display.seekTo (e.x);
    else if (settingVolume)
        volume.setFrom (e.x);
}

void CompactPlayerComponent::mouseUp (const juce::MouseEvent& e)
{
    // The release seeks once more, so the deck ends up where the pointer was let go. Both flags
    // are cleared whichever was set, leaving nothing for the next press to inherit.
    if (display.seeking)
        display.seekTo (e.x);
    display.seeking = false;
    settingVolume = false;
}

//==============================================================================
bool CompactPlayerComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    static const juce::StringArray audioEndings { ".wav", ".mp3", ".aif", ".aiff", ".flac", ".m4a", ".ogg" };
    // One match is enough: "cover.jpg" together with "mix.WAV" is accepted, and filesDropped later
    // passes on the full list, the picture included.
    for (const auto& path : files)
        for (const auto& ending : audioEndings)
            if (path.endsWithIgnoreCase (ending))
                return true;
    // With no match, as for an empty list, JUCE sends this component none of the drag or drop
    // calls.
    return false;
}

// The time comes from the player's own clock, the one its timer checks deadlines against, so the
// highlight can expire by it.
void CompactPlayerComponent::fileDragEnter (const juce::StringArray&, int, int) { display.dragEntered (clockMs()); }

void CompactPlayerComponent::fileDragMove (const juce::StringArray&, int, int) { display.dragMoved (clockMs()); }

void CompactPlayerComponent::fileDragExit (const juce::StringArray&) { display.dragEnded(); }

void CompactPlayerComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // A drop is not followed by fileDragExit, so the highlight has to be cleared here.
    display.dropHighlight = false;
    if (onFilesDropped)
    {
        // The callback takes a list it may change, while the incoming one is const, hence the
        // copy.
        auto paths = files;
        onFilesDropped (paths);
    }
    repaint();
}
