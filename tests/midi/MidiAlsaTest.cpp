// MIDI control through the kernel's sequencer: a virtual controller port that
// the mapper opens as an input, and a virtual sink it opens as a feedback
// output. Needs /dev/snd/seq (snd-seq), no sound card; without it the test
// skips saying so, or fails when TWH_ALSA_SEQ_REQUIRED=1.

#include "ui/main/MainFaceRig.h"

#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"

#include <atomic>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace
{
using MidiAlsa = test::MainFaceTest;

// Probed by opening the node: a virtual port made without a sequencer would
// leak inside the framework.
bool sequencerOpens()
{
    const auto fd = ::open ("/dev/snd/seq", O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}

bool sequencerRequired()
{
    const auto* value = std::getenv ("TWH_ALSA_SEQ_REQUIRED");
    return value != nullptr && juce::String (value) == "1";
}

struct FeedbackSink final : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (message.isController() && message.getControllerNumber() == 7)
            lastVolume = message.getControllerValue();
    }
    std::atomic<int> lastVolume { -1 };
};

TEST_F (MidiAlsa, ControllerDrivesADeckCompletesALearnAndFeedbackReachesTheSink)
{
    if (! sequencerOpens())
    {
        if (sequencerRequired())
            FAIL() << "TWH_ALSA_SEQ_REQUIRED=1 but /dev/snd/seq does not open";
        GTEST_SKIP() << "no ALSA sequencer on this machine (/dev/snd/seq, module snd-seq): "
                        "scripted devices cover dispatch, learn, feedback and flood";
    }

    test::StartUpClock clock;   // held at 0: the test opens the devices itself
    test::MainUnderTest main (StationTable(), clock.source());
    auto controller = juce::MidiOutput::createNewDevice ("TWH Test Controller");
    FeedbackSink sink;
    auto sinkInput = juce::MidiInput::createNewDevice ("TWH Feedback Sink", &sink);
    ASSERT_NE (controller, nullptr);
    ASSERT_NE (sinkInput, nullptr);
    sinkInput->start();

    auto& m = main.midiMapper.midiMappings[midiMappingKey (7, 0)];
    m.number = 7;
    m.channel = 0;
    m.param = "d1_vol";
    main.midiMapper.openMidiInputs();
    ASSERT_FALSE (main.midiMapper.midiInputs.empty());
    ASSERT_FALSE (main.midiMapper.midiOutputs.empty());

    controller->sendMessageNow (juce::MidiMessage::controllerEvent (1, 7, 0));
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return main.engine.deck1Player.volume.load() == 0.0f; }, 10000));
    // The fader's light follows: first the 0 the controller set...
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return sink.lastVolume.load() == 0; }, 10000));

    main.midiMapper.startLearn ("d2_vol");
    controller->sendMessageNow (juce::MidiMessage::noteOn (3, 40, (juce::uint8) 100));
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! main.midiMapper.learning; }, 10000));
    EXPECT_EQ (main.midiMapper.getMappingLabel ("d2_vol"), "[Note 40 Ch 3]");

    // ...then what the mouse or another control sets.
    main.midiMapper.findTarget ("d1_vol")->setter (1.0f);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return sink.lastVolume.load() == 127; }, 10000));
    sinkInput->stop();
}
}   // namespace
