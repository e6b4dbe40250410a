/*
 * Tests the window from createWindow: its size, title, position and visibility, and what each call
 * gives once the window is closed. Close handlers run newest first until one answers handled. If
 * none does, the window destroys itself and runs its destroy handlers once; after that, getters
 * give zeros or empty values and setters fail. windowProc offers a message to the menu first, then
 * to the message handlers newest first, and only then to the close and destroy lists.
 */
#include "frame/Message.h"
#include "frame/Window.h"

#include <gtest/gtest.h>

#include <string>

using namespace QvFrame;

namespace {

class WindowTest : public ::testing::Test {
protected:
    // If creation fails, the ASSERT in SetUp stops the test before its body runs.
    void SetUp() override {
        window = createWindow(u"Test", 640, 480);
        ASSERT_TRUE(window);
    }
    std::shared_ptr<IWindow> window;
};

// A handler that records its name and gives a fixed answer.
IWindow::CloseHandler recorder(std::string& log, char name, EventResult answer) {
    return [&log, name, answer](IComponent&) {
        log += name;
        return answer;
    };
}

} // namespace

TEST_F(WindowTest, ClientAreaAndTitleAreAsRequested) {
    EXPECT_EQ(window->getWidth(), 640);
    EXPECT_EQ(window->getHeight(), 480);
    EXPECT_EQ(window->getTitle(), u"Test");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isClosed());
    EXPECT_NE(window->getHandle(), nullptr);
    EXPECT_EQ(window->getNativeHandle(), window->getHandle());
    EXPECT_FALSE(window->create(u"again", 10, 10));  // a window is created once

    // A title with non-ASCII units and a surrogate pair comes back unchanged.
    EXPECT_TRUE(window->setTitle(u"\u65e5\u672c\u8a9e \U0001F600"));
    EXPECT_EQ(window->getTitle(), u"\u65e5\u672c\u8a9e \U0001F600");
    EXPECT_TRUE(window->setVisible(false));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->restore());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, TitleIsCutAt255UnitsWithoutSplittingAPair) {
    window->setTitle(std::u16string(300, u'a'));
    EXPECT_EQ(window->getTitle(), std::u16string(255, u'a'));
    // A pair across the limit goes whole.
    window->setTitle(std::u16string(254, u'a') + u"\U0001F600tail");
    EXPECT_EQ(window->getTitle(), std::u16string(254, u'a'));
}

TEST_F(WindowTest, PositionIsKeptAndSizeChangesTheClientArea) {
    EXPECT_TRUE(window->setPosition(10, 20));
    EXPECT_EQ(window->getX(), 10);
    EXPECT_EQ(window->getY(), 20);
    EXPECT_TRUE(window->setX(30));
    EXPECT_EQ(window->getX(), 30);
    EXPECT_EQ(window->getY(), 20);
    EXPECT_TRUE(window->setSize(320, 200));  // no frame offscreen: outer equals client
    EXPECT_EQ(window->getWidth(), 320);
    EXPECT_EQ(window->getHeight(), 200);
}

TEST_F(WindowTest, CloseWithoutHandlersDestroysAtOnce) {
    int destroyed = 0;
    NativeHandle seen = nullptr;
    window->addDestroyHandler([&](IComponent& w) {
        ++destroyed;
        // Destroy handlers run while the native window still exists, so getHandle still returns
        // it.
        seen = static_cast<IWindow&>(w).getHandle();
        return EventResult::notHandled();
    });
    NativeHandle handle = window->getHandle();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(seen, handle);  // destroy handlers still see the native window

    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(window->getHandle(), nullptr);
    // A closed window reports zero size and position.
    EXPECT_EQ(window->getWidth(), 0);
    EXPECT_EQ(window->getHeight(), 0);
    EXPECT_EQ(window->getX(), 0);
    EXPECT_FALSE(window->setTitle(u"x"));
    EXPECT_EQ(window->getTitle(), u"");
    EXPECT_FALSE(window->setVisible(true));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->restore());
    EXPECT_FALSE(window->destroy());
    EXPECT_FALSE(window->create(u"again", 10, 10));  // never created again
    // Closing a window that is already closed succeeds without running the destroy handlers again.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(destroyed, 1);
}

TEST_F(WindowTest, CloseHandlersRunNewestFirstUntilOneAnswersHandled) {
    struct Case {
        EventResult a, b;
        std::string order;
        bool closed;
    };
    const EventResult no = EventResult::notHandled(), yes = EventResult::handled();
    // A is added before B, so B runs first; a handled answer from either stops the list and the
    // default destroy.
    const Case cases[] = {
        {no, no, "BA", true},    // both pass: the default destroys
        {yes, no, "BA", false},  // A keeps the window
        {no, yes, "B", false},   // B stops A and the default
    };
    for (const Case& c : cases) {
        auto w = createWindow(u"Case", 64, 64);
        ASSERT_TRUE(w);
        std::string log;
        w->addCloseHandler(recorder(log, 'A', c.a));
        w->addCloseHandler(recorder(log, 'B', c.b));
        w->close();
        EXPECT_EQ(log, c.order);
        EXPECT_EQ(w->isClosed(), c.closed) << c.order;
    }
}

TEST_F(WindowTest, HandledCloseLeavesDestroyToTheHandler) {
    // The exit confirmation's shape: answer handled, destroy only when the user agrees.
    bool agree = false;
    window->addCloseHandler([&](IComponent& w) {
        // The handler destroys the window only once agree is set; answering handled stops the
        // default destroy either way.
        if (agree) static_cast<IWindow&>(w).destroy();
        return EventResult::handled();
    });
    // A handled close with no value makes windowProc return 0 and leaves the window open.
    EXPECT_EQ(window->windowProc(window->getHandle(), Message::CLOSE, 0, 0), 0);
    EXPECT_FALSE(window->isClosed());
    agree = true;
    window->close();
    EXPECT_TRUE(window->isClosed());
}

TEST_F(WindowTest, DestroyClosesTheWindowWhateverTheHandlersAnswer) {
    // A destroy handler that answers handled suppresses the default one, yet the native
    // window is gone: the window must not keep a handle to it.
    window->addDestroyHandler([](IComponent&) { return EventResult::handled(); });
    EXPECT_TRUE(window->destroy());
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(window->getWidth(), 0);
}

TEST_F(WindowTest, RemovedAndEmptyHandlersAreNotCalled) {
    std::string log;
    auto a = window->addCloseHandler(recorder(log, 'A', EventResult::handled()));
    auto b = window->addCloseHandler(recorder(log, 'B', EventResult::notHandled()));
    window->removeCloseHandler(b);
    window->removeCloseHandler(b);  // absent: nothing happens
    // An empty shared pointer or an empty function is refused with nullptr, so nothing is added
    // for close to call.
    EXPECT_EQ(window->addCloseHandler(std::shared_ptr<IWindow::CloseHandler>()), nullptr);
    EXPECT_EQ(window->addCloseHandler(IWindow::CloseHandler{}), nullptr);
    EXPECT_EQ(window->addMessageHandler(IWindow::MessageHandler{}), nullptr);
    window->close();
    // B was removed and A answers handled, so only A runs and the window stays open.
    EXPECT_EQ(log, "A");
    EXPECT_FALSE(window->isClosed());

    // A handler may remove itself while the list runs.
    log.clear();
    std::shared_ptr<IWindow::CloseHandler> self;
    // self is captured by reference and read only when the handler runs, after the assignment has
    // stored the returned pointer.
    self = window->addCloseHandler([&](IComponent&) {
        log += 'S';
        window->removeCloseHandler(self);
        return EventResult::notHandled();
    });
    window->close();
    window->close();
    // On the first close S runs, removes itself and passes, then A handles it, giving "SA"; the
    // second close reaches only A.
    EXPECT_EQ(log, "SAA");
}

TEST_F(WindowTest, MessageHandlersComeAfterTheMenuAndBeforeTheLists) {
    struct Menu : IComponent {
        EventResult handleMessage(NativeHandle, uint32_t message, uint32_t, int32_t) override {
            // The menu answers only its own message, 0x1234, with the value 7.
            return message == 0x1234 ? EventResult::handled(7) : EventResult::notHandled();
        }
    };
    std::string log;
    window->addMessageHandler([&](IComponent&, NativeHandle, uint32_t message, uint32_t wParam, int32_t lParam) {
        log += 'O';
        // For MOUSEMOVE the answer carries wParam + lParam: with the 1 and 2 passed below, that is
        // 3.
        return message == Message::MOUSEMOVE ? EventResult::handled(wParam + lParam) : EventResult::notHandled();
    });
    window->addMessageHandler([&](IComponent&, NativeHandle, uint32_t message, uint32_t, int32_t) {
        log += 'N';
        return message == Message::CLOSE ? EventResult::handled(5) : EventResult::notHandled();
    });
    auto menu = std::make_shared<Menu>();
    EXPECT_TRUE(window->setMenu(menu));
    EXPECT_EQ(window->getMenu(), menu);

    struct Case {
        uint32_t message;
        int32_t result;
        std::string order;
    };
    const Case cases[] = {
        {0x1234, 7, ""},                // the menu answers first
        {Message::MOUSEMOVE, 3, "NO"},  // newest first, the older one answers
        {Message::CLOSE, 5, "N"},       // a message handler pre-empts the close list
        {Message::KEYDOWN, 0, "NO"},    // nobody answers
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(window->windowProc(window->getHandle(), c.message, 1, 2), c.result) << c.message;
        EXPECT_EQ(log, c.order) << c.message;
    }
    EXPECT_FALSE(window->isClosed());
    // Setting a null menu removes the menu.
    EXPECT_TRUE(window->setMenu(nullptr));
    EXPECT_EQ(window->getMenu(), nullptr);
}
