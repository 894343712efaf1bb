// The four faces: applying the layout, the compact player's colours, the
// drawer and 40+ modes, and the paint the frame and the drags do.

#include "ui/playlist/PlaylistPanel.h"

#include "ui/look/Palette.h"

namespace
{
// Pixels; the table's row height also goes into the layout, so it is set before resized().
constexpr int layoutRowHeight = 30, bigRowHeight = 60;

// A place may leave the bounds, the visibility or both as they are, so whatever was set elsewhere
// survives a layout.
void applyPlace (juce::Component& component, const PlaylistLayout::Place& place)
{
    if (! place.keepBounds)
        component.setBounds (place.bounds);
    if (place.show != PlaylistLayout::Place::Show::unchanged)
        component.setVisible (place.show == PlaylistLayout::Place::Show::shown);
}
}   // namespace

// The order decides: compact wins over the other flags, and a collapsed panel is collapsed in
// drawer mode too.
PlaylistLayout::Face PlaylistPanel::currentFace() const noexcept
{
    if (compactStyle)
        return PlaylistLayout::Face::compact;
    if (! expanded)
        return PlaylistLayout::Face::collapsed;
    return drawerMode ? PlaylistLayout::Face::drawer : PlaylistLayout::Face::docked;
}

// Controls without a case of their own are buttons, looked up by the same number, so `control`
// must lie in 0 to numControls - 1.
juce::Component* PlaylistPanel::componentFor (int control)
{
    switch (control)
    {
        case PlaylistLayout::nowPlaying: return &status.nowPlayingLabel;
        case PlaylistLayout::remaining: return &status.remainingLabel;
        case PlaylistLayout::total: return &status.totalLabel;
        case PlaylistLayout::search: return &searchBox;
        case PlaylistLayout::table: return &table;
        case PlaylistLayout::dropZone: return &dropZone;
        default: return &buttons[static_cast<PlaylistLayout::Control> (control)];
    }
}

// Works from the current flags and table heights, not just the size, so the mode setters call it
// directly after changing them. A layout that does not apply leaves places, colours and columns
// untouched.
void PlaylistPanel::resized()
{
    const auto face = currentFace();
    const auto layout = PlaylistLayout::compute ({ getWidth(), getHeight(), face, fortyPlusMode,
                                                   table.getHeaderHeight(), table.getRowHeight(), list.isEmpty() });
    if (! layout.applies)
        return;

    styleForFace (face);
    for (int c = 0; c < PlaylistLayout::numControls; ++c)
        if (auto* component = componentFor (c))
            applyPlace (*component, layout.places[static_cast<size_t> (c)]);
    // Kept for later: paint draws from the frame, and showSummary repaints just the summary area.
    frame.separatorLines = layout.separators;
    frame.summaryArea = layout.summaryArea;
    // A name width of 0 leaves the columns as they are. Otherwise the five fixed ones take 30 + 58
    // + 56 + 50 + 72 = 266 px, and the name column gets the width the layout worked out.
    if (layout.nameColumnWidth > 0)
    {
        auto& header = table.getHeader();
        for (const auto& [id, width] : { std::pair { PlaylistColumn::number, 30 }, { PlaylistColumn::status, 58 }, { PlaylistColumn::bpm, 56 }, { PlaylistColumn::key, 50 }, { PlaylistColumn::duration, 72 } })
            header.setColumnWidth (id, width);
        header.setColumnWidth (PlaylistColumn::name, layout.nameColumnWidth);
    }
}

// The compact player's quieter buttons and borderless table; the other faces
// bring the usual look back (the compact player hands the panel back).
void PlaylistPanel::styleForFace (PlaylistLayout::Face face)
{
    const auto compact = face == PlaylistLayout::Face::compact;
    // Restyles just when compact is entered or left. Going from docked to drawer compares false
    // with false and returns, so styledFace stays docked: it holds the face last styled for, not
    // the current one.
    if (compact == (styledFace == PlaylistLayout::Face::compact))
        return;
    styledFace = face;
    table.setOutlineThickness (compact ? 0 : 1);
    table.setColour (juce::ListBox::outlineColourId,
                     compact ? juce::Colours::transparentBlack : Palette::colour (Palette::border));
    buttons.styleCompact (compact);
}

// The panel takes keyboard focus just in the drawer, where keyPressed can then hear the space key.
void PlaylistPanel::setDrawerMode (bool on)
{
    drawerMode = on;
    setWantsKeyboardFocus (on);
    buttons.fortyPlusButton.setVisible (on);
    if (on)
    {
        // JUCE expects a component to be on screen before it grabs the focus.
        if (isShowing())
            grabKeyboardFocus();
    }
    else
    {
        // 40+ mode ends with the drawer. The flag, the row painter's copy, the button and the row
        // height change together, or the rows would be drawn for one height and spaced for
        // another.
        fortyPlusMode = rows.bigRows = false;
        buttons.fortyPlusButton.setToggleState (false, juce::dontSendNotification);
        table.setRowHeight (layoutRowHeight);
    }
    resized();
    repaint();
}

// The button is set without notification, so following the mode does not run its click handler
// again.
void PlaylistPanel::setFortyPlusMode (bool on)
{
    fortyPlusMode = rows.bigRows = on;
    buttons.fortyPlusButton.setToggleState (on, juce::dontSendNotification);
    table.setRowHeight (on ? bigRowHeight : layoutRowHeight);
    table.updateContent();
    resized();
    repaint();
}

// The rows change style before resized(), which reads the table's header and row heights.
void PlaylistPanel::setCompactStyle (bool compact)
{
    compactStyle = compact;
    rows.setCompact (compact);
    resized();
    repaint();
}

void PlaylistPanel::paint (juce::Graphics& g)
{
    if (getWidth() <= 3 || getHeight() <= 3)
        return;
    PlaylistPanelFrame::Look look;
    look.bounds = getLocalBounds();
    look.autoPlay = autoPlay;
    const auto& addButton = buttons.addFilesButton;
    // The title gives way when a visible ADD FILES button overlaps x 10 to 90, y 8 to 30. A button
    // starting at x 80 hides it; one starting at x 90 merely touches the area and does not.
    look.titleShows = ! (addButton.isVisible() && addButton.getBounds().intersects (juce::Rectangle<int> (10, 8, 80, 22)));
    look.dividers = drawerMode;
    look.expanded = expanded;
    look.table = table.getBounds();
    look.headerHeight = table.getHeaderHeight();
    look.entries = list.size();
    look.seconds = list.totalSeconds;
    look.played = list.playedCount;
    frame.paint (g, look);
    drags.paintDropMarker (g, expanded);
}

// Runs after the children are painted, so the veil and the file hover lie over the table instead
// of under it.
void PlaylistPanel::paintOverChildren (juce::Graphics& g)
{
    if (measurements.isAnalyzing() && ! table.getBounds().isEmpty())
        PlaylistPanelFrame::paintAnalysisVeil (g, table.getBounds(), measurements.progressText());
    drags.paintFileHover (g);
}
