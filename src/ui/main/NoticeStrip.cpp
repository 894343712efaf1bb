// The notices' plates in the band the window's layout leaves them: as many side
// by side as the band's width takes, each as tall as its wrapped words need,
// painted in the theme's colours, closed by their cross or by their time.
#include "ui/main/NoticeStrip.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <algorithm>

namespace
{
constexpr int padding = 10, crossSize = 22, stripeWidth = 4, titleToDetail = 3;
// The words start after the amber stripe and stop before the cross.
constexpr int textLeft = stripeWidth + padding, textRightMargin = padding + crossSize;
// The same amber on every theme: a notice reads as one on a light face too.
constexpr juce::uint32 stripeColour = 0xffe8a020;
// Reading time: a few seconds to see it, then about a word every third of a
// second (six characters to a word), within a bound that keeps a flood moving.
constexpr double leastShownMs = 8000.0, perCharacterMs = 60.0, longestShownMs = 40000.0;

// Words wrapped at `width` with their first line's top at `top`; returns the
// bottom of their last line (`top` when there are none).
float addWrapped (juce::GlyphArrangement& words, const juce::Font& font, const juce::String& text, float top, int width)
{
    if (text.isEmpty())
        return top;
    words.addJustifiedText (font, text, (float) textLeft, top + font.getAscent(), (float) std::max (1, width),
                            juce::Justification::left);
    return words.getBoundingBox (0, -1, true).getBottom();
}

// The cross in a plate's top right corner.
juce::Rectangle<int> crossIn (juce::Rectangle<int> plate)
{
    return { plate.getRight() - crossSize - 4, plate.getY() + 4, crossSize, crossSize };
}
}   // namespace

NoticeStrip::NoticeStrip (Notices& noticesToShow, std::function<double()> clock)
    : notices (noticesToShow),
      clockMs (std::move (clock)),
      titleFont (makeUiFont (14.0f, true)),
      detailFont (makeUiFont (12.5f, false)),
      crossFont (makeUiFont (16.0f, true))
{
    setVisible (false);
    notices.onChanged = [this] { refresh(); };
}

NoticeStrip::~NoticeStrip()
{
    notices.onChanged = nullptr;
    stopTimer();
}

int NoticeStrip::platesAbreast (int width) { return std::max (1, (width + gap) / (narrowestPlate + gap)); }

double NoticeStrip::readingTimeMs (const Notices::Notice& notice)
{
    const auto characters = notice.title.length() + notice.detail.length();
    return juce::jlimit (leastShownMs, longestShownMs, perCharacterMs * characters);
}

NoticeStrip::Plate NoticeStrip::plateFor (const Notices::Notice& notice, int width, int waitingAfter) const
{
    Plate plate;
    plate.notice = notice;
    auto title = notice.title;
    if (waitingAfter > 0)
        title << "  (" << waitingAfter << " more waiting)";
    const auto textWidth = width - textLeft - textRightMargin;
    const auto titleBottom = addWrapped (plate.title, titleFont, title, (float) padding, textWidth);
    const auto detailBottom = addWrapped (plate.detail, detailFont, notice.detail, titleBottom + titleToDetail, textWidth);
    plate.height = std::max (crossSize + 8, (int) std::ceil (detailBottom) + padding);
    plate.area = { 0, 0, width, plate.height };
    return plate;
}

std::vector<NoticeStrip::Plate> NoticeStrip::platesFor (int width) const
{
    const auto count = std::min (all.size(), (size_t) platesAbreast (width));
    if (count == 0 || width <= 0)
        return {};
    const auto each = std::min (widestPlate, (width - (int) (count - 1) * gap) / (int) count);
    const auto waitingAfter = (int) (all.size() - count);
    std::vector<Plate> made;
    for (auto i = all.size() - count; i < all.size(); ++i)
        made.push_back (plateFor (all[i], each, i + 1 == all.size() ? waitingAfter : 0));
    return made;
}

int NoticeStrip::heightFor (int width) const
{
    int height = 0;
    for (const auto& plate : platesFor (width))
        height = std::max (height, plate.height);
    return height;
}

void NoticeStrip::refresh()
{
    all = notices.current();
    for (auto it = shownTimes.begin(); it != shownTimes.end();)
    {
        const auto stillTold = std::any_of (all.begin(), all.end(), [&] (const auto& n) { return n.number == it->first; });
        it = stillTold ? std::next (it) : shownTimes.erase (it);
    }
    if (onHeightChanged)
        onHeightChanged();
    layOutPlates();
}

void NoticeStrip::resized() { layOutPlates(); }

// The plates of the notices that fit, centred in the strip as one row.
void NoticeStrip::layOutPlates()
{
    plates = getHeight() > 0 ? platesFor (getWidth()) : std::vector<Plate>();
    waiting = (int) (all.size() - plates.size());
    if (! plates.empty())
    {
        const auto each = plates.front().area.getWidth();
        const auto row = (int) plates.size() * (each + gap) - gap;
        auto x = (getWidth() - row) / 2;
        for (auto& plate : plates)
        {
            plate.area = { x, 0, each, getHeight() };
            plate.title.moveRangeOfGlyphs (0, -1, (float) x, 0.0f);
            plate.detail.moveRangeOfGlyphs (0, -1, (float) x, 0.0f);
            x += each + gap;
        }
    }
    noteShownTimes();
    setVisible (! plates.empty());
    if (plates.empty())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (checkIntervalMs);
    repaint();
}

// A notice's reading time runs while its plate is on screen, and stands still
// while it waits, and while the window is hidden or not yet shown.
void NoticeStrip::noteShownTimes()
{
    const auto now = clockMs();
    const auto onScreen = isShowing();
    const auto shows = [&] (int number) {
        return onScreen && std::any_of (plates.begin(), plates.end(), [number] (const Plate& p) { return p.notice.number == number; });
    };
    for (auto& [number, time] : shownTimes)
        if (! shows (number) && time.sinceMs >= 0.0)
        {
            time.beforeMs += std::max (0.0, now - time.sinceMs);
            time.sinceMs = -1.0;
        }
    for (const auto& plate : plates)
    {
        auto& time = shownTimes[plate.notice.number];
        if (onScreen && time.sinceMs < 0.0)
            time.sinceMs = now;
    }
}

void NoticeStrip::closeDue()
{
    noteShownTimes();
    const auto now = clockMs();
    std::vector<int> due;
    for (const auto& plate : plates)
    {
        const auto& time = shownTimes[plate.notice.number];
        const auto shownMs = time.beforeMs + (time.sinceMs >= 0.0 ? std::max (0.0, now - time.sinceMs) : 0.0);
        if (shownMs >= readingTimeMs (plate.notice))
            due.push_back (plate.notice.number);
    }
    for (const auto number : due)
        notices.close (number);
}

std::vector<Notices::Notice> NoticeStrip::shownNotices() const
{
    std::vector<Notices::Notice> shown;
    for (const auto& plate : plates)
        shown.push_back (plate.notice);
    return shown;
}

juce::Rectangle<int> NoticeStrip::plateArea (int index) const { return plates[(size_t) index].area; }

juce::Rectangle<int> NoticeStrip::closeArea (int index) const { return crossIn (plateArea (index)); }

const juce::GlyphArrangement& NoticeStrip::titleWords (int index) const { return plates[(size_t) index].title; }

const juce::GlyphArrangement& NoticeStrip::detailWords (int index) const { return plates[(size_t) index].detail; }

void NoticeStrip::paint (juce::Graphics& g)
{
    for (const auto& plate : plates)
        paintPlate (g, plate);
}

void NoticeStrip::paintPlate (juce::Graphics& g, const Plate& plate) const
{
    const auto area = plate.area.toFloat();
    const auto ground = Palette::colour (Palette::panel2);
    g.setColour (ground);
    g.fillRoundedRectangle (area, 6.0f);
    // Dimmed text's colour, not the panels' border: the plate must stand off
    // a face of its own ground's colour, light or dark.
    g.setColour (Palette::colour (Palette::textdim).withAlpha (0.8f));
    g.drawRoundedRectangle (area.reduced (0.75f), 6.0f, 1.5f);
    g.setColour (juce::Colour (stripeColour));
    g.fillRoundedRectangle (area.withWidth ((float) stripeWidth + 2.0f), 3.0f);

    g.setColour (readableOn (Palette::colour (Palette::text), ground));
    plate.title.draw (g);
    g.setColour (readableOn (Palette::colour (Palette::textdim), ground));
    plate.detail.draw (g);
    g.setFont (crossFont);
    g.drawText (juce::String::charToString (0x00d7), crossIn (plate.area), juce::Justification::centred, false);
}

bool NoticeStrip::hitTest (int x, int y)
{
    return std::any_of (plates.begin(), plates.end(), [x, y] (const Plate& plate) { return plate.area.contains (x, y); });
}

void NoticeStrip::mouseUp (const juce::MouseEvent& event)
{
    for (int i = 0; i < (int) plates.size(); ++i)
        if (closeArea (i).expanded (4).contains (event.getPosition()))
            return notices.close (plates[(size_t) i].notice.number);
}
