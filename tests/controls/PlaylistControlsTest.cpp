// The playlist's controls without a window: each mapped control asks the
// playlist's list what a performer's press means (a row, a page, a fader's
// row, PLAY only on a change), and PLAY NEXT hands the decks over with no list
// at all.

#include "app/HubCore.h"
#include "controls/MappedControl.h"
#include "midi/PlaylistTargets.h"
#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
const std::initializer_list<const char*> playlistIds = { "pl_load_next", "pl_play1", "pl_play2", "pl_playnext",
                                                         "pl_load1", "pl_load2", "pl_drop1", "pl_sel_up",
                                                         "pl_sel_down", "pl_page_up", "pl_page_down", "pl_scroll" };

// A list of `rows` rows, `shown` of them on its face, that writes down what it is asked.
struct FakeList final : PlaylistControls::List
{
    int numRows() const override { return rows; }
    int selectedRow() const override { return selected; }
    int rowsShown() const override { return shown; }
    void selectRow (int row) override
    {
        selected = row;
        asked.push_back ("select " + juce::String (row));
    }
    void loadRowToDeck (int row, int deck) override { asked.push_back ("load " + juce::String (row) + " to " + juce::String (deck)); }
    void dropSelectedToDeck1() override { asked.push_back ("drop"); }
    void loadNextToIdleDeck() override { asked.push_back ("next tune"); }
    bool playLit (int deck) const override { return lit[(size_t) deck]; }
    void pressPlay (int deck, bool play) override
    {
        lit[(size_t) deck] = play;
        asked.push_back ("play " + juce::String (deck) + (play ? " on" : " off"));
    }

    int rows = 40, shown = 11, selected = -1;
    std::array<bool, 2> lit {};
    std::vector<juce::String> asked;
};

struct Rig
{
    Rig()
    {
        registerPlaylistTargets (core.midiMapper, core.playlist, playlistIds);
        core.playlist.setList (&list);
    }
    ~Rig() { core.playlist.setList (nullptr); }

    void send (const juce::String& id, int value) { test::sendMapped (core.midiMapper, id, 7, value); }
    float getter (const juce::String& id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    FakeList list;
};
}   // namespace

// Each control on a fresh list with row 5 selected: what the list is asked and
// what the getter reads back. A press at one half or below is no press.
TEST (PlaylistControls, MappedControlsAskTheListWhatAPressMeans)
{
    struct Case
    {
        const char* id;
        int value;
        std::vector<juce::String> asked;
        float getter;
    };
    const Case cases[] = {
        { "pl_load_next", 127, { "next tune" }, 0.0f },
        { "pl_load_next", 63, {}, 0.0f },
        { "pl_load1", 127, { "load 5 to 0" }, 0.0f },
        { "pl_load2", 127, { "load 5 to 1" }, 0.0f },
        { "pl_drop1", 127, { "drop" }, 0.0f },
        { "pl_sel_up", 127, { "select 4" }, 0.0f },
        { "pl_sel_down", 127, { "select 6" }, 0.0f },
        // Eleven rows on the face: a page is ten.
        { "pl_page_down", 127, { "select 15" }, 0.0f },
        { "pl_page_up", 127, { "select 0" }, 0.0f },
        { "pl_play1", 127, { "play 0 on" }, 1.0f },
        { "pl_play2", 127, { "play 1 on" }, 1.0f },
        { "pl_play2", 0, {}, 0.0f },
        // 40 rows: the fader's middle is row 19.5, which rounds up.
        { "pl_scroll", 64, { "select 20" }, 20.0f / 39.0f },
        { "pl_scroll", 0, { "select 0" }, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        Rig rig;
        rig.list.selected = 5;
        rig.send (c.id, c.value);
        EXPECT_EQ (rig.list.asked, c.asked);
        EXPECT_NEAR (rig.getter (c.id), c.getter, 1.0e-6f);
    }
}

// Steps and pages stop at the list's ends; with nothing selected the first
// step selects the first row; an empty list is never asked to select.
TEST (PlaylistControls, SelectionMovesStayWithinTheList)
{
    struct Case
    {
        int rows, shown, selected;
        const char* id;
        int expected;   // -1: nothing asked
    };
    const Case cases[] = {
        { 40, 11, 39, "pl_sel_down", 39 },
        { 40, 11, 0, "pl_sel_up", 0 },
        { 40, 11, -1, "pl_sel_down", 0 },
        { 40, 11, -1, "pl_page_up", 0 },
        { 40, 11, 35, "pl_page_down", 39 },
        { 40, 0, 5, "pl_page_down", 6 },
        { 40, -1, 5, "pl_page_down", 13 },
        { 0, 11, -1, "pl_sel_down", -1 },
        { 0, 11, -1, "pl_scroll", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " from " + juce::String (c.selected) + " of " + juce::String (c.rows));
        Rig rig;
        rig.list.rows = c.rows;
        rig.list.shown = c.shown;
        rig.list.selected = c.selected;
        rig.send (c.id, 127);
        if (c.expected < 0)
            EXPECT_TRUE (rig.list.asked.empty());
        else
            EXPECT_EQ (rig.list.asked, std::vector<juce::String> { "select " + juce::String (c.expected) });
    }
    EXPECT_EQ (PlaylistControls::pageRows (11), 10);
    EXPECT_EQ (PlaylistControls::pageRows (0), 1);
    EXPECT_EQ (PlaylistControls::pageRows (-1), 8);
}

// PLAY NEXT needs no list: the idle deck takes over from the playing one. It
// used to click the playlist's PLAY button, so without the panel it did nothing.
TEST (PlaylistControls, PlayNextHandsTheDecksOverWithoutAList)
{
    HubCore core;
    registerPlaylistTargets (core.midiMapper, core.playlist, playlistIds);
    const auto file = test::writeWavFile ("hand-over.wav", test::toneFile (300.0, 10.0, 0.5f, 8000.0), 8000.0);
    for (auto* player : { &core.engine.deck1Player, &core.engine.deck2Player })
        ASSERT_TRUE (player->loadFile (file));
    core.engine.deck1Player.play();
    test::sendMapped (core.midiMapper, "pl_playnext", 7, 127);
    EXPECT_TRUE (core.engine.deck2Player.isPlaying());
    EXPECT_EQ (core.engine.deck1Player.fadeAction.load(), AudioFilePlayer::fadePause);

    // Without a list the rest does nothing and reads 0.
    test::sendMapped (core.midiMapper, "pl_sel_down", 7, 127);
    EXPECT_EQ (core.midiMapper.findTarget ("pl_scroll")->getter(), 0.0f);
    EXPECT_EQ (core.midiMapper.findTarget ("pl_play2")->getter(), 0.0f);
}
