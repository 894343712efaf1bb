/*
 * Keeps the display's state and does the arithmetic between track time and pixels. A new path
 * drops the old colours and starts an analysis job, whose result comes back through deliver and is
 * taken while its request number is still the current one. New colours, a new path and a growing
 * thumbnail each discard the cached columns, bring the child views up to date and repaint.
 * Position and length are read afresh from the player and the thumbnail, and the view window is
 * worked out from them on demand.
 */
#include "ui/look/WaveformDisplay.h"

#include "engine/AudioFilePlayer.h"
#include "engine/AudioFormats.h"
#include "ui/look/BinaryResources.h"
#include "platform/PathBytes.h"

#include <cmath>

namespace
{
constexpr int frameMs = 16;
constexpr double nearEndSeconds = 25.0;
constexpr int stripReach = 32;   // the strip's gestures start this far above the bottom
}   // namespace

WaveformDisplay::WaveformDisplay (juce::AudioThumbnail* thumbnailToShow, AudioFilePlayer* player)
    : thumbnail (thumbnailToShow), transport (player), detailView (std::make_unique<AreaView> (*this, &WaveformDisplay::paintDetail)),
      stripView (std::make_unique<AreaView> (*this, &WaveformDisplay::paintStripBox))
{
    // Both views start hidden; updateDetailView decides when they can stand over their areas.
    addChildComponent (*detailView);
    addChildComponent (*stripView);
    if (thumbnail != nullptr)
        thumbnail->addChangeListener (this);
    emblem = juce::ImageFileFormat::loadFrom (BinaryResources::emblemPng, static_cast<size_t> (BinaryResources::emblemPngSize));
    startTimer (frameMs);
}

WaveformDisplay::~WaveformDisplay()
{
    // Raised before the members go, because colourJob's destructor waits for its job.
    cancelRunningJob();
    if (thumbnail != nullptr)
        thumbnail->removeChangeListener (this);
    stopTimer();
}

void WaveformDisplay::setRadioInfo (bool radio, const juce::String& text, const juce::String& page,
                                    const juce::String& ticker, const juce::String& stationName)
{
    radioMode = radio;
    radioText = text;
    supportPage = page;
    tickerText = ticker;
    if (stationName.isNotEmpty())
        radioStationName = stationName;
    updateDetailView();
    repaint();
}

void WaveformDisplay::setLive (bool isLive)
{
    if (live == isLive)
        return;
    live = isLive;
    repaint();
}

void WaveformDisplay::cancelRunningJob()
{
    // Each job gets a flag of its own, so raising this one cannot stop a later job.
    if (jobCancelled != nullptr)
        jobCancelled->store (true);
    jobCancelled.reset();
}

void WaveformDisplay::startColourAnalysis (const juce::String& path, juce::AudioFormatManager& formats)
{
    colourBlocks.clear();
    analysisReady = false;
    invalidateCache();
    updateDetailView();
    repaint();
    // Counted up before the early returns below: a result already queued for the previous file is
    // then refused even when the new path is empty or cannot be read.
    const auto request = ++analysisRequest;
    cancelRunningJob();

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    auto reader = openAudioFileReader (formats, fileAtPath (path));
    if (reader == nullptr)
        return;
    jobCancelled = std::make_shared<std::atomic<bool>> (false);
    // The display may be deleted before the result arrives; the safe pointer is then null and the
    // result is dropped.
    colourJob.start (std::move (reader), request, jobCancelled,
                     [safe = juce::Component::SafePointer<WaveformDisplay> (this)] (ColourAnalysisResult result) {
                         if (auto* display = safe.getComponent())
                             display->deliver (std::move (result));
                     });
}

void WaveformDisplay::deliver (ColourAnalysisResult result)
{
    if (result.request != analysisRequest)
        return;
    // Blocks and their rate belong together: measureColumn finds a column's block at
    // blocksPerSecond times its time.
    colourBlocks = std::move (result.blocks);
    blocksPerSecond = result.blocksPerSecond;
    analysisReady = true;
    invalidateCache();
    updateDetailView();
    repaint();
}

void WaveformDisplay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Without this, scrolling would keep columns measured before the thumbnail grew.
    invalidateCache();
    updateDetailView();
    repaint();
}

juce::String WaveformDisplay::getShownTicker() const
{
    if (tickerText.isNotEmpty())
        return tickerText;
    return ">>  You are listening to " + radioText + "  --  24/7 Live          ";
}

double WaveformDisplay::trackLength() const
{
    const auto length = thumbnail != nullptr ? thumbnail->getTotalLength() : 0.0;
    // A missing thumbnail, a NaN or a negative length becomes 0, which timeAt takes as no track.
    return std::isfinite (length) && length > 0.0 ? length : 0.0;
}

double WaveformDisplay::playPosition() const
{
    const auto position = transport != nullptr ? transport->getPositionSeconds() : 0.0;
    return std::isfinite (position) ? position : 0.0;
}

bool WaveformDisplay::isNearEnd() const
{
    if (transport == nullptr || ! transport->isPlaying())
        return false;
    const auto left = trackLength() - playPosition();
    return left > 0.0 && left <= nearEndSeconds;
}

// Centred on the play position, then shifted back inside the track. With a 7 s zoom and a 100 s
// track, position 50 gives 46.5 to 53.5, position 2 gives 0 to 7, and position 99 gives 93 to 100.
WaveformDisplay::ViewWindow WaveformDisplay::viewWindow() const
{
    const auto length = trackLength();
    const auto position = playPosition();
    ViewWindow view;
    view.start = position - zoomSeconds / 2.0;
    view.end = view.start + zoomSeconds;
    if (view.start < 0.0)
    {
        view.end -= view.start;
        view.start = 0.0;
    }
    if (view.end > length)
    {
        view.start -= view.end - length;
        view.end = length;
    }
    // A track shorter than the zoom was pushed below 0 by the shift above: 5 s of track ends up as
    // 0 to 5.
    view.start = std::max (0.0, view.start);
    // The floor keeps divisions by the span valid when there is no track.
    view.span = std::max (0.1, view.end - view.start);
    return view;
}

float WaveformDisplay::analysedPlayheadX (const ViewWindow& view) const
{
    // At 708 pixels wide the detail is 700: position 2 in a view of 0 to 7 stands at x = 204.
    return 4.0f + static_cast<float> ((playPosition() - view.start) / view.span) * detailArea().getWidth();
}

juce::Rectangle<float> WaveformDisplay::detailArea() const
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto width = w < 9 ? 0 : w - 8;
    const auto height = std::max (0, (h < 13 ? 0 : h - 12) - 32);
    return { 4.0f, 6.0f, static_cast<float> (width), static_cast<float> (height) };
}

bool WaveformDisplay::tooSmallForGestures() const noexcept
{
    // The pointer-time formula divides by the width less 8: below the drawing
    // minimum a gesture could produce a time outside the track.
    return getWidth() <= 19 || getHeight() <= 39;
}

double WaveformDisplay::timeAt (float x, float y) const
{
    const auto length = trackLength();
    if (length <= 0.0)
        return 0.0;
    const auto w = static_cast<double> (getWidth());
    double t = 0.0;
    if (analysisReady && y >= static_cast<float> (getHeight() - stripReach))
    {
        t = length * juce::jlimit (0.0, 1.0, (x - 4.0) / (w - 8.0));
    }
    else if (analysisReady)
    {
        const auto view = viewWindow();
        t = view.start + x / w * (view.end - view.start);
    }
    else
    {
        t = x / w * length;
    }
    // A drag beyond the edges lands on the track's start or end.
    return std::isfinite (t) ? juce::jlimit (0.0, length, t) : 0.0;
}

void WaveformDisplay::seekTo (float x, float y)
{
    if (onSeek)
        onSeek (timeAt (x, y));
    repaint();
}
