/* The turn watcher of scripts/measure-cpu.sh: how long the program's message
 * thread stays busy at a stretch, seen from outside through /proc.
 *
 *     measure-cpu-turns PID TID MILLISECONDS
 *
 * Every millisecond it reads the thread's state and how often it has gone to
 * sleep (voluntary_ctxt_switches). A stretch in which every sample finds it
 * awake (running, waiting for a core or in the kernel) and it never went to
 * sleep between samples is one turn. After MILLISECONDS it prints one line,
 * the longest turn in milliseconds:
 *
 *     <longest turn ms>
 *
 * Turns that follow one another without the thread sleeping between them count
 * as one, so the figure is an upper bound of the longest single turn, good to
 * about a millisecond. A turn still going at the end counts as far as it went.
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double nowMs (void)
{
    struct timespec t;
    clock_gettime (CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

static size_t readFile (const char* path, char* buffer, size_t size)
{
    FILE* f = fopen (path, "r");
    if (f == NULL)
        return 0;
    const size_t n = fread (buffer, 1, size - 1, f);
    fclose (f);
    buffer[n] = 0;
    return n;
}

/* The state letter after "(comm) ", or 0 once the thread is gone. */
static char state (const char* path)
{
    char line[1024];
    if (readFile (path, line, sizeof line) == 0)
        return 0;
    const char* close = strrchr (line, ')');
    return close != NULL && close[1] == ' ' ? close[2] : 0;
}

/* How often the thread has gone to sleep, or -1. */
static long sleeps (const char* path)
{
    char text[4096];
    if (readFile (path, text, sizeof text) == 0)
        return -1;
    const char* field = strstr (text, "\nvoluntary_ctxt_switches:");
    return field != NULL ? atol (field + strlen ("\nvoluntary_ctxt_switches:")) : -1;
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        fprintf (stderr, "usage: measure-cpu-turns PID TID MILLISECONDS\n");
        return 2;
    }
    char statPath[128], statusPath[128];
    snprintf (statPath, sizeof statPath, "/proc/%s/task/%s/stat", argv[1], argv[2]);
    snprintf (statusPath, sizeof statusPath, "/proc/%s/task/%s/status", argv[1], argv[2]);
    const double length = atof (argv[3]);

    const double start = nowMs();
    double lastWall = start, turn = 0.0, longest = 0.0;
    long lastSleeps = sleeps (statusPath);
    int awake = 0;
    const struct timespec tick = { 0, 1000000 };
    while (lastSleeps >= 0 && lastWall - start < length)
    {
        nanosleep (&tick, NULL);
        const char s = state (statPath);
        const long slept = sleeps (statusPath);
        const double wall = nowMs();
        if (s == 0 || slept < 0)
            break;
        const int nowAwake = s != 'S' && s != 'I' && s != 'T' && s != 't';
        // Awake at both ends and never asleep between: the same turn went on.
        turn = nowAwake && awake && slept == lastSleeps ? turn + (wall - lastWall) : 0.0;
        if (turn > longest)
            longest = turn;
        awake = nowAwake;
        lastWall = wall;
        lastSleeps = slept;
    }
    printf ("%.0f\n", longest);
    return 0;
}
