#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

#include <pthread.h>

// Every libjack call that can wait on the JACK server runs here, on one worker
// thread, in the order it was asked for; the caller waits for it no longer than
// the answer limit (5 s). A server that is stopped or busy, or a libjack
// client that deadlocked while closing (it cancels its notification thread at
// any instruction, and a thread cancelled while handling another client's
// arrival or departure dies holding a lock the close then waits for forever),
// then costs the caller the limit once: the call is reported as not answered,
// and every later call fails at once until the late one has finished (after a
// deadlock inside libjack, for the rest of the run: the library is then stuck
// for this process, and the program goes on without JACK).
//
// Thread contract: any thread except the worker itself; a message thread that
// calls runWithin() waits at most the limit.
namespace JackWorker
{
// What a device scan or open reports when the server did not answer in time.
inline constexpr const char* notAnsweringMessage = "JACK server not answering";

// Runs `job` on the worker and waits for it up to the limit. False when it has
// not finished by then (it still runs, and must own everything it touches) or
// when an earlier call is still overdue (then it never starts).
bool runWithin (std::function<void()> job);

// Queues `job` behind the others whatever the state, and waits for it up to the
// limit only while the server answers: what must still happen to a client
// whose owner goes, such as closing it. True when it has finished.
bool finishWithin (std::function<void()> job);

// False while a call that was given up on has not finished.
bool isAnswering() noexcept;

// True on the worker's own thread (inside a job).
bool isWorkerThread() noexcept;

// The limit a caller waits; tests on a slow (sanitised) build raise it.
void setAnswerLimitMs (int milliseconds) noexcept;
int getAnswerLimitMs() noexcept;

// Readies libjack once per process, before anything here calls it (later calls
// do nothing):
// - its complaints (five lines whenever no server runs) go nowhere instead of to
//   the terminal; the framework silences them the same way once it has a client;
// - every thread it starts is already running when the call that creates it
//   returns. libjack gives a new thread about a second to begin; when the thread
//   is later than that (a machine with no core to spare for it), libjack frees
//   the object the thread was started for while the thread is still on its way,
//   and the thread then crashes the program on the freed memory.
void prepareLibrary();

// pthread_create's signature: how libjack starts its threads.
using CreateThread = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);

// Starts `routine (argument)` on a thread made by `create`, and returns (with
// create's result) only once that thread runs, however long a starved machine
// keeps it from a core: never to be called on the message thread (libjack calls
// it on the worker). What prepareLibrary() gives libjack; tests pass a `create`
// whose threads start late.
int startRunning (CreateThread create, pthread_t* thread, const pthread_attr_t* attributes,
                  void* (*routine) (void*), void* argument);
}   // namespace JackWorker
