#pragma once

#include <juce_core/juce_core.h>

// Replacing a user's file without ever losing it: the new content is written
// beside the target and synced to the disk, then renamed over it in one step and
// the folder synced, so the target holds either the whole old content or the
// whole new content, whatever fails or crashes on the way, and the new name
// survives a power cut. Used by every writer of the program's own files.
//
// A target that is a symbolic link to a file (dotfiles kept in one folder) stays
// a link: the file it points to is the one replaced, so it never goes stale. A
// link whose file is not there yet stays a link too: its file is made, when
// the folder it points into is there (otherwise nothing is written). A link
// that loops, or ends at a folder, a device or anything else but a regular
// file, is refused and stays as it is; so is such a thing in the target's own
// place. A file without write permission (chmod 444) is the performer's "do not
// change": it is never replaced.
//
// The content goes to an unnamed file in the target's folder where the file
// system has them, and gets a name only for the instant before the rename: a
// process killed while writing leaves nothing behind. Elsewhere the content is
// written under that name directly. The name is the writer's own,
// "<target's name>.<process>-<count>.tmp", so two copies of the program saving
// one file at once (both quitting) never take each other's content away: both
// saves are whole, the later rename wins. The target + ".tmp" an earlier
// version used, left by an interrupted save, goes at the next save.
//
// Any thread, as long as one writer at a time owns a target. Writing syncs to the
// disk, which can take long: a writer on the message thread keeps to small files.

// Renames `from` onto `to` in one step, replacing `to`; false when it could not.
using RenameFunction = bool (*) (const juce::File& from, const juce::File& to);

// The rename of the file system: atomic within one folder.
bool renameOver (const juce::File& from, const juce::File& to);

// Where the chain of symbolic links from `target` ends (`target` itself when it
// is no link): the last name reached and what is there. A loop (or a chain
// longer than the kernel follows) names `target`.
struct LinkEnd
{
    enum class Kind
    {
        file,      // a regular file
        nothing,   // no file yet: the one a save makes
        folder,
        other,   // a device, a pipe, a socket, a link that cannot be read
        loop
    };
    juce::File file;
    Kind kind = Kind::nothing;
};
LinkEnd followLinks (const juce::File& target);

// The file a save of `target` replaces: the regular file its chain of symbolic
// links ends at, or the name a dangling chain ends at (the file to be made
// there); `target` itself when it is no link, or when the chain loops or ends at
// anything but a regular file or nothing (a device or a folder is never
// written through).
juce::File resolveLinks (const juce::File& target);

// What a replace came to: done, or why not, in words that follow the file's
// name ("is write-protected", "could not be written: the disk is full").
// Converts to bool as the replace functions' results always have.
struct Replaced
{
    bool done = false;
    juce::String failure;   // empty when done
    operator bool() const noexcept { return done; }
};

// A new content written beside its target and synced, not yet in its place;
// commit() puts it there. Two files that belong together (a session and its
// mappings) are both prepared first and then committed back to back, so a
// failure while writing either leaves both as they were.
// Destroying an uncommitted one leaves the target untouched and no temporary file.
class PreparedReplace
{
public:
    PreparedReplace() = default;
    PreparedReplace (const juce::File& target, const juce::String& text, RenameFunction rename = renameOver);
    ~PreparedReplace();

    PreparedReplace (PreparedReplace&& other) noexcept;
    PreparedReplace& operator= (PreparedReplace&& other) noexcept;
    PreparedReplace (const PreparedReplace&) = delete;
    PreparedReplace& operator= (const PreparedReplace&) = delete;

    // The whole content is written and synced beside the target (never when a
    // folder or anything but a regular file stands in the target's place, at
    // the end of its links or in a loop of them, the target is write-protected,
    // or a link points it into a folder that is not there).
    bool isReady() const noexcept { return ready; }
    // Why it is not ready, or why the commit failed; empty otherwise.
    const juce::String& failure() const noexcept { return whyNot; }
    // The file the content replaces (the target with its links resolved).
    const juce::File& replacedFile() const noexcept { return destination; }

    // Renames the content over the target and syncs the folder; false (the target
    // as it was, no temporary left) when it was not ready or the rename failed.
    // Once only. Of two files in one folder replaced back to back, the first may
    // leave the folder's sync to the second, so nothing slow stands between them.
    bool commit (bool syncTheFolder = true);

private:
    void discard();
    void fail (const juce::String& reason);
    void write (const juce::String& text);

    juce::File destination;   // the target with its links resolved
    juce::File temporary;     // this writer's own name for the content before the rename
    juce::String whyNot;
    int descriptor = -1;   // the unnamed file, or -1
    bool named = false;    // the content is already at `temporary`
    bool ready = false;
    RenameFunction renameFunction = renameOver;
};

// At start, before `target` is read or written: the temporaries an interrupted
// save of it can have left (a kill between naming the new content and the
// rename, or while writing where files cannot be unnamed) are removed. Those are,
// beside the file its links end at, "<name>.<process>-<count>.tmp" of a process
// that is no longer running, the target + ".tmp" of earlier versions, and the
// hidden ".<name>_temp<hex digits>.<extension>" that the framework's own writer
// made, which an earlier version of the list of recent sessions went through.
// Only regular files of exactly those names go: never the target, a kept
// ".refused-" copy, a link, a folder, a file of any other name, or one of a
// writer still running. Returns how many were removed.
int removeStaleTemporaries (const juce::File& target);

// Writes the document with the framework's XML writer in its default format
// (declaration, UTF-8, CR LF line ends) beside the target, synced, then renames it
// over the target; creates the target's folder when missing. On any failure the
// target is left byte for byte as it was, no temporary file stays behind, and
// the result is false with the reason. `rename` lets tests make the last step fail.
Replaced replaceFileWithXml (const juce::File& target, const juce::XmlElement& document,
                             RenameFunction rename = renameOver);

// The same for plain text, written as its UTF-8 bytes (no byte-order mark). The
// target's folder must exist: none is created.
Replaced replaceFileWithText (const juce::File& target, const juce::String& text, RenameFunction rename = renameOver);

// The framework's default XML text of a document, as replaceFileWithXml writes it.
juce::String xmlFileText (const juce::XmlElement& document);
