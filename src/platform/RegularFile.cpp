#include "platform/RegularFile.h"

#include <sys/stat.h>

bool isRegularFile (const juce::String& absolutePath)
{
    if (! absolutePath.startsWithChar ('/'))
        return false;
    struct stat status
    {
    };
    return ::stat (absolutePath.toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode);
}
