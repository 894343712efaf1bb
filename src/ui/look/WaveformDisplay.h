#pragma once

#include "platform/FrameClock.h"
#include "engine/StationTable.h"
#include "ui/look/WaveformColourAnalysis.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AudioFilePlayer;

// A deck's picture of its track. File mode: a zoomed, scrolling waveform around
// the play position coloured by the music's bass, middle and treble, over an
// overview strip of the whole track, with a playhead, a blinking warning near the
// end, click and drag to seek, a fast drag left to spin the record back, and the
// wheel to zoom. Empty deck: a faint emblem and a hint. Radio mode: a ticker with
// a LIVE badge while the stream plays, the station or track text and a button to
// the station's page.
// The waveform comes from the deck's thumbnail, the position from its player; the
// colours from an analysis of the file on the display's own thread.
// A playing deck's frames repaint only what moved: the detail view (an opaque
// child, so the panels behind it are not painted again), the playhead when it
// moves, the overview strip's mark and window (over an opaque child of their
// own), the seconds left; a frame where nothing moved repaints nothing.
// Message thread only; the analysis job keeps its own reader and results until
// it hands them over through the message queue.
class WaveformDisplay : public juce::Component, public juce::ChangeListener, private FrameTimer
{
public:
    // Either pointer may be null (nothing to draw, position 0); both must outlive the display.
    WaveformDisplay (juce::AudioThumbnail* thumbnail, AudioFilePlayer* transport);
    ~WaveformDisplay() override;

    std::function<void (double)> onSeek;   // seconds
    std::function<void()> onSpinStart;
    std::function<void()> onSpinStop;

    // The station name is kept when `stationName` is empty.
    void setRadioInfo (bool radio, const juce::String& text, const juce::String& page, const juce::String& ticker,
                       const juce::String& stationName);
    // Whether a stream plays now: the LIVE badge shows only then.
    void setLive (bool live);
    // Drops the current colours and analyses the file; the reader is opened here,
    // with `formats`, and handed to the job.
    void startColourAnalysis (const juce::String& path, juce::AudioFormatManager& formats);
    // The stations whose first page the support button falls back to (the built-in ones by default).
    void setStations (const StationTable& table) { stations = table; }

    // The thumbnail has more of the track: everything is drawn again.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    // The playhead and the seconds left, over the detail view.
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    // What the display shows, for its owner and for tests.
    bool hasAnalysis() const noexcept { return analysisReady; }
    const std::vector<ColourBlock>& getColourBlocks() const noexcept { return colourBlocks; }
    double getZoomSeconds() const noexcept { return zoomSeconds; }
    bool isBlinkOn() const noexcept { return blinkOn; }
    bool isSpinning() const noexcept { return spinning; }
    juce::String getShownTicker() const;
    bool showsRadio() const noexcept { return radioMode; }
    bool showsLive() const noexcept { return radioMode && live; }
    // The status or title line of the radio screen.
    const juce::String& getRadioText() const noexcept { return radioText; }
    juce::Rectangle<int> getSupportButtonArea() const noexcept { return supportButtonArea; }
    // "Support " and the station's name.
    juce::String getSupportButtonText() const;

private:
    struct ViewWindow
    {
        double start = 0.0, end = 0.0, span = 0.1;
    };

    // Where the moving parts of a file-mode frame are: what the timer compares
    // with the last frame to repaint only what moved.
    struct FrameMarks
    {
        bool fileShown = false;   // file mode with a track, big enough to draw
        bool analysed = false;
        bool warn = false;
        int secondsLeft = -1;   // shown near the end; -1: not shown
        float playheadX = 0.0f;
        double viewStart = 0.0, position = 0.0;
        float stripPlayX = 0.0f;
        juce::Rectangle<float> stripWindowArea;

        bool operator== (const FrameMarks& other) const noexcept;
        bool operator!= (const FrameMarks& other) const noexcept { return ! (*this == other); }
    };

    // An opaque child over one area of a file with colours, painting that area
    // alone as the display draws it, so repainting it leaves the panels behind
    // the display alone. Mouse events go through to the display. The detail view
    // (WaveformDisplayDetail.cpp) covers the detail area; the strip view covers the
    // overview strip's box, whose mark and window move a little every frame.
    class AreaView final : public juce::Component
    {
    public:
        using Painter = void (WaveformDisplay::*) (juce::Graphics&);
        AreaView (WaveformDisplay& owner, Painter painterOfArea);
        void paint (juce::Graphics& g) override { (display.*painter) (g); }

    private:
        WaveformDisplay& display;
        Painter painter;
    };

    void timerCallback() override;
    void deliver (ColourAnalysisResult result);
    void cancelRunningJob();
    bool tooSmallForGestures() const noexcept;
    double trackLength() const;
    double playPosition() const;
    bool isNearEnd() const;
    ViewWindow viewWindow() const;
    juce::Rectangle<float> detailArea() const;
    float analysedPlayheadX (const ViewWindow& view) const;
    // Where the playhead stands: in the view with colours, in the whole track without.
    float playheadX() const;
    FrameMarks frameMarks() const;
    // Repaints the parts of the display that differ between two frames.
    void repaintChanges (const FrameMarks& before, const FrameMarks& now);
    bool wantsDetailView() const;
    // Shows the detail and strip views over their areas while they can stand for them.
    void updateDetailView();
    // The overview strip's box, which its view covers.
    juce::Rectangle<int> stripBoxArea() const;
    // Repaints `area` of the strip, through its view while that shows.
    void repaintStrip (juce::Rectangle<int> area);
    double timeAt (float x, float y) const;
    void seekTo (float x, float y);
    void startSpin (float dx);
    // Calls onSpinStop once the high-resolution clock reaches `dueMs`.
    void endSpinAt (double dueMs);

    // Painting (WaveformDisplayPaint.cpp, WaveformDisplayCache.cpp, WaveformDisplayRadio.cpp).
    void paintFileMode (juce::Graphics& g);
    void paintBackground (juce::Graphics& g);
    void paintShade (juce::Graphics& g);
    // The vertical lines stand still while the waveform scrolls: the detail's
    // pictures are laid without them (`verticalLines` false).
    void paintGrid (juce::Graphics& g, juce::Rectangle<float> detail, bool verticalLines = true);
    // Where the grid's vertical line 1..9 runs.
    static int gridLineX (juce::Rectangle<float> detail, int line);
    // The detail view's area (WaveformDisplayDetail.cpp).
    void paintDetail (juce::Graphics& g);
    // The strip view's area, as the display draws it there.
    void paintStripBox (juce::Graphics& g);
    // The detail area as the display draws it behind the playhead, in the display's coordinates.
    void paintDetailLayers (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view, bool warn);
    // What lies under the waveform in the detail area: background, shade, grid and near-end tint.
    void paintDetailGround (juce::Graphics& g, juce::Rectangle<float> detail, bool warn, bool verticalLines);
    // The cache as the played part (dimmed and veiled up to `veilRight`) or as the part to come.
    void layCache (juce::Graphics& g, juce::Rectangle<float> detail, bool played, float veilRight);
    // The detail's pictures (WaveformDisplayDetail.cpp).
    void preparePictures (juce::Rectangle<int> area, juce::Image::PixelFormat format);
    void layStaleColumns (juce::Rectangle<float> detail, bool played, int fromX, int toX);
    void paintColumnsInLayers (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view, float split);
    bool layColumnsByHand (juce::Graphics& g, juce::Rectangle<float> detail, float split);
    bool scrollPictures (int columnsOn);
    void paintEmptyDeck (juce::Graphics& g);
    void paintFrame (juce::Graphics& g, bool warn);
    void paintAnalysedDetail (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view, float playheadX);
    void paintOverviewStrip (juce::Graphics& g, const ViewWindow& view);
    void renderStripBars (int width);
    juce::Rectangle<float> stripWindow (const ViewWindow& view) const;
    void paintPlainWaveform (juce::Graphics& g, juce::Rectangle<float> detail, float playheadX);
    void paintPlayhead (juce::Graphics& g, float x, juce::Rectangle<float> detail);
    void paintRemainingTime (juce::Graphics& g);
    juce::Rectangle<int> remainingTimeArea() const;
    void paintRadioMode (juce::Graphics& g);
    void paintTicker (juce::Graphics& g, juce::Rectangle<float> band);
    void paintRadioText (juce::Graphics& g, juce::Rectangle<float> detail);
    void paintSupportButton (juce::Graphics& g);
    // The detail cache (WaveformDisplayCache.cpp).
    void updateCache (juce::Rectangle<float> detail, const ViewWindow& view);
    void renderCache (juce::Rectangle<float> detail, const ViewWindow& view);
    void scrollCache (int columnsOn);
    void slideCache (int columnsOn);
    ColourBlock measureColumn (int index, double length) const;
    void smoothColumns();
    ColourBlock smoothedColumn (int c) const;
    float columnGain() const;
    void drawCacheColumns();
    void drawCacheColumn (const juce::Image::BitmapData& pixels, int column);
    void invalidateCache() noexcept
    {
        cacheStart = -1.0;
        stripBarsWidth = 0;
    }

    juce::AudioThumbnail* thumbnail = nullptr;
    AudioFilePlayer* transport = nullptr;
    std::vector<ColourBlock> colourBlocks;
    int blocksPerSecond = 0;
    bool analysisReady = false;
    int analysisRequest = 0;
    std::shared_ptr<std::atomic<bool>> jobCancelled;
    ColourAnalysisJob colourJob;   // the destructor cancels its job, then this waits for it

    // The coloured waveform of the view window, one column per pixel on a grid
    // of columns fixed in time: column c shows grid column cacheShift + c, which
    // starts at cacheStart + (cacheShift + c) * cacheSpan / cacheWidth, and stands
    // at x = cacheOrigin + c of the picture, twice the view's width. While the view
    // moves the origin moves and only the columns that changed are drawn.
    juce::Image cacheImage;
    juce::uint64 cacheAppearance = 0;
    double cacheStart = -1.0, cacheSpan = 0.0;
    juce::int64 cacheShift = 0;
    int cacheWidth = 0, cacheHeight = 0, cacheOrigin = 0;
    float cacheGain = 1.0f;
    std::vector<ColourBlock> columns, smoothedColumns;
    std::vector<int> changedColumns;
    // Which drawing each column of the cache holds: a new number whenever it is drawn.
    std::vector<juce::uint32> columnDrawings;
    juce::uint32 lastDrawing = 0;

    // The detail view's pictures: the cache laid over the ground of the detail
    // area without its vertical grid lines, once as the played part and once as
    // the part to come, opaque and in the target's pixel format, so a frame
    // copies them instead of filling the ground and blending the cache over it. They
    // hold the view's columns where the cache's picture does, slide with it, and a
    // column is laid again when the cache drew it anew; the columns whose look
    // differs from a copy (the left edge, the one under the playhead and the grid
    // lines) are drawn in layers each frame.
    // groundPicture holds the ground with its grid for those columns, plainGround
    // the ground without the vertical lines, under the columns laid in the pictures.
    // playedLaid[c], comingLaid[c]: the drawing of column c each picture holds (0: none).
    juce::Image playedPicture, comingPicture, groundPicture, plainGround, layerScratch;
    std::vector<juce::uint32> playedLaid, comingLaid;
    juce::Rectangle<int> picturesArea, picturesBounds;
    juce::uint64 picturesAppearance = 0;
    juce::RectangleList<int> layRuns, layeredColumns;
    std::vector<std::pair<int, int>> staleRuns;   // columns [first, second) of a picture to lay

    // The overview strip's bars, kept until the track, its colours, the width or
    // the look change.
    struct StripBar
    {
        float halfHeight = 0.0f;
        juce::Colour played, unplayed;
    };
    std::vector<StripBar> stripBars;
    int stripBarsWidth = 0;
    juce::uint64 stripAppearance = 0;

    std::unique_ptr<AreaView> detailView, stripView;
    FrameMarks shownMarks;

    double zoomSeconds = 7.0;
    bool blinkOn = false;
    int blinkCount = 0;
    float downX = 0.0f, downY = 0.0f;
    bool spinning = false;
    bool dragged = false;

    bool radioMode = false;
    bool live = false;
    juce::String radioText, radioStationName, supportPage, tickerText;
    juce::Rectangle<int> supportButtonArea;
    float tickerOffset = 0.0f;
    juce::Image emblem;
    StationTable stations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
