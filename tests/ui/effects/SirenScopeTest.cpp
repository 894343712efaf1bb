// The siren scope: how its histories are sampled, the note ladder's rows, the
// mini scope's pictures, and every view as the display shows it.

#include "ui/effects/SirenPanelRig.h"

#include "support/RepaintRecorder.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/effects/SirenScope.h"
#include "ui/look/WidgetTestSupport.h"

#include <cmath>
#include <functional>
#include <utility>

namespace
{
SirenDisplayValues sounding (float pitchHz, float modDepth, float frequencyHz, float level, bool gateOpen = true)
{
    // The envelope and the level get the same value, and fields not set here keep their defaults.
    // The gate is a separate argument, because a voice can still sound after its gate has closed.
    SirenDisplayValues d;
    d.gateOpen = gateOpen;
    d.sounding = true;
    d.envelope = level;
    d.pitchHz = pitchHz;
    d.modDepth = modDepth;
    d.frequencyHz = frequencyHz;
    d.level = level;
    return d;
}

// A sweep and a swell that fill both histories, for pictures that do not move.
void fillHistories (SirenScope::History& pitch, SirenScope::History& level)
{
    // Fixed sines of the index, with no clock or random numbers, so the pictures repeat exactly.
    // The pitch stays between 0.05 and 0.95 and the level between 0.15 and 0.95, inside the 0 to 1
    // of a history.
    for (int i = 0; i < SirenScope::historySize; ++i)
    {
        pitch[(size_t) i] = 0.5f + 0.45f * std::sin ((float) i * 0.07f);
        level[(size_t) i] = 0.55f + 0.4f * std::sin ((float) i * 0.11f + 1.0f);
    }
}

// Every view sounding (top row) and silent (middle row), and the mini scope's
// three pictures (bottom row), drawn from fixed state.
class ScopeGallery final : public juce::Component
{
public:
    ScopeGallery()
    {
        fillHistories (pitch, level);
        voice = sounding (220.0f, 12.0f, 300.0f, 0.8f);
        voice.modRate = 2.0f;
        voice.lfoWave = 3;
        voice.waveform = 2;
        voice.modDestFlags = 5;
        // Five columns of 250 by two rows of 170, plus a strip of 40 for the mini scopes: 1250 by
        // 380. The rectangles in paint() rely on this size.
        setSize (5 * 250, 2 * 170 + 40);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (Palette::getColour (Palette::panel)));
        const int modes[] { 0, 1, 2, 4, 5 };
        for (int i = 0; i < 5; ++i)
        {
            // Column i starts at i * 250 + 5 and is 240 wide, which leaves 10 between views; the
            // last one spans 1005 to 1245.
            SirenScope::paintScreen (g, { i * 250 + 5, 5, 240, 160 }, { voice, 0.3f, pitch, level, modes[i] });
            auto silent = voice;
            // Only the two flags change. The histories are the same as in the row above, so the
            // pictures differ by the silent state alone.
            silent.sounding = silent.gateOpen = false;
            SirenScope::paintScreen (g, { i * 250 + 5, 175, 240, 160 }, { silent, 0.3f, pitch, level, modes[i] });
        }
        // No sweep but a tremolo, for the third mini picture; the first two show the sweeping
        // voice in modes 1 and 2.
        auto flat = voice;
        flat.modDepth = 0.0f;
        flat.tremRate = 4.0f;
        flat.tremDepth = 0.8f;
        const std::pair<SirenDisplayValues, int> minis[] { { voice, 1 }, { voice, 2 }, { flat, 2 } };
        for (int i = 0; i < 3; ++i)
            SirenScope::paintMini (g, { i * 410 + 5, 345, 400, 30 }, { minis[i].first, 0.3f, pitch, level, minis[i].second });
    }

private:
    SirenScope::History pitch {}, level {};
    SirenDisplayValues voice;
};
}   // namespace

TEST (SirenScope, SamplingFollowsTheSweepAndFreezesInSilence)
{
    SirenScope::History pitch {}, level {};
    // Passed to each sample() call, which keeps the last gate state in it. Starting at false makes
    // the first case a gate-on edge.
    bool lastGate = false;
    struct Case
    {
        SirenDisplayValues d;
        float position, loudness;
    };
    // The position is the share of the way from the pitch to the top of the sweep, counted in Hz:
    // 12 semitones above 220 is 440, so 330 gives 110 / 220 = 0.5. 500 lies above the top and is
    // held at 1, and a level of 2 is held at 1.
    const Case cases[] {
        { sounding (220, 12, 330, 0.6f), 0.5f, 0.6f },   // half way up an octave, in Hz
        { sounding (220, 0, 330, 0.6f), 0.0f, 0.6f },    // no sweep: the bottom line
        { sounding (10, 12, 20, 2.0f), 0.0f, 1.0f },     // 10 Hz counts as 20 Hz
        { sounding (220, 12, 500, 0.3f), 1.0f, 0.3f },
    };
    for (const auto& c : cases)
    {
        SirenScope::sample (pitch, level, lastGate, c.d);
        EXPECT_FLOAT_EQ (pitch.back(), c.position);
        EXPECT_FLOAT_EQ (level.back(), c.loudness);
    }
    // Four samples have gone in, so the first case now sits fourth from the end.
    EXPECT_FLOAT_EQ (pitch[SirenScope::historySize - 4], 0.5f) << "older samples move left";

    auto silent = cases[0].d;
    silent.sounding = silent.gateOpen = false;
    const auto frozen = pitch;
    // Nothing is added to the histories, but the closed gate is remembered, which makes the next
    // sounding call an edge.
    SirenScope::sample (pitch, level, lastGate, silent);
    EXPECT_EQ (pitch, frozen);

    // A gate-on edge: pitch from the bottom, level full, then the new sample.
    SirenScope::sample (pitch, level, lastGate, cases[0].d);
    EXPECT_FLOAT_EQ (pitch[0], 0.0f);
    EXPECT_FLOAT_EQ (level[0], 1.0f);
    EXPECT_FLOAT_EQ (pitch.back(), 0.5f);
}

TEST_F (SirenPanelTest, TriggerUnderHoldRestartsTheSweepButNotTheScope)
{
    click (panel->holdButton);
    // Thirty ticks of 0.05 seconds, 1.5 seconds of held sound, with one sample entering the
    // history at each timer call.
    for (int tick = 0; tick < 30; ++tick)
    {
        render (0.05);
        panel->timerCallback();
    }
    const auto before = panel->scope.pitchHistory;
    // A history still at the bottom line could not tell a shift from a reset.
    ASSERT_GT (before.back(), 0.0f) << "the sweep is under way";
    press (panel->triggerButton);
    render (0.05);
    panel->timerCallback();
    // Exactly one tick has passed, so each entry must equal its right neighbour from before. The
    // last entry is the new sample and is left out.
    for (size_t i = 0; i + 1 < before.size(); ++i)
        ASSERT_EQ (panel->scope.pitchHistory[i], before[i + 1]) << "shifted by one, not reset: " << i;
}

TEST (SirenScope, NoteLadderSpansTheSweepAndNeverMoreThanFiftyTwoRows)
{
    struct Case
    {
        float pitchHz, depth;
        int lowest, highest;
    };
    // Rows are MIDI notes. 440 Hz is note 69, so a sweep of 12 covers 69 to 81, and a spare row at
    // each end gives 68 to 82. 261.63 Hz lies a hair above note 60, which moves its upper end to
    // 74 instead of 73. Without a sweep there are still four rows.
    const Case cases[] { { 440, 12, 68, 82 }, { 261.63f, 12, 59, 74 }, { 440, 0, 68, 71 }, { 440, 48, 68, 118 } };
    for (const auto& c : cases)
    {
        const auto r = SirenScope::ladderRange (c.pitchHz, c.depth);
        EXPECT_EQ (r.lowest, c.lowest) << c.pitchHz;
        EXPECT_EQ (r.highest, c.highest) << c.pitchHz;
    }
    // The widest real case falls between notes: 277.3 Hz is just above 61, so 48 semitones touch
    // 61 to 110, and the spare rows make it 60 to 111, which is 52. Huge and NaN inputs must stay
    // within the same limit.
    for (const auto depth : { 1.0e30f, 48.0f, 47.5f, std::numeric_limits<float>::quiet_NaN() })
        for (const auto hz : { 20.0f, 277.3f, 16000.0f, 1.0e30f })
        {
            const auto r = SirenScope::ladderRange (hz, depth);
            EXPECT_LE (r.highest - r.lowest + 1, 52) << hz << " " << depth;
        }
}

TEST (SirenScope, MiniScopeGatesThreeCyclesAndDrawsNothingInSilence)
{
    SirenScope::History pitch {}, level {};
    auto d = sounding (220, 0, 220, 1);
    d.tremRate = 4.0f;   // 2.4 cycles, raised to 3
    d.tremDepth = 0.8f;
    // The image starts fully transparent, so the alpha found later comes from paintMini alone.
    juce::Image image (juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g (image);
        SirenScope::paintMini (g, image.getBounds(), { d, 0.0f, pitch, level, SirenScope::splitWavePitch });
    }
    // Column by column: is the trace in the upper (open) half? Count the openings.
    int runs = 0;
    bool inside = false;
    // Three columns at each side are left out. In each other column the row with the highest alpha
    // stands for the trace, the upper one on a tie.
    for (int x = 3; x < 197; ++x)
    {
        int strongestY = 0;
        for (int y = 0; y < 30; ++y)
            if (image.getPixelAt (x, y).getAlpha() > image.getPixelAt (x, strongestY).getAlpha())
                strongestY = y;
        const auto open = strongestY < 15;
        // Counts only the step from closed to open: open, open, closed, open adds up to 2. A trace
        // that is open at the first column counts as an opening too.
        runs += open && ! inside ? 1 : 0;
        inside = open;
    }
    EXPECT_EQ (runs, 3);

    d.sounding = d.gateOpen = false;
    juce::Image silent (juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g (silent);
        SirenScope::paintMini (g, silent.getBounds(), { d, 0.0f, pitch, level, SirenScope::splitWavePitch });
    }
    // The fatal check stops at the first painted pixel instead of reporting up to 6000 of them.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (silent.getPixelAt (x, y).getAlpha(), 0);
}

TEST_F (SirenPanelTest, ScopeViewsMatchTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        // Set before the gallery is painted, because paint() asks the palette for its colours at
        // that moment.
        applyTheme (theme);
        const test::DisplayTurn turn;
        ScopeGallery gallery;
        EXPECT_TRUE (test::showsAsReference (gallery, "ui/effects/references/siren-scope-theme" + juce::String (theme) + ".png"));
    }
}

// Silent, the scope previews the voice's wave and LFO shape: a preset or a
// slot chosen meanwhile shows at the next tick, never the sound before it.
TEST_F (SirenPanelTest, TheSilentScopeShowsTheSoundChosenMeanwhile)
{
    // Gives slot S3 a known sound; it is recalled below as index 2, since slots count from 0.
    panel->controls.resetSlotsToDefaults();
    panel->expanded = true;
    panel->setSize (1424, 240);
    test::RepaintRecorder window (*panel);
    // One tick and one paint bring the picture up to date first, so later differences come from
    // the choices alone.
    panel->timerCallback();
    window.paintPending();
    const std::pair<const char*, std::function<void()>> choices[] = {
        { "LASER", [this] { panel->controls.applyFactoryPreset (2); } },
        { "MANUAL SINE", [this] { panel->controls.applyFactoryPreset (55); } },
        { "slot S3", [this] { panel->controls.recallSlot (2, true); } },
        { "SQUARE LEAD", [this] { panel->controls.applyFactoryPreset (54); } },
    };
    for (const auto& [what, choose] : choices)
    {
        SCOPED_TRACE (what);
        choose();
        panel->timerCallback();
        window.paintPending();
        // The picture built up from repaints must equal one painted afresh. An area the tick did
        // not mark for repainting would still show the previous choice.
        EXPECT_EQ (test::countDifferentPixels (window.picture(), window.freshPicture()), 0);
    }
}
