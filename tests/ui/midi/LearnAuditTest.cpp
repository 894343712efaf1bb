// The learn audit over a small tree of controls: what it counts, what it
// passes over, the report's sections and the file it writes.

#include "ui/midi/LearnAudit.h"

#include "support/FilePermissions.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// A panel in miniature: a mapped fader with its labels, a KILL button and the
// collapsed view's KILL chip carrying the same id, a siren trigger named by its
// component ID, decorative parts, an unstamped knob, a dead id and the two
// learn-mode buttons.
struct FixtureTree
{
    // Declared first, so destroyed last: each child removes itself from a parent that still
    // exists.
    juce::Component root, collapsed;
    juce::Slider fader, knob, dots;
    juce::Label nameLabel;
    juce::TextButton kill { "KILL" }, chip { "K" }, trigger { "TRIGGER" }, save { "SAVE" }, dead { "GHOST" },
        learn { "MIDI LEARN" }, keys { "KEY ASSIGN" }, plain { "Go" };
    // The keys are plain pointers to the members above; they own nothing and hold for this one
    // tree.
    std::map<juce::Component*, juce::String> map;

    FixtureTree()
    {
        // addChildComponent, unlike addAndMakeVisible, leaves the controls invisible. They are
        // still expected in the report, so the audit must not go by visibility.
        for (auto* c : std::initializer_list<juce::Component*> { &fader, &nameLabel, &kill, &collapsed, &trigger, &knob, &dots,
                                                                 &save, &dead, &learn, &keys, &plain })
            root.addChildComponent (c);
        // One level deeper than the rest, so the chip is found only if collect goes down into
        // children.
        collapsed.addChildComponent (chip);
        // The label shares the fader's id, yet section D is expected to leave xover_gain_0 out: a
        // label does not count as a second control.
        map = { { &fader, "xover_gain_0" }, { &nameLabel, "xover_gain_0" }, { &kill, "xover_kill_0" }, { &dead, "ghost_id" } };
        // With the KILL button this makes two controls for one id, the "x2" of section D.
        chip.getProperties().set ("midiParam", "xover_kill_0");
        trigger.setComponentID ("siren_trigger");
        // A slider without a param would land in section C; this id is on the skip list and keeps
        // it out. The same goes for preset_screen on the SAVE button.
        dots.setComponentID ("dots");
        save.setComponentID ("preset_screen");
        knob.setComponentID ("tone_knob");
        knob.setBounds (10, 20, 30, 40);
        plain.setBounds (1, 2, 3, 4);
    }

    // The learn resolution in brief: the map, the property, a known id prefix.
    juce::String resolve (juce::Component* c) const
    {
        // The nearest component with an answer wins, so a part inside a control takes the id of
        // the control around it. For the knob neither it nor root has one, the climb ends at null
        // and the result is empty.
        for (; c != nullptr; c = c->getParentComponent())
        {
            if (const auto it = map.find (c); it != map.end())
                return it->second;
            if (const auto property = c->getProperties()["midiParam"].toString(); property.isNotEmpty())
                return property;
            if (c->getComponentID().startsWith ("siren_"))
                return c->getComponentID();
        }
        return {};
    }

    // Builds a fresh audit on each call, so children removed from the tree beforehand are missing
    // from the report and no counts carry over.
    LearnAudit::Report run (const std::vector<std::pair<juce::String, juce::String>>& targets)
    {
        // The two learn-mode buttons resolve to nothing and would be listed in section C if they
        // were not passed here as exceptions.
        LearnAudit audit ([this] (juce::Component* c) { return resolve (c); }, { &learn, &keys });
        audit.collect (root);
        // juce::Time counts months from 0, so 11 is December; hour 21 gives the "pm" checked
        // below.
        return audit.makeReport (targets, juce::Time (2026, 11, 13, 21, 5, 9));
    }
};

// Six entries but five ids: delay_tap comes twice, is counted once and shows its later name.
// Mic_gain stands before delay_tap here and after it in the report, which a sort that heeds case
// would not give.
const std::vector<std::pair<juce::String, juce::String>> fixtureTargets {
    { "xover_gain_0", "Crossover Sub Gain" },
    { "xover_kill_0", "Kill Sub" },
    { "siren_trigger", "Siren Trigger" },
    { "Mic_gain", "Mic Gain" },
    { "delay_tap", "Delay Tap" },
    { "delay_tap", "Delay Tap again" },
};

TEST (LearnAudit, ReportListsEachSectionInItsOrder)
{
    FixtureTree tree;
    const auto report = tree.run (fixtureTargets);
    // Section C lists "Go" before the knob although the knob was added to root first, so the lines
    // do not follow the tree's order.
    const auto expected = juce::StringArray {
        "TARN WICK - MIDI Learn Audit",
        juce::Time (2026, 11, 13, 21, 5, 9).toString (true, true, true, false),
        "Registered params: 5    Controls resolving to a param: 4",
        "",
        "== A. REGISTERED but NO on-screen control resolves to it (menu-only / orphaned) ==",
        "   delay_tap   (Delay Tap again)",
        "   Mic_gain   (Mic Gain)",
        "",
        "== B. CONTROL resolves to an UNREGISTERED id (dead click - assigns nothing) ==",
        "   ghost_id",
        "",
        "== C. INTERACTIVE controls with NO param id (missing registration or stamp) ==",
        "   Button \"Go\"  @ 1 2 3 4",
        "   Slider  id=tone_knob  @ 10 20 30 40",
        "",
        "== D. ids resolved from MORE THAN ONE control (informational) ==",
        "   xover_kill_0  x2",
    }
                              .joinIntoString ("\n");
    // Compares the whole text, so blank lines, indents and the missing line end after the last
    // entry are all part of the format.
    EXPECT_EQ (report.text, expected);
    EXPECT_EQ (report.menuOnly, 2);
    EXPECT_EQ (report.deadIds, 1);
    // The knob and "Go"; dots and SAVE are skipped by id, the learn-mode buttons by the exception
    // list.
    EXPECT_EQ (report.unmapped, 2);
    EXPECT_TRUE (report.text.contains ("pm")) << "the 12-hour clock";
}

TEST (LearnAudit, EmptySectionsSayNone)
{
    FixtureTree tree;
    // Each removal empties a section: knob and plain C, dead B, chip D. The chip hangs under
    // collapsed, hence the detour through each control's own parent.
    for (auto* c : std::initializer_list<juce::Component*> { &tree.knob, &tree.plain, &tree.dead, &tree.chip })
        c->getParentComponent()->removeChildComponent (c);
    const auto report = tree.run ({ { "xover_gain_0", "G" }, { "xover_kill_0", "K" }, { "siren_trigger", "T" } });
    // The text compared starts at the end of section A's heading, so all four sections are covered
    // without the date and the counts.
    EXPECT_TRUE (report.text.endsWith ("==\n   (none)\n\n"
                                       "== B. CONTROL resolves to an UNREGISTERED id (dead click - assigns nothing) ==\n   (none)\n\n"
                                       "== C. INTERACTIVE controls with NO param id (missing registration or stamp) ==\n   (none)\n\n"
                                       "== D. ids resolved from MORE THAN ONE control (informational) ==\n   (none)"))
        << report.text;
    EXPECT_EQ (report.menuOnly + report.deadIds + report.unmapped, 0);
}

TEST (LearnAudit, DescriptionsAndSkippedIds)
{
    juce::TextButton button ("SOLO");
    button.setBounds (5, 6, 70, 18);
    button.setComponentID ("xsolo");
    juce::Slider slider;
    slider.setBounds (0, 0, 8, 9);
    // Text and id are parts that drop out when there is none, as for the slider below; the bounds
    // are always there in these cases.
    EXPECT_EQ (LearnAudit::describe (button), "Button \"SOLO\"  id=xsolo  @ 5 6 70 18");
    EXPECT_EQ (LearnAudit::describe (slider), "Slider  @ 0 0 8 9");
    for (const auto* id : { "dots", "noring", "valueLabel", "preset_screen", "line_screen", "dubSiren" })
        EXPECT_TRUE (LearnAudit::isSkippedId (id)) << id;
    // The match is exact and heeds case. An empty id must not be skipped, or controls without an
    // id, such as "Go", would vanish from section C.
    for (const auto* id : { "", "Dots", "dots2", "siren_trigger" })
        EXPECT_FALSE (LearnAudit::isSkippedId (id)) << id;
}

// The file: CR LF between lines (a pair already there kept), none after the
// last, UTF-8 without a byte-order mark, each run over the last.
TEST (LearnAuditFile, WritesCrLfWithoutFinalLineEndAndOverwrites)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("audit-file");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("TWH_MIDI_Audit.txt");
    // Longer than the second text, so bytes left over from this run would show in the comparison.
    ASSERT_TRUE (writeLearnAuditReport (file, "first run, longer than the second\nline"));
    ASSERT_TRUE (writeLearnAuditReport (file, juce::CharPointer_UTF8 ("Sch\xc3\xa4rfe\nb\r\nc\n\nd")));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), juce::String (juce::CharPointer_UTF8 ("Sch\xc3\xa4rfe\r\nb\r\nc\r\n\r\nd")));
    EXPECT_EQ (bytes.getSize(), 19u);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file stays";
    folder.deleteRecursively();
}

// A missing folder (a home without a desktop folder) is made.
TEST (LearnAuditFile, AMissingFolderIsMade)
{
    const auto base = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("audit-made");
    const auto file = base.getChildFile ("Desktop").getChildFile ("TWH_MIDI_Audit.txt");
    // Two levels are missing, base and Desktop inside it; were base already there, the test would
    // not show that both are made.
    ASSERT_FALSE (base.exists());
    EXPECT_TRUE (writeLearnAuditReport (file, "a\nb"));
    EXPECT_EQ (file.loadFileAsString(), "a\r\nb");
    base.deleteRecursively();
}

// Whatever stops the write, the report says so and what was there stays.
TEST (LearnAuditFile, AFailedWriteReportsFalseAndKeepsWhatWasThere)
{
    const auto base = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("audit-fail");
    ASSERT_TRUE (base.createDirectory());

    // A plain file holds the name the report's folder needs, so the folder cannot be made.
    const auto fileInPlace = base.getChildFile ("Desktop");
    ASSERT_TRUE (fileInPlace.replaceWithText ("a file where the folder would be"));
    EXPECT_FALSE (writeLearnAuditReport (fileInPlace.getChildFile ("TWH_MIDI_Audit.txt"), "x"));
    EXPECT_EQ (fileInPlace.loadFileAsString(), "a file where the folder would be");

    // Here the folder can be written to, but the report's own name is taken by a directory.
    const auto folderInPlace = base.getChildFile ("TWH_MIDI_Audit.txt");
    ASSERT_TRUE (folderInPlace.createDirectory());
    EXPECT_FALSE (writeLearnAuditReport (folderInPlace, "x"));
    EXPECT_TRUE (folderInPlace.isDirectory());
    EXPECT_FALSE (base.getChildFile ("TWH_MIDI_Audit.txt.tmp").exists());

    const auto locked = base.getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory());
    const auto old = locked.getChildFile ("TWH_MIDI_Audit.txt");
    ASSERT_TRUE (old.replaceWithText ("old report"));
    // Starts as true, so the check below passes only if the write really ran and returned false.
    bool written = true;
    {
        // The block ends readOnly's life before the old report is read and the whole folder
        // deleted.
        test::ReadOnlyFolder readOnly (locked);
        test::runObeyingFilePermissions ([&] { written = writeLearnAuditReport (old, "new report"); });
    }
    EXPECT_FALSE (written);
    EXPECT_EQ (old.loadFileAsString(), "old report");
    base.deleteRecursively();
}
}   // namespace
