// The exit confirmation on SDL's message box. The offscreen and dummy video drivers have no
// way to show one; SDL would otherwise try an X11 box on any reachable display.
#include "host/ExitConfirmation.h"

#include "frame/IWindow.h"
#include "host/NativeWindow.h"

#include <SDL.h>

namespace Quorvantis {

bool confirmExit(QvFrame::IWindow& window)
{
    if (!windowSystemShowsWindows())
        return true;
    enum { No = 0, Yes = 1 };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Yes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, No, "No"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = static_cast<SDL_Window*>(window.getHandle());
    box.title = "確認";
    box.message = "終了してもよろしいですか？";
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        return true; // no dialog could be shown
    return pressed == Yes;
}

void addExitConfirmation(QvFrame::IWindow& window, ExitQuestion ask)
{
    window.addCloseHandler([ask = std::move(ask)](QvFrame::IComponent& component) {
        auto* target = dynamic_cast<QvFrame::IWindow*>(&component);
        if (target && ask(*target))
            target->destroy();
        return QvFrame::EventResult::handled(0);
    });
}

} // namespace Quorvantis
