#include "app/MainWindow.h"

#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

TEST (MainWindow, OpensOnTheDisplayAndCloses)
{
    TWH_REQUIRE_DISPLAY();

    auto window = std::make_unique<MainWindow> ("Tarn Wick Hub");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Tarn Wick Hub");

    // Let the window system map it before it goes away again.
    test::runMessageLoopFor (200);
    window.reset();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}
