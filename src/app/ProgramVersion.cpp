/*
 * Hands out the TWH_VERSION macro, fixed when this file is compiled.
 */
#include "app/ProgramVersion.h"

const char* programVersion::text() noexcept
{
    return TWH_VERSION;
}
