#include "ui/main/MainLayout.h"

#include <algorithm>

namespace MainLayout
{
namespace
{
constexpr int rowInsetY = 11, rowInsetX = 14, controlInsetY = 4;
constexpr int logoAreaWidth = 200;
constexpr int buttonGap = 5, clockGap = 3, minimumGroupGap = 10;
constexpr int midiLearnWidth = 78, keyAssignWidth = 84;
constexpr int oneDeckWidth = 60, twoDecksWidth = 68, playlistWidth = 68, masterWidth = 72;
constexpr int recWidth = 46, clockWidth = 52, sessionWidth = 70, radioWidth = 100;
// The first group's buttons of fixed width with its four gaps; the whole second
// group with its three gaps; REC, a gap and SESSION, plus the clock with its gap.
constexpr int firstGroupFixed = midiLearnWidth + keyAssignWidth + 4 * buttonGap;
constexpr int secondGroup = oneDeckWidth + twoDecksWidth + playlistWidth + masterWidth + 3 * buttonGap;
constexpr int thirdGroup = recWidth + buttonGap + sessionWidth;
constexpr int thirdGroupClock = clockGap + clockWidth;
constexpr int radioFromRight = radioWidth + rowInsetX;

constexpr int columnX = 8, columnMargin = 8, sectionGap = 4;
constexpr int deckContainerMaxHeight = 395;
constexpr int playlistMinimumRoom = 60, playlistCollapsedHeight = 32;
constexpr int popOutSize = 26, popOutDockedFromRight = 50, popOutDrawerFromRight = 22, popOutFromTop = 2;
// The pop-out button's row under the decks, which a band of notices leaves it.
constexpr int popOutRoom = popOutFromTop + popOutSize;

constexpr int openHeightEq = 220, openHeightSiren = 240, openHeightDelayReverb = 170, openHeightCrossover = 140;
constexpr int collapsedHeight = 40;

// Places header controls left to right on one row.
struct Row
{
    int x, y, height;

    juce::Rectangle<int> place (int width)
    {
        const juce::Rectangle<int> r (x, y, std::max (0, width), height);
        x += width;
        return r;
    }
    void skip (int pixels) { x += pixels; }

    // Buttons of one group, 5 pixels apart.
    void placeGroup (std::initializer_list<std::pair<juce::Rectangle<int>*, int>> buttons)
    {
        for (const auto& [bounds, width] : buttons)
        {
            if (bounds != buttons.begin()->first)
                skip (buttonGap);
            *bounds = place (width);
        }
    }
};

// Stacks sections downwards, each taking what it asks for or what is left.
struct Stack
{
    int y, remaining;

    // The next section's top and height, then the gap below it.
    std::pair<int, int> take (int wanted)
    {
        const auto top = y;
        const auto height = std::min (remaining, wanted);
        y += height;
        remaining -= height;
        const auto gap = std::min (remaining, sectionGap);
        y += gap;
        remaining -= gap;
        return { top, height };
    }
};

int headerHeightFor (int height) { return std::min (std::max (0, height), maxHeaderHeight); }

Header computeHeader (const Input& in)
{
    const auto width = std::max (0, in.width);
    const auto hh = headerHeightFor (in.height);
    const auto rowTop = std::min (hh, rowInsetY);
    const auto left = std::min (rowInsetX, width);
    const auto innerWidth = width - left - std::min (rowInsetX, width - left);
    const auto x0 = left + std::min (innerWidth, logoAreaWidth);

    const auto reserve = thirdGroup + (in.clockShown ? thirdGroupClock : 0);
    const auto free = (width - radioFromRight) - reserve - (in.settingsWidth + in.micWidth + in.lineWidth + firstGroupFixed)
                      - x0 - secondGroup;
    const auto groupGap = std::max (minimumGroupGap, free / 4);   // truncates toward zero

    Header h;
    Row row { x0 + groupGap, rowTop + controlInsetY, std::max (0, headerRowHeight (in.height) - 2 * controlInsetY) };
    row.placeGroup ({ { &h.settings, in.settingsWidth }, { &h.midiLearn, midiLearnWidth }, { &h.keyAssign, keyAssignWidth }, { &h.mic, in.micWidth }, { &h.line, in.lineWidth } });
    row.skip (groupGap);
    row.placeGroup ({ { &h.oneDeck, oneDeckWidth }, { &h.twoDecks, twoDecksWidth }, { &h.playlist, playlistWidth }, { &h.master, masterWidth } });
    row.skip (groupGap);
    h.rec = row.place (recWidth);
    if (in.clockShown)
    {
        row.skip (clockGap);
        h.clock = row.place (clockWidth);
    }
    row.skip (buttonGap);
    h.session = row.place (sessionWidth);

    h.radio = { width - radioFromRight, row.y, radioWidth, row.height };
    return h;
}

// The four sections, aligned to the bottom of the column, in at most `room` of
// its `usable` height; returns the height they leave above them.
int placeSections (const Input& in, int columnTop, int columnWidth, int usable, int room, Result& out)
{
    const auto eq = in.column.sections.equaliser ? openHeightEq : collapsedHeight;
    const auto siren = in.column.sections.siren ? openHeightSiren : collapsedHeight;
    const auto delayReverb = in.column.sections.delayReverb ? openHeightDelayReverb : collapsedHeight;
    const auto crossover = in.column.sections.crossover ? openHeightCrossover : collapsedHeight;
    const auto block = std::min (room, eq + siren + delayReverb + crossover + 3 * sectionGap);

    Stack stack { columnTop + usable - block, block };
    const auto [eqY, eqH] = stack.take (eq);
    out.equaliser = { columnX, eqY, columnWidth, eqH };
    const auto [sirenY, sirenH] = stack.take (siren);
    out.siren = { columnX, sirenY, columnWidth, sirenH };
    const auto [rowY, rowH] = stack.take (delayReverb);
    const auto half = columnWidth / 2;
    out.delay = { columnX, rowY, std::max (0, half - 2), rowH };
    out.reverb = { columnX + half, rowY, columnWidth - half, rowH };
    const auto [xoY, xoH] = stack.take (crossover);
    out.crossover = { columnX, xoY, columnWidth, xoH };
    return usable - block;
}

// The notices' band at the bottom of what the sections leave, a gap above and
// below it and the pop-out button's row kept above; returns the height left
// above it.
int placeNotices (const Input& in, int columnTop, int columnWidth, int above, Result& out)
{
    if (in.noticeHeight <= 0)
        return above;
    const auto band = std::min (in.noticeHeight, std::max (0, above - 2 * sectionGap - popOutRoom));
    out.notices = { columnX, columnTop + above - sectionGap - band, columnWidth, band };
    return std::max (0, above - band - 2 * sectionGap);
}

void placeTopBlock (const Input& in, int columnTop, int columnWidth, int height, Result& out)
{
    // Above a band of notices the decks leave the pop-out button its row.
    const auto deckRoom = in.noticeHeight > 0 ? std::max (0, height - popOutRoom) : height;
    Stack stack { columnTop, height };
    const auto [deckY, deckH] = stack.take (std::min (deckContainerMaxHeight, deckRoom));
    out.deckContainer = { columnX, deckY, columnWidth, deckH };

    const auto y = stack.y, room = stack.remaining;
    if (in.column.playlistInDrawer)
    {
        out.popOutButton = { columnWidth - popOutDrawerFromRight, y + popOutFromTop, popOutSize, popOutSize };
        out.popOutText = "v";
        return;
    }
    out.playlistPlaced = true;
    out.playlistVisible = room >= playlistMinimumRoom;
    if (out.playlistVisible)
        out.playlist = { columnX, y, columnWidth,
                         std::max (playlistCollapsedHeight, in.column.playlistExpanded ? room : playlistCollapsedHeight) };
    out.popOutButton = { columnWidth - popOutDockedFromRight, y + popOutFromTop, popOutSize, popOutSize };
    out.popOutText = "^";
}
}   // namespace

int columnWidth (int width) { return std::max (0, width - 2 * columnMargin); }

int headerRowHeight (int height)
{
    const auto hh = headerHeightFor (height);
    const auto rowTop = std::min (hh, rowInsetY);
    return hh - rowTop - std::min (hh - rowTop, rowInsetY);
}

Result compute (const Input& in)
{
    Result out;
    out.header = computeHeader (in);

    const auto hh = headerHeightFor (in.height);
    const auto width = columnWidth (in.width);
    const auto columnTop = hh + columnMargin;
    const auto usable = std::max (0, in.height - hh - 2 * columnMargin);

    // The notices' band comes out of the sections' room only when the decks and
    // the playlist have none left to give.
    const auto noticeRoom = in.noticeHeight > 0 ? std::min (usable, in.noticeHeight + 2 * sectionGap + popOutRoom) : 0;
    const auto sectionsAbove = placeSections (in, columnTop, width, usable, usable - noticeRoom, out);
    const auto above = placeNotices (in, columnTop, width, sectionsAbove, out);
    placeTopBlock (in, columnTop, width, above, out);
    return out;
}
}   // namespace MainLayout
