#pragma once

#include "controls/PlaylistControls.h"

#include <functional>

class PlaylistPanel;

// The playlist panel's table as the playlist's controls see their list: its
// rows, selection and face, the loads of its entries and its PLAY buttons. The
// panel is looked up at each call, wherever it sits
// (docked, in the drawer, in the compact player or hidden); without it the
// list is empty and asks nothing.
// Message thread only.
class PlaylistPanelRows final : public PlaylistControls::List
{
public:
    // `findPanel` gives the panel now, or null.
    explicit PlaylistPanelRows (std::function<PlaylistPanel*()> findPanel) : find (std::move (findPanel)) {}

    int numRows() const override;
    int selectedRow() const override;
    int rowsShown() const override;
    void selectRow (int row) override;
    void loadRowToDeck (int row, int deck) override;
    void dropSelectedToDeck1() override;
    void loadNextToIdleDeck() override;
    bool playLit (int deck) const override;
    // The PLAY button clicked to `play`: its handler starts or stops the deck.
    void pressPlay (int deck, bool play) override;

private:
    const std::function<PlaylistPanel*()> find;
};
