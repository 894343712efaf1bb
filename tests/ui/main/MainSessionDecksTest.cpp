// Every deck value a session stores, set by a performer's moves on one program,
// saved, and loaded after a restart into a fresh main component: the engine
// holds each again and the deck panels show it.

#include "app/RecentSessions.h"
#include "support/Measure.h"
#include "ui/main/MainDeckRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// What one stored value reads on a program: the engine's value and what the
// panel shows for it.
struct Reading
{
    juce::String engine, shown;   // shown empty: the deck shows nothing of it
};

struct Row
{
    juce::String name;
    std::function<void (MainComponent&)> set;   // the performer's move
    std::function<Reading (MainComponent&)> read;
};

PlayerPanel& panelOf (MainComponent& m, int deck) { return deck == 0 ? *m.deck1Panel : *m.deck2Panel; }
AudioFilePlayer& playerOf (MainComponent& m, int deck) { return deck == 0 ? m.engine.deck1Player : m.engine.deck2Player; }
DeckFilter& filterOf (MainComponent& m, int deck) { return deck == 0 ? m.engine.deck1Filter : m.engine.deck2Filter; }
Phaser& phaserOf (MainComponent& m, int deck) { return deck == 0 ? m.engine.deck1Phaser : m.engine.deck2Phaser; }

juce::String number (double value) { return juce::String (value, 3); }
juce::String onOff (bool on) { return on ? "on" : "off"; }
juce::String onOff (const juce::Button& button) { return onOff (button.getToggleState()); }
juce::String knobText (const std::unique_ptr<KnobComponent>& knob) { return knob->valueLabel.getText(); }
void move (KnobComponent& knob, double value) { knob.getSlider().setValue (value, juce::sendNotificationSync); }
// A performer's click on a toggling button: it flips, then its handler runs.
void press (juce::Button& button) { button.setToggleState (! button.getToggleState(), juce::sendNotificationSync); }

// The filter as the engine runs it and as the deck reads it.
Reading filterReading (MainComponent& m, int deck)
{
    auto& filter = filterOf (m, deck);
    auto& panel = panelOf (m, deck);
    return { onOff (filter.enabled.load()) + (filter.highPass.load() ? " HP " : " LP ") + juce::String (filter.cutoff, 1),
             "ON " + onOff (panel.filterOnButton) + ", STEP " + onOff (panel.stepButton) + ", knob "
                 + knobText (panel.filterKnob) + ", label " + panel.cutoffLabel.getText() };
}

// A switch of the deck panel, pressed, and the engine flag it sets.
Row switchRow (const juce::String& name, int deck, juce::TextButton PlayerPanel::*button,
               std::function<std::atomic<bool>&(MainComponent&)> flag)
{
    return { name, [deck, button] (MainComponent& m) { press (panelOf (m, deck).*button); },
             [deck, button, flag] (MainComponent& m) -> Reading {
                 return { onOff (flag (m).load()), onOff (panelOf (m, deck).*button) };
             } };
}

// A knob of the deck panel, moved to `value`, and the engine value it sets.
Row knobRow (const juce::String& name, int deck, std::unique_ptr<KnobComponent> PlayerPanel::*knob, double value,
             std::function<std::atomic<float>&(MainComponent&)> engineValue)
{
    return { name, [deck, knob, value] (MainComponent& m) { move (*(panelOf (m, deck).*knob), value); },
             [deck, knob, engineValue] (MainComponent& m) -> Reading {
                 return { number (engineValue (m).load()), knobText (panelOf (m, deck).*knob) };
             } };
}

// The rows of one deck; `filterMove` sets its filter. Values differ per deck so
// a load that swaps the decks shows.
std::vector<Row> deckRows (int deck, std::function<void (PlayerPanel&)> filterMove, const juce::File& file)
{
    const auto d = juce::String (deck + 1);
    const auto k = (float) deck;   // moves deck 2's values a little further
    const auto one = deck == 0;
    return {
        { "deck " + d + " file",
          [deck, file] (MainComponent& m) {
              ASSERT_TRUE (playerOf (m, deck).loadFile (file));
              (deck == 0 ? m.engine.onDeck1Loaded : m.engine.onDeck2Loaded) (file);
          },
          [deck] (MainComponent& m) -> Reading {
              panelOf (m, deck).tick();   // the title line as the deck timer writes it
              return { juce::File (playerOf (m, deck).getCurrentPath()).getFileName(),
                       panelOf (m, deck).fileNameLabel.getText() };
          } },
        { "deck " + d + " filter",
          [deck, filterMove] (MainComponent& m) { filterMove (panelOf (m, deck)); },
          [deck] (MainComponent& m) { return filterReading (m, deck); } },
        { "deck " + d + " Q",
          [deck, k] (MainComponent& m) { move (*panelOf (m, deck).qKnob, 4.0 + k); },
          [deck] (MainComponent& m) -> Reading {
              return { number (filterOf (m, deck).resonance),
                       knobText (panelOf (m, deck).qKnob) + " " + panelOf (m, deck).qValueLabel.getText() };
          } },
        switchRow ("deck " + d + " PHASER", deck, &PlayerPanel::phaserButton,
                   [deck] (MainComponent& m) -> std::atomic<bool>& { return phaserOf (m, deck).enabled; }),
        knobRow ("deck " + d + " phaser rate", deck, &PlayerPanel::phaserKnob, 2.0 + 0.5 * k,
                 [deck] (MainComponent& m) -> std::atomic<float>& { return phaserOf (m, deck).rate; }),
        switchRow ("deck " + d + " DELAY send", deck, &PlayerPanel::delaySendButton,
                   [one] (MainComponent& m) -> std::atomic<bool>& { return one ? m.engine.delay.send1 : m.engine.delay.send2; }),
        knobRow ("deck " + d + " delay send level", deck, &PlayerPanel::delaySendKnob, 0.4 + 0.1 * k,
                 [one] (MainComponent& m) -> std::atomic<float>& {
                     return one ? m.engine.delay.deck1SendLevel : m.engine.delay.deck2SendLevel;
                 }),
        switchRow ("deck " + d + " REVERB send", deck, &PlayerPanel::reverbSendButton,
                   [one] (MainComponent& m) -> std::atomic<bool>& { return one ? m.engine.reverb.send1 : m.engine.reverb.send2; }),
        knobRow ("deck " + d + " reverb send level", deck, &PlayerPanel::reverbSendKnob, 0.6 + 0.1 * k,
                 [one] (MainComponent& m) -> std::atomic<float>& {
                     return one ? m.engine.reverb.deck1SendLevel : m.engine.reverb.deck2SendLevel;
                 }),
        { "deck " + d + " pitch",
          [deck, k] (MainComponent& m) {
              panelOf (m, deck).pitchSlider.setValue (-2.5 - k, juce::sendNotificationSync);
          },
          [deck] (MainComponent& m) -> Reading {
              return { number (playerOf (m, deck).pitchPercent.load()),
                       number (panelOf (m, deck).pitchSlider.getValue()) + " " + panelOf (m, deck).pitchValueLabel.getText() };
          } },
        { "deck " + d + " volume",
          [deck, k] (MainComponent& m) { panelOf (m, deck).volumeSlider.setValue (0.5 - 0.1 * k, juce::sendNotificationSync); },
          [deck] (MainComponent& m) -> Reading {
              return { number (playerOf (m, deck).volume.load()), panelOf (m, deck).volumeValueLabel.getText() };
          } },
        { "deck " + d + " trim",
          [deck, k] (MainComponent& m) { move (*panelOf (m, deck).trimKnob, 6.0 + k); },
          [deck] (MainComponent& m) -> Reading {
              return { number (playerOf (m, deck).trimGain.load()),
                       knobText (panelOf (m, deck).trimKnob) + " " + panelOf (m, deck).trimValueLabel.getText() };
          } },
        { "deck " + d + " loop",
          [deck] (MainComponent& m) { playerOf (m, deck).setLooping (true); },
          [deck] (MainComponent& m) -> Reading { return { onOff (playerOf (m, deck).isLooping()), {} }; } },
    };
}

class MainSessionDecks : public test::MainDeckTest
{
protected:
    // Deck 2 alone, `blocks` device blocks after its read-ahead; the tone's
    // level over the last of them.
    float deck2ToneDb (double toneHz, int blocks = 48)
    {
        juce::AudioBuffer<float> out (2, block * blocks);
        for (int b = 0; b < blocks; ++b)
        {
            test::waitForReadAhead (engine().deck2Player);
            juce::AudioSourceChannelInfo info (&out, b * block, block);
            engine().getNextAudioBlock (info);
        }
        constexpr int measured = 16 * block;
        return test::toneDb (out, toneHz, 48000.0, 0, out.getNumSamples() - measured, measured);
    }
};
}   // namespace

// Set away from its default on one program, saved, and loaded after a restart:
// each stored deck value is held by the engine and shown by the deck again. The
// deck 2 filter closed to "44 Hz LP" takes a 440 Hz tone down as it did before.
TEST_F (MainSessionDecks, EveryStoredDeckValueComesBackOnEngineAndPanel)
{
    constexpr double toneHz = 440.0;
    const auto tone1 = test::writeWavFile ("deck1.wav", test::toneFile (toneHz, 4.0));
    const auto tone2 = test::writeWavFile ("deck2.wav", test::toneFile (toneHz, 4.0));
    const auto pad = wav ("pad.wav", 0.2);

    auto rows = deckRows (
        1, [] (PlayerPanel& panel) {
            press (panel.filterOnButton);
            move (*panel.filterKnob, -0.976);   // morph, nearly closed: the low-pass at 44 Hz
        },
        tone2);
    for (auto& row : deckRows (
             0, [] (PlayerPanel& panel) {
                 press (panel.filterOnButton);
                 press (panel.stepButton);
                 move (*panel.filterKnob, 0.5);   // morph, stepped: the high-pass at 1030 Hz
             },
             tone1))
        rows.push_back (std::move (row));
    rows.push_back ({ "pad 3 level",
                      [pad] (MainComponent& m) {
                          ASSERT_TRUE (m.engine.samplePads.loadPad (2, pad));
                          m.deck1Panel->refreshPadNames();
                          m.deck1Panel->padButtons[2].handleMenuResult (10);   // "25%"
                          m.deck2Panel->tick();                                // the other deck's pad follows at its next tick
                      },
                      [] (MainComponent& m) -> Reading {
                          return { number (m.engine.samplePads.pads[2].volume.load()),
                                   number (m.deck1Panel->padButtons[2].padVolume) + " "
                                       + number (m.deck2Panel->padButtons[2].padVolume) };
                      } });

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.set (*main);
    }
    std::vector<Reading> saved;
    for (const auto& row : rows)
        saved.push_back (row.read (*main));
    ASSERT_EQ (juce::String ("on LP 44.2"), saved[1].engine);
    const auto file = getSessionsFolder().getChildFile ("set.twh");
    ASSERT_TRUE (saveSessionAndWait (file));

    restart();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto fresh = rows[i].read (*main);
        EXPECT_NE (saved[i].engine, fresh.engine) << rows[i].name << " starts where it was set";
        if (saved[i].shown.isNotEmpty())
        {
            EXPECT_NE (saved[i].shown, fresh.shown) << rows[i].name << " starts where it was set";
        }
    }
    ASSERT_TRUE (loadSessionAndWait (file));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto loaded = rows[i].read (*main);
        EXPECT_EQ (saved[i].engine, loaded.engine) << rows[i].name;
        EXPECT_EQ (saved[i].shown, loaded.shown) << rows[i].name;
    }

    // Heard: the tone, raised by the deck's pitch, ten times the cutoff.
    const auto heardHz = toneHz * (1.0 + engine().deck2Player.pitchPercent.load() / 100.0);
    engine().deck2Player.play();
    const auto filteredDb = deck2ToneDb (heardHz);
    press (main->deck2Panel->filterOnButton);
    ASSERT_FALSE (engine().deck2Filter.enabled.load());
    const auto openDb = deck2ToneDb (heardHz);
    EXPECT_GT (openDb, -20.0f);
    EXPECT_LT (filteredDb, openDb - 30.0f);
}

// The knob returns to where the cutoff runs under each lock, stepped or not,
// and reads it; the next move starts from there.
TEST_F (MainSessionDecks, FilterKnobReturnsToTheCutoffTheEngineRuns)
{
    struct Case
    {
        bool highPass, stepped;
        float cutoffHz;
        const char* reads;
    };
    for (const auto c : { Case { false, false, 44.2f, "44 Hz LP" }, Case { false, false, 600.5f, "600 Hz LP" },
                          Case { true, false, 5000.0f, "5.0k HP" }, Case { false, true, 120.0f, "120 Hz LP *" },
                          Case { true, true, 8100.0f, "8.1k HP *" }, Case { true, true, 1100.0f, "1.0k HP *" },
                          // At the open ends the knob stays just short of OPEN, as the filter runs.
                          Case { false, false, 20000.0f, "18.8k LP" }, Case { true, false, 38.0f, "40 Hz HP" } })
    {
        SCOPED_TRACE (juce::String (c.cutoffHz) + (c.highPass ? " HP" : " LP") + (c.stepped ? " stepped" : ""));
        auto& panel = deck (1);
        panel.controls.restoreStepped (c.stepped);
        auto& filter = engine().deck2Filter;
        filter.setHighPass (c.highPass);
        filter.setCutoff (c.cutoffHz);
        filter.setEnabled (true);
        panel.syncFromEngine();
        EXPECT_EQ (juce::String (c.reads), panel.cutoffLabel.getText());
        EXPECT_TRUE (panel.filterOnButton.getToggleState());
        EXPECT_TRUE (filter.enabled.load());

        if (c.stepped)
            continue;
        const auto runs = panel.computeFilterSetting (panel.filterKnob->getSlider().getValue()).cutoffHz;
        move (*panel.filterKnob, panel.filterKnob->getSlider().getValue() + (c.highPass ? 0.01 : -0.01));
        EXPECT_TRUE (filter.enabled.load());
        EXPECT_EQ (c.highPass, filter.highPass.load());
        // Half a percent of the travel: a sixteenth of an octave, towards closed.
        EXPECT_NEAR (std::log (filter.cutoff / runs), c.highPass ? 0.031 : -0.031, 0.005);
    }
}
