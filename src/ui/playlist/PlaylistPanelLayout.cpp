// The four faces: applying the layout, the compact player's colours, the
// drawer and 40+ modes, and the panel's own paint (frame, title, dividers,
// header bar, summary strip, collapse glyph).

#include "ui/playlist/PlaylistPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"

namespace
{
constexpr int layoutRowHeight = 30, bigRowHeight = 60;
constexpr float cornerSize = 6.0f;
constexpr juce::uint32 compactButtonFace = 0xff0e0e0c, compactButtonText = 0xff8a9060, glyphGrey = 0xffaaaaaa;

}   // namespace

PlaylistLayout::Face PlaylistPanel::currentFace() const noexcept
{
    if (compactStyle)
        return PlaylistLayout::Face::compact;
    if (! expanded)
        return PlaylistLayout::Face::collapsed;
    return drawerMode ? PlaylistLayout::Face::drawer : PlaylistLayout::Face::docked;
}

juce::Component* PlaylistPanel::componentFor (int control)
{
    switch (control)
    {
        case PlaylistLayout::nowPlaying: return &nowPlayingLabel;
        case PlaylistLayout::remaining: return &remainingLabel;
        case PlaylistLayout::total: return &totalLabel;
        case PlaylistLayout::search: return &searchBox;
        case PlaylistLayout::table: return &table;
        case PlaylistLayout::dropZone: return &dropZone;
        default: return &button (static_cast<PlaylistLayout::Control> (control));
    }
}

void PlaylistPanel::applyPlace (juce::Component& component, const PlaylistLayout::Place& place)
{
    if (! place.keepBounds)
        component.setBounds (place.bounds);
    if (place.show != PlaylistLayout::Place::Show::unchanged)
        component.setVisible (place.show == PlaylistLayout::Place::Show::shown);
}

void PlaylistPanel::resized()
{
    const auto face = currentFace();
    const auto layout = PlaylistLayout::compute ({ getWidth(), getHeight(), face, fortyPlusMode,
                                                   table.getHeaderHeight(), table.getRowHeight(),
                                                   entries.isEmpty() });
    if (! layout.applies)
        return;

    styleForFace (face);
    for (int c = 0; c < PlaylistLayout::numControls; ++c)
        if (auto* component = componentFor (c))
            applyPlace (*component, layout.places[static_cast<size_t> (c)]);
    separatorLines = layout.separators;
    summaryArea = layout.summaryArea;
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
    if (compact == (styledFace == PlaylistLayout::Face::compact))
        return;
    styledFace = face;
    table.setOutlineThickness (compact ? 0 : 1);
    table.setColour (juce::ListBox::outlineColourId,
                     compact ? juce::Colours::transparentBlack : Palette::colour (Palette::border));
    for (auto* b : { &addFilesButton, &saveButton, &loadButton })
    {
        if (compact)
            b->setColour (juce::TextButton::buttonColourId, juce::Colour (compactButtonFace));
        else
            b->removeColour (juce::TextButton::buttonColourId);
        b->setColour (juce::TextButton::textColourOffId,
                      compact ? juce::Colour (compactButtonText) : Palette::colour (Palette::text));
    }
}

void PlaylistPanel::setDrawerMode (bool on)
{
    drawerMode = on;
    setWantsKeyboardFocus (on);
    fortyPlusButton.setVisible (on);
    if (on)
    {
        if (isShowing())
            grabKeyboardFocus();
    }
    else
    {
        fortyPlusMode = false;
        fortyPlusButton.setToggleState (false, juce::dontSendNotification);
        table.setRowHeight (layoutRowHeight);
    }
    resized();
    repaint();
}

void PlaylistPanel::setFortyPlusMode (bool on)
{
    fortyPlusMode = on;
    fortyPlusButton.setToggleState (on, juce::dontSendNotification);
    table.setRowHeight (on ? bigRowHeight : layoutRowHeight);
    table.updateContent();
    resized();
    repaint();
}

void PlaylistPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (w <= 3 || h <= 3)
        return;

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::colour (Palette::panel));
    g.fillRoundedRectangle (bounds, cornerSize);
    if (autoPlay)
    {
        g.setColour (Palette::colour (Palette::green).withAlpha (0.08f));
        g.fillRoundedRectangle (bounds, cornerSize);
    }
    g.setColour (Palette::colour (autoPlay ? Palette::green : Palette::border));
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, autoPlay ? 2.0f : 1.0f);

    // The title where the button row leaves it room; a face that puts its
    // buttons there has them say what the panel is.
    const juce::Rectangle<int> titleArea (10, 8, 80, 22);
    if (! (addFilesButton.isVisible() && addFilesButton.getBounds().intersects (titleArea)))
    {
        g.setColour (Palette::colour (Palette::text));
        g.setFont (titleFont);
        g.drawText ("PLAYLIST", titleArea, juce::Justification::centredLeft, true);
    }

    if (drawerMode)
    {
        g.setColour (Palette::colour (Palette::border).withAlpha (0.4f));
        for (const auto& line : separatorLines)
            g.drawLine (line, 1.0f);
    }
    if (expanded && table.getWidth() > 0)
    {
        g.setColour (Palette::colour (Palette::accent).withAlpha (0.45f));
        g.fillRect (table.getX(), table.getY() + table.getHeaderHeight() - 1, table.getWidth(), 2);
    }
    paintSummary (g);
    paintCollapseGlyph (g);
    paintDropMarker (g);
}

void PlaylistPanel::paintSummary (juce::Graphics& g)
{
    if (summaryArea.isEmpty())
        return;
    const auto area = summaryArea.toFloat();
    g.setColour (Palette::colour (Palette::panel2));
    g.fillRect (summaryArea);
    g.setColour (Palette::colour (Palette::border).withAlpha (0.6f));
    g.drawLine (area.getX(), area.getY() + 0.5f, area.getRight(), area.getY() + 0.5f);

    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (summaryFont);
    g.drawText (PlaylistTexts::formatSummary (entries.size(), totalSeconds, playedCount),
                summaryArea.withTrimmedLeft (12).withWidth (juce::jmax (0, summaryArea.getWidth() - 24)),
                juce::Justification::centredLeft, true);
}

void PlaylistPanel::paintCollapseGlyph (juce::Graphics& g)
{
    const auto y = expanded ? 8 : (getHeight() - 22) / 2;
    g.setColour (readableOn (juce::Colour (glyphGrey), juce::Colour (Palette::getColour (Palette::panel))));
    g.setFont (glyphFont);
    g.drawText (expanded ? "-" : "+", juce::Rectangle<int> (getWidth() - 30, y, 22, 22), juce::Justification::centred,
                false);
}
