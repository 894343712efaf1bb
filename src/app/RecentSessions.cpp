#include "app/RecentSessions.h"

#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

namespace
{
// The list's text, or nothing when it is not a small regular file.
juce::String readRecentListText()
{
    const auto file = getRecentSessionsFile();
    if (! isRegularFile (file.getFullPathName()) || file.getSize() > maxRecentListBytes)
        return {};
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return {};
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxRecentListBytes + 1));
    if (bytes.getSize() > static_cast<size_t> (maxRecentListBytes))
        return {};
    return bytes.toString();
}
} // namespace

juce::File getSessionsFolder()
{
    const auto folder = getDocumentsFolder().getChildFile ("Sessions");
    folder.createDirectory();
    return folder;
}

juce::File getLastSessionFile()
{
    getDocumentsFolder().createDirectory();
    return getDocumentsFolder().getChildFile ("last_session.twh");
}

juce::File getRecentSessionsFile()
{
    return getDocumentsFolder().getChildFile ("recent_sessions.txt");
}

juce::StringArray getRecentSessions()
{
    juce::StringArray lines, recent;
    lines.addLines (readRecentListText());
    for (const auto& line : lines)
    {
        if (recent.size() >= maxRecentSessions)
            break;
        if (isRegularFile (line) && ! recent.contains (line))
            recent.add (line);
    }
    return recent;
}

void addRecentSession (const juce::File& session)
{
    getDocumentsFolder().createDirectory();
    auto recent = getRecentSessions();
    recent.removeString (session.getFullPathName());
    recent.insert (0, session.getFullPathName());
    while (recent.size() > maxRecentSessions)
        recent.remove (recent.size() - 1);
    getRecentSessionsFile().replaceWithText (recent.joinIntoString ("\n"), false, false, "\r\n");
}

juce::String recentSessionLabel (const juce::String& path)
{
    return juce::File (path).getFileNameWithoutExtension();
}
