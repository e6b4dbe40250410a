// The SDL implementation of the main window. The SDL window carries a pointer back to this
// object (window data "QvFrame::Window") so that the pump can route events to it.
#pragma once

#include "frame/IWindow.h"

#include <vector>

// Only a pointer to this type is held, so the declaration lets the header name it without
// including SDL.
struct SDL_Window;

namespace QvFrame::Core {

// Handlers run newest first and the first one that answers handled stops the rest. A handler added
// by a user therefore runs before the built-in ones, and a close handler that answers handled
// keeps the window open.
class Window final : public IWindow, public std::enable_shared_from_this<Window> {
public:
    // Installs the built-in handlers: on destroy, handle_ is cleared; on close, destroy() is
    // called. No native window exists until create() succeeds.
    Window();
    // Destroys any native window that is left, without calling destroy handlers.
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Order of dispatch: the menu component first, then the message handlers from newest to
    // oldest. Only if none of them answers do DESTROY and CLOSE go to their own handler lists.
    EventResult handleMessage(NativeHandle handle, uint32_t message, uint32_t wParam, int32_t lParam) override;
    // Answers true when there is no native window. Otherwise it sends CLOSE through windowProc and
    // answers true when the result is 0.
    bool close() override;
    bool isClosed() override;
    bool setVisible(bool visible) override;
    bool isVisible() override;
    bool setTitle(const std::u16string& title) override;
    // The result is cut to at most 255 UTF-16 units. A trailing high surrogate is dropped, which
    // can leave 254.
    std::u16string getTitle() override;
    // x and y place the outer frame, so the border sizes are added. With left 4 and top 30,
    // setPosition(100, 50) moves SDL's window to (104, 80), and getX then gives 104 - 4 = 100.
    bool setPosition(int32_t x, int32_t y) override;
    bool setX(int32_t x) override;
    int32_t getX() override;
    bool setY(int32_t y) override;
    int32_t getY() override;
    // The frame is subtracted from the requested size, with a floor of 1. For 800x600 with borders
    // 30, 4, 4, 4, the client area becomes 792x566.
    bool setSize(uint16_t width, uint16_t height) override;
    int32_t getWidth() override;
    int32_t getHeight() override;
    NativeHandle getHandle() override;
    bool setMenu(std::shared_ptr<IComponent> menu) override;
    std::shared_ptr<IComponent> getMenu() override;
    std::shared_ptr<DestroyHandler> addDestroyHandler(std::shared_ptr<DestroyHandler> handler) override;
    // Wraps the function in a shared handle. An empty function gives null. The returned handle is
    // the one to pass to removeDestroyHandler.
    std::shared_ptr<DestroyHandler> addDestroyHandler(DestroyHandler handler) override;
    // Removes the first entry equal to the handle. A handle that is not in the list changes
    // nothing.
    void removeDestroyHandler(const std::shared_ptr<DestroyHandler>& handler) override;
    std::shared_ptr<CloseHandler> addCloseHandler(std::shared_ptr<CloseHandler> handler) override;
    std::shared_ptr<CloseHandler> addCloseHandler(CloseHandler handler) override;
    void removeCloseHandler(const std::shared_ptr<CloseHandler>& handler) override;
    std::shared_ptr<MessageHandler> addMessageHandler(std::shared_ptr<MessageHandler> handler) override;
    std::shared_ptr<MessageHandler> addMessageHandler(MessageHandler handler) override;
    void removeMessageHandler(const std::shared_ptr<MessageHandler>& handler) override;
    // Fails if video or GL loading fails. It also fails on any second call, because created_ stays
    // true even after destroy().
    bool create(const std::u16string& title, uint16_t width, uint16_t height) override;
    // An answered message returns the handler's result. An unanswered CLOSE destroys the window;
    // everything else returns 0.
    int32_t windowProc(NativeHandle handle, uint32_t message, uint32_t wParam, int32_t lParam) override;
    // Returns false without a native window, and also during a destroy already in progress, so
    // handlers that call destroy() again do nothing.
    bool destroy() override;
    bool restore() override;

    // The window object an SDL window belongs to, or null.
    static Window* fromNative(SDL_Window* window);

private:
    // Frame sizes around the client area; zero where the platform reports none.
    struct Borders { int top = 0, left = 0, bottom = 0, right = 0; };
    // Returns zeros when SDL cannot report the borders. Callers check handle_ first.
    Borders borders() const;
    // Works on a copy of the list, from newest to oldest, stopping at the first handled answer.
    EventResult callHandlers(const std::vector<std::shared_ptr<CloseHandler>>& handlers);

    // Null before create() and after destroy(). isClosed() reads only this field.
    SDL_Window* handle_ = nullptr;
    bool created_ = false;
    // Set only while DESTROY handlers run, to block re-entry.
    bool destroying_ = false;
    std::shared_ptr<IComponent> menu_;
    std::vector<std::shared_ptr<DestroyHandler>> destroyHandlers_;
    std::vector<std::shared_ptr<CloseHandler>> closeHandlers_;
    std::vector<std::shared_ptr<MessageHandler>> messageHandlers_;
};

} // namespace QvFrame::Core
