// The buttons' looks: colours, tooltips, press or click, toggling, MIDI names.

#include "ui/playlist/PlaylistButtons.h"

#include "ui/look/Palette.h"

#include <utility>

namespace
{
// Usable as a marker because the real colours in the table are all opaque, with ff as their top
// byte; 0 and 1 can't be mistaken for one of them.
constexpr juce::uint32 noColour = 0;
constexpr juce::uint32 compactButtonFace = 0xff0e0e0c, compactButtonText = 0xff8a9060;

// One button's face and role: press acts on mouse-down, toggle flips on click.
struct ButtonLook
{
    PlaylistLayout::Control control;
    // The two are independent: PLAY and CUE do both, so they flip as soon as the mouse goes down,
    // while AUTO flips on release.
    bool onPress, toggles;
    juce::uint32 background, backgroundOn, textOff, textOn;   // 0: the look-and-feel's; 1: palette text
    const char* tooltip;
    // Null leaves the button without the property, so code that looks for it finds nothing on that
    // button.
    const char* midiParam;
};

// A marker and not a colour: it is exchanged for the palette's text colour when the look is
// applied, so the table itself holds no theme colour.
constexpr juce::uint32 paletteText = 1;

// In the panel's button order; 40+ is set up on its own.
const ButtonLook buttonLooks[] = {
    { PlaylistLayout::addFiles, true, false, noColour, noColour, paletteText, noColour, "Add audio files to playlist", nullptr },
    { PlaylistLayout::clear, true, false, noColour, noColour, paletteText, noColour, "Clear all tracks", nullptr },
    { PlaylistLayout::load1, false, false, 0xff1a1408, noColour, paletteText, noColour, "Load selected track to Deck 1", "pl_load1" },
    { PlaylistLayout::play1, true, true, noColour, noColour, noColour, noColour, "Play / Pause Deck 1", "pl_play1" },
    { PlaylistLayout::drop, true, false, noColour, noColour, noColour, noColour,
      "Load + play selected on Deck 1 (vinyl-stop the current track first)", "pl_drop1" },
    { PlaylistLayout::load2, false, false, 0xff201008, noColour, paletteText, noColour, "Load selected track to Deck 2", "pl_load2" },
    { PlaylistLayout::play2, true, true, noColour, noColour, noColour, noColour, "Play / Pause Deck 2", "pl_play2" },
    { PlaylistLayout::removeTrack, true, false, noColour, noColour, paletteText, noColour, "Remove selected track", nullptr },
    { PlaylistLayout::autoPlay, false, true, noColour, 0xffffffff, paletteText, 0xffff9800,
      "Auto-play next track when current ends", nullptr },
    { PlaylistLayout::save, true, false, noColour, noColour, paletteText, noColour, "Save playlist to file", nullptr },
    { PlaylistLayout::load, true, false, noColour, noColour, paletteText, noColour, "Load playlist from file", nullptr },
    { PlaylistLayout::fileMenu, true, false, 0xff0f0b05, noColour, paletteText, noColour,
      "Playlist file menu: load, save, or clear the list.", nullptr },
    { PlaylistLayout::cue, true, true, noColour, noColour, noColour, noColour,
      "Preview selected track via cue output (uses Deck 2)", nullptr },
    { PlaylistLayout::cueStop, true, false, 0xff0a1020, noColour, 0xff3c7fb8, noColour, "Stop cue preview", nullptr },
    { PlaylistLayout::nextTune, true, false, 0xff081408, noColour, paletteText, noColour,
      "Load next track to whichever deck is not playing", "pl_load_next" },
    { PlaylistLayout::playNext, true, false, 0xff081410, 0xff00aaaa, paletteText, 0xff001a1a,
      "Play next: load next track to idle deck and play", "pl_playnext" },
    { PlaylistLayout::s1, false, false, 0xff1a140a, noColour, paletteText, noColour, "S1 siren: hold to play, release to stop", nullptr },
    { PlaylistLayout::rewindDeck, false, false, noColour, noColour, paletteText, noColour,
      "Rewind: hold to rewind active deck, release to stop", nullptr },
};

// For noColour nothing is set at all. Setting 0 would give the button a fully transparent colour
// of its own, where leaving it unset lets the look-and-feel's colour through.
void setColourUnlessDefault (juce::Component& c, int id, juce::uint32 argb)
{
    if (argb == paletteText)
        c.setColour (id, Palette::colour (Palette::text));
    else if (argb != noColour)
        c.setColour (id, juce::Colour (argb));
}

// JUCE flips a toggling button before its click handler runs, so a handler on such a button reads
// the new state.
void applyLook (juce::TextButton& b, const ButtonLook& look)
{
    b.setTriggeredOnMouseDown (look.onPress);
    b.setClickingTogglesState (look.toggles);
    setColourUnlessDefault (b, juce::TextButton::buttonColourId, look.background);
    setColourUnlessDefault (b, juce::TextButton::buttonOnColourId, look.backgroundOn);
    setColourUnlessDefault (b, juce::TextButton::textColourOffId, look.textOff);
    setColourUnlessDefault (b, juce::TextButton::textColourOnId, look.textOn);
    b.setTooltip (look.tooltip);
    if (look.midiParam != nullptr)
        b.getProperties().set ("midiParam", look.midiParam);
}
}   // namespace

PlaylistButtons::PlaylistButtons()
{
    // 40+ shows only in the drawer; its plain face draws its text as text.
    fortyPlusButton.setClickingTogglesState (true);
    fortyPlusButton.setComponentID ("plainDialog");
    fortyPlusButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1a140a));
    fortyPlusButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3e2e0e));
    fortyPlusButton.setColour (juce::TextButton::textColourOffId, Palette::colour (Palette::text));
    fortyPlusButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff9800));
    fortyPlusButton.setTooltip ("40+ mode: big high-contrast display for dark stages and 40+ year old eyes");
    // Replaces the text the member was declared with.
    fortyPlusButton.setButtonText ("BIG");

    // The table has no row for 40+, so the colours and tooltip set above stay as they are. A
    // button added to the panel needs a row here as well as a place in operator[].
    for (const auto& look : buttonLooks)
        applyLook ((*this)[look.control], look);
    autoButton.setToggleState (false, juce::dontSendNotification);
    playNextButton.setComponentID ("plainDialog");
}

// Both calls make the button a child, but addChildComponent leaves its visibility alone, and a new
// component starts hidden. The order of adding is also the stacking order, later ones on top.
void PlaylistButtons::addTo (juce::Component& parent)
{
    parent.addChildComponent (fortyPlusButton);
    for (const auto& look : buttonLooks)
        parent.addAndMakeVisible ((*this)[look.control]);
}

// The control's value is the index, so this array must follow the order of PlaylistLayout::Control
// exactly: value 3 picks play1Button. A control inserted in the enum without its button here
// shifts those after it to the wrong button.
juce::TextButton& PlaylistButtons::operator[] (PlaylistLayout::Control control)
{
    // Built on each call, because the pointers belong to this object; a static array would keep
    // pointing at the buttons of the first one.
    juce::TextButton* const buttons[] = { &addFilesButton, &clearButton, &load1Button, &play1Button,
                                          &dropButton, &load2Button, &play2Button, &removeButton,
                                          &autoButton, &saveButton, &loadButton, &fileMenuButton,
                                          &cueButton, &cueStopButton, &fortyPlusButton, &nextTuneButton,
                                          &playNextButton, &s1Button, &rewindButton };
    jassert (control <= PlaylistLayout::rewindDeck);
    // Where the assertion is compiled out, a value past the end picks the last button instead of
    // reading beyond the array. That holds while rewindDeck is 18, the index of the last of the
    // nineteen.
    return *buttons[juce::jlimit (0, (int) PlaylistLayout::rewindDeck, (int) control)];
}

// A click flips a PLAY button whether or not its deck follows. The next call here sets it back to
// what the deck really does.
void PlaylistButtons::showPlaying (bool deck1Plays, bool deck2Plays)
{
    // The first pair spells out its type and the second takes it from there.
    for (auto [button, plays] : { std::pair { &play1Button, deck1Plays }, { &play2Button, deck2Plays } })
        if (button->getToggleState() != plays)
            button->setToggleState (plays, juce::dontSendNotification);
}

// Going back relies on the table giving these three no background and the palette's text: removing
// the colour then restores the look applyLook() left. If one of them gets its own background in
// the table, it must be set again here.
void PlaylistButtons::styleCompact (bool compact)
{
    for (auto* b : { &addFilesButton, &saveButton, &loadButton })
    {
        if (compact)
            b->setColour (juce::TextButton::buttonColourId, juce::Colour (compactButtonFace));
        else
            b->removeColour (juce::TextButton::buttonColourId);
        // Set in both cases, since these buttons carry a text colour of their own; removing it
        // would show the look-and-feel's instead. The usual look also picks up the palette's
        // present text colour.
        b->setColour (juce::TextButton::textColourOffId,
                      compact ? juce::Colour (compactButtonText) : Palette::colour (Palette::text));
    }
}
