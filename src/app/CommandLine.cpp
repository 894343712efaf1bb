#include "app/CommandLine.h"

#include "app/ProgramVersion.h"

namespace
{
constexpr int usageError = 2;   // the shell tools' status for a wrong command line

std::string versionLine()
{
    return std::string ("Tarn Wick Hub ") + programVersion::text() + "\n";
}

std::string usage (const std::string& programName)
{
    return "usage: " + programName + " [--help | --version]\n";
}

std::string help (const std::string& programName)
{
    return usage (programName) + versionLine()
           + "Live dub mixing on two decks. Started without options in an X11 session (XWayland\n"
             "under Wayland), it opens its window on the welcome screen; the choice of face\n"
             "opens the audio device of settings.xml (JACK while a JACK server runs).\n"
             "Quit with the window's close button, or Ctrl+C in the terminal that started it.\n"
             "\n"
             "  --help     print this text and exit\n"
             "  --version  print the version and exit\n";
}
}   // namespace

std::optional<commandLine::Answer> commandLine::answer (int argc, const char* const* argv)
{
    std::string programName = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    programName = programName.substr (programName.find_last_of ('/') + 1);
    if (programName.empty())
        programName = "TarnWickHub";
    bool helpAsked = false, versionAsked = false;
    // Every word is read first, as the shell tools do: an option the program does
    // not know is refused even beside one it does.
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i] != nullptr ? argv[i] : "";
        if (word == "--help" || word == "-h")
            helpAsked = true;
        else if (word == "--version")
            versionAsked = true;
        // A lone "-" is a word, as the shell tools take it; anything else with a dash is an option.
        else if (word.size() > 1 && word[0] == '-')
            return Answer { usageError, {}, programName + ": unknown option '" + word + "'\n" + usage (programName) + "(" + programName + " --help says more)\n" };
    }
    if (helpAsked)
        return Answer { 0, help (programName), {} };
    if (versionAsked)
        return Answer { 0, versionLine(), {} };
    return std::nullopt;
}
