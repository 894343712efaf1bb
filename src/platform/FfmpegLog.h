#pragma once

#include <juce_core/juce_core.h>

// FFmpeg's own log, kept quiet on the terminal: nothing below error level, and
// at most one line for each stream or file, however many of its frames are
// damaged. The thread working on a stream or file marks its calls into FFmpeg
// with a LogScope over that stream's LogBudget; the budget also keeps the last
// error, which is how FFmpeg tells why an open failed. Lines from calls outside
// any scope are written at error level only.
// Any thread: useQuietLog() installs the log once per process; a scope belongs
// to the thread that made it.
namespace ffmpeg
{
struct LogBudget
{
    bool lineWritten = false;
    juce::String lastError;
};

void useQuietLog();

class LogScope
{
public:
    explicit LogScope (LogBudget& budget) noexcept;
    ~LogScope();

    LogScope (const LogScope&) = delete;
    LogScope& operator= (const LogScope&) = delete;

private:
    LogBudget* previous;
};
}   // namespace ffmpeg
