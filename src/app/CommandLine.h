#pragma once

#include <optional>
#include <string>

// What the command line asks of the program before anything of the framework
// starts, so that it answers without a display: --version and --help print and
// end the program, an option it does not know is refused with the usage. Any
// other word (a file name, say) starts the program as usual, which reads nothing
// of its command line.
// Program entry (main); tests on any thread.
namespace commandLine
{
struct Answer
{
    int exitCode = 0;
    std::string standardOutput, standardError;
};

// The answer that ends the program, or nothing when it is to start.
std::optional<Answer> answer (int argc, const char* const* argv);
}   // namespace commandLine
