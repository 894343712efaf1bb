/*
 * Builds the colour theme editor from a fixed swatch table and carries every edit into the
 * palette's custom theme. The constructor turns the table into swatches and group start indices;
 * resized() places them from those indices and records the heading areas that paint() later draws.
 * A swatch click goes through showColourSelector(), whose selector reports back to
 * changeListenerCallback(), while the start buttons and RESET go through startFromTheme(). Both
 * routes end in coloursChanged(), which tells the owner and repaints. Swatches hold palette
 * indices, not colours, so each paint reads the current palette.
 */
#include "ui/windows/DrawStylePanel.h"

#include "ui/look/Palette.h"

#include <cmath>
#include <iterator>

namespace
{
constexpr int panelMargin = 16, titleHeight = 40, startRowHeight = 26, startRowGap = 12;
constexpr int buttonRowHeight = 28, buttonRowGap = 10, bottomButtonWidth = 84, bottomButtonGap = 8;
constexpr int headingHeight = 16, headingStep = 20, rowGap = 8, swatchGap = 10, swatchesPerRow = 3;
constexpr int startButtonGap = 6, minimumRowHeight = 28;

struct SwatchRow
{
    const char* group;
    const char* caption;
    int paletteIndex;
};

// Rows of one group must stand together: the constructor opens a new group whenever the name
// differs from the row before, so a stray row would get a second heading. The order here is also
// the order on screen.
constexpr SwatchRow swatchTable[] = {
    { "CORE", "BACKGROUND", Palette::bg },
    { "CORE", "PANEL", Palette::panel },
    { "CORE", "PANEL 2", Palette::panel2 },
    { "CORE", "BORDER", Palette::border },
    { "TEXT", "TEXT", Palette::text },
    { "TEXT", "TEXT DIM", Palette::textdim },
    { "ACCENTS", "ACCENT", Palette::accent },
    { "ACCENTS", "ACCENT 2", Palette::accent2 },
    { "ACCENTS", "GREEN", Palette::green },
    { "ACCENTS", "RED", Palette::red },
    { "KNOBS", "KNOB BASE", Palette::knobBase },
    { "KNOBS", "KNOB RIM", Palette::knobRim },
    { "KNOBS", "KNOB RING", Palette::knobRing },
};

// Start-from buttons, theme i for caption i.
constexpr const char* startCaptions[] = { "BLACK", "STUDIO", "CARBON", "SUNSET", "WALNUT", "CREAM" };

juce::Font boldFont (float height) { return juce::Font (height, juce::Font::bold); }

// Rounds up, so a part-filled row counts in full: 4 swatches give (4 + 2) / 3 = 2 rows, 3 give 5 /
// 3 = 1.
int rowsOf (int swatchCount) { return (swatchCount + swatchesPerRow - 1) / swatchesPerRow; }
}   // namespace

juce::Colour swatchTextColour (juce::uint32 argb)
{
    const juce::Colour colour (argb);
    const auto r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    // The weights add up to 1, so white gives 1 and black 0. Pure green gives sqrt (0.691), about
    // 0.83, and gets black text; pure red gives sqrt (0.241), about 0.49, and just gets white.
    const auto brightness = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    return juce::Colour (brightness > 0.5f ? 0xff000000u : 0xffffffffu);
}

//==============================================================================
DrawStylePanel::Swatch::Swatch (const juce::String& caption, int index) : label (caption), paletteIndex (index) {}

void DrawStylePanel::Swatch::mouseUp (const juce::MouseEvent& event)
{
    // A press dragged off the swatch and let go elsewhere opens nothing.
    if (onClick && getLocalBounds().contains (event.getPosition()))
        onClick (paletteIndex);
}

void DrawStylePanel::Swatch::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // The caption takes the bottom 14 px, or all of a lower swatch. The colour box gets the rest,
    // clamped so that a tiny swatch gives an empty box and not a negative size.
    const auto captionHeight = juce::jmin (h, 14);
    const juce::Rectangle<float> box (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - captionHeight - 2, 0));
    const auto argb = Palette::getColour (paletteIndex);

    g.setColour (juce::Colour (argb));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (juce::Colour (0x66000000));
    g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, 1.0f);

    g.setColour (swatchTextColour (argb));
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 10.5f, juce::Font::plain));
    // The mask drops the alpha byte and the padding restores leading zeros: 0xff00a0ff leaves the
    // digits a0ff and shows as #00A0FF.
    g.drawText ("#" + juce::String::toHexString ((int) (argb & 0xffffffu)).paddedLeft ('0', 6).toUpperCase(),
                box, juce::Justification::centred, false);

    g.setColour (Palette::colour (Palette::text));
    g.setFont (boldFont (10.0f));
    g.drawText (label, juce::Rectangle<int> (0, h - captionHeight, w, captionHeight), juce::Justification::centred, false);
}

//==============================================================================
DrawStylePanel::DrawStylePanel (std::function<void()> coloursChanged, std::function<void()> done)
    : onColoursChanged (std::move (coloursChanged)), onDone (std::move (done))
{
    for (const auto& row : swatchTable)
    {
        // The start index is read before the swatch is added, so it is that of the row's own
        // swatch. With this table the groups start at 0, 4, 6 and 10.
        if (groups.empty() || groups.back().first != row.group)
            groups.emplace_back (row.group, swatches.size());
        auto* swatch = swatches.add (std::make_unique<Swatch> (row.caption, row.paletteIndex));
        swatch->onClick = [this] (int index) { showColourSelector (index); };
        addAndMakeVisible (swatch);
    }

    for (int theme = 0; theme < (int) std::size (startCaptions); ++theme)
    {
        auto* button = startButtons.add (std::make_unique<juce::TextButton> (startCaptions[theme]));
        button->setColour (juce::TextButton::textColourOffId, Palette::colour (Palette::text));
        button->onClick = [this, theme] { startFromTheme (theme); };
        addAndMakeVisible (button);
    }

    resetButton.onClick = [this] { startFromTheme (0); };
    doneButton.onClick = [this] {
        if (onDone)
            onDone();
    };
    addAndMakeVisible (resetButton);
    addAndMakeVisible (doneButton);
}

DrawStylePanel::~DrawStylePanel() { closeColourSelector(); }

void DrawStylePanel::closeColourSelector()
{
    // The listener goes first because dismiss() only posts a message: the selector lives on for a
    // while and could still report a change. Both pointers turn null by themselves once the box is
    // gone, hence the checks.
    if (auto* open = selector.getComponent())
        open->removeChangeListener (this);
    if (auto* box = callOut.getComponent())
        box->dismiss();
    selector = nullptr;
    callOut = nullptr;
}

void DrawStylePanel::coloursChanged()
{
    if (onColoursChanged)
        onColoursChanged();
    repaint();
}

void DrawStylePanel::startFromTheme (int theme)
{
    // The order matters: initCustom() fills the custom colours from the theme that is current, so
    // the wanted theme has to be applied before it, and Custom after it.
    applyTheme (theme);
    Palette::initCustom();
    applyTheme (customTheme);
    coloursChanged();
}

void DrawStylePanel::showColourSelector (int index)
{
    closeColourSelector();

    // The call-out is launched without a parent component, so it needs the swatch's place in
    // screen coordinates to point at.
    juce::Rectangle<int> target;
    for (auto* swatch : swatches)
        if (swatch->paletteIndex == index)
            target = swatch->getScreenBounds();

    auto colours = std::make_unique<juce::ColourSelector> (juce::ColourSelector::showColourAtTop
                                                           | juce::ColourSelector::showSliders
                                                           | juce::ColourSelector::showColourspace);
    // The ID carries the palette index to changeListenerCallback(), which is handed only the
    // broadcaster.
    colours->setComponentID (juce::String (index));
    // Set silently and before the listener is added, so that merely opening the selector is no
    // edit and does not switch the theme to Custom.
    colours->setCurrentColour (juce::Colour (Palette::getColour (index)).withAlpha ((juce::uint8) 0xff),
                               juce::dontSendNotification);
    colours->setSize (256, 320);
    colours->addChangeListener (this);
    // Taken before ownership moves to the call-out box below, after which `colours` is empty.
    selector = colours.get();
    callOut = &juce::CallOutBox::launchAsynchronously (std::move (colours), target, nullptr);
}

void DrawStylePanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* colours = dynamic_cast<juce::ColourSelector*> (source);
    if (colours == nullptr)
        return;

    const auto index = colours->getComponentID().getIntValue();
    // Once Custom is current the copy is skipped, and a change touches just its own colour.
    if (Palette::currentTheme() != customTheme)
    {
        // Start from the colours on screen, so the other twelve stay as they look.
        Palette::initCustom();
        applyTheme (customTheme);
    }
    // The selector has no alpha channel: every palette colour is opaque.
    Palette::setCustomColour (index, colours->getCurrentColour().withAlpha ((juce::uint8) 0xff).getARGB());
    coloursChanged();
}

//==============================================================================
void DrawStylePanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::colour (Palette::panel));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (Palette::colour (Palette::border));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.2f);

    const auto textWidth = juce::jmax (getWidth() - 2 * panelMargin, 0);
    g.setColour (Palette::colour (Palette::accent));
    g.setFont (boldFont (15.0f));
    g.drawText ("DRAW STYLE", panelMargin, 12, textWidth, 20, juce::Justification::centredLeft, true);
    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (boldFont (11.0f));
    g.drawText ("Customise every colour - saved as your Custom theme", panelMargin, 29, textWidth, 20,
                juce::Justification::centredLeft, true);

    g.setFont (boldFont (10.0f));
    for (const auto& [name, area] : groupHeadings)
    {
        g.setColour (Palette::colour (Palette::textdim));
        g.drawText (name, area, juce::Justification::centredLeft, false);
        g.setColour (Palette::colour (Palette::border));
        const auto lineStart = (float) area.getX() + std::ceil (g.getCurrentFont().getStringWidthFloat (name)) + 8.0f;
        const auto middle = (float) area.getCentreY();
        g.drawLine (lineStart, middle, (float) area.getRight(), middle, 1.0f);
    }
}

void DrawStylePanel::resized()
{
    auto area = getLocalBounds().reduced (panelMargin);
    const auto width = area.getWidth();
    area.removeFromTop (titleHeight);

    auto startRow = area.removeFromTop (startRowHeight);
    const auto count = startButtons.size();
    // Six buttons have five gaps: at the default panel width, (488 - 36 + 6) / 6 gives 76 px each,
    // and the 2 px left over stay at the right.
    const auto buttonWidth = (width - startButtonGap * count + startButtonGap) / count;
    for (int i = 0; i < count; ++i)
        startButtons[i]->setBounds (panelMargin + i * (buttonWidth + startButtonGap), startRow.getY(), buttonWidth,
                                    startRow.getHeight());
    area.removeFromTop (startRowGap);

    // The bottom row is cut off before the swatch rows are measured, so those share only what is
    // left. DONE is taken from the right first, which puts RESET to its left.
    auto buttonRow = area.removeFromBottom (buttonRowHeight);
    doneButton.setBounds (buttonRow.removeFromRight (juce::jmin (width, bottomButtonWidth)));
    buttonRow.removeFromRight (bottomButtonGap);
    resetButton.setBounds (buttonRow.removeFromRight (juce::jmin (buttonRow.getWidth(), bottomButtonWidth)));
    area.removeFromBottom (buttonRowGap);

    int rows = 0;
    // A group ends where the next begins, the last one at the end of the swatches: 4, 2, 4 and 3
    // swatches make 2 + 1 + 2 + 1 = 6 rows.
    for (size_t i = 0; i < groups.size(); ++i)
        rows += rowsOf ((i + 1 < groups.size() ? groups[i + 1].second : swatches.size()) - groups[i].second);
    const auto groupCount = (int) groups.size();
    // At the default panel size 472 px remain, so a row gets (472 - 4 * 20 - 5 * 8) / 6 = 58 px.
    // In a low panel rows stop shrinking at 28 px.
    const auto rowHeight = juce::jmax (minimumRowHeight,
                                       (area.getHeight() - headingStep * groupCount - rowGap * juce::jmax (rows - 1, 0))
                                           / juce::jmax (rows, 1));

    // layOutGroup() appends to this list, so without the clearing each resize would leave the old
    // headings to be drawn as well.
    groupHeadings.clear();
    auto y = area.getY();
    for (size_t i = 0; i < groups.size(); ++i)
        y = layOutGroup (i, y, width, rowHeight);
}

// Group `group`'s heading at `y` and its swatches in rows of three under it;
// returns where the next group starts.
int DrawStylePanel::layOutGroup (size_t group, int y, int width, int rowHeight)
{
    const auto first = groups[group].second;
    const auto end = group + 1 < groups.size() ? groups[group + 1].second : swatches.size();
    groupHeadings.emplace_back (groups[group].first, juce::Rectangle<int> (panelMargin, y, width, headingHeight));

    const auto swatchWidth = (width - 2 * swatchGap) / swatchesPerRow;
    // Swatch 3 of a group goes to column 3 % 3 = 0 of row 3 / 3 = 1, one row height and gap below
    // the first.
    for (int j = 0; j < end - first; ++j)
        swatches[first + j]->setBounds (panelMargin + (j % swatchesPerRow) * (swatchWidth + swatchGap),
                                        y + headingStep + (j / swatchesPerRow) * (rowHeight + rowGap), swatchWidth,
                                        rowHeight);
    // For four swatches in rows of 58 px this is y + 66 * 2 + 20 = y + 152; the gap after the last
    // row sets the groups apart.
    return y + (rowHeight + rowGap) * rowsOf (end - first) + headingStep;
}
