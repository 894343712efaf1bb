#pragma once

#include "engine/StationTable.h"
#include "ui/look/WaveformColourAnalysis.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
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
// Message thread only; the analysis job keeps its own reader and results until
// it hands them over through the message queue.
class WaveformDisplay : public juce::Component, public juce::ChangeListener, private juce::Timer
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

    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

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

    void timerCallback() override;
    void deliver (ColourAnalysisResult result);
    void cancelRunningJob();
    bool tooSmallForGestures() const noexcept;
    double trackLength() const;
    double playPosition() const;
    bool isNearEnd() const;
    ViewWindow viewWindow() const;
    juce::Rectangle<float> detailArea() const;
    double timeAt (float x, float y) const;
    void seekTo (float x, float y);
    void startSpin (float dx);
    // Calls onSpinStop once the high-resolution clock reaches `dueMs`.
    void endSpinAt (double dueMs);

    // Painting (WaveformDisplayPaint.cpp, WaveformDisplayCache.cpp, WaveformDisplayRadio.cpp).
    void paintFileMode (juce::Graphics& g);
    void paintBackgroundAndGrid (juce::Graphics& g, juce::Rectangle<float> detail);
    void paintEmptyDeck (juce::Graphics& g);
    void paintFrame (juce::Graphics& g, bool warn);
    void paintAnalysedDetail (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view, float playheadX);
    void paintOverviewStrip (juce::Graphics& g, const ViewWindow& view);
    void paintPlainWaveform (juce::Graphics& g, juce::Rectangle<float> detail, float playheadX);
    void paintPlayhead (juce::Graphics& g, float x, juce::Rectangle<float> detail);
    void paintRemainingTime (juce::Graphics& g);
    void paintRadioMode (juce::Graphics& g);
    void paintTicker (juce::Graphics& g, juce::Rectangle<float> band);
    void paintRadioText (juce::Graphics& g, juce::Rectangle<float> detail);
    void paintSupportButton (juce::Graphics& g);
    bool cacheNeedsRender (juce::Rectangle<float> detail, const ViewWindow& view) const;
    void renderCache (juce::Rectangle<float> detail, const ViewWindow& view);
    void measureColumns (double length);
    void drawCacheColumns();
    void invalidateCache() noexcept { cacheStart = cacheEnd = -1.0; }

    juce::AudioThumbnail* thumbnail = nullptr;
    AudioFilePlayer* transport = nullptr;
    std::vector<ColourBlock> colourBlocks;
    int blocksPerSecond = 0;
    bool analysisReady = false;
    int analysisRequest = 0;
    std::shared_ptr<std::atomic<bool>> jobCancelled;
    ColourAnalysisJob colourJob;   // the destructor cancels its job, then this waits for it

    juce::Image cacheImage;
    bool cacheMono = false;
    juce::uint32 cacheMonoColour = 0;
    double cacheStart = -1.0, cacheEnd = -1.0;
    int cacheWidth = 0, cacheHeight = 0;
    std::vector<ColourBlock> columns, smoothedColumns;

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
    double lastPosition = -1.0;
    juce::Image emblem;
    StationTable stations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
