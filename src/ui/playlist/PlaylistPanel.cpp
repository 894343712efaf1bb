// Construction: the table, the search box, the status labels and the nineteen
// buttons with their looks, tooltips and handlers.

#include "engine/AudioFormats.h"
#include "ui/playlist/PlaylistPanel.h"

#include "platform/FfmpegAudioFormat.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr int tickMs = 100;
constexpr int normalRowHeight = 30;
constexpr juce::uint32 noColour = 0;
// The search box stays dark in every theme.
constexpr juce::uint32 searchGround = 0xff0e0e0c;

// One button's face and role: press acts on mouse-down, toggle flips on click.
struct ButtonLook
{
    PlaylistLayout::Control control;
    bool onPress, toggles;
    juce::uint32 background, backgroundOn, textOff, textOn;   // 0: the look-and-feel's; 1: palette text
    const char* tooltip;
    const char* midiParam;
};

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

void setColourUnlessDefault (juce::Component& c, int id, juce::uint32 argb)
{
    if (argb == paletteText)
        c.setColour (id, Palette::colour (Palette::text));
    else if (argb != noColour)
        c.setColour (id, juce::Colour (argb));
}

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

PlaylistPanel::PlaylistPanel (AudioFilePlayer* deck1, AudioFilePlayer* deck2)
    : setRun (deck1, deck2), deck1Player (deck1), deck2Player (deck2), deckMarks (deck1, deck2),
      titleFont (makeUiFont (13.0f, true)), summaryFont (makeUiFont (12.0f, false)),
      glyphFont (juce::Font (16.0f, juce::Font::bold))
{
    registerAudioFormats (formatManager);
    setUpTable();
    setUpSearchBox();
    setUpLabels();
    addAndMakeVisible (dropZone);
    setUpButtons();
    wireButtons();
    dialogs = RecordingDialogs::makeWindowed (*this);
    updateSummary();
    setUpSetRun();
    startTimer (tickMs);
}

PlaylistPanel::~PlaylistPanel()
{
    stopTimer();
    for (auto* b : { &s1Button, &autoButton, &rewindButton })
        b->removeMouseListener (this);
    table.setModel (nullptr);
}

void PlaylistPanel::setUpTable()
{
    table.setModel (this);
    table.setMultipleSelectionEnabled (true);
    table.setRowSelectedOnMouseDown (false);
    table.setOutlineThickness (1);
    table.setRowHeight (normalRowHeight);
    table.setColour (juce::ListBox::backgroundColourId, Palette::colour (Palette::bg));
    table.setColour (juce::ListBox::outlineColourId, Palette::colour (Palette::border));

    auto& header = table.getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, Palette::colour (Palette::panel2));
    header.setColour (juce::TableHeaderComponent::textColourId, Palette::colour (Palette::text));
    header.setColour (juce::TableHeaderComponent::outlineColourId, Palette::colour (Palette::border));
    struct Column
    {
        const char* title;
        int id, width, minimum, maximum;
    };
    for (const auto& c : { Column { "#", PlaylistColumn::number, 30, 30, 60 },
                           Column { "Status", PlaylistColumn::status, 58, 46, 90 },
                           Column { "Name", PlaylistColumn::name, 300, 100, 9999 },
                           Column { "BPM", PlaylistColumn::bpm, 56, 40, 120 },
                           Column { "Key", PlaylistColumn::key, 50, 30, 100 },
                           Column { "Duration", PlaylistColumn::duration, 72, 50, 150 } })
        header.addColumn (c.title, c.id, c.width, c.minimum, c.maximum);
    header.setStretchToFitActive (false);
    tableHeaderHeight = table.getHeaderHeight();
    addAndMakeVisible (table);
}

void PlaylistPanel::setUpSearchBox()
{
    searchBox.setTextToShowWhenEmpty ("Search...", readableOn (juce::Colour (0xff6a6a6a), juce::Colour (searchGround)));
    searchBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (searchGround));
    searchBox.setColour (juce::TextEditor::textColourId, Palette::colour (Palette::text));
    searchBox.setColour (juce::TextEditor::outlineColourId, Palette::colour (Palette::border));
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, Palette::colour (Palette::accent));
    searchBox.setColour (juce::CaretComponent::caretColourId, Palette::colour (Palette::accent));
    searchBox.setFont (juce::Font (14.0f));
    searchBox.setJustification (juce::Justification::centredLeft);
    addAndMakeVisible (searchBox);
    searchBox.onTextChange = [this] { applySearchFilter(); };
    searchBox.onEscapeKey = [this] {
        searchBox.clear();   // the undo history too
        applySearchFilter();
    };
}

void PlaylistPanel::setUpLabels()
{
    const auto setUp = [this] (juce::Label& label, juce::Font font, juce::Colour colour, juce::Justification where) {
        label.setFont (font);
        label.setColour (juce::Label::textColourId, colour);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label.setJustificationType (where);
        addChildComponent (label);
    };
    setUp (nowPlayingLabel, makeMonoFont (14.0f, true), Palette::colour (Palette::textdim), juce::Justification::centredLeft);
    setUp (remainingLabel, makeMonoFont (19.0f, true), juce::Colour (0xffff9800), juce::Justification::centredRight);
    setUp (totalLabel, makeMonoFont (11.0f, false), Palette::colour (Palette::text), juce::Justification::centredRight);
    remainingLabel.setVisible (true);
    totalLabel.setVisible (true);
}

juce::TextButton& PlaylistPanel::button (PlaylistLayout::Control control)
{
    juce::TextButton* const buttons[] = { &addFilesButton, &clearButton, &load1Button, &play1Button,
                                          &dropButton, &load2Button, &play2Button, &removeButton,
                                          &autoButton, &saveButton, &loadButton, &fileMenuButton,
                                          &cueButton, &cueStopButton, &fortyPlusButton, &nextTuneButton,
                                          &playNextButton, &s1Button, &rewindButton };
    jassert (control <= PlaylistLayout::rewindDeck);
    return *buttons[juce::jlimit (0, (int) PlaylistLayout::rewindDeck, (int) control)];
}

void PlaylistPanel::setUpButtons()
{
    // 40+ shows only in the drawer; its plain face draws its text as text.
    fortyPlusButton.setClickingTogglesState (true);
    fortyPlusButton.setComponentID ("plainDialog");
    fortyPlusButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1a140a));
    fortyPlusButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3e2e0e));
    fortyPlusButton.setColour (juce::TextButton::textColourOffId, Palette::colour (Palette::text));
    fortyPlusButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff9800));
    fortyPlusButton.setTooltip ("40+ mode: big high-contrast display for dark stages and 40+ year old eyes");
    fortyPlusButton.setButtonText ("BIG");
    addChildComponent (fortyPlusButton);

    for (const auto& look : buttonLooks)
    {
        auto& b = button (look.control);
        applyLook (b, look);
        addAndMakeVisible (b);
    }
    autoButton.setToggleState (false, juce::dontSendNotification);
    playNextButton.setComponentID ("plainDialog");

    // Presses and releases on these reach mouseDown and mouseUp as well.
    for (auto* b : { &s1Button, &autoButton, &rewindButton })
        b->addMouseListener (this, false);
}

void PlaylistPanel::wireButtons()
{
    addFilesButton.onClick = [this] { showAddFilesDialog(); };
    clearButton.onClick = [this] { clearPlaylist(); };
    load1Button.onClick = [this] { loadTrackToDeck (selectedEntryIndex(), 0, false); };
    load2Button.onClick = [this] { loadTrackToDeck (selectedEntryIndex(), 1, false); };
    play1Button.onClick = [this] { playOrStop (0, play1Button.getToggleState()); };
    play2Button.onClick = [this] { playOrStop (1, play2Button.getToggleState()); };
    dropButton.onClick = [this] { dropSelectedToDeck1(); };
    removeButton.onClick = [this] { removeSelected(); };
    autoButton.onClick = [this] {
        autoPlay = autoButton.getToggleState();
        repaint();
    };
    saveButton.onClick = [this] { showSaveDialog(); };
    loadButton.onClick = [this] { showLoadDialog(); };
    fileMenuButton.onClick = [this] { showFileMenu(); };
    cueButton.onClick = [this] { cueToggled (cueButton.getToggleState()); };
    cueStopButton.onClick = [this] { stopCuePreview(); };
    fortyPlusButton.onClick = [this] { setFortyPlusMode (fortyPlusButton.getToggleState()); };
    nextTuneButton.onClick = [this] { playNextOnIdleDeck(); };
    playNextButton.onClick = [this] {
        if (onSwapDecks)
            onSwapDecks();
    };
}
