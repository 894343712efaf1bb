// One table over both faces: each control a compact button shares with the
// full-control face (DUB IT, THROW, PHASE, REWIND, SIREN, PLAY) engaged and
// let go from each source (the full face's control, the compact button, a
// mapped controller, a mapped key, then a session load and the reset), every
// view of it checked (the deck's button, the compact button) and the sound
// measured on the engine rendered offline. Engaged on one face, a control
// shows on the other and is let go there with one press.
#include "ui/main/MainDeckRig.h"

#include "controls/EqFactoryPresets.h"
#include "controls/PresetFile.h"
#include "support/Measure.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/WidgetTestSupport.h"
#include "ui/playlist/CompactPlayerComponent.h"

#include <functional>
#include <set>

namespace
{
enum class Source
{
    fullFace,
    compact,
    mapped,
    key,
    session,
    reset
};

juce::String nameOf (Source s)
{
    const char* const names[] = { "full face", "compact", "mapped", "key", "session load", "reset" };
    return names[(int) s];
}

constexpr double rate = 48000.0;
// Deck 1's tone: in the crossover's MID band, which DUB IT takes out.
constexpr double toneHz = 3000.0;
constexpr int keyCode = 'q', ccNumber = 21;

class BothFacesControls : public test::MainDeckTest
{
protected:
    void SetUp() override
    {
        MainDeckTest::SetUp();
        auto& mapper = main->midiMapper;
        mapper.keyIsDown = [this] (int code) { return keysDown.count (code) > 0; };
        mapper.programIsInFront = [] { return true; };
        mapper.textFieldHasFocus = [] { return false; };
        mapper.keyEventsWait = [] { return false; };
        // The compact player is built at its first switch and listens from then on.
        main->compact.setMode (true);
        main->compact.setMode (false);
        holdClockAt (1.0e6);
        session = test::homeFile ("before.twh");
        ASSERT_TRUE (saveSessionAndWait (session));
    }

    CompactPlayerComponent& compact() { return *main->compact.player; }

    // A mapped controller's button in Auto mode: 127 pressed, 0 let go.
    void sendCc (const juce::String& id, bool pressed)
    {
        auto& m = main->midiMapper.midiMappings[midiMappingKey (ccNumber, 0)];
        if (m.param != id)
        {
            m = MidiMapping();
            m.number = ccNumber;
            m.channel = 0;
            m.param = id;
        }
        main->midiMapper.dispatch (ccNumber, 0, pressed ? 127 : 0, -1);
    }

    // A mapped key held down or let go, as the key poll reads the keyboard.
    void setKey (const juce::String& id, bool down)
    {
        main->midiMapper.keyMappings[keyCode] = id;
        if (down)
            keysDown.insert (keyCode);
        else
            keysDown.erase (keyCode);
        main->midiMapper.pollKeys();
    }

    // Deck 1 playing its tone from the start.
    void playTone()
    {
        if (! toneFile.existsAsFile())
            toneFile = test::writeWavFile ("tone.wav", test::toneFile (toneHz, 30.0, 0.5f, rate), rate);
        ASSERT_TRUE (player (0).loadFile (toneFile));
        player (0).play();
    }

    // The engine's output over `blocks` device blocks.
    juce::AudioBuffer<float> listen (int blocks)
    {
        juce::AudioBuffer<float> out (2, blocks * block);
        out.clear();
        for (int b = 0; b < blocks; ++b)
        {
            if (player (0).loaded.load())
                test::waitForReadAhead (player (0));
            engine().getNextAudioBlock (juce::AudioSourceChannelInfo (&out, b * block, block));
        }
        engine().processPendingDeckActions();
        return out;
    }

    // The clock moves on and DUB IT's steps due by then run.
    void after (double ms)
    {
        clockMs += ms;
        holdClockAt (clockMs);
        main->core.gestures.runDueSteps();
    }

    // Each face's deck view of the controls, after the deck's and the player's ticks.
    void tickViews()
    {
        deck (0).tick();
        compact().timerCallback();
    }

    std::set<int> keysDown;
    juce::File toneFile, session;
    double clockMs = 1.0e6;
};

// One control: how each source engages and lets it go, each face's view of
// it, and what is heard while it holds.
struct Control
{
    const char* name;
    const char* target;
    bool toggles;   // each press turns it over (else it holds while pressed)
    std::function<void (bool on)> fullFace, compact;
    // The full face's and the compact player's buttons (no full-face button:
    // the siren's gate shows in its panel's lamp, painted from the voice).
    std::function<juce::Button*()> fullView, compactView;
    // Engaged, as its control object holds it.
    std::function<bool()> held;
    // What is heard (and what the engine runs) engaged or let go.
    std::function<void (bool held)> expectHeard;
};
}   // namespace

TEST_F (BothFacesControls, EachControlFromEachSourceShowsOnBothFacesAndIsHeard)
{
    auto& m = *main;
    auto& p = compact();
    auto& deck1 = deck (0);
    const auto clickTo = [] (juce::Button& button, bool on) {
        if (button.getToggleState() != on)   // a press turns it over: only one that changes it
            click (button);
    };
    const auto toneDbOver = [this] (int blocks, int lastBlocks) {
        const auto out = listen (blocks);
        return test::toneDb (out, toneHz, rate, 0, (blocks - lastBlocks) * block, lastBlocks * block);
    };
    // Deck 1's tone as the room hears it with nothing engaged.
    m.core.gestures.setVinylStopMode (true);
    playTone();
    const auto openDb = toneDbOver (40, 20);
    ASSERT_GT (openDb, -40.0f);
    const Control controls[] = {
        { "DUB IT", "d1_dub", true, [&] (bool on) { clickTo (deck1.dubItButton, on); }, [&] (bool) { click (p.gestures.dubItButton); },
          [&] { return &deck1.dubItButton; }, [&] { return &p.gestures.dubItButton; }, [&] { return m.core.gestures.dubItOn (0); },
          [&] (bool held) {
              // Its steps run out: dubbed, the MID band (the deck's tone) is killed and the loop frozen.
              after (1000.0);
              after (1000.0);
              EXPECT_EQ (engine().delay.hold.load(), held);
              EXPECT_EQ (engine().delay.send1.load(), held);
              EXPECT_EQ (deck1.delayKnobTitle.getButtonText(), held ? "TIME" : "FEEDBACK");
              playTone();
              const auto db = toneDbOver (40, 20);
              if (held)
              {
                  EXPECT_LT (db, openDb - 6.0f) << "the tone's band killed";
              }
              else
              {
                  EXPECT_GT (db, openDb - 3.0f) << "the tone's band back";
              }
          } },
        { "THROW", "d1_throw", false, [&] (bool on) { deck1.throwButton.onHoldChanged (on); },
          [&] (bool on) { p.gestures.throwButton.onHoldChanged (on); }, [&] { return &deck1.throwButton; },
          [&] { return &p.gestures.throwButton; }, [&] { return m.core.gestures.throwHeldOn (0); },
          [&] (bool held) {
              // The wash: both decks fed into a long, bright spring.
              EXPECT_EQ (engine().reverb.throwActive.load(), held);
              EXPECT_EQ (engine().reverb.send1.load(), held);
              if (! held)
                  return;
              playTone();
              listen (40);
              EXPECT_GT (juce::Decibels::gainToDecibels (engine().reverbLevel.load()), -40.0f);
          } },
        { "PHASE", "d1_phase", false, [&] (bool on) { deck1.phaseButton.onHoldChanged (on); },
          [&] (bool on) { p.gestures.phaseButton.onHoldChanged (on); }, [&] { return &deck1.phaseButton; },
          [&] { return &p.gestures.phaseButton; }, [&] { return m.core.deck1Controls.phaseHeld(); },
          [&] (bool held) {
              EXPECT_EQ (engine().deck1Phaser.phaseHeld.load(), held);
              EXPECT_EQ (deck1.phaserButton.getToggleState(), held) << "PHASER lit while PHASE holds";
          } },
        { "REWIND", "d1_rewind", false, [&] (bool on) { deck1.setRewind (on); },
          [&] (bool on) { p.gestures.rewindButton.onHoldChanged (on); }, [&] { return &deck1.rewindButton; },
          [&] { return &p.gestures.rewindButton; }, [&] { return m.core.deck1Controls.rewindHeld(); },
          [&] (bool held) {
              if (! held)
              {
                  EXPECT_TRUE (renderUntil ([this] { return engine().deck1Rewind.active.load() == 0; }));
                  return;
              }
              playTone();
              listen (2);
              EXPECT_EQ (engine().deck1Rewind.active.load(), 1) << "the backspin runs";
          } },
        { "SIREN", "siren_trigger", false,
          [&] (bool on) {
              auto& trigger = m.sirenPanel->triggerButton;
              const auto at = trigger.getLocalBounds().getCentre().toFloat();
              if (on)
                  m.sirenPanel->mouseDown (test::mouseAt (trigger, at));
              else
                  m.sirenPanel->mouseUp (test::mouseAt (trigger, at, {}));
          },
          [&] (bool on) { p.gestures.sirenButton.onHoldChanged (on); }, [] { return (juce::Button*) nullptr; },
          [&] { return &p.gestures.sirenButton; }, [&] { return m.core.siren.gateOpen(); },
          [&] (bool held) {
              EXPECT_EQ (engine().siren.trigger.load(), held);
              if (held)
              {
                  EXPECT_GT (test::rmsDb (listen (20)), -40.0f) << "the siren sounds";
              }
          } },
        { "PLAY", "d1_playstop", true,
          [&] (bool on) {
              deck1.tick();
              clickTo (deck1.playButton, on);
          },
          [&] (bool) { click (p.playButton); }, [&] { return &deck1.playButton; }, [] { return (juce::Button*) nullptr; },
          [&] { return m.core.deck1Transport.isPlaying(); },
          [&] (bool held) {
              // A stop is VINYL STOP MODE's (on from the start): heard out by the end.
              const auto db = toneDbOver (150, 20);
              if (held)
              {
                  EXPECT_GT (db, openDb - 3.0f);
              }
              else
              {
                  EXPECT_LT (db, openDb - 40.0f);
              }
          } },
    };

    const std::pair<Source, Source> engageAndLetGo[] = {
        { Source::fullFace, Source::fullFace },
        { Source::compact, Source::compact },
        { Source::mapped, Source::mapped },
        { Source::key, Source::key },
        { Source::fullFace, Source::compact },
        { Source::compact, Source::fullFace },
        { Source::mapped, Source::compact },
        { Source::key, Source::compact },
        { Source::fullFace, Source::session },
        { Source::fullFace, Source::reset },
    };

    for (const auto& c : controls)
        for (const auto& [engage, letGo] : engageAndLetGo)
        {
            // A hold is let go where it is held; only a switch is turned over elsewhere.
            if (! c.toggles && letGo != engage && letGo != Source::session && letGo != Source::reset)
                continue;
            SCOPED_TRACE (juce::String (c.name) + ": on from the " + nameOf (engage) + ", off from the " + nameOf (letGo));
            m.core.sessions.resetToDefaults();
            m.core.gestures.setVinylStopMode (true);
            if (juce::String (c.name) == "PLAY")
            {
                playTone();
                player (0).stop();
                ASSERT_TRUE (renderUntil ([this] { return ! player (0).isPlaying(); }));
            }

            const auto act = [&] (Source source, bool on) {
                switch (source)
                {
                    case Source::fullFace: c.fullFace (on); break;
                    case Source::compact: c.compact (on); break;
                    case Source::mapped:
                        sendCc (c.target, true);
                        if (c.toggles || ! on)
                            sendCc (c.target, false);
                        break;
                    case Source::key:
                        setKey (c.target, true);
                        if (c.toggles || ! on)
                            setKey (c.target, false);
                        break;
                    case Source::session: EXPECT_TRUE (loadSessionAndWait (session)); break;
                    case Source::reset: m.resetToDefaults(); break;
                }
            };
            // Heard first: a stop (a vinyl stop) has come to rest by the views' look.
            const auto expectShown = [&] (bool held, const char* moment) {
                SCOPED_TRACE (moment);
                c.expectHeard (held);
                tickViews();
                EXPECT_EQ (c.held(), held);
                if (auto* button = c.fullView())
                {
                    EXPECT_EQ (button->getToggleState(), held) << "the full face";
                }
                if (auto* button = c.compactView())
                {
                    EXPECT_EQ (button->getToggleState(), held) << "the compact player";
                }
                else
                {
                    EXPECT_EQ (p.playButton.getGlyph(), held ? 2 : 1) << "the compact player";
                }
            };

            act (engage, true);
            expectShown (true, "engaged");
            act (letGo, false);
            // A session leaves a performer's gesture where it was; the views still agree.
            const auto stillHeld = letGo == Source::session && c.held();
            expectShown (stillHeld, "let go");
            if (stillHeld)
                act (engage, false);
            keysDown.clear();
            m.midiMapper.pollKeys();
        }
}

// The equaliser's preset as both faces name it: a row, an arrow or INIT on the
// full face, the compact player's arrows and menu, a session load and the
// reset; the compact name is the full face's, and the sound is the row's.
TEST_F (BothFacesControls, TheEqualiserPresetIsNamedAlikeOnBothFaces)
{
    auto& m = *main;
    auto& p = compact();
    auto& eq = *m.eqPanel;
    const auto shown = [&] (const juce::String& name) {
        EXPECT_EQ (p.eqPresets.name, name.toUpperCase()) << "the compact player";
        EXPECT_EQ (eq.presetButton.getButtonText(), name.isEmpty() ? juce::String ("PRESET") : shortenPresetName (name))
            << "the full face";
        EXPECT_EQ (p.eqPresets.index >= 0, name.isNotEmpty());
    };
    const auto heardAsRow = [&] (int row) {
        const auto& values = EqFactoryPresets::parametricRows[(size_t) row].bands;
        for (int band = 0; band < EqControls::numBands; ++band)
            EXPECT_FLOAT_EQ (engine().masterEq.bands[(size_t) band].gainDb, values[(size_t) band].gainDb) << band;
        EXPECT_TRUE (engine().masterEq.enabled.load());
    };
    shown ({});

    click (eq.nextPresetButton);   // the full face's arrow: row 1 (the arrows count from row 0)
    shown (EqFactoryPresets::parametricRows[1].name);
    heardAsRow (1);
    click (eq.initButton);
    shown ({});

    p.eqPresets.step (1);   // the compact arrow from no entry: the first row
    shown (EqFactoryPresets::parametricRows[0].name);
    heardAsRow (0);
    click (eq.nextPresetButton);
    shown (EqFactoryPresets::parametricRows[1].name);
    p.eqPresets.step (1);   // steps on from where the full face left it
    shown (EqFactoryPresets::parametricRows[2].name);
    heardAsRow (2);

    ASSERT_TRUE (loadSessionAndWait (session));
    shown (EqFactoryPresets::parametricRows[2].name);   // a session names no preset of its own

    m.resetToDefaults();
    shown ({});
    for (const auto& band : engine().masterEq.bands)
        EXPECT_FLOAT_EQ (band.gainDb, 0.0f) << "flat";
}

// A learn click on a compact button picks its full-face twin's target, and the
// learn audit counts it there, not among the controls tied to nothing.
TEST_F (BothFacesControls, EachCompactButtonStandsForItsFullFaceTwinsTarget)
{
    auto& m = *main;
    auto& p = compact();
    auto& deck1 = deck (0);
    m.learnMenus.refreshControlMap();
    std::vector<std::pair<juce::Component*, juce::Component*>> twins {
        { &p.gestures.dubItButton, &deck1.dubItButton },
        { &p.gestures.throwButton, &deck1.throwButton },
        { &p.gestures.phaseButton, &deck1.phaseButton },
        { &p.gestures.rewindButton, &deck1.rewindButton },
        { &p.playButton, &deck1.playButton },
        { &p.gestures.sirenButton, &m.sirenPanel->triggerButton },
        { &p.eqPresets.eqButton, m.eqPanel->findControlForParam ("enable") },
    };
    for (int band = 0; band < p.section.killButtons.size(); ++band)
        twins.emplace_back (p.section.killButtons[band], &m.crossoverPanel->bands[(size_t) band].killButton);

    juce::StringArray registered;
    for (const auto& [id, name] : m.midiMapper.getAllTargets())
        registered.add (id);
    const auto& targetOf = m.learnMenus.targetOfControl;
    for (const auto& [compactButton, twin] : twins)
    {
        SCOPED_TRACE (compactButton->getName() + " " + dynamic_cast<juce::Button&> (*compactButton).getButtonText());
        ASSERT_NE (twin, nullptr);
        const auto id = targetOf (twin);
        EXPECT_TRUE (registered.contains (id)) << "the full face's twin: " << id;
        EXPECT_EQ (targetOf (compactButton), id);
    }
}
