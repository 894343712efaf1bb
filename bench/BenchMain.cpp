// Benchmark entry: the framework's message manager exists for the whole run, as
// it does in the program, so blocks that own device managers can be measured;
// the allocator is set up as the program sets it up.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/AllocatorTuning.h"

int main (int argc, char** argv)
{
    tuneAllocatorForWorkers();   // as the program runs
    // Behave as the program does: the window system then installs its X error
    // handlers, which shrug off properties a bare Xvfb (no window manager) lacks.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
