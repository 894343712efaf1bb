#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>
#include <vector>

// What the performer must be told and no question asks about: a file the
// program refused (and where its copy was kept), a save that failed, no audio
// device at start, files a loaded session names that are gone. A performer who
// starts the program from a launcher never sees standard error, so each notice
// goes to the window as well as there; the window shows the notices not yet
// closed without blocking anything (NoticeStrip), and the program runs on
// whether or not anyone looks.
//
// A notice equal to one still shown is not added again: a theme clicked ten
// times with an unwritable settings file says so once, until it is closed. The
// newest `mostShown` are kept; older ones make room.
//
// Any thread but the audio threads (post() locks and allocates): post().
// Message thread: current(), close(), and onChanged, which the message loop
// calls there after posts and closes (not from inside them).
class Notices final : private juce::AsyncUpdater
{
public:
    struct Notice
    {
        int number = 0;        // rising through the run; names the notice for close()
        juce::String title;    // what happened, in a few words: "Session not saved"
        juce::String detail;   // which file, why, and what the program did about it
    };

    static constexpr size_t mostShown = 6;

    Notices() = default;
    ~Notices() override;

    // Adds a notice (unless an equal one is still shown) and tells onChanged later.
    void post (const juce::String& title, const juce::String& detail);
    // The notices not yet closed, oldest first.
    std::vector<Notice> current() const;
    // The performer closed it; an unknown number does nothing.
    void close (int number);

    std::function<void()> onChanged;

private:
    void handleAsyncUpdate() override;

    mutable std::mutex lock;   // held only to copy or change the list
    std::vector<Notice> shown;
    int lastNumber = 0;

    JUCE_DECLARE_NON_COPYABLE (Notices)
};

// The program's notices, for code that belongs to no object holding a
// Notices (a file's reader or writer): one line on standard error, then the
// notice posted to the Notices registered below, or kept (the newest
// Notices::mostShown) until one is, so what is told before the window's core
// exists (the stations file, the start's stale temporaries) still reaches the
// window. `errorLine` is the line for standard error; empty, it is
// "Tarn Wick Hub: <title>: <detail>".
// Any thread but the audio threads.
void tellPerformer (const juce::String& title, const juce::String& detail, const juce::String& errorLine = {});

// "<what> not saved" for a save of `file` that failed for `reason` (FileReplace's
// words): the file's name and folder, the reason and that what was there stays.
void tellNotSaved (const juce::String& what, const juce::File& file, const juce::String& reason);

// "<what> not loaded" for a read of `file` that failed for `reason` (words that
// follow the file's name: "could not be read: not XML"): the file's name and
// folder, the reason and that nothing was changed.
void tellNotLoaded (const juce::String& what, const juce::File& file, const juce::String& reason);

// The first `mostNamed` of `names` joined by commas, then "and N more" for the
// rest: a moved music folder can leave hundreds of files missing.
juce::String namesAndMore (const juce::StringArray& names, int mostNamed = 6);

// Makes `notices` the program's for its own life, handing it what was told
// before (the core's). Of two alive at once the newer is the program's.
// Message thread.
class ProgramNotices final
{
public:
    explicit ProgramNotices (Notices& notices);
    ~ProgramNotices();

private:
    Notices& registered;

    JUCE_DECLARE_NON_COPYABLE (ProgramNotices)
};
