// The exit confirmation as the window's close handler: it decides for every close request,
// and headless (no dialog possible) a request counts as confirmed.
#include "host/ExitConfirmation.h"

#include "frame/IWindow.h"

#include <gtest/gtest.h>

namespace {

class ExitConfirmationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = QvFrame::createWindow(u"confirm", 64, 48);
        ASSERT_TRUE(window) << "an offscreen window is needed (SDL_VIDEODRIVER=offscreen)";
    }

    std::shared_ptr<QvFrame::IWindow> window;
};

TEST_F(ExitConfirmationTest, HeadlessCloseRequestIsConfirmed)
{
    // Asked directly, confirmExit already answers yes, and the close through the installed handler
    // must then destroy the window as well.
    EXPECT_TRUE(Quorvantis::confirmExit(*window));
    Quorvantis::addExitConfirmation(*window);
    window->close();
    EXPECT_TRUE(window->isClosed());
}

TEST_F(ExitConfirmationTest, OnlyYesDestroysTheWindow)
{
    bool answer = false;
    int asked = 0;
    // The given asker replaces the default question; it counts each call and returns whatever
    // `answer` holds when that close is requested.
    Quorvantis::addExitConfirmation(*window, [&](QvFrame::IWindow&) {
        ++asked;
        return answer;
    });
    window->close();
    EXPECT_FALSE(window->isClosed()) << "No leaves the program running";
    // A refused close must leave the window alive and usable, so its size can still be read and is
    // unchanged.
    EXPECT_EQ(window->getWidth(), 64);
    answer = true;
    window->close();
    EXPECT_TRUE(window->isClosed());
    // A No does not stop the handler from asking again on the next close request.
    EXPECT_EQ(asked, 2) << "asked at every close request";
}

TEST_F(ExitConfirmationTest, AnswersHandledSoOlderHandlersNeverRun)
{
    int olderCalls = 0;
    window->addCloseHandler([&](QvFrame::IComponent&) {
        ++olderCalls;
        return QvFrame::EventResult::notHandled();
    });
    // The confirmation is added after the older handler, yet the older one is never called, even
    // though the close goes ahead.
    Quorvantis::addExitConfirmation(*window);
    window->close();
    EXPECT_EQ(olderCalls, 0);
    EXPECT_TRUE(window->isClosed());
}

} // namespace
