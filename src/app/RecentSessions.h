#pragma once

#include <juce_core/juce_core.h>

// The session folders and the recent-session list, all in the documents folder
// "Tarn Wick" (platform/UserFolders.h): "Sessions", "last_session.twh" and
// "recent_sessions.txt" (one full session path per line, newest first, CR LF
// between lines, none after the last; a path that is not plain text as a file
// URI of its bytes, platform/PathBytes.h).
// Message thread.

// documents / "Tarn Wick" / "Sessions", created when missing, at every call.
juce::File getSessionsFolder();

inline constexpr const char* lastSessionFileName = "last_session.twh";

// documents / "Tarn Wick" / "last_session.twh"; creates the "Tarn Wick" folder.
// Written by LastSessionCopy after each save or load.
juce::File getLastSessionFile();

// documents / "Tarn Wick" / "recent_sessions.txt". Creates nothing.
juce::File getRecentSessionsFile();

inline constexpr int maxRecentSessions = 8;
// A list longer than this was not written by the program: it counts as empty.
inline constexpr juce::int64 maxRecentListBytes = 64 * 1024;

// The list's lines in file order, each kept once (exact comparison), only when it
// is an absolute path naming an existing regular file, at most eight. A list that
// is missing, unreadable, not a regular file, over 64 KiB, not UTF-8 or holding
// control characters (a damaged file) gives none; such a list that is there is
// moved aside as "recent_sessions.txt.refused-<date and time>" and told in the
// window and on standard error (RefusedFile.h).
juce::StringArray getRecentSessions();

// The session goes on top, once; entries whose files are gone drop out; the
// oldest beyond eight falls off. Written beside, synced and renamed over the list
// like every file of the program (FileReplace.h). A write that fails is not
// reported: the list is a convenience, the sessions themselves are untouched.
void addRecentSession (const juce::File& session);

// The menu label of a session: its file name without the extension.
juce::String recentSessionLabel (const juce::String& path);
