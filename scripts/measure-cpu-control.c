/* The control client of scripts/measure-cpu.sh: a trivial JACK client on the
 * same server as the program. It listens to one of the program's outputs and,
 * once a second, prints one line:
 *
 *     <seconds> <xruns> <dB at tone 1> <dB at tone 2> <dB between them>
 *
 * xruns counts the server's xrun notifications since the client started; the
 * three levels are Goertzel magnitudes over the last second of what it heard,
 * so the script can tell that both decks' tones are playing. Its own process
 * callback does next to nothing: when the server reports it late, the machine
 * was late, not the program.
 *
 *     measure-cpu-control CLIENT_NAME SOURCE_PORT TONE1_HZ TONE2_HZ
 */
#include <jack/jack.h>

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define MAX_SECOND 192000

static jack_port_t* input;
static volatile sig_atomic_t running = 1;
static volatile int xruns;

/* One second of the source, written by the process callback, read after a swap. */
static float seconds[2][MAX_SECOND];
static volatile int filling, filled, frames;
static int secondLength;

static int process (jack_nframes_t n, void* arg)
{
    (void) arg;
    const float* in = jack_port_get_buffer (input, n);
    for (jack_nframes_t i = 0; i < n; ++i)
    {
        seconds[filling][frames] = in[i];
        if (++frames == secondLength)
        {
            frames = 0;
            filled = filling;
            filling = 1 - filling;
        }
    }
    return 0;
}

static int onXrun (void* arg)
{
    (void) arg;
    __atomic_add_fetch (&xruns, 1, __ATOMIC_RELAXED);
    return 0;
}

static void onShutdown (void* arg)
{
    (void) arg;
    running = 0;
}

static void stop (int signal)
{
    (void) signal;
    running = 0;
}

/* The level of one frequency in a block, in dB relative to a full-scale sine. */
static double levelDb (const float* x, int n, double hz, double rate)
{
    const double w = 2.0 * M_PI * hz / rate, c = 2.0 * cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double s = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 10.0 * log10 (power / (0.25 * (double) n * (double) n) + 1e-20);
}

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        fprintf (stderr, "usage: %s CLIENT_NAME SOURCE_PORT TONE1_HZ TONE2_HZ\n", argv[0]);
        return 2;
    }
    const double tone1 = atof (argv[3]), tone2 = atof (argv[4]);
    jack_status_t status;
    jack_client_t* client = jack_client_open (argv[1], JackNoStartServer, &status);
    if (client == NULL)
    {
        fprintf (stderr, "control client: no JACK server (status 0x%x)\n", (unsigned) status);
        return 1;
    }
    const double rate = jack_get_sample_rate (client);
    secondLength = (int) rate < MAX_SECOND ? (int) rate : MAX_SECOND;
    filled = -1;
    input = jack_port_register (client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, process, NULL);
    jack_set_xrun_callback (client, onXrun, NULL);
    jack_on_shutdown (client, onShutdown, NULL);
    signal (SIGTERM, stop);
    signal (SIGINT, stop);
    if (input == NULL || jack_activate (client) != 0 || jack_connect (client, argv[2], jack_port_name (input)) != 0)
    {
        fprintf (stderr, "control client: cannot listen to %s\n", argv[2]);
        jack_client_close (client);
        return 1;
    }
    setvbuf (stdout, NULL, _IOLBF, 0);
    int lastShown = -1;
    for (int tick = 1; running; ++tick)
    {
        usleep (250000);
        const int block = filled;
        if (tick % 4 != 0)
            continue;
        double a = -200.0, b = -200.0, between = -200.0;
        if (block >= 0 && block != lastShown)
        {
            a = levelDb (seconds[block], secondLength, tone1, rate);
            b = levelDb (seconds[block], secondLength, tone2, rate);
            between = levelDb (seconds[block], secondLength, 0.5 * (tone1 + tone2) + 7.0, rate);
            lastShown = block;
        }
        printf ("%d %d %.1f %.1f %.1f\n", tick / 4, __atomic_load_n (&xruns, __ATOMIC_RELAXED), a, b, between);
    }
    jack_client_close (client);
    return 0;
}
