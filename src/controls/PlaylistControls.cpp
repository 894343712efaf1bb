/*
 * Turns controller and key moves into calls on a borrowed list, which may be null and is checked
 * before use. Row and page steps meet in moveSelection; the fader goes through scrollRow, and
 * scrollPosition maps the other way. The selection is not stored here but read from the list when
 * needed.
 */
#include "controls/PlaylistControls.h"

namespace
{
constexpr int unknownPageRows = 8;
}

PlaylistControls::PlaylistControls (std::function<void()> handOverDecks) : handOver (std::move (handOverDecks)) {}

void PlaylistControls::playNext()
{
    if (handOver)
        handOver();
}

void PlaylistControls::loadNextToIdleDeck()
{
    if (list != nullptr)
        list->loadNextToIdleDeck();
}

void PlaylistControls::loadSelectedToDeck (int deck)
{
    if (list == nullptr)
        return;
    if (const auto row = list->selectedRow(); row >= 0)
        list->loadRowToDeck (row, deck);
}

void PlaylistControls::dropSelectedToDeck1()
{
    if (list != nullptr)
        list->dropSelectedToDeck1();
}

void PlaylistControls::setPlay (int deck, bool play)
{
    // A repeated message with the same state does not press PLAY again.
    if (list != nullptr && play != list->playLit (deck))
        list->pressPlay (deck, play);
}

bool PlaylistControls::playLit (int deck) const { return list != nullptr && list->playLit (deck); }

void PlaylistControls::moveSelection (juce::int64 rows)
{
    if (list == nullptr)
        return;
    const auto count = list->numRows();
    if (count <= 0)
        return;
    // With 10 rows and row 7 selected, a step of 5 gives 12, limited to row 9.
    const auto first = list->selectedRow();
    // 64 bits: a page may step by any amount.
    const auto target = first < 0 ? 0 : juce::jlimit<juce::int64> (0, count - 1, (juce::int64) first + rows);
    list->selectRow ((int) target);
}

void PlaylistControls::movePage (int pages)
{
    if (list != nullptr)
        moveSelection ((juce::int64) pages * pageRows (list->rowsShown()));
}

void PlaylistControls::scrollTo (float position)
{
    if (list == nullptr)
        return;
    if (const auto count = list->numRows(); count > 0)
        list->selectRow (scrollRow (count, position));
}

float PlaylistControls::scrollPosition() const
{
    if (list == nullptr)
        return 0.0f;
    const auto count = list->numRows();
    const auto row = list->selectedRow();
    // A single row would make the divisor zero. Row 2 of 5 reads 2 / 4 = 0.5.
    return count <= 1 || row < 0 ? 0.0f : (float) row / (float) (count - 1);
}

// Ten rows shown give a page of 9; 0 or 1 shown still gives 1, so a page moves.
int PlaylistControls::pageRows (int rowsShown) { return rowsShown < 0 ? unknownPageRows : juce::jmax (1, rowsShown - 1); }

int PlaylistControls::scrollRow (int numRows, float position)
{
    // Adding 0.5 before the cast rounds to the nearest row: 5 rows at 0.4 give 2.1, so row 2.
    const auto row = (int) ((double) (numRows - 1) * (double) position + 0.5);
    return juce::jlimit (0, numRows - 1, row);
}
