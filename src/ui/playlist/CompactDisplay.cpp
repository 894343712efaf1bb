/*
 * Turns the state of deck 1 or the radio into a small screen and level meter. Each tick, refresh
 * copies texts, progress and level into fields; repaintChanged then compares what those fields
 * would look like with what was last requested, and asks the player to repaint only the screen or
 * meter that differs. The paint methods draw from the same fields, though play state, station name
 * and stream health are read again as they paint. Layout must come before painting, and painting
 * before seeking, because the progress bar's bounds are set while the texts are drawn.
 */
#include "ui/playlist/CompactDisplay.h"

#include "engine/AudioFilePlayer.h"
#include "engine/RadioStreamer.h"
#include "platform/PathBytes.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"
#include "ui/main/MinutesSeconds.h"
#include "ui/playlist/CompactPlayerPainters.h"

#include <cmath>

using juce::Colour;

namespace
{
constexpr double dropHighlightMs = 1500.0;
// Pixels added to the scroll offset at each refresh, so the title's speed follows the tick rate.
constexpr float marqueeStep = 0.85f;

// NaN and infinity become the fallback, so a bad level from the engine never reaches the LED count
// or the meter's painting.
float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }
}   // namespace

CompactDisplay::CompactDisplay (const AudioFilePlayer& d, DeckTransport& t, const RadioStreamer& r,
                                const std::atomic<float>& level1, juce::Component& p)
    : deck (d), transport (t), radio (r), radioLevel (level1), player (p)
{
}

void CompactDisplay::layOut (juce::Rectangle<int> row)
{
    // Everything is cut from the right and the screen keeps the rest: a row 300 wide loses 4 + 22
    // + 8 and leaves a screen of 266.
    row.removeFromRight (4);
    meterArea = row.removeFromRight (22).withTrimmedTop (5).withTrimmedBottom (3);
    row.removeFromRight (8);
    area = row;
}

//==============================================================================
void CompactDisplay::refresh (bool radioOn, const juce::String& notice)
{
    radioShown = radioOn;
    if (radioShown)
        refreshRadioTexts();
    else
        refreshFileTexts();
    // The notice's text stays with the player after its deadline; only while
    // it shows does it stand over the texts.
    if (notice.isNotEmpty())
    {
        // This comes after the radio or file texts so that it replaces them; the first refresh
        // without a notice brings them back.
        setTitle (notice);
        subtitleText = "RADIO  -  SWITCHING STATION";
    }
    // A stopped file's title holds its offset, and scrolling goes on from there when play resumes
    // unless the title has changed.
    if (titleText.isNotEmpty() && (radioShown || transport.isPlaying() || notice.isNotEmpty()))
        scrollOffset += marqueeStep;
}

void CompactDisplay::repaintChanged()
{
    if (const auto look = currentLook(); look != shownLook)
    {
        shownLook = look;
        player.repaint (area.expanded (2));
    }
    // The level is compared as lit LEDs, so a change too small to alter them costs no repaint.
    if (const auto lit = CompactPlayerPainters::litLeds (level); lit != shownLitLeds)
    {
        shownLitLeds = lit;
        player.repaint (meterArea);
    }
}

// Anything the screen paints that can change must be in this snapshot, or a change to it alone
// would not be repainted. Scroll and progress are reduced to whole pixels: with a bar 246 wide,
// progress 0.5 and 0.501 both give 123 and count as equal.
CompactDisplay::Look CompactDisplay::currentLook() const
{
    Look look;
    look.radio = radioShown;
    look.plays = ! radioShown && transport.isPlaying();
    look.drop = dropHighlight;
    if (radioShown)
    {
        const auto health = radio.health();
        // The same test decides the LIVE badge in paintTexts; if the two differed, the badge could
        // appear or go without a repaint.
        look.live = health.connected && health.buffered;
        look.station = radio.getStationName();
    }
    // The 20 taken from the width is the 10 pixel margin on each side in paintTexts; the two must
    // agree.
    look.titleShift = CompactPlayerPainters::marqueeShift (titleText, area.getWidth() - 20, scrollOffset);
    look.progressPixels = juce::roundToInt (progress * float (area.getWidth() - 20));
    look.title = titleText;
    look.subtitle = subtitleText;
    look.time = timeText;
    return look;
}

void CompactDisplay::setTitle (const juce::String& title)
{
    // Called at every tick, so an unchanged title must return early or the scroll would restart
    // each time.
    if (title == titleText)
        return;
    titleText = title;
    scrollOffset = 0.0f;
}

void CompactDisplay::refreshRadioTexts()
{
    const auto station = radio.getStationName();
    const auto streamTitle = radio.getDisplayText();
    setTitle (streamTitle.isNotEmpty() ? streamTitle : station);
    subtitleText = "ON AIR  -  " + station;
    timeText.clear();
    progress = 0.0f;
    level = finiteOr (radioLevel.load(), 0.0f);
}

void CompactDisplay::refreshFileTexts()
{
    const auto path = deck.getCurrentPath();
    // An empty or relative path gives an empty File, which does not exist, so the title falls back
    // to "Ready" or "No file loaded".
    const auto file = juce::File::isAbsolutePath (path) ? fileAtPath (path) : juce::File();
    const bool exists = path.isNotEmpty() && file.existsAsFile();
    if (exists)
        setTitle (readableFileName (path, true));
    else
        setTitle (transport.loaded() ? "Ready" : "No file loaded");

    const double length = deck.getLengthSeconds(), position = deck.getPositionSeconds();
    // Also keeps the division below away from a zero length.
    if (length > 0.1)
    {
        // While a seek is in progress the bar keeps the share seekTo gave it; the time text still
        // follows the deck. Otherwise 30 s of 120 s gives 0.25.
        if (! seeking)
            progress = static_cast<float> (juce::jlimit (0.0, 1.0, position / length));
        timeText = formatMinutesSeconds (position) + " / " + formatMinutesSeconds (length);
    }
    else
    {
        progress = 0.0f;
        timeText.clear();
    }
    subtitleText = exists ? readableFileName (folderOf (path).getFullPathName()) : juce::String();
    level = finiteOr (deck.peakLevel.load(), 0.0f);
}

//==============================================================================
void CompactDisplay::dragEntered (double nowMs)
{
    dragMoved (nowMs);
    player.repaint (area.expanded (3));
}

void CompactDisplay::dragMoved (double nowMs)
{
    // Set on moves as well, so a drag that rests until its highlight expires lights it again when
    // it moves on; repaintChanged then sees the difference.
    dropHighlight = true;
    lastDragTime = nowMs;
}

void CompactDisplay::dragEnded()
{
    dropHighlight = false;
    player.repaint (area.expanded (3));
}

void CompactDisplay::endStaleDrag (double nowMs)
{
    // Clears a highlight whose drag stopped reporting. With the last move at 1000 ms, it goes at
    // the first check after 2500 ms, on the same clock.
    if (dropHighlight && nowMs - lastDragTime > dropHighlightMs)
        dragEnded();
}

void CompactDisplay::seekTo (int x)
{
    // The bar has no width until the screen has been painted, and the share below divides by it.
    if (progressArea.getWidth() < 1)
        return;
    // With the bar at 20 and 246 wide, a press at 143 gives 123 / 246 = 0.5; presses beyond either
    // end are held to 0 or 1.
    const auto f = juce::jlimit (0.0f, 1.0f, static_cast<float> (x - progressArea.getX()) / static_cast<float> (progressArea.getWidth()));
    if (! transport.seekToShare (f))
        return;
    // Only an accepted seek moves the bar, and it does so without waiting for the deck's position.
    progress = f;
}

//==============================================================================
void CompactDisplay::paintScreen (juce::Graphics& g)
{
    if (area.isEmpty())
        return;
    const auto d = area.toFloat();
    g.setColour (Colour (0xff020604));
    g.fillRoundedRectangle (d, 5.0f);
    g.setColour (juce::Colours::black.withAlpha (0.1f));
    for (float y = d.getY() + 1.5f; y < d.getBottom(); y += 2.0f)
        g.fillRect (area.getX() + 2, int (y), area.getWidth() - 4, 1);

    g.setColour (Colour (0xff00aa22).withAlpha (radioShown ? 0.55f : 0.28f));
    g.drawRoundedRectangle (d.reduced (0.5f), 5.0f, 1.0f);
    const auto green = Palette::colour (Palette::green);
    if (dropHighlight)
    {
        g.setColour (green.withAlpha (0.9f));
        g.drawRoundedRectangle (d.reduced (1.0f), 5.0f, 2.0f);
        g.setColour (green);
        g.setFont (makeMonoFont (11.0f, true));
        g.drawText ("DROP TO LOAD", area, juce::Justification::centred, false);
    }
    g.setColour (green.withAlpha (0.06f));
    g.drawRoundedRectangle (d.reduced (2.0f), 4.0f, 1.0f);
    paintTexts (g, area);
}

void CompactDisplay::paintTexts (juce::Graphics& g, juce::Rectangle<int> d)
{
    // The theme's green, lightened where it is too deep for thin type on the dark screen.
    const auto green = readableOn (Palette::colour (Palette::green), Colour (0xff020604), thinTypeRatio);
    const int x0 = d.getX() + 10, tw = d.getWidth() - 20;
    // Rows and gaps draw on one height budget from the top down, so a low screen loses its bottom
    // rows first. All of them need 64 plus 14 of margin; at a height of 70 the budget is 56, and
    // the subtitle gets the last 4. The calls to take must therefore stay in painting order.
    int y = d.getY() + 7, budget = d.getHeight() - 14;
    auto take = [&budget] (int wanted) { const int got = juce::jlimit (0, juce::jmax (budget, 0), wanted); budget -= got; return got; };

    const int row1 = take (13);
    int textLeft = x0;
    if (radioShown)
    {
        const int badge = juce::jmin (tw, 32);
        // Only a playing stream is live: not while connecting, retrying or failing over.
        if (const auto health = radio.health(); health.connected && health.buffered)
        {
            g.setColour (Colour (0xffcc2020));
            g.fillRoundedRectangle (float (x0), float (y + 1), float (badge), 11.0f, 2.5f);
            g.setColour (juce::Colours::white);
            g.setFont (makeUiFont (8.5f, true));
            g.drawText ("LIVE", x0, y, badge, 13, juce::Justification::centred, false);
        }
        // The badge's room is kept even when it is not drawn, so the station name does not jump as
        // the stream connects or drops.
        textLeft = x0 + badge + 4;
        g.setColour (green);
        g.setFont (makeMonoFont (9.0f, false));
        g.drawText (radio.getStationName(), textLeft, y, juce::jmax (0, x0 + tw - textLeft), row1,
                    juce::Justification::centredLeft, true);
    }
    else
    {
        const bool plays = transport.isPlaying();
        g.setColour (plays ? green : readableOn (Colour (0xff446644), Colour (0xff020604)));
        g.setFont (makeMonoFont (9.0f, true));
        g.drawText (plays ? "PLAYING" : "STOPPED", x0, y, tw, row1, juce::Justification::centredLeft, false);
    }
    const int afterBadge = radioShown ? x0 + juce::jmin (tw, 32) : x0;
    g.setColour (Colour (0xff55ff77));
    g.setFont (makeMonoFont (12.0f, true));
    g.drawText (timeText, afterBadge, y, juce::jmax (0, x0 + tw - afterBadge), row1, juce::Justification::centredRight, false);
    y += row1 + take (3);

    const int row2 = take (18);
    CompactPlayerPainters::paintMarquee (g, titleText, { x0, y, tw, row2 }, scrollOffset, green);
    y += row2 + take (5);

    const int row3 = take (8);
    // Kept for seekTo, so presses are measured against the bar as it was last painted.
    progressArea = { x0, y, tw, row3 };
    CompactPlayerPainters::paintProgressBar (g, progressArea, progress);
    y += row3 + take (5);

    const int row4 = take (12);
    g.setColour (green);
    g.setFont (makeMonoFont (9.0f, false));
    g.drawText (subtitleText, x0, y, tw, row4, juce::Justification::centredLeft, true);
}

void CompactDisplay::paintMeter (juce::Graphics& g) const
{
    if (meterArea.isEmpty())
        return;
    const auto m = meterArea;
    // The backing reaches beyond meterArea but does not change with the level, so repaintChanged
    // need only repaint meterArea itself.
    const auto back = juce::Rectangle<int> (m.getX() - 3, m.getY() - 2, m.getWidth() + 6, m.getHeight() + 4).toFloat();
    g.setColour (Colour (0xff050605));
    g.fillRoundedRectangle (back, 3.0f);
    g.setColour (Colour (0xff1a2a1a));
    g.drawRoundedRectangle (back.reduced (0.5f), 3.0f, 0.8f);

    // A width of 22 gives 9 for the left column, a gap of 3 and the remaining 10 for the right, so
    // an odd pixel is not lost.
    const int half = (m.getWidth() - 3) / 2;
    g.setColour (readableOn (Colour (0xff2a6a2a), Colour (0xff050605)));
    g.setFont (makeUiFont (6.5f, true));
    g.drawText ("L", m.getX(), m.getY() - 1, half, 7, juce::Justification::centred, false);
    g.drawText ("R", m.getX() + half + 3, m.getY() - 1, half, 7, juce::Justification::centred, false);
    // There is one level for the deck or radio, so both columns light alike.
    CompactPlayerPainters::paintLedColumn (g, { m.getX(), m.getY(), half, m.getHeight() }, level);
    CompactPlayerPainters::paintLedColumn (g, { m.getX() + half + 3, m.getY(), m.getWidth() - half - 3, m.getHeight() }, level);
}
