// The real program, started as a performer starts it: under the test's X display
// and JACK server with the test's empty HOME. The test plays the window manager.

#include "app/SettingsFile.h"
#include "ui/look/Palette.h"

#include <juce_graphics/juce_graphics.h>

#include "support/ChildProgram.h"
#include "support/ProgramPath.h"
#include "support/HangWatchdog.h"
#include "support/TimeAllowance.h"
#include "support/Services.h"

#include <dlfcn.h>
#include <jack/jack.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

using XErrorHandlerFunction = int (*) (Display*, XErrorEvent*);
XErrorHandlerFunction previousXErrorHandler = nullptr;

struct DisplayCloser
{
    void operator() (Display* display) const
    {
        XCloseDisplay (display);
        XSetErrorHandler (previousXErrorHandler);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Opens the display as a window manager would at its start: it makes the atoms
// of the close protocol exist, which the program looks up (but never creates)
// when it starts.
// Windows come and go while the test looks at them; a window gone between two
// requests is no reason to end the test process.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

DisplayPtr openDisplayAsWindowManager (const char* name)
{
    previousXErrorHandler = XSetErrorHandler (ignoreXErrors);
    DisplayPtr display (XOpenDisplay (name));
    if (display != nullptr)
    {
        XInternAtom (display.get(), "WM_PROTOCOLS", False);
        XInternAtom (display.get(), "WM_DELETE_WINDOW", False);
        XSync (display.get(), False);
    }
    return display;
}

void pause (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); }

// The program's exit code once it has ended; a program that is still running
// after `timeoutMs` shows where its threads stand, so a quit that hangs on a
// loaded machine explains itself.
std::optional<int> exitCodeWithin (test::ChildProgram& program, int timeoutMs)
{
    const auto code = program.waitForExit (timeoutMs);
    if (! code.has_value())
    {
        std::fprintf (stderr, "*** the program (pid %d) has not ended; where its threads stand:\n",
                      static_cast<int> (program.processId()));
        test::printThreadStacksOf (program.processId());
    }
    return code;
}

long windowPid (Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
    long pid = -1;
    if (XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data != nullptr && count == 1)
        pid = *reinterpret_cast<long*> (data);
    if (data != nullptr)
        XFree (data);
    return pid;
}

bool isMapped (Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// A client of the test's own on the JACK server, through which the ports are
// listed. It joins before the program starts and stays to the end of the test
// process: listing through a client that comes and goes (jack_lsp) while the
// program opens its own is what hangs libjack, the reason JACK tests take turns,
// and a hung open passes the program over to no device at all. It is never
// closed either, as a close while the server still tells of the program's
// departure is the same hazard; the process's end takes it off the server.
class JackListing
{
public:
    static const JackListing& kept()
    {
        static const JackListing listing;
        return listing;
    }

    bool joined() const noexcept { return client != nullptr; }

    juce::StringArray ports() const
    {
        juce::StringArray names;
        if (client == nullptr)
            return names;
        if (const char** listed = getPorts (client, nullptr, nullptr, 0))
        {
            for (auto** name = listed; *name != nullptr; ++name)
                names.add (*name);
            freeList (static_cast<void*> (listed));
        }
        return names;
    }

private:
    using Open = jack_client_t* (*) (const char*, jack_options_t, jack_status_t*, ...);
    using GetPorts = const char** (*) (jack_client_t*, const char*, const char*, unsigned long);
    using Free = void (*) (void*);

    JackListing()
    {
        // The library the framework loads for the program, loaded the same way.
        auto* library = dlopen ("libjack.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        const auto open = reinterpret_cast<Open> (dlsym (library, "jack_client_open"));
        getPorts = reinterpret_cast<GetPorts> (dlsym (library, "jack_get_ports"));
        freeList = reinterpret_cast<Free> (dlsym (library, "jack_free"));
        if (open == nullptr || getPorts == nullptr || freeList == nullptr)
            return;
        test::untilJackAccepts ([&] {
            jack_status_t status {};
            client = open ("twh-test-listing", JackNoStartServer, &status);
            return client != nullptr;
        });
    }

    jack_client_t* client = nullptr;
    GetPorts getPorts = nullptr;
    Free freeList = nullptr;
};

// The server's ports once none of them is a program's output: a test that ran
// before this one may still be leaving the server under the program's client
// name, and once it has gone this program's ports would take the same names, so
// telling them apart by name needs the earlier ones gone first. What the server
// lists at the limit when they do not go.
juce::StringArray portsWithoutAProgramOnTheServer (int timeoutMs)
{
    const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    for (;;)
    {
        auto ports = JackListing::kept().ports();
        const auto programs = std::count_if (ports.begin(), ports.end(), test::isProgramOutputPort);
        if (programs == 0 || juce::Time::getMillisecondCounter() >= until)
            return ports;
        pause (100);
    }
}

// The ports on the JACK server that are not among `before`, once there are
// `count` of them; what came by the limit when fewer do. A device registers its
// ports one after another, so a listing between two shows only the first.
juce::StringArray waitForNewPortsOnTheServer (const juce::StringArray& before, int count, int timeoutMs)
{
    const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    for (;;)
    {
        auto ports = JackListing::kept().ports();
        ports.strings.removeIf ([&] (const juce::String& port) { return before.contains (port); });
        if (ports.size() >= count || juce::Time::getMillisecondCounter() >= until)
            return ports;
        pause (100);
    }
}

// The mapped top-level window of process `pid` that `fits` (any, when it is
// empty), or 0 when none shows within the time.
Window waitForWindowThat (Display* display, pid_t pid, int timeoutMs, const std::function<bool (Window)>& fits)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (test::safetyNetMs (timeoutMs));
    do
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && found == 0; ++i)
                if (windowPid (display, children[i]) == pid && isMapped (display, children[i])
                    && (fits == nullptr || fits (children[i])))
                    found = children[i];
            if (children != nullptr)
                XFree (children);
        }
        if (found != 0)
            return found;
        pause (50);
    } while (Clock::now() < deadline);
    return 0;
}

Window waitForWindow (Display* display, pid_t pid, int timeoutMs = 15000)
{
    return waitForWindowThat (display, pid, timeoutMs, nullptr);
}

// The UTF-8 title the program gives its window.
std::string windowTitle (Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &count,
                            &after, &data)
            == Success
        && data != nullptr)
        title.assign (reinterpret_cast<const char*> (data), count);
    if (data != nullptr)
        XFree (data);
    return title;
}

juce::Rectangle<int> windowArea (Display* display, Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    return { attributes.x, attributes.y, attributes.width, attributes.height };
}

// The window's area once it reaches `size`, or its last area after `timeoutMs`:
// a busy machine can show the window a moment before its first resize lands.
juce::Rectangle<int> settledWindowArea (Display* display, Window window, juce::Point<int> size, int timeoutMs = 5000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (test::safetyNetMs (timeoutMs));
    auto area = windowArea (display, window);
    while ((area.getWidth() != size.x || area.getHeight() != size.y) && Clock::now() < deadline)
    {
        pause (50);
        area = windowArea (display, window);
    }
    return area;
}

// What a window manager sends when the user clicks the title bar's close button.
void sendDeleteWindow (Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (XInternAtom (display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
}

void click (const std::string& displayName, Window window, int x, int y)
{
    test::ChildProgram xdotool ({ "xdotool", "mousemove", "--window", std::to_string (window), std::to_string (x),
                                  std::to_string (y), "click", "1" },
                                { { "DISPLAY", displayName } });
    EXPECT_EQ (xdotool.waitForExit (test::safetyNetMs (10000)), 0);
}

// The two choices' places in a window of this size.
juce::Rectangle<int> fullControlArea (int width, int height)
{
    return { (width - 340) / 2, height - 118 - 158, 188, 158 };
}

juce::Rectangle<int> compactArea (int width, int height)
{
    return { (width - 340) / 2 + 228, height - 118 - 94, 112, 94 };
}

struct LitPixels
{
    int outsideButtons = 0, insideButtons = 0;
};

// Counts the pixels that are not black, outside and inside the two buttons.
LitPixels countLitPixels (Display* display, Window window, int width, int height)
{
    auto* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                             AllPlanes, ZPixmap);
    LitPixels lit;
    if (image == nullptr)
        return { -1, -1 };
    const auto full = fullControlArea (width, height), compact = compactArea (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((XGetPixel (image, x, y) & 0xffffff) != 0)
                ++(full.contains (x, y) || compact.contains (x, y) ? lit.insideButtons : lit.outsideButtons);
    XDestroyImage (image);
    return lit;
}

// The share of the window's pixels that are not black, 0..1; -1 once the window
// is gone (as when the program has stopped).
double litShare (Display* display, Window window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0)
        return -1;
    const int width = attributes.width, height = attributes.height;
    auto* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                             AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    long lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            lit += (XGetPixel (image, x, y) & 0xffffff) != 0 ? 1 : 0;
    XDestroyImage (image);
    return static_cast<double> (lit) / (static_cast<double> (width) * height);
}

std::string programPath() { return test::programPath(); }

// Under AddressSanitizer the program's own leak report would count what the X and
// font libraries keep for the life of a process; the in-process tests check our
// leaks with those filtered out, so here only memory errors end the program.
const test::ChildProgram::Environment noLeakReport { { "ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1" } };

// An X display of the test's own, so no window of a test running alongside can
// cover the program's window and take its clicks.
class PrivateDisplay
{
public:
    explicit PrivateDisplay (const std::string& screenSize)
    {
        int pipeEnds[2] = { -1, -1 };
        if (pipe (pipeEnds) != 0)
            return;
        server = std::make_unique<test::ChildProgram> (
            std::vector<std::string> { "Xvfb", "-displayfd", "3", "-screen", "0", screenSize + "x24", "-nolisten", "tcp" },
            test::ChildProgram::Environment {}, pipeEnds[1]);
        close (pipeEnds[1]);
        char number[16] {};
        if (read (pipeEnds[0], number, sizeof (number) - 1) > 0)
            name = ":" + std::to_string (std::atoi (number));
        close (pipeEnds[0]);
    }

    std::string name;   // empty when Xvfb did not start

private:
    std::unique_ptr<test::ChildProgram> server;
};
}   // namespace

TEST (Program, StartsChoosesFullControlAndQuitsOnTheCloseMessageBesideASecondCopy)
{
    TWH_REQUIRE_DISPLAY();   // Xvfb is installed
    TWH_REQUIRE_JACK();
    PrivateDisplay screen ("1920x1080");
    ASSERT_FALSE (screen.name.empty()) << "Xvfb did not start";
    auto display = openDisplayAsWindowManager (screen.name.c_str());
    ASSERT_NE (display, nullptr);
    auto onScreen = noLeakReport;
    onScreen.push_back ({ "DISPLAY", screen.name });

    ASSERT_TRUE (JackListing::kept().joined()) << "the test's own client could not join the JACK server";
    const auto portsBefore = portsWithoutAProgramOnTheServer (test::safetyNetMs (15000));
    ASSERT_EQ (std::count_if (portsBefore.begin(), portsBefore.end(), test::isProgramOutputPort), 0)
        << "an earlier test's program ports stay on the server: " << portsBefore.joinIntoString (" ");
    test::ChildProgram first ({ programPath(), "a-file-it-must-ignore.twh" }, onScreen);
    ASSERT_TRUE (first.started());
    const auto window = waitForWindow (display.get(), first.processId());
    ASSERT_NE (window, 0u);
    EXPECT_EQ (windowTitle (display.get(), window), "Tarn Wick");
    const auto area = settledWindowArea (display.get(), window, { 1440, 800 });
    EXPECT_EQ (area.getWidth(), 1440);   // 0.9 of 1920 x 1080, capped
    EXPECT_EQ (area.getHeight(), 800);

    // The welcome phase, fading in: the choices, and above them the artwork and words.
    // A busy machine may take a while to paint the first frame.
    LitPixels lit;
    for (int attempt = 0; attempt < test::safetyNetMs (15000) / 500 && (lit.insideButtons <= 100 || lit.outsideButtons <= 1000); ++attempt)
    {
        pause (500);
        lit = countLitPixels (display.get(), window, area.getWidth(), area.getHeight());
    }
    EXPECT_GT (lit.insideButtons, 100);   // the capture shows the screen, not an empty image
    EXPECT_GT (lit.outsideButtons, 1000);

    click (screen.name, window, fullControlArea (area.getWidth(), area.getHeight()).getCentreX(),
           fullControlArea (area.getWidth(), area.getHeight()).getCentreY());
    // The device opens after the choice: its ports join the server's, under the
    // program's name, where a patchbay shows which client is which.
    const auto ports = waitForNewPortsOnTheServer (portsBefore, 2, test::safetyNetMs (15000));
    EXPECT_EQ (ports.size(), 2) << ports.joinIntoString (" ") << "; the server lists "
                                << JackListing::kept().ports().joinIntoString (" ");
    for (const auto& port : ports)
        EXPECT_TRUE (test::isProgramOutputPort (port)) << port;

    // A second copy opens its own window over the first; both keep running.
    test::ChildProgram second ({ programPath() }, onScreen);
    const auto secondWindow = waitForWindow (display.get(), second.processId());
    ASSERT_NE (secondWindow, 0u);
    EXPECT_NE (secondWindow, window);
    EXPECT_TRUE (isMapped (display.get(), window));

    sendDeleteWindow (display.get(), window);
    EXPECT_EQ (exitCodeWithin (first, test::safetyNetMs (15000)), 0);
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("audioOutputDevice"), "system");
    EXPECT_GT (SettingsFile::readDecimal (root.get(), "audioSampleRate", 0.0), 0.0);
    EXPECT_GT (SettingsFile::readInt (root.get(), "audioBufferSize", 0), 0);
    EXPECT_EQ (root->getStringAttribute ("audioDeviceType"), "JACK");

    // The second copy never chose: it leaves the file as the first one wrote it.
    const auto written = SettingsFile::location().loadFileAsString();
    sendDeleteWindow (display.get(), secondWindow);
    EXPECT_EQ (exitCodeWithin (second, test::safetyNetMs (15000)), 0);
    EXPECT_EQ (SettingsFile::location().loadFileAsString(), written);
}

TEST (Program, OpensAtNineTenthsOfASmallScreen)
{
    TWH_REQUIRE_DISPLAY();   // Xvfb is installed
    PrivateDisplay screen ("1366x728");
    ASSERT_FALSE (screen.name.empty()) << "Xvfb did not start";
    auto display = openDisplayAsWindowManager (screen.name.c_str());
    ASSERT_NE (display, nullptr);
    auto onScreen = noLeakReport;
    onScreen.push_back ({ "DISPLAY", screen.name });
    test::ChildProgram program ({ programPath() }, onScreen);
    const auto window = waitForWindow (display.get(), program.processId());
    ASSERT_NE (window, 0u);
    const auto area = settledWindowArea (display.get(), window, { 1229, 655 });
    EXPECT_EQ (area.getWidth(), 1229);
    EXPECT_EQ (area.getHeight(), 655);
    sendDeleteWindow (display.get(), window);
    EXPECT_EQ (exitCodeWithin (program, test::safetyNetMs (15000)), 0);
}

namespace
{
// The compact player's background of each theme's name, in the themes' order.
constexpr std::array<juce::uint32, 6> compactBackgrounds { 0xff161616, 0xff0a0f1a, 0xff0c0d0f,
                                                           0xff120a14, 0xff0f0d0b, 0xfff4ecda };

// The settings that start the program in `theme` (0..5), with the compact
// player's background of the same name. The themes that are never stored
// (Walnut Gold, Cream White) are given as the Custom theme holding their
// colours: painters read only the colours, so it paints as they do.
void storeStartTheme (int theme)
{
    juce::String name = theme < 4 ? juce::StringArray { "Black", "StudioBlue", "Carbon", "SunsetDub" }[theme] : "Custom";
    juce::String custom;
    if (theme >= 4)
    {
        applyTheme (theme);
        Palette::initCustom();
        custom = Palette::serialiseCustom();
        Palette::restoreInitialState();
    }
    ASSERT_TRUE (SettingsFile::writeKeepingOthers ([&] (juce::XmlElement& root) {
        root.setAttribute ("uiTheme", name);
        if (custom.isNotEmpty())
            root.setAttribute ("customPalette", custom);
        root.setAttribute ("compactBg", static_cast<int> (compactBackgrounds[static_cast<size_t> (theme)]));
    }));
}

// What the sanitiser said, kept where a test can print it: the program's own
// output goes nowhere.
std::string sanitiserReports (const juce::File& folder)
{
    std::string said;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "report*"))
        said += file.loadFileAsString().toStdString();
    return said;
}

// The mapped top-level window of process `pid` that is `width` wide, or 0 when
// none shows within the limit. Changing faces makes the program show its window
// anew (another window), so each face's window is looked up again.
Window waitForWindowOfWidth (Display* display, pid_t pid, int width, int timeoutMs = 5000)
{
    return waitForWindowThat (display, pid, timeoutMs,
                              [&] (Window window) { return windowArea (display, window).getWidth() == width; });
}

// The window of process `pid` that is `width` wide once more than `share` of its
// pixels are lit, or 0 at the limit. The window is looked up on every try: while
// a face is being built the program may show its window anew more than once.
Window waitUntilLit (Display* display, pid_t pid, int width, double share)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (test::safetyNetMs (15000));
    do
    {
        const auto window = waitForWindowOfWidth (display, pid, width, 50);
        if (window != 0 && litShare (display, window) > share)
            return window;
        pause (100);
    } while (Clock::now() < deadline);
    return 0;
}
}   // namespace

// The real program paints each face in each theme, as a performer first sees
// them: the welcome screen, the compact face, then full control. Under the
// address sanitizer this is the one test that paints the window the program
// itself lays out, at its own sizes and with its own repaints; a memory fault in
// any painter (the framework's renderer included) stops the program and fails here.
// It needs no audio: the program starts on a server that is not there, as the
// window tests do, so it takes no turn at the test's JACK server.
TEST (ProgramFaces, EveryThemePaintsTheCompactFaceAndFullControl)
{
    TWH_REQUIRE_DISPLAY();   // Xvfb is installed
    PrivateDisplay screen ("1920x1080");
    ASSERT_FALSE (screen.name.empty()) << "Xvfb did not start";
    auto display = openDisplayAsWindowManager (screen.name.c_str());
    ASSERT_NE (display, nullptr);
    // In the test's own home folder, which goes with the test.
    const auto reports = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("sanitiser-reports");
    ASSERT_TRUE (reports.createDirectory());
    const auto logPath = reports.getChildFile ("report").getFullPathName().toStdString();
    const test::ChildProgram::Environment onScreen {
        { "DISPLAY", screen.name },
        { "JACK_DEFAULT_SERVER", "twh-no-such-server" },
        { "ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:log_path=" + logPath },
        { "UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:log_path=" + logPath },
    };

    for (int theme = 0; theme < static_cast<int> (compactBackgrounds.size()); ++theme)
    {
        SCOPED_TRACE ("theme " + std::to_string (theme));
        storeStartTheme (theme);
        test::ChildProgram program ({ programPath() }, onScreen);
        ASSERT_TRUE (program.started());
        const auto window = waitForWindow (display.get(), program.processId());
        ASSERT_NE (window, 0u) << sanitiserReports (reports);
        const auto full = settledWindowArea (display.get(), window, { 1440, 800 });
        ASSERT_EQ (full.getWidth(), 1440);

        // The welcome screen's choices once they show, then the compact face.
        const auto choice = compactArea (full.getWidth(), full.getHeight());
        LitPixels lit;
        for (int attempt = 0; attempt < test::safetyNetMs (15000) / 200 && lit.insideButtons <= 100; ++attempt)
        {
            pause (200);
            lit = countLitPixels (display.get(), window, full.getWidth(), full.getHeight());
        }
        click (screen.name, window, choice.getCentreX(), choice.getCentreY());
        // The player's background covers most of the window once the face has painted.
        const auto compact = waitUntilLit (display.get(), program.processId(), 470, 0.5);
        ASSERT_NE (compact, 0u) << sanitiserReports (reports);

        // FULL CONTROL, in the compact player's header, back to the full face. A
        // click that comes while the player is still being laid out is not taken:
        // click again while the full face has not come.
        Window fullAgain = 0;
        for (int attempt = 0; attempt < 5 && fullAgain == 0; ++attempt)
        {
            if (const auto shown = waitForWindowOfWidth (display.get(), program.processId(), 470, 50))
                click (screen.name, shown, 346, 16);
            fullAgain = waitForWindowOfWidth (display.get(), program.processId(), full.getWidth(), 1000);
        }
        ASSERT_NE (fullAgain, 0u) << sanitiserReports (reports);
        fullAgain = waitUntilLit (display.get(), program.processId(), full.getWidth(), 0.5);
        ASSERT_NE (fullAgain, 0u) << sanitiserReports (reports);

        sendDeleteWindow (display.get(), fullAgain);
        ASSERT_EQ (exitCodeWithin (program, test::safetyNetMs (15000)), 0) << sanitiserReports (reports);
    }
}
