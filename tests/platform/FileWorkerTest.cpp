// The worker that takes saves and reads off the message thread: jobs run on its own
// thread one at a time in the order asked, a newer job for the same target
// replaces one not yet started, completions come back on the message thread
// only while the worker lives, and destruction waits for every job asked for.

#include "platform/FileWorker.h"
#include "app/HubCore.h"

#include "support/FilePermissions.h"
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

namespace
{
// Holds the writer's thread inside a first job until released, so the jobs
// asked for meanwhile are all waiting, whatever the machine's load.
struct HeldJob
{
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();

    FileWorker::Job job()
    {
        return [this] {
            started.set_value();
            released.wait();
            return true;
        };
    }
};
}   // namespace

TEST (FileWorker, TheNewestJobForATargetWinsAndOthersRunInOrder)
{
    FileWorker worker;
    HeldJob held;
    auto startedFuture = held.started.get_future();
    worker.run ("held", held.job());
    startedFuture.wait();

    std::vector<juce::String> ran;   // written by the writer's thread only, read after waitUntilIdle
    std::vector<std::pair<juce::String, bool>> told;
    const auto jobFor = [&ran] (const juce::String& what, bool result) {
        return [&ran, what, result] {
            ran.push_back (what);
            return result;
        };
    };
    const auto tellFor = [&told] (const juce::String& what) {
        return [&told, what] (bool written) { told.push_back ({ what, written }); };
    };
    const auto messageThread = std::this_thread::get_id();
    std::thread::id jobThread;
    worker.run ("a.twh", jobFor ("a first", true), tellFor ("a first"));
    worker.run (
        "b.twh", [&] { jobThread = std::this_thread::get_id(); return false; }, tellFor ("b"));
    worker.run ("a.twh", jobFor ("a second", true), tellFor ("a second"));   // a first never runs
    worker.run ("c.twh", jobFor ("c", true));

    held.release.set_value();
    worker.waitUntilIdle();
    EXPECT_EQ (ran, (std::vector<juce::String> { "a second", "c" }));
    EXPECT_NE (jobThread, messageThread);
    EXPECT_EQ (worker.getNumJobsRun(), 4);   // the held one, a second, b, c

    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_EQ (told, (std::vector<std::pair<juce::String, bool>> { { "a second", true }, { "b", false } }));
}

// A quit destroys the writer while a long save is in hand and another waits:
// both land before destruction returns, and the completions they posted are
// never run once the writer is gone.
TEST (FileWorker, DestructionWaitsForEveryJobAndDropsLateCompletions)
{
    std::atomic<int> written { 0 };
    bool told = false;
    HeldJob held;
    std::thread releaser;
    {
        FileWorker worker;
        auto startedFuture = held.started.get_future();
        worker.run (
            "long", [&written, job = held.job()] { return job() && ++written > 0; }, [&told] (bool) { told = true; });
        startedFuture.wait();
        worker.run (
            "next", [&written] { return ++written > 0; }, [&told] (bool) { told = true; });
        releaser = std::thread ([&held] { held.release.set_value(); });
    }
    releaser.join();
    EXPECT_EQ (written.load(), 2);
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_FALSE (told);
}

// A job that throws counts as a failed save, and the thread goes on.
TEST (FileWorker, AJobThatThrowsFailsAndTheNextStillRuns)
{
    FileWorker worker;
    std::vector<bool> results;
    worker.run (
        "x", []() -> bool { throw std::runtime_error ("disk gone"); }, [&] (bool ok) { results.push_back (ok); });
    worker.run (
        "y", [] { return true; }, [&] (bool ok) { results.push_back (ok); });
    worker.waitUntilIdle();
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_EQ (results, (std::vector<bool> { false, true }));
}

// Preset SAVEs as the menus run them, for every effect, with no window: the
// values are taken when SAVE is chosen and written on the library's own file
// thread exactly as a save on the message thread writes them; a folder that
// refuses the write is told in the window and names nothing; a quit right
// after SAVE keeps the file.

namespace presetSaves
{
struct Effect
{
    const char* name;
    PresetControls& (*of) (HubCore&);
};

const Effect effects[] = {
    { "delay", [] (HubCore& c) -> PresetControls& { return c.delay; } },
    { "reverb", [] (HubCore& c) -> PresetControls& { return c.reverb; } },
    { "equaliser", [] (HubCore& c) -> PresetControls& { return c.equaliser; } },
    { "siren", [] (HubCore& c) -> PresetControls& { return c.siren; } },
};

// A folder of its own, gone with the test.
struct Folder
{
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("presetSaves", {});
};

// What a SAVE told its caller, once it was told.
struct Told
{
    std::optional<juce::File> written;
    std::function<void (const juce::File&)> callback()
    {
        return [this] (const juce::File& file) { written = file; };
    }
    bool arrived()
    {
        return test::runMessageLoopUntil ([this] { return written.has_value(); });
    }
};

// The detail of the window's notice of a preset not saved, if one is shown.
std::optional<juce::String> refusalTold (const HubCore& core)
{
    for (const auto& notice : core.notices.current())
        if (notice.title == "Preset not saved")
            return notice.detail;
    return std::nullopt;
}
}   // namespace presetSaves

using presetSaves::effects;
using presetSaves::Folder;
using presetSaves::Told;
using presetSaves::refusalTold;

// The file lands with the bytes a save on the message thread writes, from the
// values of the moment SAVE was chosen (a row picked right after does not reach
// it), and the name shown stays the one the row gave.
TEST (PresetSaves, TheFileLandsFromTheValuesAtSaveAndNamesNothing)
{
    for (const auto& effect : effects)
    {
        SCOPED_TRACE (effect.name);
        HubCore core;
        auto& presets = effect.of (core);
        const Folder folder;
        presets.applyTableRow (0, 1);
        const auto there = presets.savePresetFile (folder.file ("there"));
        ASSERT_TRUE (there.existsAsFile());

        Told told;
        presets.savePresetFileLater (folder.file ("later.txt"), told.callback());
        presets.applyTableRow (0, 2);
        const auto name = presets.presetName();
        ASSERT_TRUE (told.arrived());
        const auto later = folder.file ("later").withFileExtension (presets.presetLibrary().extension());
        EXPECT_EQ (*told.written, later);
        EXPECT_EQ (later.loadFileAsString(), there.loadFileAsString());
        EXPECT_EQ (presets.presetName(), name);
        EXPECT_FALSE (refusalTold (core));

        presets.savePresetFileLater ({}, told.callback());   // a cancelled chooser
        presets.presetLibrary().saves().waitUntilIdle();
        EXPECT_EQ (presets.presetLibrary().saves().getNumJobsRun(), 1);
    }
}

// A folder that refuses the write: the old file stays byte for byte, the
// caller hears that nothing was written, the window says which file was not
// saved, and no name changes.
TEST (PresetSaves, ARefusedWriteIsToldInTheWindowAndNamesNothing)
{
    for (const auto& effect : effects)
    {
        SCOPED_TRACE (effect.name);
        HubCore core;
        auto& presets = effect.of (core);
        const Folder folder;
        const auto kept = presets.savePresetFile (folder.file ("kept"));
        const auto before = kept.loadFileAsString();
        presets.loadSavedPreset (kept);
        presets.applyTableRow (0, 3);
        const auto name = presets.presetName();

        // The file thread must meet the lock as a performer would, also under root.
        presets.presetLibrary().saves().run ("obey", [] {
            test::obeyFilePermissionsOnThisThread();
            return true;
        });
        Told refused;
        {
            const test::ReadOnlyFolder locked (folder.folder);
            presets.savePresetFileLater (kept, refused.callback());
            presets.presetLibrary().saves().waitUntilIdle();
        }
        ASSERT_TRUE (refused.arrived());
        EXPECT_EQ (*refused.written, juce::File());
        EXPECT_EQ (kept.loadFileAsString(), before);
        EXPECT_EQ (presets.presetName(), name);
        const auto told = refusalTold (core);
        ASSERT_TRUE (told.has_value());
        EXPECT_TRUE (told->contains (kept.getFileName())) << *told;
    }
}

// The core goes (a quit) right after SAVE, before anything could be written:
// the file is there, whole.
TEST (PresetSaves, AQuitRightAfterSaveKeepsTheFile)
{
    for (const auto& effect : effects)
    {
        SCOPED_TRACE (effect.name);
        const Folder folder;
        juce::File there, later;
        {
            HubCore core;
            auto& presets = effect.of (core);
            presets.applyTableRow (0, 1);
            there = presets.savePresetFile (folder.file ("there"));
        }
        {
            HubCore core;
            auto& presets = effect.of (core);
            presets.applyTableRow (0, 1);
            later = folder.file ("later").withFileExtension (presets.presetLibrary().extension());
            presets.savePresetFileLater (later);
        }
        ASSERT_TRUE (there.existsAsFile());
        EXPECT_EQ (later.loadFileAsString(), there.loadFileAsString());
    }
}
