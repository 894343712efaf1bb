#include "platform/Notices.h"
#include "app/RecentSessions.h"

#include "platform/FileReplace.h"
#include "platform/RefusedFile.h"
#include "platform/PathBytes.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstring>

namespace
{
// A control character other than a tab, which no line of paths the program
// writes holds (line ends aside).
bool isControl (juce::juce_wchar c) { return c < 0x20 && c != '\t'; }

// What the program writes is UTF-8 text, paths one to a line: bytes that are
// not UTF-8, or control characters within a line, are a list damaged or
// written by something else. The reason, or nothing for a list the program
// could have written.
const char* damage (const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    if (! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return "not UTF-8";
    for (size_t i = 0; i < size; ++i)
        if (isControl ((juce::juce_wchar) (unsigned char) text[i]) && text[i] != '\r' && text[i] != '\n')
            return "not a list of paths";
    return nullptr;
}

// The list's text, or the reason it is refused.
juce::String readRecentListText (juce::String& refusal)
{
    const auto file = getRecentSessionsFile();
    if (! isRegularFile (file.getFullPathName()))
    {
        refusal = "not a regular file";
        return {};
    }
    juce::FileInputStream stream (file);
    juce::MemoryBlock bytes;
    if (stream.openedOk())
        stream.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxRecentListBytes + 1));
    if (! stream.openedOk())
        refusal = "unreadable";
    else if (bytes.getSize() > static_cast<size_t> (maxRecentListBytes))
        refusal = "too large";
    else if (const auto* reason = damage (bytes))
        refusal = reason;
    return refusal.isEmpty() ? bytes.toString() : juce::String();
}

// The list's text, or nothing when it is missing or refused; a refused list that
// is there is moved aside (RefusedFile.h), so the next save does not replace it.
juce::String readRecentListText()
{
    const auto file = getRecentSessionsFile();
    if (! file.exists() && ! file.isSymbolicLink())
        return {};
    juce::String refusal;
    auto text = readRecentListText (refusal);
    if (refusal.isNotEmpty())
        keepRefusedFile (file, "recent-session list", refusal);
    return text;
}
}   // namespace

juce::File getSessionsFolder()
{
    const auto folder = getDocumentsFolder().getChildFile ("Sessions");
    folder.createDirectory();
    return folder;
}

juce::File getLastSessionFile()
{
    getDocumentsFolder().createDirectory();
    return getDocumentsFolder().getChildFile (lastSessionFileName);
}

juce::File getRecentSessionsFile()
{
    return getDocumentsFolder().getChildFile ("recent_sessions.txt");
}

namespace
{
// Compared by their bytes: the framework decodes, and a name's bytes that are
// no text can make two sessions one to it.
bool containsPath (const juce::StringArray& paths, const juce::String& path)
{
    return std::any_of (paths.begin(), paths.end(),
                        [&path] (const juce::String& p) { return std::strcmp (p.toRawUTF8(), path.toRawUTF8()) == 0; });
}
}   // namespace

juce::StringArray getRecentSessions()
{
    juce::StringArray lines, recent;
    lines.addLines (readRecentListText());
    for (const auto& line : lines)
    {
        if (recent.size() >= maxRecentSessions)
            break;
        if (const auto path = pathFromStoredText (line); isRegularFile (path) && ! containsPath (recent, path))
            recent.add (path);
    }
    return recent;
}

void addRecentSession (const juce::File& session)
{
    getDocumentsFolder().createDirectory();
    auto recent = getRecentSessions();
    juce::StringArray others;
    for (const auto& path : recent)
        if (std::strcmp (path.toRawUTF8(), session.getFullPathName().toRawUTF8()) != 0)
            others.add (path);
    recent = others;
    recent.insert (0, session.getFullPathName());
    while (recent.size() > maxRecentSessions)
        recent.remove (recent.size() - 1);
    // A name with a line break in it, or bytes that are no text, stays one line.
    juce::StringArray lines;
    for (const auto& path : recent)
        lines.add (storedPathText (path));
    if (const auto written = replaceFileWithText (getRecentSessionsFile(), lines.joinIntoString ("\r\n")); ! written)
        tellNotSaved ("Recent sessions", getRecentSessionsFile(), written.failure);
}

juce::String recentSessionLabel (const juce::String& path)
{
    return readableFileName (path, true);
}
