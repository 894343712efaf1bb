// Controller feedback on scripted devices and a clock the test moves: which
// devices open, what is sent for each kind of mapping, and when nothing is.

#include "midi/MapperFixture.h"

#include <gtest/gtest.h>

namespace
{
using test::MapperFixture;
using test::midiDevice;
using Kind = MapperFixture::Kind;

// Channels print as JUCE counts them, 1 to 16, one above the channel in the mapping. JUCE takes a
// note-on with velocity 0 for a note-off, so that prints as "off" too.
juce::String describe (const juce::MidiMessage& m)
{
    if (m.isController())
        return "cc " + juce::String (m.getChannel()) + "/" + juce::String (m.getControllerNumber()) + "="
               + juce::String (m.getControllerValue());
    if (m.isNoteOn())
        return "on " + juce::String (m.getChannel()) + "/" + juce::String (m.getNoteNumber()) + "="
               + juce::String (m.getVelocity());
    if (m.isNoteOff())
        return "off " + juce::String (m.getChannel()) + "/" + juce::String (m.getNoteNumber());
    return "other";
}

// Callers note sent.size() before an action and pass it as from, which leaves out what opening the
// devices already sent.
juce::StringArray sentSince (MapperFixture& f, size_t from)
{
    juce::StringArray list;
    for (auto i = from; i < f.devices->sent.size(); ++i)
        list.add (describe (f.devices->sent[i].second));
    return list;
}

// Lists one controller as both input and output; call it before openMidiInputs, which opens what
// is listed.
void withController (MapperFixture& f)
{
    f.devices->inputs.add (midiDevice ("Pad Controller", "20-0"));
    f.devices->outputs.add (midiDevice ("Pad Controller", "20-0"));
}

TEST (MidiFeedback, DeviceRulesSkipTheSequencerAndNeverAnswerMidiThrough)
{
    MapperFixture f;
    for (auto* list : { &f.devices->inputs, &f.devices->outputs })
    {
        list->add (midiDevice ("Timer", "0-0"));
        list->add (midiDevice ("Announce", "0-1"));
        list->add (midiDevice ("Midi Through Port-0", "14-0"));
        list->add (midiDevice ("Pad Controller", "20-0"));
        list->add (midiDevice ("Broken", "21-0"));
    }
    // Listed but failing to open, so it must be missing from both results without stopping the
    // others.
    f.devices->refused.add ("21-0");
    f.mapper->openMidiInputs();

    // Of five inputs, Timer and Announce are skipped and 21-0 is refused, which leaves two. The
    // outputs lose Midi Through as well, which leaves one.
    EXPECT_EQ (f.mapper->midiInputs.size(), 2u);   // Midi Through stays an input
    ASSERT_EQ (f.mapper->midiOutputs.size(), 1u);
    EXPECT_EQ (f.mapper->midiOutputs[0]->name(), "Pad Controller");
}

TEST (MidiFeedback, WithoutOutputsTheTimerNeverStartsAndNothingIsSent)
{
    MapperFixture f;
    f.add ("t", Kind::continuous, 0.5f);
    f.map (7, 0, "t");
    f.devices->inputs.add (midiDevice ("Keys", "20-0"));
    f.mapper->openMidiInputs();
    EXPECT_FALSE (f.mapper->isTimerRunning());
    // Asked for directly, so the silence does not depend on the timer being stopped.
    f.mapper->sendAllFeedback();
    EXPECT_TRUE (f.devices->sent.empty());
}

TEST (MidiFeedback, ChangedValuesOnlyOnTheirChannelAnyChannelOnChannelOne)
{
    MapperFixture f;
    withController (f);
    auto& a = f.add ("a", Kind::continuous, 0.5f);
    f.add ("b", Kind::continuous, 1.0f);
    f.add ("silent", Kind::noGetter);
    f.map (7, 2, "a");
    f.map (9, -1, "b");
    f.map (10, 0, "silent");

    f.mapper->openMidiInputs();   // every mapped value at once
    EXPECT_TRUE (f.mapper->isTimerRunning());
    // b comes first although it was mapped second. Channel -1 is sent on channel 1 and mapping
    // channel 2 on channel 3; 0.5 of 127 is 63.5, sent as 64. The target without a getter sends
    // nothing.
    EXPECT_EQ (sentSince (f, 0), juce::StringArray ({ "cc 1/9=127", "cc 3/7=64" }));

    f.mapper->timerCallback();   // and once more at the next pass
    // Counted after the first pass, since that one repeats the values; only later passes are
    // limited to changes.
    const auto afterFirstPass = f.devices->sent.size();
    f.mapper->timerCallback();
    EXPECT_EQ (f.devices->sent.size(), afterFirstPass);   // nothing moved, nothing sent

    // Set behind the mapper's back, without its setter, so the pass has to find the change by
    // reading the getter.
    a.value = 0.0f;
    f.mapper->timerCallback();
    EXPECT_EQ (sentSince (f, afterFirstPass), juce::StringArray ({ "cc 3/7=0" }));
}

TEST (MidiFeedback, AShortPressLightsThePadForAtLeast150Ms)
{
    MapperFixture f;
    withController (f);
    auto& pad = f.add ("pad", Kind::momentary);
    f.map (60 + 128, 0, "pad");
    f.mapper->openMidiInputs();
    // Taken after opening, which has already sent the unlit state.
    const auto start = f.devices->sent.size();

    pad.value = 1.0f;
    f.mapper->timerCallback();
    f.nowMs += 30.0;
    pad.value = 0.0f;
    // The ticks fall at 46, 62 and so on to 222 ms. Up to 142 ms the list may hold only the
    // note-on; the note-off has from 158 ms to arrive, and must come exactly once.
    for (int tick = 0; tick < 12; ++tick)
    {
        f.nowMs += 16.0;
        f.mapper->timerCallback();
        if (f.nowMs < 150.0)   // the last pass that saw it lit was at 0
        {
            EXPECT_EQ (sentSince (f, start), juce::StringArray ({ "on 1/60=63" })) << f.nowMs;
        }
    }
    EXPECT_EQ (sentSince (f, start), juce::StringArray ({ "on 1/60=63", "off 1/60" }));
}

TEST (MidiFeedback, PausedWhileALearnIsArmedAndCaughtUpAfter)
{
    MapperFixture f;
    withController (f);
    auto& t = f.add ("t", Kind::continuous, 0.0f);
    f.map (7, 0, "t");
    f.mapper->openMidiInputs();
    // Uses up the first pass, which sends again, so that anything after start comes from the
    // change below.
    f.mapper->timerCallback();
    const auto start = f.devices->sent.size();

    f.mapper->startLearn ("t");
    t.value = 1.0f;
    f.mapper->timerCallback();
    EXPECT_EQ (f.devices->sent.size(), start);
    f.mapper->cancelLearn();
    // The change made during the learn was not marked as sent, so the first pass after it still
    // finds a difference and sends 127.
    f.mapper->timerCallback();
    EXPECT_EQ (sentSince (f, start), juce::StringArray ({ "cc 1/7=127" }));
}

TEST (MidiFeedback, ReadingMappingsWithAnOutputOpenResendsEverything)
{
    MapperFixture f;
    withController (f);
    f.add ("t", Kind::continuous, 1.0f);
    // Opened with no mapping yet, so nothing is sent here and the list can be read from 0.
    f.mapper->openMidiInputs();
    juce::XmlElement root ("TarnWickHubMidi");
    // Only cc and param are given; the other attributes are left to the reader's defaults.
    root.createNewChildElement ("MidiMappings")->createNewChildElement ("Map")->setAttribute ("cc", 5);
    root.getChildElement (0)->getChildElement (0)->setAttribute ("param", "t");
    f.mapper->readFromXml (root);
    // No timer pass is run, so the message must come from readFromXml itself.
    EXPECT_EQ (sentSince (f, 0), juce::StringArray ({ "cc 1/5=127" }));
}
}   // namespace
