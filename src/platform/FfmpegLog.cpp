/*
 * Sends FFmpeg's process-wide log through one callback, which finds the budget to charge in a
 * thread-local pointer set by the innermost scope.
 */
#include "platform/FfmpegLog.h"

extern "C"
{
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>

namespace
{
thread_local ffmpeg::LogBudget* currentBudget = nullptr;

void quietLog (void* context, int level, const char* format, va_list arguments)
{
    // Higher numbers are less severe, and FFmpeg leaves level filtering to the callback.
    if (level > AV_LOG_ERROR)
        return;
    char line[512] = {};
    int printPrefix = 1;
    av_log_format_line (context, level, format, arguments, line, sizeof (line), &printPrefix);
    if (auto* budget = currentBudget)
    {
        // Stored before the check below, so later errors still update it once the line is spent.
        budget->lastError = juce::String::fromUTF8 (line).trim();
        if (std::exchange (budget->lineWritten, true))
            return;
    }
    std::fputs (line, stderr);
}
}   // namespace

namespace ffmpeg
{
void useQuietLog()
{
    static const bool installed = [] {
        av_log_set_level (AV_LOG_ERROR);
        av_log_set_callback (quietLog);
        return true;
    }();
    (void) installed;
}

LogScope::LogScope (LogBudget& budget) noexcept : previous (std::exchange (currentBudget, &budget))
{
}

LogScope::~LogScope()
{
    // Nested scopes must end in reverse order for this to restore the outer budget.
    currentBudget = previous;
}
}   // namespace ffmpeg
