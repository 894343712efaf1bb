// Program entry: answers --version and --help (and refuses an unknown option)
// without a display; refuses to start without an X display, with a message
// rather than a crash; otherwise the framework creates the application object
// and runs the message loop.
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "platform/AllocatorTuning.h"
#include "program/TarnWickHubApplication.h"

#include <cstdlib>
#include <iostream>

JUCE_CREATE_APPLICATION_DEFINE (TarnWickHubApplication)

int main (int argc, char* argv[])
{
    if (const auto answer = commandLine::answer (argc, argv))
    {
        std::cout << answer->standardOutput << std::flush;
        std::cerr << answer->standardError << std::flush;
        return answer->exitCode;
    }
    tuneAllocatorForWorkers();
    if (const auto problem = displayCheck::problemWith (std::getenv ("DISPLAY")); problem.isNotEmpty())
    {
        std::cerr << problem << std::endl;
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
