#pragma once

#include "engine/PlayerRig.h"
#include "ui/main/MainFaceRig.h"
#include "ui/main/ScriptedRecordingDialogs.h"
#include "support/MessageLoop.h"

#include <memory>

// A ready main component whose engine the test renders offline, block by block,
// with scripted boxes and WAV files written into HOME.
namespace test
{
class MainDeckTest : public ReadyMainFaceTest
{
protected:
    static constexpr int block = 512;

    void SetUp() override
    {
        ReadyMainFaceTest::SetUp();
        script();
    }

    // The program quits and starts again in the same HOME, ready as before.
    void restart()
    {
        main.reset();
        main = makeMain();
        script();
    }

    void script()
    {
        auto scripted = std::make_unique<ScriptedRecordingDialogs>();
        dialogs = scripted.get();
        main->recordingDialogs = std::move (scripted);
        main->engine.prepareToPlay (block, 48000.0);
        // As an opened device does: its manager tells whoever watches it.
        main->engine.deviceManager.sendSynchronousChangeMessage();
    }

    AudioEngine& engine() { return main->engine; }

    // Runs what the session worker was asked for and the completions it posted.
    void waitForSessionWrites()
    {
        main->core.sessions.files.waitUntilIdle();
        ASSERT_TRUE (runPostedMessages());
    }

    // A session load, waited for; whether the file was a session.
    bool loadSessionAndWait (const juce::File& file)
    {
        auto loaded = std::make_shared<bool> (false);
        if (! main->core.sessions.load (file, [loaded] (bool ok) { *loaded = ok; }))
            return false;
        waitForSessionWrites();
        return *loaded;
    }

    // A whole session save, waited for; whether it was written.
    bool saveSessionAndWait (const juce::File& file)
    {
        auto written = std::make_shared<bool> (false);
        main->core.sessions.save (file, [written] (bool ok) { *written = ok; });
        waitForSessionWrites();
        return *written;
    }
    PlayerPanel& deck (int index) { return index == 0 ? *main->deck1Panel : *main->deck2Panel; }
    AudioFilePlayer& player (int index) { return index == 0 ? engine().deck1Player : engine().deck2Player; }

    // A 10 s WAV file at 8 kHz in HOME.
    static juce::File wav (const juce::String& name, double seconds = 10.0)
    {
        return writeWavFile (name, toneFile (300.0, seconds, 0.5f, 8000.0), 8000.0);
    }

    void loadAndPlay (int index, const juce::File& file)
    {
        ASSERT_TRUE (player (index).loadFile (file));
        player (index).play();
    }

    // Renders `blocks` device blocks, each after the loaded decks' read-ahead.
    void render (int blocks)
    {
        juce::AudioBuffer<float> out (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            for (auto* p : { &engine().deck1Player, &engine().deck2Player })
                if (p->loaded.load())
                    test::waitForReadAhead (*p);
            engine().getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, block));
        }
    }

    // Renders until `done` (at most `maxBlocks`); then runs the deck actions the
    // render handed over, as the main timer does.
    template <typename Done>
    bool renderUntil (Done done, int maxBlocks = 400)
    {
        for (int b = 0; b < maxBlocks && ! done(); ++b)
            render (1);
        engine().processPendingDeckActions();
        return done();
    }

    // A performer's click: a toggling button flips first, then its handler runs.
    static void click (juce::Button& button)
    {
        if (button.getClickingTogglesState())
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        if (button.onClick)
            button.onClick();
    }

    // PLAY as the performer sees it: the deck timer has just set it to what the player does.
    void clickPlay (int index)
    {
        deck (index).tick();
        click (deck (index).playButton);
    }

    ScriptedRecordingDialogs* dialogs = nullptr;
};
}   // namespace test
