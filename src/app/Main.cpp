// Program entry: the framework creates the application object and runs the message loop.
#include "app/TarnWickHubApplication.h"

START_JUCE_APPLICATION (TarnWickHubApplication)
