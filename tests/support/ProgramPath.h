#pragma once

namespace test
{
// The program binary of this build folder, for the tests that start it.
const char* programPath() noexcept;
}   // namespace test
