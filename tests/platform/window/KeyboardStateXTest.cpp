// Keys on the real X server: xdotool presses and releases a key, and the key
// poll reads it from the server's keymap; a key released while a window of
// another program has the focus lets its target go once the focus comes back,
// where the framework's own key table would keep it down until the next press.

#include "midi/MapperFixture.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/WindowKeySource.h"
#include "support/ChildProgram.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

namespace
{
using test::MapperFixture;

constexpr const char* keyName = "k";

bool xdotool (const char* action)
{
    test::ChildProgram program ({ "xdotool", action, keyName });
    return program.waitForExit (10000) == 0;
}

// Whatever the test does, the key ends up released and the focus back where a
// bare server keeps it, so the tests after this one start clean.
struct KeyAndFocusRestore
{
    ~KeyAndFocusRestore()
    {
        xdotool ("keyup");
        if (auto* display = XOpenDisplay (nullptr))
        {
            XSetInputFocus (display, PointerRoot, RevertToPointerRoot, CurrentTime);
            XSync (display, False);
            XCloseDisplay (display);
        }
    }
};

// A plain window of "another program": its own X connection, no framework.
class ForeignWindow
{
public:
    ForeignWindow() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 600, 400, 120, 80, 0, 0, 0);
        XSelectInput (display, window, StructureNotifyMask);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~ForeignWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    bool waitUntilMapped()
    {
        return display != nullptr && test::runMessageLoopUntil ([this] {
                   XEvent event;
                   return XCheckTypedWindowEvent (display, window, MapNotify, &event) == True;
               });
    }

    void takeFocus() { setFocus (window); }
    void giveFocusBack() { setFocus (PointerRoot); }

private:
    void setFocus (Window target)
    {
        XSetInputFocus (display, target, RevertToPointerRoot, CurrentTime);
        XSync (display, False);
    }

    Display* display = nullptr;
    Window window = 0;
};

// A window of ours, so the framework has its X display open.
struct OwnWindow : juce::Component
{
    OwnWindow()
    {
        setBounds (40, 40, 80, 60);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }
    ~OwnWindow() override { removeFromDesktop(); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

class KeyboardStateX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no X display";
        f.mapper->useKeySource (&keys);
        held = &f.add ("held", MapperFixture::Kind::momentary);
        f.mapper->keyMappings[keyName[0]] = "held";
        ASSERT_TRUE (test::runMessageLoopUntil ([this] { return window.isShowing(); }));
    }

    // Polls as the mapper's timer does until the target has seen `count`
    // writes; a few polls more show that no further write comes.
    bool pollUntilWrites (size_t count)
    {
        const auto reached = test::runMessageLoopUntil ([&] {
            f.mapper->pollKeys();
            return held->writes.size() >= count;
        });
        for (int i = 0; i < 3; ++i)
            f.mapper->pollKeys();
        return reached && held->writes.size() == count;
    }

    test::DisplayTurn turn;
    KeyAndFocusRestore restore;
    OwnWindow window;
    // The keyboard the window hands the mapper: the server's keymap and focus.
    WindowKeySource keys;
    MapperFixture f;
    MapperFixture::Recorded* held = nullptr;
};

TEST_F (KeyboardStateX, APressAndReleaseFromTheServerHoldAndReleaseAMomentaryTarget)
{
    ASSERT_TRUE (xdotool ("keydown"));
    ASSERT_TRUE (pollUntilWrites (1));
    EXPECT_EQ (held->writes.back(), 1.0f);

    ASSERT_TRUE (xdotool ("keyup"));
    ASSERT_TRUE (pollUntilWrites (2));
    EXPECT_EQ (held->writes.back(), 0.0f);
}

TEST_F (KeyboardStateX, AKeyReleasedWhileAnotherWindowHasTheFocusLetsGoWhenTheFocusReturns)
{
    ASSERT_TRUE (xdotool ("keydown"));
    ASSERT_TRUE (pollUntilWrites (1));

    ForeignWindow other;
    ASSERT_TRUE (other.waitUntilMapped());
    other.takeFocus();
    EXPECT_FALSE (KeyboardState::isProgramInFront());
    ASSERT_TRUE (xdotool ("keyup"));
    for (int i = 0; i < 5; ++i)
        f.mapper->pollKeys();
    EXPECT_EQ (held->writes, std::vector<float> { 1.0f }) << "nothing reaches a target from the background";

    other.giveFocusBack();
    EXPECT_TRUE (KeyboardState::isProgramInFront());
    ASSERT_TRUE (pollUntilWrites (2));
    EXPECT_EQ (held->writes.back(), 0.0f);
}

TEST_F (KeyboardStateX, CodesThatNameNoKeyAreNeverDownAndTheFocusOnOurWindowCountsAsInFront)
{
    ASSERT_TRUE (xdotool ("keydown"));
    KeyboardState state;
    state.refresh();
    EXPECT_TRUE (state.isDown ('k'));
    EXPECT_TRUE (state.isDown ('K')) << "the same key, as the framework tests it";
    for (const auto code : { 0, -1, 0x10000000, 0x7fffffff, 0x12345 })
        EXPECT_FALSE (state.isDown (code)) << code;

    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    XSetInputFocus (display, (Window) peer->getNativeHandle(), RevertToPointerRoot, CurrentTime);
    XSync (display, False);
    XCloseDisplay (display);
    EXPECT_TRUE (KeyboardState::isProgramInFront());
}
}   // namespace
