/*
 * Sweeps leftover temporaries from beside six fixed files: each path goes in turn to
 * removeStaleTemporaries, and the sum of what the calls return goes back to the caller.
 */
#include "app/StaleTemporaries.h"

#include "platform/AppFolders.h"
#include "platform/FileReplace.h"
#include "app/RecentSessions.h"
#include "app/SessionDocument.h"
#include "app/SettingsFile.h"
#include "platform/UserFolders.h"

int removeOwnStaleTemporaries()
{
    // Not getLastSessionFile(): that makes the folder, and nothing is made here.
    const auto lastSession = getDocumentsFolder().getChildFile (lastSessionFileName);
    auto removed = 0;
    for (const auto& file : { SettingsFile::location(), getSamplePadsFile(), getMidiMappingsFile(),
                              getRecentSessionsFile(), lastSession, getSessionCompanionFile (lastSession) })
        removed += removeStaleTemporaries (file);
    return removed;
}
