// The panel's controls and timer working while the audio thread renders the
// voice: every field they share is an atomic, so ThreadSanitizer stays quiet.

#include "ui/effects/SirenPanelRig.h"

#include "support/Signals.h"
#include "ui/look/WidgetTestSupport.h"

#include <thread>

TEST_F (SirenPanelTest, ButtonsAndTicksShareNothingUnguardedWithTheAudioThread)
{
    auto& voice = engine->siren;
    click (panel->holdButton);   // the voice sounds, so every block runs the whole voice
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, test::defaultBlock);
        while (! stop.load())
        {
            buffer.clear();
            voice.render (juce::dsp::AudioBlock<float> (buffer));
            ++blocks;
        }
    });

    // At least 2000 gestures, and at least 400 blocks rendered meanwhile.
    int gestures = 0;
    for (int round = 0; (gestures < 2000 || blocks.load() < 400) && round < 1000000; ++round)
    {
        panel->shapes.manualButton.setToggleState (! panel->shapes.manualButton.getToggleState(), juce::sendNotification);
        (round % 2 == 0 ? panel->shapes.modAmpButton : panel->shapes.modPitchButton).setToggleState (true, juce::sendNotification);
        panel->shapes.waveButtons[(size_t) (round % 4)]->onClick();
        if (round % 5 == 0)
            panel->shapes.subButton->onClick();
        panel->shapes.lfoShapeButtons[(size_t) ((round + 1) % 4)]->onClick();
        panel->pitchKnob->getSlider().setValue (round % 12, juce::sendNotificationSync);
        panel->timerCallback();
        if (round % 200 == 0)
            test::paintToImage (*panel);
        gestures += 5;
    }
    stop = true;
    audio.join();
    EXPECT_GE (gestures, 2000);
    EXPECT_GE (blocks.load(), 400);
    EXPECT_TRUE (voice.trigger.load());
}
