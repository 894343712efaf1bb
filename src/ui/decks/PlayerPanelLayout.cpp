// The deck panel's geometry, top to bottom, in whole pixels: the pure layout,
// which PlayerPanel::resized applies (PlayerPanelResized.cpp).
#include "ui/decks/PlayerPanelLayout.h"

#include "ui/look/SharedPainters.h"

namespace PlayerPanelLayout
{
namespace
{
using Rect = juce::Rectangle<int>;

constexpr int margin = 6, topRowHeight = 28, rightColumnWidth = 52, pitchColumnWidth = 30;
// stackHeight is a title and a knob together: the knob starts 24 below the title's top, and 24 +
// 84 = 108.
constexpr int knobWidth = 70, knobHeight = 84, stackHeight = 108, titleHeight = 20;

// Takes up to n pixels off one side of r (never more than r has, never below 0).
Rect takeLeft (Rect& r, int n) { return r.removeFromLeft (juce::jmax (0, n)); }
Rect takeRight (Rect& r, int n) { return r.removeFromRight (juce::jmax (0, n)); }
Rect takeTop (Rect& r, int n) { return r.removeFromTop (juce::jmax (0, n)); }

// A negative size becomes zero while x and y stay as computed, so callers can subtract freely on a
// narrow panel.
Rect box (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }

// What the whole layout is measured from.
struct Frame
{
    int innerWidth = 0, innerHeight = 0, rowHeight = 0;
    int mainWidth0 = 0, rightX = 0, rightWidth = 0;   // MW0, RX, RW
    int bodyY = 0, bodyHeight = 0;                    // BY, BH
    int mainWidth = 0;                                // MW
    Rect pitchColumn;
    int bodyBottom() const { return bodyY + bodyHeight; }
};

// Each part is cut from what the one before left, so in a low panel the top row wins over the gap
// and the body. A 1000 x 400 panel gives innerWidth 988, mainWidth0 936, rightX 942, bodyY 38,
// bodyHeight 356 and mainWidth 894, which is 936 less the pitch column's 30 and a margin on either
// side of it.
Frame measure (const Input& in)
{
    Frame f;
    f.innerWidth = in.width - 2 * margin;
    f.innerHeight = in.height - 2 * margin;
    f.rowHeight = juce::jmin (f.innerHeight, topRowHeight);
    f.rightWidth = juce::jmin (f.innerWidth, rightColumnWidth);
    f.mainWidth0 = f.innerWidth - f.rightWidth;
    f.rightX = margin + f.mainWidth0;
    const auto gap = juce::jmin (f.innerHeight - f.rowHeight, 4);
    f.bodyY = margin + f.rowHeight + gap;
    f.bodyHeight = f.innerHeight - f.rowHeight - gap;

    Rect region (margin, f.bodyY, f.mainWidth0, f.bodyHeight);
    takeRight (region, margin);
    f.pitchColumn = takeRight (region, pitchColumnWidth);
    takeRight (region, margin);
    f.mainWidth = region.getWidth();
    return f;
}

void layOutTopAndRightColumn (const Frame& f, Result& r)
{
    r.loadButton = box (margin, margin, 52, f.rowHeight - 2);
    r.clearButton = box (62, margin, 52, f.rowHeight - 2);
    r.fileNameLabel = box (margin, margin, f.innerWidth, f.rowHeight);
    r.pitchColumnArea = box (f.pitchColumn.getX(), f.bodyY - 8, f.pitchColumn.getWidth(), juce::jmax (f.bodyHeight + 8, 80));

    const auto rx = f.rightX, rw = f.rightWidth, by = f.bodyY, bb = f.bodyBottom();
    r.masterArea = box (rx, by, rw, 28);
    r.meterArea = box (rx, by + 32, rw, f.bodyHeight - 32);
    const auto k = juce::jmax (0, juce::jmin (rw - 8, 44));
    // The volume block is measured up from the body's bottom and the meter fills the space above
    // it, ending 6 before the title. With bodyY 38, bottom 394 and k 44 the meter runs from 74 to
    // 313 and the title starts at 319. In a low body the meter still keeps 20 pixels.
    r.vuMeter = box (rx + 2, by + 36, rw - 4, juce::jmax (bb - k - by - 73, 20));
    r.volumeTitle = box (rx, bb - k - 31, rw, 12);
    r.volumeSlider = box (rx + (rw - k) / 2, bb - k - 18, k, k);
    r.volumeValue = box (rx, bb - 16, rw, 12);
}

// The transport row under the waveform; returns the y where the band ends.
int layOutTransport (const Input& in, const Frame& f, Result& r)
{
    const auto bh = f.bodyHeight, mw = f.mainWidth;
    // A tall body leaves 184 pixels under the waveform: 10 of gap, 28 of transport row and 146 for
    // the effects. A bodyHeight of 356 gives 172; from 204 down the waveform stays at 20, or takes
    // the whole body if that is lower.
    const auto waveH = juce::jmax (0, juce::jmin (bh, juce::jmax (bh - 164, 40) - 20));
    r.waveform = box (margin, f.bodyY, mw, waveH);

    Rect below (margin, f.bodyY + waveH, mw, bh - waveH);
    takeTop (below, 2);
    takeTop (below, 8);
    const auto ty = below.getY();
    const auto transportH = juce::jmin (below.getHeight(), 28);
    r.transportRowArea = box (12, ty + 3, mw < 13 ? 0 : mw - 12, transportH - 6);
    const auto e = r.transportRowArea.getHeight(), ry = r.transportRowArea.getY();

    // The right end is served first, so on a narrow panel the trim group keeps its width longest
    // and the buttons cut from the left afterwards shrink, down to nothing.
    Rect row (12, ry, juce::jmax (0, mw - 12), e);
    takeRight (row, 18);
    // 93 is the title's 32, gaps of 2 and 3 and a readout of 56; the square knob adds the row's
    // height e.
    auto trim = takeRight (row, e + 93);
    r.transportDividerX[2] = trim.getX();
    takeRight (row, 6);
    r.trimTitle = takeLeft (trim, 32);
    takeLeft (trim, 2);
    r.trimKnob = takeLeft (trim, e);
    takeLeft (trim, 3);
    r.trimValue = trim;

    // Without CUE its rectangle stays empty and divider 1 keeps its 0, which stands for no
    // divider.
    if (in.twoDeckLayout)
    {
        r.cueButton = takeRight (row, 44);
        r.transportDividerX[1] = r.cueButton.getX() - 6;
        takeRight (row, 6);
        takeRight (row, 11);
    }
    r.playButton = takeLeft (row, 40);
    takeLeft (row, 4);
    r.restartButton = takeLeft (row, 28);
    takeLeft (row, 4);
    r.nextButton = takeLeft (row, 28);
    takeLeft (row, 4);
    const auto rewind = takeLeft (row, 88);
    r.rewindButton = box (rewind.getX(), ry - 2, rewind.getWidth(), e + 4);
    r.transportDividerX[0] = rewind.getRight() + juce::jmin (row.getWidth(), 11);
    return ty + transportH;
}

// One column of the effects row: its title, its 70 x 84 knob and its bottom button.
struct Column
{
    Rect area;
    int stackY = 0, bottom = 0;

    // Centred even in a column narrower than the knob: at 58 wide the offset is -6, so the knob
    // reaches 6 pixels out on both sides.
    Rect knob() const { return { area.getX() + (area.getWidth() - knobWidth) / 2, stackY + 24, knobWidth, knobHeight }; }
    Rect title (int w) const { return box (area.getX() + (area.getWidth() - w) / 2, stackY, w, titleHeight); }
    Rect bottomButton (int w) const { return box (area.getX() + (area.getWidth() - w) / 2, bottom - 24, w, titleHeight); }
};

void layOutKnobColumns (const Input& in, const Column& delaySend, const Column& delay, const Column& reverb,
                        const std::optional<Column>& phaser, Result& r)
{
    const auto m = delaySend.area.getWidth();
    const auto sendW = juce::jmax (0, juce::jmin (in.delaySendWidth, m - 6));
    // These two positions count on the first column starting at the margin. With m 73 and sendW 50
    // the button starts at 19 / 2 + 8 = 17, the same as 6 + 23 / 2.
    r.delaySendButton = box ((m - sendW - 4) / 2 + 8, delaySend.stackY, sendW, titleHeight);
    r.delaySendKnob = { (m - knobWidth) / 2 + 6, delaySend.stackY + 24, knobWidth, knobHeight };

    const auto cw = delay.area.getWidth();
    r.delayTitle = delay.title (in.delayTitleWidth);
    r.delayKnob = delay.knob();
    r.dubItButton = delay.bottomButton (juce::jmin (in.dubItWidth + 16, cw - 2));

    r.reverbSendButton = reverb.title (juce::jmin (in.reverbSendWidth, reverb.area.getWidth() - 6));
    r.reverbSendKnob = reverb.knob();
    r.throwButton = reverb.bottomButton (juce::jmin (in.throwWidth + 16, reverb.area.getWidth() - 2));

    if (phaser.has_value() && phaser->area.getWidth() >= 11)
    {
        const auto pw = phaser->area.getWidth();
        r.phaserButton = phaser->title (juce::jmin (in.phaserWidth, pw - 6));
        r.phaserKnob = phaser->knob();
        r.phaseButton = phaser->bottomButton (juce::jmin (in.phaseWidth + 16, pw - 2));
    }
}

void layOutFilter (const Input& in, Rect column, Result& r)
{
    const auto s = column.getX(), u = column.getWidth(), fy = column.getY(), fb = column.getBottom();
    const auto y = fy + juce::jmax ((column.getHeight() - stackHeight) / 2, 0);
    const auto stepW = (int) (0.9 * juce::jmin ((int) (0.6 * u), in.stepWidth + 18));
    const auto onW = (int) (0.9 * juce::jmin ((int) (0.36 * u), in.onWidth + 6));
    const auto pairX = s + (u - juce::jmin (u - 2, stepW + onW + 3)) / 2;
    r.filterOnButton = box (pairX, y - 1, onW, titleHeight);
    r.stepButton = box (pairX + onW + 3, y - 1, stepW, titleHeight);

    // The right 40 pixels are kept for Q. A column of 110 offers the knob only 66, so the lower
    // limit decides: it is 70 wide and starts at the column's left edge.
    const auto kf = juce::jlimit (70, 110, juce::jmin (fb - y - 40, u - 44));
    r.filterKnob = { s + (u - 40 - kf) / 2, y + 24, kf, kf };
    r.qKnob = { s + u - 35, fb - 58, 30, 30 };
    // Never left of the column, and narrower when the column is.
    const auto qTitleX = juce::jmax (s + u - 31, s + 1);
    r.qTitle = box (qTitleX, fb - 79, juce::jmin (22, s + u - 9 - qTitleX), titleHeight);
    r.cutoffLabel = box (s, fb - 24, u - 40, 15);
    r.qValue = { juce::jmax (s + u - 45, s + 1), fb - 24, 44, 15 };
}

void layOutSirenSlots (Rect column, Result& r)
{
    // 21 is 6 above, 6 below and three gaps of 3. A column 138 high gives slots of 117 / 4 = 29.
    // They never go below 16, so in a very low column they run past its bottom.
    const auto slotH = juce::jmax ((column.getHeight() - 21) / 4, 16);
    for (int i = 0; i < 4; ++i)
        r.sirenSlots[(size_t) i] = box (column.getX() + 3, column.getY() + 6 + i * (slotH + 3), column.getWidth() - 6, slotH);
}

void layOutPads (const Input& in, Rect section, Result& r)
{
    const auto knobW = in.twoDeckLayout ? 44 : 70, knobH = in.twoDeckLayout ? 74 : 84;
    const auto avail = juce::jmax (section.getWidth() - 10, 0);
    // The knob block is reserved before the pads: two knobs, 6 between them and 4 before them make
    // 98 or 150.
    const auto blockW = juce::jmin (avail, in.twoDeckLayout ? 98 : 150);
    const auto gx = section.getX() + 5, gw = avail - blockW, gh = juce::jmax (section.getHeight() - 10, 0);
    const auto top = section.getY() + 5;
    const auto rowH = juce::jmax ((gh - 9) / 4, 14);
    const auto padW = juce::jmax ((gw - juce::jmin (gw, 10) - 3) / 2, 12);
    const auto firstY = top + (gh - (4 * rowH + 9)) / 2;
    for (int row = 0; row < 4; ++row)
    {
        const auto y = firstY + row * (rowH + 3);
        // Rows keep at least 14, so in a low section they overflow, and only the last one is cut.
        // With gh 50 the four rows need 65 and start 7 above top; the last begins 44 below top and
        // gets 6.
        const auto h = row < 3 ? rowH : juce::jmin (top + gh - y, rowH);
        r.pads[(size_t) (2 * row)] = box (gx, y, padW, h);
        r.pads[(size_t) (2 * row + 1)] = box (gx + padW + 3, y, padW, h);
    }

    const auto kx = gx + avail - 2 * knobW - 6;
    const auto ky = top + juce::jmax ((gh - knobH - 24) / 2, 0);
    const auto delayW = juce::jmin (knobW, in.padDelayWidth);
    r.padDelayButton = box (kx + (knobW - delayW) / 2, ky, delayW, titleHeight);
    r.padDelayKnob = { kx, ky + 24, knobW, knobH };
    // Under 92 pixels of block with two decks, or 144 with the bigger knobs, the volume title and
    // knob stay empty and DELAY stands alone.
    if (blockW >= 2 * knobW + 4)
    {
        r.padVolumeTitle = { kx + knobW + 6, ky, knobW, titleHeight };
        r.padVolumeKnob = { kx + knobW + 6, ky + 24, knobW, knobH };
    }
}

void layOutEffects (const Input& in, const Frame& f, int transportBottom, Result& r)
{
    Rect body (margin, transportBottom, f.mainWidth0 - margin, f.bodyBottom() - transportBottom);
    takeTop (body, 8);
    const auto narrow = f.mainWidth < fullMainColumn;
    // Each knob column gets a ninth of the spare width and the pad section, taking what is left at
    // the end, the rest. A mainWidth of 894 has 143 to spare, so colW is 58 + 15 = 73. Narrow
    // columns stay at 58, as they end below 500 and 617 is never reached.
    const auto extra = juce::jmax (f.mainWidth - (narrow ? 617 : 751), 0) / 9;
    const auto colW = 58 + extra;
    const auto stackY = body.getY() + juce::jmax ((body.getHeight() - stackHeight) / 2, 0);
    // Cuts from the shared body, so the order of the calls below is the order of the columns from
    // left to right.
    const auto next = [&] (int width) {
        const Column c { takeLeft (body, width), stackY, body.getBottom() };
        takeLeft (body, margin);
        return c;
    };
    const auto delaySend = next (colW);
    const auto delay = next (colW);
    const auto phaser = narrow ? std::optional<Column>() : std::optional<Column> (next (colW));
    const auto reverb = next (colW);
    r.filterArea = next (110).area;
    if (! narrow)
        r.sirenArea = next (46).area;
    // The pad section reaches under the pitch column.
    r.padSectionArea = body;
    r.sendsArea = box (margin, body.getY(), reverb.area.getRight() - margin, body.getHeight());

    layOutKnobColumns (in, delaySend, delay, reverb, phaser, r);
    layOutFilter (in, r.filterArea, r);
    if (! narrow)
        layOutSirenSlots (r.sirenArea, r);
    layOutPads (in, r.padSectionArea, r);
}

// Stacked upwards from the trim knob's bottom, which levels the column with the transport row.
// With ap 245 nudge up runs from 229 to 245 and nudge down from 211 to 227. Nudge up is the lower
// one because the fader plays faster towards its bottom.
void layOutPitchColumn (Result& r)
{
    const auto c = r.pitchColumnArea;
    const auto ap = r.trimKnob.getBottom();
    r.nudgeUpButton = box (c.getX() + 1, ap - 16, c.getWidth() - 2, 16);
    r.nudgeDownButton = box (c.getX() + 1, ap - 34, c.getWidth() - 2, 16);
    r.pitchValue = box (c.getX() - 4, ap - 53, c.getWidth() + 8, 13);
    r.pitchSlider = box (c.getX(), c.getY(), c.getWidth(), juce::jmax (ap - c.getY() - 49, 40));
}
}   // namespace

std::optional<Result> compute (const Input& in)
{
    if (in.width < smallestSide || in.height < smallestSide)
        return std::nullopt;
    const auto frame = measure (in);
    Result r;
    layOutTopAndRightColumn (frame, r);
    // The effects start at the y returned here and the pitch column reads the trim knob placed
    // here, so this call comes before both.
    const auto transportBottom = layOutTransport (in, frame, r);
    layOutEffects (in, frame, transportBottom, r);
    layOutPitchColumn (r);
    return r;
}
}   // namespace PlayerPanelLayout
