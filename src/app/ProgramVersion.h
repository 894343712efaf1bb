#pragma once

// The program's version, as the command line, the application object and the
// welcome screen give it. It is CMakeLists.txt's project version, compiled into
// one small file so that a new version recompiles that file alone.
// Any thread.
namespace programVersion
{
// "1.2.2": numbers only, without a leading "v".
const char* text() noexcept;
}   // namespace programVersion
