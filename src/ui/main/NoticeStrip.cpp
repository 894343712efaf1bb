// The notices' plates at the bottom of the window: laid out from the window's
// size and the number of notices, painted in the theme's colours, each closed
// by its cross.
#include "ui/main/NoticeStrip.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr int padding = 10, titleHeight = 18, detailLines = 3, crossSize = 22, stripeWidth = 4;
// The same amber on every theme: a notice reads as one on a light face too.
constexpr juce::uint32 stripeColour = 0xffe8a020;
}   // namespace

NoticeStrip::NoticeStrip (Notices& noticesToShow)
    : notices (noticesToShow),
      titleFont (makeUiFont (14.0f, true)),
      detailFont (makeUiFont (12.5f, false)),
      crossFont (makeUiFont (16.0f, true))
{
    setAlwaysOnTop (true);
    notices.onChanged = [this] { refresh(); };
}

NoticeStrip::~NoticeStrip() { notices.onChanged = nullptr; }

int NoticeStrip::platesThatFit (juce::Rectangle<int> area, int count)
{
    const auto room = (area.getHeight() / 2 + gap) / (plateHeight + gap);
    return juce::jlimit (0, count, std::max (1, room));
}

juce::Rectangle<int> NoticeStrip::stripArea (juce::Rectangle<int> area, int count)
{
    const auto plates = platesThatFit (area, count);
    if (plates == 0)
        return {};
    const auto width = std::max (0, std::min (widest, area.getWidth() - 2 * margin));
    const auto height = plates * plateHeight + (plates - 1) * gap;
    return { area.getCentreX() - width / 2, area.getBottom() - margin - height, width, height };
}

juce::Rectangle<int> NoticeStrip::plateArea (int index) const
{
    return { 0, index * (plateHeight + gap), getWidth(), plateHeight };
}

juce::Rectangle<int> NoticeStrip::closeArea (int index) const
{
    const auto plate = plateArea (index);
    return { plate.getRight() - crossSize - 4, plate.getY() + 4, crossSize, crossSize };
}

void NoticeStrip::refresh()
{
    const auto all = notices.current();
    auto* parent = getParentComponent();
    const auto area = parent != nullptr ? parent->getLocalBounds() : juce::Rectangle<int>();
    const auto plates = static_cast<size_t> (platesThatFit (area, static_cast<int> (all.size())));
    // The newest that fit, oldest of them on top.
    shown.assign (all.end() - static_cast<std::ptrdiff_t> (plates), all.end());
    waiting = static_cast<int> (all.size() - plates);
    setBounds (stripArea (area, static_cast<int> (all.size())));
    setVisible (! shown.empty());
    repaint();
}

void NoticeStrip::paint (juce::Graphics& g)
{
    for (int i = 0; i < static_cast<int> (shown.size()); ++i)
        paintPlate (g, i);
}

void NoticeStrip::paintPlate (juce::Graphics& g, int index)
{
    const auto plate = plateArea (index);
    const auto& notice = shown[static_cast<size_t> (index)];
    const auto ground = Palette::colour (Palette::panel2);
    g.setColour (ground);
    g.fillRoundedRectangle (plate.toFloat(), 6.0f);
    // Dimmed text's colour, not the panels' border: the plate must stand off
    // a face of its own ground's colour, light or dark.
    g.setColour (Palette::colour (Palette::textdim).withAlpha (0.8f));
    g.drawRoundedRectangle (plate.toFloat().reduced (0.75f), 6.0f, 1.5f);
    g.setColour (juce::Colour (stripeColour));
    g.fillRoundedRectangle (plate.withWidth (stripeWidth + 2).toFloat(), 3.0f);

    const auto text = plate.reduced (padding).withTrimmedLeft (stripeWidth).withTrimmedRight (crossSize);
    auto title = notice.title;
    if (index == static_cast<int> (shown.size()) - 1 && waiting > 0)
        title << "  (" << waiting << " more above)";
    g.setColour (readableOn (Palette::colour (Palette::text), ground));
    g.setFont (titleFont);
    g.drawText (title, text.withHeight (titleHeight), juce::Justification::centredLeft, true);
    g.setColour (readableOn (Palette::colour (Palette::textdim), ground));
    g.setFont (detailFont);
    g.drawFittedText (notice.detail, text.withTrimmedTop (titleHeight), juce::Justification::topLeft, detailLines, 1.0f);

    g.setColour (readableOn (Palette::colour (Palette::textdim), ground));
    g.setFont (crossFont);
    g.drawText (juce::String::charToString (0x00d7), closeArea (index), juce::Justification::centred, false);
}

bool NoticeStrip::hitTest (int x, int y)
{
    for (int i = 0; i < static_cast<int> (shown.size()); ++i)
        if (plateArea (i).contains (x, y))
            return true;
    return false;
}

void NoticeStrip::mouseUp (const juce::MouseEvent& event)
{
    for (int i = 0; i < static_cast<int> (shown.size()); ++i)
        if (closeArea (i).expanded (4).contains (event.getPosition()))
            return notices.close (shown[static_cast<size_t> (i)].number);
}
