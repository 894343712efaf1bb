/*
 * Keeps a scrolling list of mapping rows in step with the mapper and paints the preset bar, column
 * headers and footer around it. A rebuild copies the mapper's entries into infos and gives each an
 * empty slot in rows; the layout step then sizes the content and fills only the slots near the
 * visible area. The two vectors must keep the same length and order, because a slot's index is
 * also its entry's index and its place on screen. The timer compares mapping signatures and
 * schedules a rebuild when they differ.
 */
#include "ui/midi/MidiMappingEditor.h"

#include "ui/look/Palette.h"

#include <algorithm>

namespace
{
// listTop is the title strip (30), the preset bar (34) and the header strip (20) added up: 84. The
// layout and paint code write those heights as plain numbers, so they have to change together.
constexpr int rowHeight = 30, listTop = 84, footerHeight = 40, contentMinWidth = 730;

void makeHeaderButton (juce::TextButton& button)
{
    button.setComponentID ("header");
    // Acts on the press, not on the release.
    button.setTriggeredOnMouseDown (true);
}
}   // namespace

MapArrow::MapArrow (bool pointsLeft) : left (pointsLeft) {}

void MapArrow::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto box = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff020604));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (juce::Colour (0x8c555555));
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 0.8f);

    // The triangle spans the middle 32% of the width and 40% of the height: in a 26 by 22 button,
    // x 8.84 to 17.16 and y 6.6 to 15.4.
    const auto x0 = box.getWidth() * 0.34f, x1 = box.getWidth() * 0.66f;
    const auto y0 = box.getHeight() * 0.30f, y1 = box.getHeight() * 0.70f, mid = box.getHeight() * 0.5f;
    juce::Path arrow;
    if (left)
        arrow.addTriangle (x0, mid, x1, y0, x1, y1);
    else
        arrow.addTriangle (x1, mid, x0, y0, x0, y1);
    g.setColour (juce::Colour (highlighted ? 0xffaaaaaa : 0xccaaaaaa));
    g.fillPath (arrow);
}

MidiMappingEditor::MidiMappingEditor (MidiMapper& mapperToUse, std::function<void()> onChanged,
                                      std::unique_ptr<MappingDialogs> dialogsToUse)
    : mapper (mapperToUse), onMappingsChanged (std::move (onChanged)), dialogs (std::move (dialogsToUse))
{
    if (dialogs == nullptr)
        dialogs = MappingDialogs::makeWindowed (*this);
    // Calling an empty std::function throws, so a do-nothing one stands in and later calls need no
    // test.
    if (! onMappingsChanged)
        onMappingsChanged = [] {};
    if (mapper.midiInputs.empty())
        mapper.openMidiInputs();

    // Can already fire while the constructor runs; rows is still empty then, so nothing is built.
    viewport.onVisibleAreaChanged = [this] { updateVisibleRows(); };
    // False leaves ownership here: content is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
    for (auto* button : { &clearAllButton, &closeButton, &exportButton, &importButton, &saveButton })
    {
        makeHeaderButton (*button);
        addAndMakeVisible (*button);
    }
    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);

    clearAllButton.onClick = [this] { confirmClearAll(); };
    closeButton.onClick = [this] {
        if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
            window->closeButtonPressed();
    };
    previousButton.onClick = [this] { stepPreset (-1); };
    nextButton.onClick = [this] { stepPreset (1); };
    saveButton.onClick = [this] { showSavePresetDialog(); };
    exportButton.onClick = [this] { exportMapping(); };
    importButton.onClick = [this] { importMapping(); };

    refreshPresetList();
    rebuildRows();
    // Started after rebuildRows has stored a signature for the first tick to compare with.
    startTimer (125);
}

MidiMappingEditor::~MidiMappingEditor()
{
    stopTimer();
    cancelPendingUpdate();
    // The rows hold pointers into the content; they go before it.
    content.removeAllChildren();
    rows.clear();
}

juce::Component::SafePointer<MidiMappingEditor> MidiMappingEditor::safeThis() { return { this }; }

void MidiMappingEditor::timerCallback()
{
    // With no row learning, or a learn still running, only a changed signature calls for a
    // rebuild. Once learningKey is set and the mapper has stopped learning, the rebuild comes
    // whether or not the signature changed, since a cancelled learn may leave the mappings as they
    // were.
    if (learningKey == -1 || mapper.learning)
    {
        if (mapper.getMappingSignature() != lastSignature)
            scheduleRebuild();
        return;
    }
    // The row's learn has ended, completed or cancelled.
    learningKey = -1;
    scheduleRebuild();
}

// A rebuild destroys every row, so code running inside a row's own handler has to come through
// here.
void MidiMappingEditor::scheduleRebuild() { triggerAsyncUpdate(); }

void MidiMappingEditor::handleAsyncUpdate() { rebuildRows(); }

// Sorts one batch by name, ignoring case, and appends it. MIDI targets "Volume" and "Kill Sub"
// followed by a key for "Echo" list as Kill Sub, Volume, Echo. Equal names keep the mapper's
// order.
void MidiMappingEditor::addInfos (std::vector<MidiMappingInfo> more)
{
    std::stable_sort (more.begin(), more.end(), [] (const MidiMappingInfo& a, const MidiMappingInfo& b) {
        return a.displayName.compareIgnoreCase (b.displayName) < 0;
    });
    infos.insert (infos.end(), more.begin(), more.end());
}

void MidiMappingEditor::rebuildRows()
{
    content.removeAllChildren();
    // Emptied, not just resized: updateVisibleRows builds only into null slots, so a surviving row
    // would go on showing its old mapping.
    rows.clear();
    infos.clear();
    addInfos (mapper.getMidiMappingInfos());
    addInfos (mapper.getKeyMappingInfos());
    rows.resize (infos.size());
    // Tells the timer that the list now reflects this state; without it each tick would schedule
    // another rebuild.
    lastSignature = mapper.getMappingSignature();
    resized();   // sizes the list and builds the rows in sight
    repaint();
}

MidiMappingInfo MidiMappingEditor::currentInfo (size_t index) const
{
    const auto& info = infos[index];
    if (info.isKey)
        return info;
    const auto now = mapper.getMidiMappingInfo (info.key);
    if (! now || now->param != info.param)
        return info;   // gone or re-learnt: the next rebuild drops the row
    return *now;
}

// With 100 mappings and a view from y 600 to 990, first is 20 - 2 = 18 and last is 33 + 1 + 2 =
// 36, so rows 18 to 35 exist. The extra 1 covers a row partly in sight at the bottom, which the
// division rounds away.
void MidiMappingEditor::updateVisibleRows()
{
    constexpr int margin = 2;   // rows kept just out of sight, so a small scroll builds nothing
    const auto view = viewport.getViewArea();
    const auto count = (int) rows.size();
    const auto first = juce::jlimit (0, count, view.getY() / rowHeight - margin);
    // An empty view makes the range empty, which drops every row.
    const auto last = view.isEmpty() ? first : juce::jlimit (first, count, view.getBottom() / rowHeight + 1 + margin);
    for (int i = 0; i < count; ++i)
    {
        auto& row = rows[(size_t) i];
        if (i < first || i >= last)
        {
            row.reset();
            continue;
        }
        if (row == nullptr)
        {
            row = std::make_unique<Row> (*this, currentInfo ((size_t) i));
            content.addAndMakeVisible (*row);
        }
        // A row that already exists is only placed again, not read afresh from the mapper.
        row->setBounds (0, rowHeight * i, content.getWidth(), rowHeight);
    }
}

void MidiMappingEditor::confirmClearAll()
{
    dialogs->askClearAll ([safe = safeThis()] (bool ok) {
        auto* self = safe.getComponent();
        if (self == nullptr || ! ok)
            return;
        self->mapper.clearMidiMappings();
        self->onMappingsChanged();
        self->rebuildRows();
    });
}

void MidiMappingEditor::mouseDown (const juce::MouseEvent& e)
{
    // The preset box is painted, not a component, so its clicks are matched by hand.
    if (presetBoxArea.contains (e.getPosition()))
        showPresetMenu();
}

// Hands out space from the right edge and leaves the rest to the preset box. At 760 wide, SAVE
// starts at 692, EXPORT at 622, IMPORT at 552 and the arrows at 516 and 486; the box gets 66 to
// 478, just right of the painted PRESET label.
void MidiMappingEditor::layOutPresetBar (juce::Rectangle<int> bar)
{
    auto controls = bar.withY (36).withHeight (juce::jmin (22, bar.getHeight())).withTrimmedRight (10);
    saveButton.setBounds (controls.removeFromRight (58));
    controls.removeFromRight (6);
    exportButton.setBounds (controls.removeFromRight (64));
    controls.removeFromRight (6);
    importButton.setBounds (controls.removeFromRight (64));
    controls.removeFromRight (10);
    nextButton.setBounds (controls.removeFromRight (26));
    controls.removeFromRight (4);
    previousButton.setBounds (controls.removeFromRight (26));
    controls.removeFromRight (8);
    presetBoxArea = controls.withLeft (66);
    // Without room the box becomes empty, which is neither painted nor clickable.
    if (presetBoxArea.getWidth() < 0)
        presetBoxArea = {};
}

void MidiMappingEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    layOutPresetBar ({ 0, 30, w, juce::jmax (0, juce::jmin (h - 30, 34)) });
    viewport.setBounds (0, listTop, w, juce::jmax (0, h - listTop - footerHeight));
    const auto contentWidth = juce::jmax (viewport.getMaximumVisibleWidth(), contentMinWidth);
    content.setSize (contentWidth, rowHeight * (int) rows.size());
    // Called directly because the viewport reports only a changed area: a rebuild with the same
    // number of rows changes no size, yet all its slots are null.
    updateVisibleRows();

    const auto footerY = h - footerHeight + 8;
    closeButton.setBounds (w - 10 - 90, footerY, 90, 24);
    clearAllButton.setBounds (closeButton.getX() - 8 - 90, footerY, 90, 24);
}

void MidiMappingEditor::paintPresetBox (juce::Graphics& g)
{
    if (presetBoxArea.isEmpty())
        return;
    const auto current = currentPresetIndex >= 0;
    const auto box = presetBoxArea.toFloat();
    g.setColour (juce::Colour (0xff020604));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (juce::Colour (0xff009922).withAlpha (current ? 0.55f : 0.25f));
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 0.8f);
    g.setColour (juce::Colour (current ? 0xff66ff88 : 0xff226622));
    g.setFont (juce::Font (10.0f, current ? juce::Font::bold : juce::Font::plain));
    // The escaped bytes are not ASCII, so they have to go through fromUTF8.
    const auto text = (current ? currentPresetName : juce::String ("select preset")) + juce::String::fromUTF8 ("   \xe2\x96\xbe");
    g.drawFittedText (text, presetBoxArea.reduced (6, 0), juce::Justification::centred, 1);
}

// Painted on the editor, outside the content, so the headers stay put while the list scrolls.
// Viewport and rows both start at x 0, so these x values are also positions within a row.
void MidiMappingEditor::paintHeaders (juce::Graphics& g)
{
    g.setColour (Palette::colour (Palette::panel2));
    g.fillRect (0, 64, getWidth(), 20);
    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    struct Header
    {
        const char* text;
        int x, w;
    };
    for (const auto& h : { Header { "TARGET", 10, 168 }, Header { "SOURCE / KEY", 182, 104 }, Header { "MODE", 286, 96 },
                           Header { "INV", 388, 36 }, Header { "ST", 430, 40 }, Header { "RANGE / VALUE", 476, 150 },
                           Header { "LEARN", 632, 58 } })
        g.drawText (h.text, h.x, 64, h.w, 20, juce::Justification::centredLeft);
}

void MidiMappingEditor::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (Palette::colour (Palette::bg));
    g.setColour (Palette::colour (Palette::panel));
    g.fillRect (0, 0, w, juce::jmin (h, 30));
    g.setColour (Palette::colour (Palette::text));
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText ("MIDI & KEY MAPPINGS", 12, 0, w - 24, 30, juce::Justification::centredLeft);
    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (juce::Font (10.0f));
    g.drawText ("Add with MIDI LEARN or KEY ASSIGN - edit them here", 12, 0, w - 24, 30,
                juce::Justification::centredRight);

    g.setColour (Palette::colour (Palette::panel2));
    g.fillRect (0, 30, w, 34);
    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText ("PRESET", 10, 36, 56, 22, juce::Justification::centredLeft);
    paintPresetBox (g);
    paintHeaders (g);

    // Rows out of sight still have a slot, so this is true only when there is no mapping at all.
    if (rows.empty())
    {
        g.setColour (Palette::colour (Palette::textdim));
        g.setFont (juce::Font (12.0f));
        g.drawText ("No mappings yet. Press MIDI LEARN or KEY ASSIGN, then click a control.", 0, listTop, w,
                    juce::jmax (0, h - listTop - footerHeight), juce::Justification::centred);
    }

    g.setColour (Palette::colour (Palette::panel));
    g.fillRect (0, h - footerHeight, w, footerHeight);
    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (juce::Font (10.0f));
    const auto devices = (int) mapper.midiInputs.size();
    g.drawText (juce::String (devices) + (devices == 1 ? " MIDI device" : " MIDI devices"), 12, h - footerHeight,
                w / 2, footerHeight, juce::Justification::centredLeft);
}

MidiMappingWindow::MidiMappingWindow (MidiMapper& mapper, std::function<void()> onMappingsChanged,
                                      std::unique_ptr<MappingDialogs> dialogs)
    : ToolWindow ("MIDI Mappings", juce::Colour (0xff0f0d0b), juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (false);
    setResizable (true, false);
    auto editor = std::make_unique<MidiMappingEditor> (mapper, std::move (onMappingsChanged), std::move (dialogs));
    // Sized before it is handed over, because the true passed to setContentOwned fits the window
    // to its content.
    editor->setSize (760, 514);
    setContentOwned (editor.release(), true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void MidiMappingWindow::visibilityChanged()
{
    ToolWindow::visibilityChanged();
    if (! isVisible() && onHidden)
        onHidden();
}

MidiMappingEditor& MidiMappingWindow::editor() const
{
    // Relies on the content staying the editor the constructor put there; any other component
    // would make the cast null.
    return *dynamic_cast<MidiMappingEditor*> (getContentComponent());
}
