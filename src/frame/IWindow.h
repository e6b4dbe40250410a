// The runtime's top-level window: a fixed-size window whose client area has the requested
// size, with three handler lists (close, destroy, any message) called newest first.
#pragma once

#include "frame/IComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QvFrame {

class IWindow : public IComponent {
public:
    using DestroyHandler = std::function<EventResult(IComponent& window)>;
    using CloseHandler = std::function<EventResult(IComponent& window)>;
    using MessageHandler = std::function<EventResult(IComponent& window, NativeHandle handle, uint32_t message,
                                                     uint32_t wParam, int32_t lParam)>;

    // True at once if closed; else sends the close request through the handlers and reports
    // whether it was processed (the default processing destroys the window).
    virtual bool close() = 0;
    // True when there is no native window (never created, or destroyed).
    virtual bool isClosed() = 0;
    virtual bool setVisible(bool visible) = 0;
    virtual bool isVisible() = 0;
    virtual bool setTitle(const std::u16string& title) = 0;
    // At most 255 UTF-16 units.
    virtual std::u16string getTitle() = 0;
    // Outer top-left corner in screen pixels.
    virtual bool setPosition(int32_t x, int32_t y) = 0;
    virtual bool setX(int32_t x) = 0;
    virtual int32_t getX() = 0;
    virtual bool setY(int32_t y) = 0;
    virtual int32_t getY() = 0;
    // Outer size; the client area shrinks by the frame.
    virtual bool setSize(uint16_t width, uint16_t height) = 0;
    // Client-area size; 0 when closed.
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    // The SDL_Window*, or null when closed.
    virtual NativeHandle getHandle() = 0;
    virtual bool setMenu(std::shared_ptr<IComponent> menu) = 0;
    virtual std::shared_ptr<IComponent> getMenu() = 0;

    // Each add returns the handle that identifies the handler for removal; an empty handle
    // is not added.
    virtual std::shared_ptr<DestroyHandler> addDestroyHandler(std::shared_ptr<DestroyHandler> handler) = 0;
    virtual std::shared_ptr<DestroyHandler> addDestroyHandler(DestroyHandler handler) = 0;
    virtual void removeDestroyHandler(const std::shared_ptr<DestroyHandler>& handler) = 0;
    virtual std::shared_ptr<CloseHandler> addCloseHandler(std::shared_ptr<CloseHandler> handler) = 0;
    virtual std::shared_ptr<CloseHandler> addCloseHandler(CloseHandler handler) = 0;
    virtual void removeCloseHandler(const std::shared_ptr<CloseHandler>& handler) = 0;
    virtual std::shared_ptr<MessageHandler> addMessageHandler(std::shared_ptr<MessageHandler> handler) = 0;
    virtual std::shared_ptr<MessageHandler> addMessageHandler(MessageHandler handler) = 0;
    virtual void removeMessageHandler(const std::shared_ptr<MessageHandler>& handler) = 0;

    // Opens the native window, centred, shown, with an OpenGL-capable surface. A window is
    // created once; false if it already exists, was destroyed, or the platform refused.
    virtual bool create(const std::u16string& title, uint16_t width, uint16_t height) = 0;
    // handleMessage, then the default processing for a message nobody handled.
    virtual int32_t windowProc(NativeHandle handle, uint32_t message, uint32_t wParam, int32_t lParam) = 0;

    // Destroys the native window: the destroy handlers run while it still exists, and the
    // window is closed afterwards whatever they answer. False if already closed.
    virtual bool destroy() = 0;
    // Shows the window normally (un-minimised) and raises it; false if closed.
    virtual bool restore() = 0;

    NativeHandle getNativeHandle() { return getHandle(); }
};

// Makes and creates a window; empty if creation failed.
std::shared_ptr<IWindow> createWindow(const std::u16string& title, uint16_t width, uint16_t height);

} // namespace QvFrame
