// The program's path differs between build folders, so it is compiled into this
// file alone: every other test file then compiles the same in each folder.
#include "support/ProgramPath.h"

const char* test::programPath() noexcept
{
    return TWH_PROGRAM_PATH;
}
