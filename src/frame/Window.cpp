// The main window on SDL2: a fixed-size, centred window with an OpenGL-capable surface whose
// client area is exactly the requested size. Includes SDL; nothing outside src/frame/ does.
#include "frame/Window.h"

#include "frame/Message.h"
#include "io/Unicode.h"

#include <SDL.h>

#include <algorithm>

namespace QvFrame::Core {
namespace {

constexpr const char* kDataKey = "QvFrame::Window";
constexpr size_t kMaxTitle = 255;

// The first window brings up SDL's video; it stays up for the rest of the process.
bool initVideo() {
    // A close box must reach the close handlers once, as a window event, not a second time
    // as SDL_QUIT; SDL_QUIT then only comes from signals and the session.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL unloads the GL library with the last GL window; held here, it stays for the
    // process, as the graphics context and the leak checker's suppressions both expect.
    static bool glLoaded = false;
    if (!glLoaded) glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    return glLoaded;
}

template <typename T>
std::shared_ptr<T> append(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> handler) {
    // A handle to an empty function would throw when called, so it is refused like an empty handle.
    if (!handler || !*handler) return nullptr;
    list.push_back(handler);
    return handler;
}

template <typename T>
void removeFrom(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& handler) {
    auto it = std::find(list.begin(), list.end(), handler);
    if (it != list.end()) list.erase(it);
}

} // namespace

Window::Window() {
    destroyHandlers_.push_back(std::make_shared<DestroyHandler>([this](IComponent&) {
        handle_ = nullptr;
        return EventResult::handled();
    }));
    closeHandlers_.push_back(std::make_shared<CloseHandler>([this](IComponent&) {
        destroy();
        return EventResult::handled();
    }));
}

Window::~Window() {
    // Handlers are not called from here: what they refer to may already be gone.
    if (handle_) {
        SDL_SetWindowData(handle_, kDataKey, nullptr);
        SDL_DestroyWindow(handle_);
        handle_ = nullptr;
    }
}

Window* Window::fromNative(SDL_Window* window) {
    return window ? static_cast<Window*>(SDL_GetWindowData(window, kDataKey)) : nullptr;
}

EventResult Window::callHandlers(const std::vector<std::shared_ptr<CloseHandler>>& handlers) {
    // A copy, so that handlers may add or remove handlers while they run.
    const auto snapshot = handlers;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        EventResult r = (**it)(*this);
        if (r.isHandled()) return r;
    }
    return EventResult::notHandled();
}

EventResult Window::handleMessage(NativeHandle handle, uint32_t message, uint32_t wParam, int32_t lParam) {
    if (auto menu = menu_) {
        EventResult r = menu->handleMessage(handle, message, wParam, lParam);
        if (r.isHandled()) return r;
    }
    const auto snapshot = messageHandlers_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        EventResult r = (**it)(*this, handle, message, wParam, lParam);
        if (r.isHandled()) return r;
    }
    if (message == Message::DESTROY) return callHandlers(destroyHandlers_);
    if (message == Message::CLOSE) return callHandlers(closeHandlers_);
    return EventResult::notHandled();
}

int32_t Window::windowProc(NativeHandle handle, uint32_t message, uint32_t wParam, int32_t lParam) {
    EventResult r = handleMessage(handle, message, wParam, lParam);
    if (r.isHandled()) return r.result;
    // The default processing: an unanswered close request destroys the window.
    if (message == Message::CLOSE) destroy();
    return 0;
}

bool Window::create(const std::u16string& title, uint16_t width, uint16_t height) {
    if (created_ || !initVideo()) return false;
    const std::string utf8 = QvIO::utf16ToUtf8(title);
    handle_ = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!handle_) return false;
    created_ = true;
    SDL_SetWindowData(handle_, kDataKey, this);
    return true;
}

bool Window::destroy() {
    if (!handle_ || destroying_) return false;
    SDL_Window* native = handle_;
    destroying_ = true;
    windowProc(native, Message::DESTROY, 0, 0);
    // The native window goes whatever the handlers answered; keeping a handle to a destroyed
    // window would leave every later call on freed memory.
    SDL_SetWindowData(native, kDataKey, nullptr);
    SDL_DestroyWindow(native);
    handle_ = nullptr;
    destroying_ = false;
    return true;
}

bool Window::close() {
    if (!handle_) return true;
    return windowProc(handle_, Message::CLOSE, 0, 0) == 0;
}

bool Window::isClosed() { return handle_ == nullptr; }

bool Window::setVisible(bool visible) {
    if (!handle_) return false;
    if (visible) SDL_ShowWindow(handle_);
    else SDL_HideWindow(handle_);
    return true;
}

bool Window::isVisible() {
    if (!handle_) return false;
    const Uint32 flags = SDL_GetWindowFlags(handle_);
    return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
}

bool Window::restore() {
    if (!handle_) return false;
    SDL_ShowWindow(handle_);
    SDL_RestoreWindow(handle_);
    SDL_RaiseWindow(handle_);
    return true;
}

bool Window::setTitle(const std::u16string& title) {
    if (!handle_) return false;
    SDL_SetWindowTitle(handle_, QvIO::utf16ToUtf8(title).c_str());
    return true;
}

std::u16string Window::getTitle() {
    if (!handle_) return {};
    const char* title = SDL_GetWindowTitle(handle_);
    std::u16string text = QvIO::utf8ToUtf16(title ? title : "");
    if (text.size() > kMaxTitle) {
        text.resize(kMaxTitle);
        // Never end on half of a surrogate pair.
        if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
    }
    return text;
}

Window::Borders Window::borders() const {
    Borders b;
    if (SDL_GetWindowBordersSize(handle_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = Borders{};
    return b;
}

bool Window::setPosition(int32_t x, int32_t y) {
    if (!handle_) return false;
    const Borders b = borders();
    SDL_SetWindowPosition(handle_, x + b.left, y + b.top);
    return true;
}

bool Window::setX(int32_t x) { return setPosition(x, getY()); }
bool Window::setY(int32_t y) { return setPosition(getX(), y); }

int32_t Window::getX() {
    if (!handle_) return 0;
    int x = 0;
    SDL_GetWindowPosition(handle_, &x, nullptr);
    return x - borders().left;
}

int32_t Window::getY() {
    if (!handle_) return 0;
    int y = 0;
    SDL_GetWindowPosition(handle_, nullptr, &y);
    return y - borders().top;
}

bool Window::setSize(uint16_t width, uint16_t height) {
    if (!handle_) return false;
    const Borders b = borders();
    SDL_SetWindowSize(handle_, std::max(1, width - b.left - b.right), std::max(1, height - b.top - b.bottom));
    return true;
}

int32_t Window::getWidth() {
    if (!handle_) return 0;
    int w = 0;
    SDL_GetWindowSize(handle_, &w, nullptr);
    return w;
}

int32_t Window::getHeight() {
    if (!handle_) return 0;
    int h = 0;
    SDL_GetWindowSize(handle_, nullptr, &h);
    return h;
}

NativeHandle Window::getHandle() { return handle_; }

bool Window::setMenu(std::shared_ptr<IComponent> menu) {
    // No native menu exists on this platform; the component still sees messages first.
    menu_ = std::move(menu);
    return true;
}

std::shared_ptr<IComponent> Window::getMenu() { return menu_; }

std::shared_ptr<IWindow::DestroyHandler> Window::addDestroyHandler(std::shared_ptr<DestroyHandler> handler) {
    return append(destroyHandlers_, std::move(handler));
}
std::shared_ptr<IWindow::DestroyHandler> Window::addDestroyHandler(DestroyHandler handler) {
    return handler ? addDestroyHandler(std::make_shared<DestroyHandler>(std::move(handler))) : nullptr;
}
void Window::removeDestroyHandler(const std::shared_ptr<DestroyHandler>& handler) {
    removeFrom(destroyHandlers_, handler);
}

std::shared_ptr<IWindow::CloseHandler> Window::addCloseHandler(std::shared_ptr<CloseHandler> handler) {
    return append(closeHandlers_, std::move(handler));
}
std::shared_ptr<IWindow::CloseHandler> Window::addCloseHandler(CloseHandler handler) {
    return handler ? addCloseHandler(std::make_shared<CloseHandler>(std::move(handler))) : nullptr;
}
void Window::removeCloseHandler(const std::shared_ptr<CloseHandler>& handler) {
    removeFrom(closeHandlers_, handler);
}

std::shared_ptr<IWindow::MessageHandler> Window::addMessageHandler(std::shared_ptr<MessageHandler> handler) {
    return append(messageHandlers_, std::move(handler));
}
std::shared_ptr<IWindow::MessageHandler> Window::addMessageHandler(MessageHandler handler) {
    return handler ? addMessageHandler(std::make_shared<MessageHandler>(std::move(handler))) : nullptr;
}
void Window::removeMessageHandler(const std::shared_ptr<MessageHandler>& handler) {
    removeFrom(messageHandlers_, handler);
}

} // namespace QvFrame::Core

namespace QvFrame {

std::shared_ptr<IWindow> createWindow(const std::u16string& title, uint16_t width, uint16_t height) {
    auto window = std::make_shared<Core::Window>();
    if (!window->create(title, width, height)) return nullptr;
    return window;
}

} // namespace QvFrame
