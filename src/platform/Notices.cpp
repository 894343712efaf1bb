/*
 * Keeps a short list of messages for the performer and routes messages from anywhere in the
 * program to it. tellPerformer() prints each one to stderr, then posts it to the newest registered
 * Notices, or keeps it until a ProgramNotices registers one. Changes to the list are announced
 * through an async update, which ends in onChanged on the message thread. Where both locks are
 * needed, the registry's is taken before the list's own.
 */
#include "platform/Notices.h"

#include <algorithm>
#include <cstdio>

// A pending update must not reach an object that is already gone.
Notices::~Notices() { cancelPendingUpdate(); }

void Notices::post (const juce::String& title, const juce::String& detail)
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        // A message still on show is not added twice, and no update is sent for it. Once closed or
        // pushed out, the same text can appear again.
        for (const auto& notice : shown)
            if (notice.title == title && notice.detail == detail)
                return;
        shown.push_back ({ ++lastNumber, title, detail });
        if (shown.size() > mostShown)
            shown.erase (shown.begin());
    }
    triggerAsyncUpdate();
}

std::vector<Notices::Notice> Notices::current() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return shown;
}

void Notices::close (int number)
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto before = shown.size();
        shown.erase (std::remove_if (shown.begin(), shown.end(), [number] (const Notice& n) { return n.number == number; }),
                     shown.end());
        if (shown.size() == before)
            return;
    }
    triggerAsyncUpdate();
}

void Notices::handleAsyncUpdate()
{
    // Called without the lock held, so the listener can call current() or close() from here.
    if (onChanged)
        onChanged();
}

namespace
{
// The program's notices, or what was told before there were any.
struct Registry
{
    std::mutex lock;
    // The newest registered is the program's; tests may build two cores at once.
    std::vector<Notices*> registered;
    std::vector<Notices::Notice> early;
};

Registry& registry()
{
    static Registry theRegistry;
    return theRegistry;
}
}   // namespace

void tellPerformer (const juce::String& title, const juce::String& detail, const juce::String& errorLine)
{
    const auto line = errorLine.isNotEmpty() ? errorLine : "Tarn Wick Hub: " + title + ": " + detail;
    std::fprintf (stderr, "%s\n", line.toRawUTF8());
    std::fflush (stderr);

    auto& r = registry();
    // Held while posting, so the registered notices cannot go meanwhile.
    const std::lock_guard<std::mutex> hold (r.lock);
    if (! r.registered.empty())
        return r.registered.back()->post (title, detail);
    // The 0 is only a placeholder: post() gives the real number when ProgramNotices hands the
    // message on.
    r.early.push_back ({ 0, title, detail });
    if (r.early.size() > Notices::mostShown)
        r.early.erase (r.early.begin());
}

namespace
{
// "\"show.twh\" in /home/dj/Sessions": which file a notice is about.
juce::String fileInFolder (const juce::File& file)
{
    return "\"" + file.getFileName() + "\" in " + file.getParentDirectory().getFullPathName();
}
}   // namespace

void tellNotSaved (const juce::String& what, const juce::File& file, const juce::String& reason)
{
    tellPerformer (what + " not saved", fileInFolder (file) + " " + reason + ". Any file that was there is unchanged.");
}

void tellNotLoaded (const juce::String& what, const juce::File& file, const juce::String& reason)
{
    tellPerformer (what + " not loaded", fileInFolder (file) + " " + reason + ". Nothing was changed.");
}

// Five names with mostNamed 3 give "a, b, c and 2 more"; three or fewer are listed whole.
juce::String namesAndMore (const juce::StringArray& names, int mostNamed)
{
    juce::StringArray shownNames;
    for (int i = 0; i < names.size() && i < mostNamed; ++i)
        shownNames.add (names[i]);
    auto text = shownNames.joinIntoString (", ");
    if (names.size() > mostNamed)
        text << " and " << (names.size() - mostNamed) << " more";
    return text;
}

ProgramNotices::ProgramNotices (Notices& notices) : registered (notices)
{
    auto& r = registry();
    const std::lock_guard<std::mutex> hold (r.lock);
    r.registered.push_back (&notices);
    // Handed over under the registry's lock, so a message from another thread is either in this
    // list already or goes to the new notices after it.
    for (const auto& told : r.early)
        notices.post (told.title, told.detail);
    r.early.clear();
}

ProgramNotices::~ProgramNotices()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> hold (r.lock);
    // Removed by address, not from the end, so the order in which owners go doesn't matter. The
    // newest one left receives the next message.
    r.registered.erase (std::remove (r.registered.begin(), r.registered.end(), &registered), r.registered.end());
}
