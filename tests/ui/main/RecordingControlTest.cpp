// The REC button from the performer's side: what each click and answer starts,
// and the one box every recording ends in.

#include "engine/RecordingFiles.h"
#include "engine/RecordingTestSupport.h"
#include "platform/UserFolders.h"
#include "ui/main/RecordingControlFixture.h"

#include "support/FilePermissions.h"

#include <thread>

using namespace test::recording;

namespace
{
// Each button becomes "text=result" in the box's own order, so one string comparison checks
// captions, results and order together, as in "Show in Finder=1, Close=0".
juce::String buttonsOf (const RecordingDialogs::Box& box)
{
    juce::StringArray texts;
    for (const auto& button : box.buttons)
        texts.add (button.text + "=" + juce::String (button.result));
    return texts.joinIntoString (", ");
}

// The content is plain text and no WAV, which lets a test tell the two outcomes apart: the text
// still reads back if the file was kept, and parseWav finds it valid only once a recording has
// replaced it.
void writeOldTake (const juce::File& file)
{
    ASSERT_TRUE (file.replaceWithText ("an earlier take"));
}
}   // namespace

TEST_F (RecordingControlTest, RadioModeRefusesWithTheUnavailableBox)
{
    // Only the flag is set and no station is started: the flag alone has to make REC refuse.
    main->core.radio.on = true;
    pressRec();

    EXPECT_FALSE (main->header.recButton.getToggleState());
    // No suggestion means the chooser never opened: the refusal comes at the press, before any
    // file is asked for.
    EXPECT_TRUE (dialogs->suggestions.empty());
    EXPECT_FALSE (anyRecorderRecording());
    ASSERT_EQ (dialogs->boxes.size(), 1u);
    EXPECT_EQ (dialogs->boxes[0].title, "Recording Unavailable");
    EXPECT_EQ (dialogs->boxes[0].message, "Radio streams cannot be recorded.\n\nStop radio mode to record the master output.");
    EXPECT_EQ (buttonsOf (dialogs->boxes[0]), "OK=0");
}

// With no main device running there is nothing to record: REC says so and goes
// dark, at the press or, when the device stops while the chooser is open, at
// the start; no file is written either way.
TEST_F (RecordingControlTest, NoRunningDeviceRefusesWithoutWritingAFile)
{
    // Boxes pile up over the whole test, so the caller passes the total expected so far. The
    // ASSERT on that total leaves the lambda early, before back() could be called on an empty
    // list.
    const auto expectRefused = [this] (size_t boxes) {
        EXPECT_FALSE (main->header.recButton.getToggleState());
        EXPECT_FALSE (anyRecorderRecording());
        EXPECT_FALSE (main->header.recordClockLabel.isVisible());
        ASSERT_EQ (dialogs->boxes.size(), boxes);
        EXPECT_EQ (dialogs->boxes.back().title, "Recording could not start");
        EXPECT_EQ (dialogs->boxes.back().message, "Nothing can be recorded: no audio device is running.");
        EXPECT_EQ (buttonsOf (dialogs->boxes.back()), "OK=0");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    };

    pressRec();
    ASSERT_TRUE (dialogs->chooserOpen());
    // The press has already passed its own device check here, so the flow still runs through the
    // chooser and the format question, and only the start itself can notice that the device is
    // gone.
    main->engine.deviceManager.closeAudioDevice();
    dialogs->choose (folder.getChildFile ("take.wav"));
    dialogs->answer (1);   // "Single File"
    expectRefused (2);     // the format question, then the refusal

    // The device is still closed, so this press is refused at once: one more box, making three,
    // while the suggestions stay at the one from the first press.
    pressRec();
    EXPECT_EQ (dialogs->suggestions.size(), 1u);   // no second chooser
    expectRefused (3);
}

TEST_F (RecordingControlTest, RecOffWithoutARecordingShowsNothing)
{
    // REC on without a take behind it (the chooser is still open, as far as REC knows).
    main->header.recButton.setToggleState (true, juce::dontSendNotification);
    // The toggle was set without notification, so no handler has run yet. This click turns REC off
    // and must find no take to end and nothing to report.
    pressRec();
    EXPECT_FALSE (main->header.recButton.getToggleState());
    EXPECT_TRUE (dialogs->boxes.empty());
    EXPECT_TRUE (dialogs->suggestions.empty());

    // A chooser cancelled, a format box cancelled: REC off, nothing started, no box.
    pressRec();
    // An empty choice stands for the cancelled chooser.
    dialogs->choose ({});
    EXPECT_FALSE (main->header.recButton.getToggleState());
    pressRec();
    dialogs->choose (folder.getChildFile ("take"));
    dialogs->answer (0);
    EXPECT_FALSE (main->header.recButton.getToggleState());
    // The boxes were still empty before the two cancelled attempts. The first never got as far as
    // a box, so the one counted here belongs to the second.
    EXPECT_EQ (dialogs->boxes.size(), 1u);   // only the format question
    EXPECT_FALSE (anyRecorderRecording());
    EXPECT_FALSE (folder.getChildFile ("take.wav").exists());
    EXPECT_FALSE (main->header.recordClockLabel.isVisible());
}

TEST_F (RecordingControlTest, ChooserOpensInTheRecordingsFolderOnATimestampedName)
{
    // Taken before the press, so that the stamp cannot be earlier than this second.
    const auto before = juce::Time::getCurrentTime();
    pressRec();
    ASSERT_EQ (dialogs->suggestions.size(), 1u);
    const auto suggested = dialogs->suggestions[0];
    const auto recordings = getDocumentsFolder().getChildFile ("Recordings");
    EXPECT_EQ (suggested.getParentDirectory(), recordings);
    EXPECT_TRUE (recordings.isDirectory());
    const auto name = suggested.getFileName();
    EXPECT_TRUE (name.matchesWildcard ("DubSession_????????_??????.wav", false)) << name;
    // "DubSession_" is 11 characters long and the stamp 15 (8 digits, an underscore, 6 digits),
    // hence 11 up to but not including 26. The wildcard above accepts any character in those
    // places, so the digits are checked separately.
    const auto stamp = name.substring (11, 26);
    EXPECT_TRUE (stamp.removeCharacters ("_").containsOnly ("0123456789")) << stamp;
    // The stamp counts whole seconds, and the clock may move on between the press and this line.
    // Either the second before the press or the current one is therefore accepted.
    EXPECT_TRUE (stamp == before.formatted ("%Y%m%d_%H%M%S") || stamp == juce::Time::getCurrentTime().formatted ("%Y%m%d_%H%M%S"))
        << stamp;
}

TEST_F (RecordingControlTest, EachModeStartsItsFilesAndEndsInItsExactReport)
{
    struct Case
    {
        // Mode 0 records the master and asks for a format, 1 for a single file or 2 for parts.
        // Mode 1 records stems and asks nothing, so its format of 0 is never used as an answer.
        int recordingMode, format;
        const char* report;
        const char* shownFile;   // what "Show in Finder" points at
        juce::uint32 clockColour;
    };
    const Case cases[] = {
        { 0, 1, "Saved: take.wav", "take.wav", 0xffcc2020 },
        { 0, 2, "Saved in parts: take_pt1.wav, take_pt2.wav, ...", "take_pt1.wav", 0xffcc2020 },
        { 1, 0, "Saved 3 stems: take_Master.wav, take_Mic.wav, take_LineIn.wav", "take_Master.wav", 0xffff9800 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.report);
        // Has to be set before startTake, which reads the mode to decide whether a format box
        // needs answering.
        main->recordingControl.mode = c.recordingMode;
        dialogs->boxes.clear();
        startTake ("take", c.format);   // no extension: ".wav" is added

        const auto stems = c.recordingMode == 1;
        EXPECT_TRUE (main->header.recButton.getToggleState());
        EXPECT_EQ (main->core.recording.path, folder.getChildFile ("take.wav").getFullPathName());
        EXPECT_EQ (main->core.recording.split, c.format == 2);
        EXPECT_EQ (main->core.recording.stems, stems);
        // The master recorder and the stem recorders exclude each other: a stems take leaves the
        // master recorder idle, and the other way round.
        EXPECT_EQ (main->engine.recorder.isRecording(), ! stems);
        EXPECT_EQ (main->engine.stemRecorders[2].isRecording(), stems);
        auto& clockSource = stems ? main->engine.stemRecorders[0] : main->engine.recorder;
        EXPECT_EQ (clockSource.getSampleRate(), 48000.0);   // no device open
        EXPECT_TRUE (main->header.recordClockLabel.isVisible());
        EXPECT_EQ (main->header.recordClockLabel.getText(), "00:00");
        EXPECT_EQ (main->header.recordClockLabel.findColour (juce::Label::textColourId).getARGB(), c.clockColour);

        // No audio was pushed, so this ends an empty take. It still counts as saved, and the file
        // it leaves must parse as a valid WAV.
        pressRec();
        EXPECT_FALSE (anyRecorderRecording());
        EXPECT_FALSE (main->header.recordClockLabel.isVisible());
        // After a stems take the clock goes back to the master's colour, so the stems colour does
        // not linger once the take is over.
        EXPECT_EQ (main->header.recordClockLabel.findColour (juce::Label::textColourId).getARGB(), 0xffcc2020u);
        EXPECT_TRUE (main->core.recording.path.isEmpty());
        ASSERT_FALSE (dialogs->boxes.empty());
        const auto& box = dialogs->boxes.back();
        EXPECT_EQ (box.title, "Recording Saved");
        EXPECT_EQ (box.message, juce::String (c.report) + "\n\nLocation:\n" + folder.getFullPathName());
        EXPECT_EQ (buttonsOf (box), "Show in Finder=1, Close=0");

        dialogs->answer (1);
        ASSERT_FALSE (dialogs->revealed.empty());
        // Where a take has several files, the one revealed is the first the report names: part 1,
        // or the master stem.
        EXPECT_EQ (dialogs->revealed.back(), folder.getChildFile (c.shownFile));
        EXPECT_TRUE (parseWav (folder.getChildFile (c.shownFile)).valid);
        folder.deleteRecursively();
        folder.createDirectory();
    }
}

TEST_F (RecordingControlTest, FilesOfAnEarlierTakeAreReplacedOnlyAfterAsking)
{
    struct Case
    {
        int recordingMode, format;
        const char* chosen;
        const char* earlier;   // a file of an earlier take that this one would replace
        bool chooserWarned;    // the chooser already asked about exactly this file
    };
    // The chooser can only warn about the exact name picked. Choosing "set.wav" for stems also
    // writes "set_Mic.wav", which the chooser never saw, so the program has to ask about it
    // itself.
    const Case cases[] = {
        { 1, 0, "set.wav", "set_Mic.wav", false },
        { 0, 2, "set.wav", "set_pt2.wav", false },   // a part this take may never reach
        { 0, 1, "set", "set.wav", false },           // ".wav" added after the chooser
        { 0, 1, "set.wav", "set.wav", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.earlier);
        main->recordingControl.mode = c.recordingMode;
        const auto earlier = folder.getChildFile (c.earlier);
        writeOldTake (earlier);
        dialogs->boxes.clear();
        startTake (c.chosen, c.format);
        if (c.chooserWarned)
        {
            // The take is already running after the format answer, with no replace box in between:
            // the performer is not asked twice about the same file.
            EXPECT_TRUE (main->engine.recorder.isRecording());
            pressRec();
            EXPECT_EQ (dialogs->boxes.back().title, "Recording Saved");
            EXPECT_TRUE (parseWav (earlier).valid);
            // This skips the clean-up at the end of the loop and leaves set.wav in the folder. The
            // case has to stay last, since a later one would count that file too.
            continue;
        }

        ASSERT_TRUE (dialogs->boxOpen());
        EXPECT_EQ (dialogs->boxes.back().title, "Replace 1 existing file?");
        EXPECT_TRUE (dialogs->boxes.back().message.contains (c.earlier));
        EXPECT_EQ (buttonsOf (dialogs->boxes.back()), "Replace=1, Cancel=0");
        dialogs->answer (0);
        EXPECT_FALSE (main->header.recButton.getToggleState());
        EXPECT_FALSE (anyRecorderRecording());
        EXPECT_EQ (earlier.loadFileAsString(), "an earlier take");
        // The earlier file is the only one left, so asking and being refused created nothing new,
        // not even an empty recording.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

        // The same choice again must raise the question again, as the earlier Cancel is not
        // remembered; this time it is answered with Replace.
        startTake (c.chosen, c.format);
        ASSERT_TRUE (dialogs->boxOpen());
        dialogs->answer (1);
        EXPECT_TRUE (anyRecorderRecording());
        pressRec();
        EXPECT_EQ (dialogs->boxes.back().title, "Recording Saved");
        // Replaced by this take, or gone where this take wrote no such part.
        EXPECT_TRUE (earlier.existsAsFile() ? parseWav (earlier).valid : c.format == 2);
        folder.deleteRecursively();
        folder.createDirectory();
    }
}
