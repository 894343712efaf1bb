// The waveform display's frames: every 16 ms the timer works out where the
// moving parts stand and repaints the parts that moved since the last frame,
// nothing when nothing moved. Radio mode scrolls its ticker band.

#include "ui/look/WaveformDisplay.h"
#include "ui/look/VisibleInTree.h"

#include "engine/AudioFilePlayer.h"

#include <cmath>

namespace
{
constexpr int blinkTicks = 5;        // 80 ms half period
constexpr float tickerStep = 1.2f;   // 75 pixels a second
// How far the playhead's marks reach either side of its line.
constexpr float playheadReach = 8.0f;
}   // namespace

bool WaveformDisplay::FrameMarks::operator== (const FrameMarks& other) const noexcept
{
    return fileShown == other.fileShown && analysed == other.analysed && warn == other.warn
           && secondsLeft == other.secondsLeft && playheadX == other.playheadX && viewStart == other.viewStart
           && stripPlayX == other.stripPlayX && stripWindowArea == other.stripWindowArea;
}

void WaveformDisplay::resized()
{
    updateDetailView();
    shownMarks = frameMarks();
}

void WaveformDisplay::updateDetailView()
{
    const auto wanted = wantsDetailView();
    if (wanted)
    {
        detailView->setBounds (detailArea().getSmallestIntegerContainer());
        stripView->setBounds (stripBoxArea());
    }
    for (auto* view : { static_cast<juce::Component*> (detailView.get()), static_cast<juce::Component*> (stripView.get()) })
        if (view->isVisible() != wanted)
            view->setVisible (wanted);
}

void WaveformDisplay::repaintStrip (juce::Rectangle<int> area)
{
    // The mark and the window move within the box's inside rows: its outline
    // above and below them, which the window's repaint area reaches, stays as it is.
    const auto top = getHeight() - 30;
    area = area.getIntersection ({ 0, top, getWidth(), 28 });
    if (stripView->isVisible())
        stripView->repaint (area - stripView->getPosition());
    else
        repaint (area);
}

float WaveformDisplay::playheadX() const
{
    if (analysisReady && ! colourBlocks.empty())
        return analysedPlayheadX (viewWindow());
    const auto length = trackLength();
    const auto width = static_cast<float> (getWidth());
    return length > 0.0 ? std::min (width, static_cast<float> (playPosition() / length) * width) : 0.0f;
}

WaveformDisplay::FrameMarks WaveformDisplay::frameMarks() const
{
    FrameMarks marks;
    const auto length = trackLength();
    const auto detail = detailArea();
    if (radioMode || getWidth() <= 19 || getHeight() <= 39 || length <= 0.0 || detail.getWidth() <= 3.0f
        || detail.getHeight() <= 3.0f)
        return marks;
    marks.fileShown = true;
    marks.analysed = analysisReady && ! colourBlocks.empty();
    marks.warn = isNearEnd() && blinkOn;
    const auto position = playPosition();
    if (isNearEnd())
        marks.secondsLeft = static_cast<int> (std::ceil (length - position));
    const auto view = viewWindow();
    marks.viewStart = view.start;
    marks.playheadX = playheadX();
    if (marks.analysed)
    {
        marks.stripPlayX = 4.0f + static_cast<float> (position / length) * static_cast<float> (std::max (1, getWidth() - 8));
        marks.stripWindowArea = stripWindow (view);
    }
    return marks;
}

void WaveformDisplay::repaintChanges (const FrameMarks& before, const FrameMarks& now)
{
    if (before.fileShown != now.fileShown || before.analysed != now.analysed || before.warn != now.warn)
    {
        repaint();   // a new face, or the red frame blinks
        return;
    }
    if (! now.fileShown)
        return;
    const auto h = static_cast<float> (getHeight());
    if (now.secondsLeft != before.secondsLeft)
        repaint (remainingTimeArea());
    if (now.playheadX != before.playheadX)
    {
        for (const auto x : { before.playheadX, now.playheadX })
            repaint (juce::Rectangle<float> (x - playheadReach, 0.0f, 2.0f * playheadReach + 2.0f, h).getSmallestIntegerContainer());
    }
    // The detail moves with the view and its played part ends at the playhead:
    // while the view stands still (a track's first seconds) only the columns
    // the playhead passed change sides.
    const auto detail = detailArea();
    if (now.viewStart != before.viewStart)
    {
        repaint (detail.getSmallestIntegerContainer());
    }
    else if (now.playheadX != before.playheadX)
    {
        const auto from = std::min (before.playheadX, now.playheadX), to = std::max (before.playheadX, now.playheadX);
        repaint (juce::Rectangle<float> (from - 1.0f, detail.getY(), to - from + 3.0f, detail.getHeight())
                     .getIntersection (detail)
                     .getSmallestIntegerContainer());
    }
    if (! now.analysed || (now.stripPlayX == before.stripPlayX && now.stripWindowArea == before.stripWindowArea))
        return;
    // The strip's mark, its played part and the bars that changed sides lie between
    // the old and the new mark; the window box moves beside them.
    const auto top = h - 30.0f;
    const auto from = std::min (before.stripPlayX, now.stripPlayX), to = std::max (before.stripPlayX, now.stripPlayX);
    repaintStrip (juce::Rectangle<float> (from - 1.0f, top, to - from + 3.0f, 28.0f).getSmallestIntegerContainer());
    for (const auto& window : { before.stripWindowArea, now.stripWindowArea })
        repaintStrip (window.expanded (1.0f).getSmallestIntegerContainer());
}

void WaveformDisplay::timerCallback()
{
    if (! isVisibleInTree (*this))
        return;   // hidden: nothing to follow until it shows
    if (radioMode)
    {
        tickerOffset += tickerStep;
        if (tickerOffset > 1.0e6f)
            tickerOffset = 0.0f;
        const auto detail = detailArea();
        repaint (juce::Rectangle<float> (detail.getX(), 6.0f, detail.getWidth(), 32.0f).getSmallestIntegerContainer());
        return;
    }
    if (transport == nullptr)
        return;
    if (isNearEnd())
    {
        if (++blinkCount >= blinkTicks)
        {
            blinkCount = 0;
            blinkOn = ! blinkOn;
        }
    }
    else
    {
        blinkCount = 0;
        blinkOn = false;
    }
    updateDetailView();
    const auto marks = frameMarks();
    if (marks != shownMarks)
        repaintChanges (shownMarks, marks);
    shownMarks = marks;
}
